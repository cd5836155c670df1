#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/game_engine.hpp"
#include "platform/engine/key_table.hpp"
#include "platform/engine/shader_source.hpp"
#include "platform/engine/store_standin.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

struct KeyCase {
    int glfw_key;
    ImGuiKey gui_key;
    int position;  // -1: none
};

TEST(KeyTable, GuiKeysAndPositions) {
    const KeyCase cases[] = {
        {GLFW_KEY_ESCAPE, ImGuiKey::Escape, 0},
        {GLFW_KEY_1, ImGuiKey::Num1, 17},
        {GLFW_KEY_9, ImGuiKey::Num9, 25},
        {GLFW_KEY_0, ImGuiKey::Num0, 26},
        {GLFW_KEY_Q, ImGuiKey::Q, 33},
        {GLFW_KEY_A, ImGuiKey::A, 49},
        {GLFW_KEY_Z, ImGuiKey::Z, 65},
        {GLFW_KEY_SPACE, ImGuiKey::Space, 83},
        {GLFW_KEY_KP_ENTER, ImGuiKey::KeypadEnter, 111},
        {GLFW_KEY_F13, ImGuiKey::F13, -1},
        {GLFW_KEY_UNKNOWN, ImGuiKey::None, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.glfw_key);
        EXPECT_EQ(gui_key_of(c.glfw_key), c.gui_key);
        // An absent position becomes -1, which no uint8_t can hold, so it cannot be mistaken for a
        // real position.
        std::optional<uint8_t> position = key_position_of(c.glfw_key);
        EXPECT_EQ(position ? int(*position) : -1, c.position);
    }
    // The flag adds 0x100 to the key value: 0x41 becomes 0x141 with true and stays 0x41 with
    // false.
    EXPECT_EQ(recorded_key_value(0x41, true), 0x141);
    EXPECT_EQ(recorded_key_value(0x41, false), 0x41);
}

TEST(StoreStandIn, LanguageTokenAndAchievements) {
    ScratchFolder folder;
    configure_store({});
    EXPECT_STREQ(engine::steam_get_language(), "English");
    EXPECT_FALSE(engine::store_has_account_token());
    configure_store({"Japanese", [] { return std::optional<std::string>("tok"); }, folder.path()});
    EXPECT_STREQ(engine::steam_get_language(), "Japanese");
    EXPECT_TRUE(engine::store_has_account_token());

    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The length goes in as the room offered and comes back as the bytes written. Offering exactly
    // 3 for "tok" shows that no room for a terminator is asked for, hence the string built from
    // buffer and length below.
    uint32_t length = 3;
    EXPECT_EQ(engine::steam_take_account_token(buffer, &length), SUCCESS);
    EXPECT_EQ(std::string(buffer, length), "tok");
    length = 2;
    EXPECT_EQ(engine::steam_take_account_token(buffer, &length), FAIL);  // refused, not cut

    testing::internal::CaptureStdout();
    EXPECT_EQ(engine::steam_unlock_achievement("korvella"), SUCCESS);
    EXPECT_EQ(engine::steam_unlock_achievement("divide"), SUCCESS);
    // A repeated unlock succeeds and prints its line again, but the file lists the name once.
    EXPECT_EQ(engine::steam_unlock_achievement("korvella"), SUCCESS);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Achievement unlocked: korvella\nAchievement unlocked: divide\nAchievement unlocked: korvella\n");
    std::ifstream file(folder.path("achievements.txt"));
    std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "korvella\ndivide\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path("achievements.txt.tmp")));
    // The configuration outlives this test, so it is reset before the scratch folder it names goes
    // out of scope.
    configure_store({});
}

TEST(LongPaths, AreAlwaysEnabled) {
    // Starts false so that the last check passes only if the call wrote its answer.
    bool enabled = false;
    EXPECT_EQ(engine::file_explorer_enable_long_path(), SUCCESS);
    EXPECT_EQ(engine::file_explorer_is_long_path_enabled(&enabled), SUCCESS);
    EXPECT_TRUE(enabled);
}

// Shaders share helpers through include lines; #line keeps compile errors pointing at the right file and line.
TEST(ShaderSource, IncludeLinesTakeTheFilesTextFromTheSameFolder) {
    ScratchFolder folder;
    folder.write("shader/values.glsl", "#include \"rows.glsl\"\nuint value();\n");
    folder.write("shader/rows.glsl", "int row;\n");
    std::string path =
        folder.write("shader/cell.vert", "#version 330 core\n  #include \"values.glsl\"\nvoid main() {}\n");
    engine::ShaderSource source = engine::read_shader_source(path);
    EXPECT_EQ(source.error, "");
    EXPECT_EQ(source.text,
              "#version 330 core\n#line 1 1\n#line 1 2\nint row;\n#line 2 1\nuint value();\n#line 3 0\n"
              "void main() {}\n");
}

TEST(ShaderSource, AMissingOrCyclicIncludeIsAnError) {
    ScratchFolder folder;
    std::string missing = folder.write("a.frag", "#include \"gone.glsl\"\n");
    EXPECT_EQ(engine::read_shader_source(missing).error, "cannot read " + folder.path("gone.glsl"));
    EXPECT_EQ(engine::read_shader_source(folder.path("none.frag")).error, "cannot read " + folder.path("none.frag"));
    // The file includes itself, so the cycle lies below b.frag, and the error names loop.glsl
    // rather than the file first asked for.
    folder.write("loop.glsl", "#include \"loop.glsl\"\n");
    std::string cyclic = folder.write("b.frag", "#include \"loop.glsl\"\n");
    engine::ShaderSource source = engine::read_shader_source(cyclic);
    EXPECT_EQ(source.error, "include cycle at " + folder.path("loop.glsl"));
    EXPECT_EQ(source.text, "");
}

}  // namespace
}  // namespace korvella
