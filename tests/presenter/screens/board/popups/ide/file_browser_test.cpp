// The program-file browser on a scratch save folder and campaign with the real explorer: what its two filters
// list, the explorer's events carried out on disk with their sounds, a failing disk call contained, and the
// delete confirmations (their counts, "Yes" and "No") in a host window of the headless GUI.
#include "presenter/screens/board/popups/ide/file_browser.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/store/file_ops.hpp"
#include "popup_fixture.hpp"
#include "presenter/flows/programs/program_linking.hpp"

namespace korvella {
namespace {

using file_browser::ProgramChange;
using enum ExistedFileChangeKind;

// Tests plant files on disk, open the browser at a folder, then either ask its filter directly or
// hand it an event. Events and clicks both go through frame_with, which runs one whole headless
// frame, so browser state and recorded sounds carry over from frame to frame within a test. A
// delete takes two steps in order: report raises the question and yields nothing, then answer
// clicks it and yields the change that was carried out. Outcomes are read from the returned
// change, the disk and the list of sounds, because no single one of them tells success from
// refusal for all events.
constexpr const char* BROWSER_LEVEL = "introduction";

AsmRelativePath browser_path(const char* text) { return AsmRelativePath{text}; }

std::vector<SanitizedFolder> browser_folders(std::initializer_list<const char*> texts) {
    std::vector<SanitizedFolder> result{};
    for (const char* text : texts) result.push_back(SanitizedFolder{text});
    return result;
}

class ProgramBrowser : public test::PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        campaign_name = scratch.path("campaign");
        load(BROWSER_LEVEL);
        // The id that add returns also serves as an index into schematic.components, which is how
        // a test reaches this component to change its flags.
        state.component_id = add(Component{.kind = com_ram, .permanent_id = PermanentId{7}, .settings = {0, 0, 0}});
        explorer_services.play_sound = [this](Sound sound) { sounds.push_back(sound); };
    }
    // The sound lambda from SetUp holds this fixture's address, so it is dropped before the
    // fixture goes; a later call would write into a destroyed vector.
    void TearDown() override {
        explorer_services = {};
        PopupTest::TearDown();
    }

    // Opening also picks the root: the save root for this component as SetUp leaves it, the
    // level's own folder once it is immutable. The flag therefore has to be set before this call.
    void open_at(const char* folder) { file_browser::on_open(model_ctx, state, SanitizedFolder{folder}); }
    // Joined without a separator, so global_save_arch_path must end in one.
    std::string save_file(const std::string& name) { return global_save_arch_path + name; }
    // The parent folders come first because an ofstream does not create them and would fail
    // without a word. Empty text still leaves an empty file, and an existing file is overwritten.
    void write_save(const std::string& name, const std::string& text = "") {
        std::filesystem::create_directories(std::filesystem::path(save_file(name)).parent_path());
        std::ofstream(save_file(name), std::ios::binary) << text;
    }
    bool saved(const std::string& name) { return std::filesystem::exists(save_file(name)); }
    // Bypasses the GUI: the raw directory listing goes through the filter that fits the current
    // browser state. The folder is relative to the browser's root, so open_at must have run
    // before.
    FilteredListing<AsmRelativePath> shown(const char* folder) {
        FilteredListing<AsmRelativePath> result{};
        const SanitizedFolder below{folder};
        file_browser::listing_filter(state.program_browser)(below, list_dir(state.program_browser.root / below),
                                                            result);
        return result;
    }

