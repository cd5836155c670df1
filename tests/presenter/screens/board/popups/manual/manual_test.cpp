#include "presenter/screens/board/popups/manual/manual.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "popup_fixture.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/popups/manual/entry_browser.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* MANUAL_WINDOW = "##Manual";
const std::string LONG_TITLE(120, 'W');

// A manual in a scratch asset folder made current. The loaded level unlocks "basics", the two gates pages,
// "memory" (with "memory/ram" below it) and the long page; "Circuits/Short circuit" and "zlocked" stay locked.
class ManualPopup : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        saved_folder = fs::current_path();
        fs::current_path(scratch.root);
        page("basics", "Basics");
        topic("Circuits", "Circuits");
        page("Circuits/Gates", "Gates", "See [link=\"memory\"]memory[/link] and [link=\"zlocked\"]more[/link].");
        page("Circuits/Wires", "Wires");
        page("Circuits/Short circuit", "Short circuit");
        page("memory", "Memory");
        page("memory/ram", "Ram");
        topic("Long", "Long");
        page("Long/page", LONG_TITLE);
        page("zlocked", "Locked");
        load("adder");
        campaign.levels["adder"].unlocks_pages = {"basics", "circuits/gates", "circuits/wires", "memory", "long"};
    }
    void TearDown() override {
        fs::current_path(saved_folder);
        PopupTest::TearDown();
    }

    void topic(const std::string& path, const std::string& title) {
        scratch.write("asset/manual/" + path + "/title.txt", title);
    }
    void page(const std::string& path, const std::string& title, const std::string& text = "") {
        topic(path, title);
        scratch.write("asset/manual/" + path + "/doc.txt", text.empty() ? "Text of " + path : text);
    }

    Popup<ManualPage>& manual() { return popups().manual; }
    const ManualNode& node(const std::string& name) {
        for (const ManualNode& child : manual().data.root->children) {
            if (child.name == name) return child;
        }
        throw std::runtime_error("no node " + name);
    }
    ManualPage& data() { return manual().data; }
    // Clicks the first drawing of a row's text.
    void click_text(const std::string& text) {
        const std::optional<ImVec2> at = test::text_pos(MANUAL_WINDOW, text);
        ASSERT_TRUE(at.has_value()) << text << " in " << test::drawn_text(MANUAL_WINDOW);
        const std::optional<test::WindowRect> window = test::window_rect(MANUAL_WINDOW);
        click(window->pos + *at + ImVec2{3.0f, 3.0f});
    }

    ScratchFolder scratch{};
    fs::path saved_folder{};
};

// The menu bar's button toggles the manual open with the empty name: the game's hooks draw it over 0.8 of
// the screen, centred, at its first page (the root's own pages come first).
TEST_F(ManualPopup, TheMenuBarsRequestDrawsTheManualAtItsFirstPage) {
    toggle(manual(), init_popup_manual(""));
    frame();
    ASSERT_TRUE(test::window_drawn(MANUAL_WINDOW));
    const std::optional<test::WindowRect> window = test::window_rect(MANUAL_WINDOW);
    EXPECT_EQ(window->size, test::SCREEN * 0.8f);
    EXPECT_EQ(window->pos, test::SCREEN * 0.1f);
    EXPECT_EQ(data().entry.value, "basics");
    EXPECT_EQ(data().title, "Basics");
    EXPECT_EQ(data().content, "Text of basics");
    EXPECT_NE(test::drawn_text(MANUAL_WINDOW).find("Textofbasics"), std::string::npos);
    toggle(manual(), init_popup_manual(""));
    frame();
    EXPECT_FALSE(manual().is_open);
}

// Any letter case finds the page; exactly the folders on its path open, and it is read without a click.
TEST_F(ManualPopup, ARequestedPageOpensTheFoldersOnItsPath) {
    open(manual(), init_popup_manual("CIRCUITS/gates"));
    frame();
    EXPECT_TRUE(entry_browser::is_selected_page_present(data()));
    EXPECT_EQ(data().title, "Gates");
    EXPECT_TRUE(node("Circuits").expanded);
    EXPECT_FALSE(node("Long").expanded);
    EXPECT_FALSE(node("memory").expanded);
    EXPECT_NE(test::drawn_text(MANUAL_WINDOW).find("Wires"), std::string::npos) << "the open folder's rows";
}

