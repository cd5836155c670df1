// The game itself in a real window under the X server of scripts/test: started from the build's executable
// folder with a save folder of its own, driven with scripted mouse input (xdotool) and looked at through
// screenshots of the screen (xwd), which are kept as PNG files for a person to look at.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/files/save_monger/save_monger.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

bool has_tool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null").c_str()) == 0; }

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Screen {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb{};
    std::array<int, 3> at(int x, int y) const {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

uint32_t big_endian_word(const std::string& bytes, size_t field) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[field * 4 + k]);
    return value;
}

// The whole screen through xwd (a 24-bit TrueColor screen, 32 bits a pixel), also written as a PNG.
Screen screenshot(const std::string& name) {
    const fs::path xwd = fs::path(KORVELLA_SCREENSHOT_FOLDER) / (name + ".xwd");
    EXPECT_EQ(std::system(("xwd -root -silent > " + xwd.string()).c_str()), 0);
    const std::string bytes = read_file(xwd);
    fs::remove(xwd);
    if (bytes.size() < 100) return {};
    Screen screen{int(big_endian_word(bytes, 4)), int(big_endian_word(bytes, 5)), {}};
    const uint32_t header = big_endian_word(bytes, 0);
    const uint32_t lsb_first = big_endian_word(bytes, 7) == 0;
    const uint32_t line = big_endian_word(bytes, 12);
    const size_t start = header + size_t(big_endian_word(bytes, 19)) * 12;
    if (big_endian_word(bytes, 11) != 32 || bytes.size() < start + size_t(line) * size_t(screen.height)) return {};
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start + size_t(y) * line + size_t(x) * 4);
            const uint32_t pixel = lsb_first ? (p[0] | p[1] << 8 | p[2] << 16) : (p[3] | p[2] << 8 | p[1] << 16);
            screen.rgb.insert(screen.rgb.end(), {static_cast<unsigned char>(pixel >> 16),
                                                 static_cast<unsigned char>(pixel >> 8), static_cast<unsigned char>(pixel)});
        }
    }
    const fs::path png = fs::path(KORVELLA_SCREENSHOT_FOLDER) / (name + ".png");
    stbi_write_png(png.c_str(), screen.width, screen.height, 3, screen.rgb.data(), screen.width * 3);
    return screen;
}

class GameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
        profile_ = fs::temp_directory_path() / ("korvella-game-" + std::to_string(std::random_device{}()));
        fs::create_directories(profile_);
    }
    void TearDown() override {
        if (!profile_.empty()) fs::remove_all(profile_);
    }

    // The game's command with its save folder; the GL driver keeps allocations to the end, so no leak check.
    std::string command(const std::string& arguments) const {
        return "cd " KORVELLA_EXECUTABLE_FOLDER " && USERPROFILE=" + profile_.string() +
               " ASAN_OPTIONS=detect_leaks=0 ./korvella " + arguments + " > " + log_path().string() + " 2>&1";
    }
    fs::path log_path() const { return profile_ / "game.log"; }
    std::string log() const { return read_file(log_path()); }

    void start(const std::string& arguments) {
        const std::string rc = (profile_ / "rc").string();
        ASSERT_EQ(std::system(("(" + command(arguments) + "; echo $? > " + rc + ") &").c_str()), 0);
    }
    // The game's exit code, or -1 when it is still running after `seconds`.
    int wait_for_exit(int seconds) const {
        for (int i = 0; i < seconds * 10; ++i) {
            const std::string rc = read_file(profile_ / "rc");
            if (!rc.empty()) return std::stoi(rc);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return -1;
    }
    bool wait_for_log(const std::string& text, int seconds) const {
        for (int i = 0; i < seconds * 10; ++i) {
            if (log().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
public:
    static void mouse(const std::string& actions) {
        ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }

protected:
    fs::path profile_{};
};

bool is_greenish(std::array<int, 3> c) { return c[1] > 150 && c[1] > c[0] + 60 && c[1] > c[2] + 40; }
bool is_reddish(std::array<int, 3> c) { return c[0] > 150 && c[0] > c[1] + 60 && c[0] > c[2] + 40; }

// A part snaps to the grid cell under the click: its face lies within a few pixels.
template <typename Test>
bool seen_near(const Screen& screen, int x, int y, Test test) {
    for (int dy = -12; dy <= 12; ++dy) {
        for (int dx = -12; dx <= 12; ++dx) {
            if (test(screen.at(x + dx, y + dy))) return true;
        }
    }
    return false;
}

bool is_teal(std::array<int, 3> c) { return c[1] > 100 && c[2] > 100 && c[0] + 40 < c[1]; }  // a body's rim
bool is_part(std::array<int, 3> c) { return is_greenish(c) || is_reddish(c) || is_teal(c); }

TEST_F(GameWindowTest, NoDrawAndNoUiEachRun300FramesAndEndCleanly) {
    for (const char* option : {"--no-draw", "--no-ui"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(std::system(command(std::string("--frames 300 ") + option).c_str()), 0) << log();
        EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
    }
}

// Positions on the 1280 x 1024 screen of scripts/test, at the board's first zoom (about 12.9 pixels a cell): the
// main menu's "sandbox" and "exit", the menu bar's way back, and the component menu's folders and tiles, which
// open leftwards as the mouse rests on their folder.
constexpr const char* SANDBOX = "90 870";
constexpr const char* EXIT = "55 987";
constexpr const char* MAIN_MENU = "29 25";
constexpr const char* BIT_FOLDER = "1251 81";
constexpr const char* LOGIC_FOLDER = "1146 81";
constexpr const char* IO_FOLDER = "1251 238";
constexpr const char* IO_IO_FOLDER = "1199 238";
constexpr const char* PROBES_FOLDER = "1095 238";
constexpr const char* BELOW_IO_IO_FOLDER = "1199 290";
constexpr const char* BELOW_PROBES_FOLDER = "1095 290";
constexpr const char* ON_TILE = "1043 81";
constexpr const char* AND_TILE = "1095 134";
constexpr const char* PUSH_BUTTON_TILE = "1095 290";
constexpr const char* BIT_PROBE_TILE = "990 290";

// Where the parts are placed.
constexpr const char* ON_AT = "300 400";
constexpr const char* AND_AT = "400 412";
constexpr const char* BUTTON_AT = "300 500";
constexpr const char* PROBE_AT = "500 412";

void pick(std::initializer_list<const char*> folders, const char* tile, const char* at) {
    for (const char* folder : folders) GameWindowTest::mouse(std::string("mousemove ") + folder);
    GameWindowTest::mouse(std::string("mousemove ") + tile + " click 1");
    GameWindowTest::mouse(std::string("mousemove ") + at + " click 1");
}

TEST_F(GameWindowTest, SandboxPartsFromTheMenuShowWhereClickedAndAreKeptWhenQuittingRightAway) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    mouse(std::string("mousemove ") + SANDBOX + " click 1");
    ASSERT_TRUE(wait_for_log("LOADING: campaign/sandbox", 30)) << log();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The menu's tiles show the previews rendered on the first frame.
    mouse(std::string("mousemove ") + BIT_FOLDER);
    // A loaded machine can take a few frames to open the folder.
    Screen menu = screenshot("game_menu_previews");
    for (int attempt = 0; attempt < 20 && !seen_near(menu, 1043, 81, is_greenish); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        menu = screenshot("game_menu_previews");
    }
    EXPECT_TRUE(seen_near(menu, 1043, 81, is_greenish)) << "the on bit's preview on its tile";
    EXPECT_TRUE(seen_near(menu, 1095, 81, is_reddish)) << "the off bit's preview on its tile";
    pick({BIT_FOLDER}, ON_TILE, ON_AT);
    pick({BIT_FOLDER, LOGIC_FOLDER}, AND_TILE, AND_AT);
    pick({IO_FOLDER, IO_IO_FOLDER, BELOW_IO_IO_FOLDER}, PUSH_BUTTON_TILE, BUTTON_AT);
    pick({IO_FOLDER, PROBES_FOLDER, BELOW_PROBES_FOLDER}, BIT_PROBE_TILE, PROBE_AT);
    mouse("key Escape");  // the last part is no longer held
    mouse("mousemove 700 800");
    Screen placed = screenshot("game_sandbox_placed");
    ASSERT_EQ(placed.width, 1280);
    EXPECT_TRUE(seen_near(placed, 294, 397, is_greenish)) << "the on bit where it was placed";
    EXPECT_TRUE(seen_near(placed, 294, 499, is_reddish)) << "the push button where it was placed";
    EXPECT_TRUE(seen_near(placed, 403, 410, is_teal)) << "the AND gate";
    EXPECT_FALSE(seen_near(placed, 450, 700, is_part)) << "bare board";
    EXPECT_FALSE(seen_near(placed, 703, 805, is_part)) << "Escape dropped the held part; none follows the mouse";
    mouse("key F6");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(screenshot("game_sandbox_running").width, 1280);
    // Straight out after the last edit: the way back and the main menu's exit.
    mouse(std::string("mousemove ") + MAIN_MENU + " click 1");
    mouse(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(profile_ / "AppData/Roaming/Korvella/schematics/sandbox/Default/circuit.data");
    SchematicState state = parse_state(ByteString(saved.begin(), saved.end()), false);
    std::map<ComponentKind, int> kinds;
    for (const Component& component : state.schematic.components) ++kinds[component.kind];
    EXPECT_EQ(kinds[com_on], 1);
    EXPECT_EQ(kinds[com_and_bit], 1);
    EXPECT_EQ(kinds[com_push_button], 1);
    EXPECT_EQ(kinds[com_probe_wire_bit], 1);
    EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
}

}  // namespace
}  // namespace korvella