    // One frame of the browser in a host window, with `before` run inside it first; what the browser returned.
    std::optional<ProgramChange> frame_with(const HeadlessInput& input = {}, const std::function<void()>& before = {}) {
        begin_headless_frame(input);
        // Position and size apply to the next window begun, so they precede igBegin. Pinning them
        // in every frame keeps the layout still between the frames of a click.
        igSetNextWindowPos({0.0f, 0.0f}, ImGuiCond_Always, {0.0f, 0.0f});
        igSetNextWindowSize({500.0f, 700.0f}, ImGuiCond_Always);
        igBegin("##host", nullptr, ImGuiWindowFlags_NoTitleBar);
        // Runs inside the host window and ahead of build, so build already sees in the same frame
        // what an event changed.
        if (before) before();
        std::optional<ProgramChange> change = file_browser::build(state, test::SCREEN, float(test::SCALE));
        igEnd();
        // Each frame run through here thus also checks that build leaves the GUI's stacks
        // balanced, including after a refused or failed disk call.
        EXPECT_EQ(end_headless_frame(), "") << "the GUI's stacks";
        return change;
    }
    // The explorer reported the event: carried out as the browser does it, inside a frame.
    std::optional<ProgramChange> report(const ProgramChange& change) {
        std::optional<ProgramChange> result{};
        frame_with({}, [&] { result = file_browser::apply_change(state, change); });
        // A second frame gives a question raised in the first one time to be drawn and laid out
        // before a test reads its text or rectangle.
        frame_with();
        return result;
    }
    // A click on a confirmation's answer: "Yes" at 0.35 of its width, "No" at 0.65, on its last row.
    std::optional<ProgramChange> answer(const char* popup, float at) {
        std::optional<test::WindowRect> rect = test::window_rect(popup);
        EXPECT_TRUE(rect.has_value()) << popup;
        // EXPECT_TRUE records the failure but does not leave the function, so this return keeps
        // the empty optional from being read.
        if (!rect) return std::nullopt;
        HeadlessInput over{};
        // For a popup at (100, 100) sized 200 by 120, "Yes" is clicked at x = 100 + 200 * 0.35 =
        // 170, "No" at x = 230, both at y = 100 + 120 - 28 = 192.
        over.mouse_pos = {rect->pos.x + rect->size.x * at, rect->pos.y + rect->size.y - 20.0f - 8.0f};
        HeadlessInput down = over;
        down.mouse_down[0] = true;
        std::optional<ProgramChange> result{};
        // Hover, press, release: a button normally answers on release while the mouse is still
        // over it. The change may come from any of the three frames, and a later frame without one
        // does not wipe it.
        for (const HeadlessInput& input : {over, down, over}) {
            if (std::optional<ProgramChange> change = frame_with(input)) result = change;
        }
        // One more frame, so that a popup closed by the click is no longer drawn when a test asks
        // for it.
        frame_with();
        return result;
    }

    IdeState state{};
    // In playing order and not cleared between the steps of a test, so a later expectation repeats
    // the sounds of the earlier steps.
    std::vector<Sound> sounds{};
};

// At the top the filter goes by folder name: "other_level" holds a program and is still left out,
// as is the loose stray.asm. The level's folder is expected although the test body does not create
// it. One level down, folders and .asm files pass and notes.txt does not.
TEST_F(ProgramBrowser, TheSaveFolderShowsTheSharedAndTheLevelFolderAtTheTopAndProgramsBelow) {
    write_save("stray.asm");
    write_save("other_level/x.asm");
    write_save("asm/lib/inner.asm");
    write_save("asm/main.asm");
    write_save("asm/notes.txt");
    open_at("");
    EXPECT_EQ(state.program_browser.root, get_asm_save_root());
    EXPECT_FALSE(state.program_browser.root_editable);
    EXPECT_EQ(shown(""), (FilteredListing<AsmRelativePath>{browser_folders({"asm", BROWSER_LEVEL}), {}}));
    EXPECT_EQ(shown("asm"), (FilteredListing<AsmRelativePath>{browser_folders({"lib"}), {browser_path("main.asm")}}));

    // The filter was asked directly above; these frames show that the drawn browser uses it too.
    frame_with();
    frame_with();
    const std::string text = test::drawn_text("##host");
    EXPECT_NE(text.find("asm"), std::string::npos) << text;
    EXPECT_NE(text.find(BROWSER_LEVEL), std::string::npos) << text;
    EXPECT_EQ(text.find("other_level"), std::string::npos) << text;
    EXPECT_EQ(text.find("stray"), std::string::npos) << text;
}

TEST_F(ProgramBrowser, ALevelsOwnFolderShowsEverythingAtItsTop) {
    model_ctx.schematic.components[size_t(state.component_id)].is_immutable = true;
    // Creating "lib" creates the level's folder above it as well, which the two files below need.
    std::filesystem::create_directories(scratch.path("campaign") + "/" + BROWSER_LEVEL + "/lib");
    std::ofstream(scratch.path("campaign") + "/" + BROWSER_LEVEL + "/new_program.asm") << "x";
    std::ofstream(scratch.path("campaign") + "/" + BROWSER_LEVEL + "/test.si") << "x";
    open_at("");
    EXPECT_EQ(state.program_browser.root, get_asm_immutable_root());
    EXPECT_TRUE(state.program_browser.root_editable);
    // Unlike the save folder's top, this one lists programs directly; test.si is dropped because
    // it is no .asm file.
    EXPECT_EQ(shown(""),
              (FilteredListing<AsmRelativePath>{browser_folders({"lib"}), {browser_path("new_program.asm")}}));
}

