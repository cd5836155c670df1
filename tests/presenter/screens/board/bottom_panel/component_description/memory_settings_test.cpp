/*
 * Tests the settings of a memory component, mostly by typing and clicking in the whole description
 * panel and then looking at the board's component, the save counter and the pending update. A
 * typed size is rounded to a power of two and either stored at once or held back behind a warning
 * dialog until that is answered. Row positions are read from the drawn vertices, while the text
 * conversions and the init data exclusions are called directly.
 */
#include "presenter/screens/board/bottom_panel/component_description/memory_settings.hpp"

#include <cstring>

#include "presenter/gui/strings.hpp"
#include "presenter/screens/board/bottom_panel/component_description/description_fixture.hpp"

namespace korvella::panel_test {
namespace {

constexpr float MEMORY_X = float(VALUE_COLUMN_SHARE * W);
constexpr int64_t GIB = int64_t{1} << 30;

// Whether a frame of the rows' colour starts at height y: a field, a box or a list of a row there.
bool memory_row_at(float y) {
    for (const ImDrawVert& v : GImGui->CurrentWindow->DrawList->VtxBuffer) {
        if (v.col == igPackedColor32(0x25252AFF) && std::abs(v.pos.y - y) < 0.01f) return true;
    }
    return false;
}

class MemorySettingsTest : public DescriptionTest {
protected:
    // select() adds a new component with a new ComponentPanel, so a second call in a loop starts
    // without the text typed before. The third setting is the one the mutable data box writes.
    int64_t select_memory(Bytes size, std::vector<uint64_t> settings = {0, 0, 0}, bool immutable = false) {
        Component memory{.kind = com_ram, .settings = std::move(settings), .is_immutable = immutable};
        memory.buffer_info.size = size;
        return select(memory);
    }
    // Types the size at row r0 and presses "Save" beside the field.
    void save_size(const std::string& text, float row_y) {
        panel_typing({MEMORY_X + 20.0f, row_y + 3.0f}, text);
        // "Save" begins where the field ends, 0.138 * 1920 = 264.96 right of the field's start.
        panel_click({MEMORY_X + float(0.138 * W) + 20.0f, row_y + 3.0f});
        panel();  // a new dialog takes its place and size in its second frame
    }
    static ImGuiWindow* size_warning() {
        ImGuiWindow* dialog = ImGui::FindWindowByName("##SizeWarning");
        // ImGui still finds a window by name after it has stopped being drawn; Active tells
        // whether the dialog is up.
        return dialog != nullptr && dialog->Active ? dialog : nullptr;
    }
    // The dialog's two buttons share its last line, each half its width less the padding.
    void answer(bool yes) {
        const ImGuiWindow* dialog = size_warning();
        ASSERT_NE(dialog, nullptr);
        // For a dialog 576 wide at x = 672 this is 702 for yes and 672 + 20 + 288 + 10 = 990 for
        // no.
        const float x = dialog->Pos.x + 20.0f + (yes ? 10.0f : dialog->Size.x / 2.0f + 10.0f);
        panel_click({x, dialog->Pos.y + dialog->Size.y - 20.0f - 3.0f});
        panel();  // closed in the frame of the answer, gone from the next
    }
};

TEST(MemorySize, TypedTextsBecomePowersOfTwo) {
    // Commas and points are dropped and the number is rounded up: 1000 gives 1024, and 2^30 - 1
    // gives 2^30. Text without digits gives 8. The last text would need 2^37 but gives 2^34.
    const std::pair<const char*, int64_t> cases[] = {
        {"1000", 1024}, {"1,000,000", 1'048'576}, {"1.5", 16},  // points are dropped: 15
        {"", 8},        {"letters", 8},           {"-5", 8},
        {"1024", 1024}, {"1073741823", GIB},      {"99999999999", int64_t{1} << 34},
    };
    for (const auto& [text, bytes] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(memory_size_from_text(text), bytes);
    }
    EXPECT_EQ(memory_size_text(GIB), "1.0 GB");
    EXPECT_EQ(memory_size_text(int64_t{1} << 34), "16.0 GB");
    EXPECT_EQ(memory_size_text(GIB / 2), "512 MB");
}

TEST_F(MemorySettingsTest, RowsLeaveTheCommonRowsTheirPlaces) {
    // Size and byte order are two rows, one above the other and 35 apart. Developer mode makes
    // room for one more row beneath them and an immutable memory for a second, each moving the
    // pair up by 35, from 90 to 55 to 20, while init data stays at 195.
    struct RowCase {
        bool dev;
        bool immutable;
        std::optional<float> size_y;  // none: no editable rows
    };
    // Row -3 at 20, -2 at 55, -1 at 90, 0 at 125; init data at 195.
    for (const RowCase& c : {RowCase{false, false, 90.0f}, RowCase{true, false, 55.0f}, RowCase{true, true, 20.0f},
                             RowCase{false, true, std::nullopt}}) {
        SCOPED_TRACE(testing::Message() << c.dev << " " << c.immutable);
        dev_mode = c.dev;
        select_memory(Bytes{256}, {0, 0, 1}, c.immutable);
        panel();
        if (c.size_y.has_value()) {
            EXPECT_TRUE(memory_row_at(*c.size_y)) << "size";
            EXPECT_TRUE(memory_row_at(*c.size_y + 35.0f)) << "byte order";
            EXPECT_TRUE(memory_row_at(195.0f)) << "init data";
        } else {
            EXPECT_FALSE(memory_row_at(195.0f));
        }
    }
}

TEST_F(MemorySettingsTest, SmallSizesApplyAtOnce) {
    const int64_t memory = select_memory(Bytes{256});
    save_size("1000", 90.0f);
    EXPECT_EQ(board(memory).buffer_info.size, Bytes{1024});
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(taken().kind, UpdateStateKind::Preorder) << "a new size is built";
    EXPECT_EQ(size_warning(), nullptr);
    panel();
    EXPECT_EQ(buffer_to_string(state().input_buffer), "1024") << "the field starts again from the size";
}

TEST_F(MemorySettingsTest, LargeSizesAreConfirmedFirst) {
    struct LargeCase {
        int64_t current;
        const char* typed;
        bool asks;
        int64_t stored;
    };
    // A large size is asked about when it is above the current one: from 4 GiB, 2 GiB and 4 GiB
    // pass straight through and 8 GiB asks. Storing the same size again still saves once.
    for (const LargeCase& c :
         {LargeCase{256, "1073741823", true, GIB}, LargeCase{256, "99999999999", true, 16 * GIB},
          LargeCase{4 * GIB, "2147483648", false, 2 * GIB}, LargeCase{4 * GIB, "4294967296", false, 4 * GIB},
          LargeCase{4 * GIB, "8589934592", true, 8 * GIB}}) {
        SCOPED_TRACE(c.typed);
        saves = 0;
        const int64_t memory = select_memory(Bytes{c.current});
        save_size(c.typed, 90.0f);
        ASSERT_EQ(size_warning() != nullptr, c.asks);
        if (c.asks) {
            EXPECT_EQ(board(memory).buffer_info.size, Bytes{c.current}) << "nothing before the answer";
            const ImGuiWindow* dialog = size_warning();
            EXPECT_FLOAT_EQ(dialog->Pos.x + dialog->Size.x / 2.0f, 960.0f);
            EXPECT_FLOAT_EQ(dialog->Size.x, 576.0f);
            answer(true);
            EXPECT_EQ(size_warning(), nullptr);
        }
        EXPECT_EQ(board(memory).buffer_info.size, Bytes{c.stored});
        EXPECT_EQ(saves, 1);
    }
}

TEST_F(MemorySettingsTest, NoLeavesTheMemoryAndResetsTheField) {
    const int64_t memory = select_memory(Bytes{256});
    save_size("1073741824", 90.0f);
    ASSERT_NE(size_warning(), nullptr);
    answer(false);
    EXPECT_EQ(size_warning(), nullptr);
    EXPECT_EQ(board(memory).buffer_info.size, Bytes{256});
    EXPECT_EQ(saves, 0);
    panel();
    EXPECT_EQ(buffer_to_string(state().input_buffer), "256");
}

TEST(MemoryInitData, LevelsLeaveOutWhatTheyDoNotOffer) {
    struct ExclusionCase {
        const char* level;
        bool dev;
        bool assembler;
        bool persistent;
    };
    // loaded_level and dev_mode are globals and this test has no fixture to reset them, so the
    // level is kept here and both are set back at the end.
    const std::string level = loaded_level;
    // True means left out. In these cases entry 1 is left out in the foundry with or without
    // developer mode, and entry 5 is left out of levels other than the sandbox unless developer
    // mode is on.
    for (const ExclusionCase& c :
         {ExclusionCase{"foundry", false, true, true}, ExclusionCase{"sandbox", false, false, false},
          ExclusionCase{"adder", false, false, true}, ExclusionCase{"adder", true, false, false},
          ExclusionCase{"foundry", true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.dev);
        loaded_level = c.level;
        dev_mode = c.dev;
        const std::vector<bool> excluded = init_data_exclusions();
        ASSERT_EQ(excluded.size(), 6u);
        EXPECT_EQ(excluded[1], c.assembler);
        EXPECT_EQ(excluded[5], c.persistent);
        EXPECT_FALSE(excluded[0] || excluded[2] || excluded[3] || excluded[4]);
    }
    loaded_level = level;
    dev_mode = false;
}

TEST_F(MemorySettingsTest, PipelineDepthOnlyForDram) {
    struct DepthCase {
        uint64_t type;
        bool immutable;
        LevelKind level;
        bool shown;
    };
    // The row lies at 230, one row below init data. It needs type 1, and of these two level kinds
    // an immutable memory shows it just in isa_test.
    for (const DepthCase& c :
         {DepthCase{0, false, LevelKind::combinational, false}, DepthCase{1, false, LevelKind::combinational, true},
          DepthCase{1, true, LevelKind::combinational, false}, DepthCase{1, true, LevelKind::isa_test, true}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.immutable << " " << int(c.level));
        campaign.levels[loaded_level].kind = c.level;
        select_memory(Bytes{256}, {c.type, 40, 1}, c.immutable);
        panel();
        EXPECT_EQ(memory_row_at(230.0f), c.shown);
    }
}

TEST_F(MemorySettingsTest, PreviewLevelTakesNoEdit) {
    campaign.levels[loaded_level].kind = LevelKind::preview_foundry;
    const int64_t memory = select_memory(Bytes{256}, {1, 3, 1});
    // The size is written straight into the buffer, so that "Save" has a change to refuse. A
    // buffer shorter than the row asks for is made again from the current size and would lose this
    // text.
    state().input_buffer.assign(18, '\0');
    std::memcpy(state().input_buffer.data(), "1000", 4);
    panel_click({MEMORY_X + float(0.138 * W) + 20.0f, 93.0f});  // "Save"
    panel_click({MEMORY_X + 3.0f, 128.0f});                     // byte order
    EXPECT_EQ(board(memory).buffer_info.size, Bytes{256});
    EXPECT_FALSE(board(memory).buffer_info.is_little_endian);
    // Stream is what taking yields when nothing was requested.
    EXPECT_EQ(taken().kind, UpdateStateKind::Stream);
}

TEST_F(MemorySettingsTest, MemoryWithoutSettingsDrawsAndEdits) {
    dev_mode = true;
    const int64_t memory = select_memory(Bytes{0}, {}, true);
    panel();
    // "Mutable data" at row -1, in a frame that also reads the missing flag for the program editor.
    panel_click({MEMORY_X + 3.0f, 93.0f});
    // The list was empty, so writing the third entry first fills the two before it with zeros.
    EXPECT_EQ(board(memory).settings, (std::vector<uint64_t>{0, 0, 1}));
    EXPECT_TRUE(board(memory).is_immutable);
}

}  // namespace
}  // namespace korvella::panel_test