TEST_F(ManualPopup, PresenceAndTheFirstPage) {
    open(manual(), init_popup_manual(""));
    frame();
    struct Case {
        const char* path;
        bool present;
    };
    for (Case c : {Case{"basics", true}, Case{"BASICS", true}, Case{"circuits/Wires", true}, Case{"memory/ram", true},
                   Case{"Circuits", false}, Case{"Circuits/Short circuit", false}, Case{"zlocked", false},
                   Case{"", false}, Case{"nothing/basics", false}}) {
        ManualPage page = data();
        page.entry = as_sanitized_folder_name_unsafe(c.path);
        EXPECT_EQ(entry_browser::is_selected_page_present(page), c.present) << c.path;
    }
    // Without root pages the first page is found depth first, topics in the order shown.
    ManualPage page = data();
    page.root = std::make_shared<ManualNode>(*page.root);
    std::erase_if(page.root->children, [](const ManualNode& child) { return child.unlocked; });
    entry_browser::open_first_page(page);
    EXPECT_EQ(page.entry.value, "Circuits/Gates");
    page.root->children.clear();
    page.entry = as_sanitized_folder_name_unsafe("zlocked");
    entry_browser::open_first_page(page);
    EXPECT_EQ(page.entry.value, "zlocked") << "no page at all: the request stays";
}

TEST_F(ManualPopup, ALockedRequestShowsTheFirstPage) {
    open(manual(), init_popup_manual("Circuits/Short circuit"));
    frame();
    EXPECT_EQ(data().entry.value, "basics");
    EXPECT_EQ(data().title, "Basics");
}

// A page with sub-pages opens and is read in one click; a second click closes it and keeps the text.
TEST_F(ManualPopup, APageFolderTogglesAndLoadsInOneClick) {
    open(manual(), init_popup_manual("basics"));
    frame();
    ASSERT_FALSE(node("memory").expanded);
    click_text("Memory");
    EXPECT_TRUE(node("memory").expanded);
    EXPECT_EQ(data().title, "Memory");
    EXPECT_EQ(data().content, "Text of memory");
    click_text("Memory");
    EXPECT_FALSE(node("memory").expanded);
    EXPECT_EQ(data().title, "Memory");
}

// A row wider than the pane widens it from then on, also once the row is hidden again; a new request starts
// at 300 again.
TEST_F(ManualPopup, TheBrowserGrowsAndNeverShrinksWhileOpen) {
    open(manual(), init_popup_manual("Long/page"));
    frame();
    frame();
    const double grown = data().browser_width;
    EXPECT_GT(grown, 300.0);
    click_text("Long");
    EXPECT_FALSE(node("Long").expanded);
    frame();
    EXPECT_EQ(data().browser_width, grown);
    open(manual(), init_popup_manual("basics"));
    EXPECT_EQ(data().browser_width, 300.0);
}

// Reopening through open keeps the folders that were open; through toggle it starts with them closed.
TEST_F(ManualPopup, OpenKeepsTheTreeAndToggleReloadsIt) {
    open(manual(), init_popup_manual("memory/ram"));
    frame();
    ASSERT_TRUE(node("memory").expanded);
    manual().is_open = false;
    frame();
    open(manual(), init_popup_manual("basics"));
    frame();
    EXPECT_TRUE(node("memory").expanded);
    manual().is_open = false;
    frame();
    toggle(manual(), init_popup_manual("basics"));
    frame();
    EXPECT_FALSE(node("memory").expanded);
}

// A link to an unlocked page jumps there on the same tree; a link to a locked page shows the first page.
TEST_F(ManualPopup, LinksJumpWithoutReloadingTheTree) {
    open(manual(), init_popup_manual("circuits/gates"));
    frame();
    const ManualNode* tree = data().root.get();
    click_text("memory");
    frame();
    EXPECT_EQ(data().title, "Memory");
    EXPECT_EQ(data().root.get(), tree);
    open(manual(), init_popup_manual("circuits/gates"));
    frame();
    click_text("more");
    frame();
    EXPECT_EQ(data().title, "Basics");
    EXPECT_EQ(data().root.get(), tree);
}

// A page that fails, in its read or in its drawing, closes the manual with a line in the log and leaves the
// GUI's stacks as they were (the frame checks them); the other pages open again.
TEST_F(ManualPopup, APageThatFailsClosesTheManualWithTheStacksBalanced) {
    fs::remove(scratch.path("asset/manual/basics/doc.txt"));
    fs::create_directory(scratch.path("asset/manual/basics/doc.txt"));  // there, but no file to read
    testing::internal::CaptureStdout();
    open(manual(), init_popup_manual("basics"));
    frame();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to build the popup manual: Not a file: "),
              std::string::npos);
    EXPECT_FALSE(manual().is_open);

    scratch.write("asset/manual/memory/doc.txt", "[image='broken.png']");
    set_markup_texture_lookup([](const std::string&, FilterMode, WrapMode) -> std::optional<Texture> {
        throw std::runtime_error("no picture");
    });
    testing::internal::CaptureStdout();
    open(manual(), init_popup_manual("memory"));
    frame();
    set_markup_texture_lookup(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to build the popup manual: no picture\n");
    EXPECT_FALSE(manual().is_open);

    open(manual(), init_popup_manual("circuits/gates"));
    frame();
    EXPECT_TRUE(manual().is_open);
    EXPECT_EQ(data().title, "Gates");
}

}  // namespace
}  // namespace korvella