// A move is returned only if the disk changed, so a caller can follow the new path without
// checking it. Refusals return nothing and play snd_no_instruction.
TEST_F(ProgramBrowser, MovesAreHandedOnOnlyOnceTheyHappened) {
    write_save("asm/a.asm", "a");
    write_save("asm/b.asm", "b");
    open_at("asm");
    EXPECT_EQ(report(move_leaf_change(browser_path("asm/a.asm"), browser_path("top.asm"))), std::nullopt)
        << "nothing moves into the top level";
    // A plain rename on POSIX systems would silently replace b.asm, so the existing target has to
    // be noticed first.
    EXPECT_EQ(report(move_leaf_change(browser_path("asm/a.asm"), browser_path("asm/b.asm"))), std::nullopt)
        << "onto an existing file";
    EXPECT_EQ(report(move_leaf_change(browser_path("asm/gone.asm"), browser_path("asm/c.asm"))), std::nullopt);
    EXPECT_EQ(sounds, (std::vector<Sound>{snd_no_instruction, snd_no_instruction, snd_no_instruction}));
    EXPECT_TRUE(saved("asm/a.asm") && saved("asm/b.asm") && !saved("top.asm"));

    const ProgramChange moved = move_leaf_change(browser_path("asm/a.asm"), browser_path("asm/sub/a.asm"));
    // The change built above is only data; the target folder just has to exist by the time it is
    // reported.
    std::filesystem::create_directories(save_file("asm/sub"));
    EXPECT_EQ(report(moved), moved);
    EXPECT_TRUE(saved("asm/sub/a.asm") && !saved("asm/a.asm"));

    write_save("asm/lib/x.asm");
    EXPECT_EQ(report(move_folder_change<AsmRelativePath>(SanitizedFolder{"asm"}, SanitizedFolder{"renamed"})),
              std::nullopt)
        << "a top-level folder keeps its name";
    const ProgramChange folder_moved =
        move_folder_change<AsmRelativePath>(SanitizedFolder{"asm/lib"}, SanitizedFolder{"asm/util"});
    EXPECT_EQ(report(folder_moved), folder_moved);
    EXPECT_TRUE(saved("asm/util/x.asm") && !saved("asm/lib"));
    // Six events, six sounds: three refused file moves, one done, the refused rename of "asm", and
    // the folder move.
    EXPECT_EQ(sounds, (std::vector<Sound>{snd_no_instruction, snd_no_instruction, snd_no_instruction, snd_new,
                                          snd_no_instruction, snd_new}));
}

// In contrast to moves, create and clone come back even when refused or failed. The returned
// change is therefore no proof of success; the disk and the sound are.
TEST_F(ProgramBrowser, CreateAndCloneAreHandedOnWhateverTheOutcomeAndAFailingCallIsContained) {
    write_save("asm/main.asm", "main");
    open_at("asm");
    const ProgramChange create = leaf_change(CreateLeafNode, browser_path("asm/new.asm"));
    EXPECT_EQ(report(create), create);
    EXPECT_TRUE(saved("asm/new.asm"));
    EXPECT_EQ(report(leaf_change(CreateLeafNode, browser_path("asm/MAIN.asm"))),
              leaf_change(CreateLeafNode, browser_path("asm/MAIN.asm")))
        << "a name taken in another letter case is refused";
    // The copy gets a numbered name beside the original, main.asm giving main_0.asm, while the
    // returned event keeps the original path.
    const ProgramChange clone = leaf_change(CloneLeafNode, browser_path("asm/main.asm"));
    EXPECT_EQ(report(clone), clone) << "the event names the original";
    EXPECT_TRUE(saved("asm/main_0.asm"));
    EXPECT_EQ(report(leaf_change(CloneLeafNode, browser_path("asm/none.asm"))),
              leaf_change(CloneLeafNode, browser_path("asm/none.asm")));
    // The folder does not exist: the file layer fails, the frame goes on.
    EXPECT_EQ(report(leaf_change(CreateLeafNode, browser_path("asm/missing/x.asm"))),
              leaf_change(CreateLeafNode, browser_path("asm/missing/x.asm")));
    EXPECT_EQ(sounds,
              (std::vector<Sound>{snd_new, snd_no_instruction, snd_new, snd_no_instruction, snd_no_instruction}));
    EXPECT_EQ(report(leaf_change(SelectLeafNode, browser_path("asm/main.asm"))),
              leaf_change(SelectLeafNode, browser_path("asm/main.asm")));
    EXPECT_EQ(sounds.size(), 5u) << "choosing a file is silent";
}

// Counting goes through all depths and leaves out the folder itself: "doomed" has one and two as
// folders, three .asm files in one, and notes.txt as the other file, giving {2, 3, 1}.
TEST_F(ProgramBrowser, TheFolderQuestionCountsEverythingTheRemovalDeletes) {
    write_save("asm/doomed/one/a.asm");
    write_save("asm/doomed/one/b.asm");
    write_save("asm/doomed/one/c.asm");
    write_save("asm/doomed/one/notes.txt");
    std::filesystem::create_directories(save_file("asm/doomed/two"));
    write_save("asm/texts/a.txt");
    write_save("asm/texts/b.txt");
    std::filesystem::create_directories(save_file("asm/empty"));
    const SanitizedFolder root = get_asm_save_root();
    EXPECT_EQ(file_browser::get_folder_info(SanitizedFolder{"asm/doomed"}, root), (ProgramFolderCounts{2, 3, 1}));
    EXPECT_EQ(file_browser::get_folder_info(SanitizedFolder{"asm/gone"}, root), ProgramFolderCounts{});
    EXPECT_FALSE(saved("asm/gone")) << "counting makes nothing";

    ProgramFileBrowser browser{};
    // The question names only the last part of the path, so "asm/doomed" reads "doomed".
    browser.action_folder = SanitizedFolder{"asm/doomed"};
    EXPECT_EQ(file_browser::folder_delete_message(browser, {2, 3, 1}),
              "Are you sure you want to delete \"doomed\"?\nIt contains 2 folder(s) and 3 .asm file(s).\n"
              "It also contains 1 other file(s).");
    struct CountCase {
        ProgramFolderCounts counts;
        const char* line;
    };
    // Zero counts are left out of the sentence. Other files get their own "also" line only after
    // folders or programs; alone they take the main sentence, so {0, 0, 2} is not called empty.
    const CountCase cases[] = {
        {{2, 0, 0}, "It contains 2 folder(s)."},
        {{0, 4, 0}, "It contains 4 .asm file(s)."},
        {{0, 0, 0}, "It is an empty folder."},
        {{0, 0, 2}, "It contains 2 other file(s)."},
        {{1, 0, 3}, "It contains 1 folder(s).\nIt also contains 3 other file(s)."},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(file_browser::folder_delete_message(browser, c.counts),
                  std::string("Are you sure you want to delete \"doomed\"?\n") + c.line);
    }
    EXPECT_EQ(file_browser::get_folder_info(SanitizedFolder{"asm/texts"}, root), (ProgramFolderCounts{0, 0, 2}));
}

TEST_F(ProgramBrowser, AFolderIsRemovedOnlyOnYes) {
    write_save("asm/doomed/one/a.asm");
    write_save("asm/doomed/notes.txt");
    open_at("asm");
    const ProgramChange request = delete_folder_change<AsmRelativePath>(SanitizedFolder{"asm/doomed"});
    EXPECT_EQ(report(request), std::nullopt) << "the question first";
    // The counts are taken when the question is raised and kept in the state: folder one, a.asm
    // inside it, and notes.txt.
    EXPECT_EQ(state.delete_folder_counts, (ProgramFolderCounts{1, 1, 1}));
    const std::string text = test::drawn_text(file_browser::DELETE_FOLDER_POPUP);
    // drawn_text leaves spaces out, hence "1other".
    EXPECT_NE(text.find("1other"), std::string::npos) << text;

    EXPECT_EQ(answer(file_browser::DELETE_FOLDER_POPUP, 0.65f), std::nullopt);
    EXPECT_TRUE(saved("asm/doomed/one/a.asm")) << "No changes nothing";
    EXPECT_EQ(sounds, std::vector<Sound>{snd_button});
    EXPECT_FALSE(test::window_drawn(file_browser::DELETE_FOLDER_POPUP));

    // "No" closed the question, so the request has to be reported again before "Yes" can be
    // clicked.
    report(request);
    EXPECT_EQ(answer(file_browser::DELETE_FOLDER_POPUP, 0.35f), request);
    EXPECT_FALSE(saved("asm/doomed"));
    EXPECT_EQ(sounds, (std::vector<Sound>{snd_button, snd_delete}));
}

TEST_F(ProgramBrowser, AFileIsRemovedOnYesAndAFileAlreadyGoneClosesSilently) {
    write_save("asm/a.asm");
    open_at("asm");
    const ProgramChange request = leaf_change(DeleteLeafNode, browser_path("asm/a.asm"));
    EXPECT_EQ(report(request), std::nullopt);
    EXPECT_NE(test::drawn_text(file_browser::DELETE_FILE_POPUP).find("a.asm"), std::string::npos);
    EXPECT_EQ(answer(file_browser::DELETE_FILE_POPUP, 0.35f), request);
    EXPECT_FALSE(saved("asm/a.asm"));
    EXPECT_EQ(sounds, std::vector<Sound>{snd_delete});

    // The file went with the first "Yes", yet the question opens again. Confirming it now returns
    // nothing and adds no sound, so the caller is not told of a second removal.
    report(request);
    EXPECT_EQ(answer(file_browser::DELETE_FILE_POPUP, 0.35f), std::nullopt);
    EXPECT_EQ(sounds, std::vector<Sound>{snd_delete});
    EXPECT_FALSE(test::window_drawn(file_browser::DELETE_FILE_POPUP));
}

}  // namespace
}  // namespace korvella
