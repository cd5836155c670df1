// The game itself in a real window under the X server of scripts/test (tests/support/game_window.hpp): started
// from the build's executable folder (or another, where a test says) with a save folder of its own, driven with
// scripted mouse input and looked at through screenshots of the screen.
#include "support/game_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/networking/loopback_server.hpp"
#include "support/hub_package.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

class GameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
        game_.profile = fs::temp_directory_path() / ("korvella-game-" + std::to_string(std::random_device{}()));
        game_.log = game_.profile / "game.log";
        fs::create_directories(game_.profile);
    }
    void TearDown() override {
        end_game(game_);
        if (!game_.profile.empty()) fs::remove_all(game_.profile);
    }

    // Started in its own folder unless another is given.
    std::string command(const std::string& arguments, const fs::path& folder = game_executable_folder()) const {
        return game_command(game_, arguments, folder);
    }
    fs::path save_folder() const { return korvella::save_folder(game_); }
    std::string log() const { return game_log(game_); }
    void start(const std::string& arguments) { start_game(game_, arguments); }
    int wait_for_exit(int seconds) const { return wait_for_game_exit(game_, seconds); }
    bool wait_for_log(const std::string& text, int seconds) const { return wait_for_game_log(game_, text, seconds); }
    // Started, through the main menu (kept as `menu_shot` when named) into the sandbox.
    void open_sandbox(const std::string& menu_shot);

    GameProcess game_{};
};

// Each switch alone and both together still run frames: with both, the window shows only its clear colour while
// the model and the network go on, so the level sync's answer reaches "levels.txt" before the 300 frames end.
TEST_F(GameWindowTest, NoDrawAndNoUiEachRun300FramesAndEndCleanly) {
    for (const char* options : {"--no-draw", "--no-ui", "--no-ui --no-draw"}) {
        SCOPED_TRACE(options);
        CannedHub hub{};
        hub.level_frontiers = {{"not_gate", {{3, 2, 0}, {2, 4, 0}}}};
        LoopbackServer server(std::move(hub));
        fs::remove_all(save_folder());
        fs::create_directories(save_folder());
        std::ofstream(save_folder() / "levels.txt") << "\"not_gate\",true,\"Default\",\n";
        std::ofstream(save_folder() / "settings.txt")
            << "setting_server_address = " << server.address() << "\nsetting_server_token = token-of-the-frames-test\n";
        EXPECT_EQ(std::system(command(std::string("--frames 300 ") + options).c_str()), 0) << log();
        EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
        std::vector<ServedRequest> syncs;
        for (const ServedRequest& request : server.served()) {
            if (request.kind == req_get_level_sync_states) syncs.push_back(request);
        }
        ASSERT_EQ(syncs.size(), 1u);
        EXPECT_EQ(syncs.back().levels, std::vector<std::string>{"not_gate"});
        EXPECT_NE(read_file(save_folder() / "levels.txt").find("\"not_gate\",true,\"Default\",2&4&0|3&2&0|\n"),
                  std::string::npos)
            << "the canned frontier, applied in a frame";
    }
}

// A desktop launcher or a shell elsewhere starts the game the same: a folder with an asset and a campaign
// folder of its own changes nothing.
TEST_F(GameWindowTest, StartedFromAnotherFolderTheGameFindsItsOwnFiles) {
    const fs::path elsewhere = game_.profile / "elsewhere";
    fs::create_directories(elsewhere / "asset");
    fs::create_directories(elsewhere / "campaign");
    for (const char* arguments : {"--no-ui --no-draw --frames 60", "--frames 60"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(std::system(command(arguments, elsewhere).c_str()), 0) << log();
        EXPECT_NE(log().find("Campaign loaded:"), std::string::npos) << log();
        EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
    }
}

// Without a sound device the audio libraries may explain the first failure; the retries that follow are
// silent, so the standard error does not fill up while the game runs.
TEST_F(GameWindowTest, WithoutASoundDeviceTheAudioLibrariesSpeakAtMostOnce) {
    ASSERT_EQ(std::system(command("--frames 200").c_str()), 0) << log();
    const std::string text = log();
    if (text.find("Failed to open the audio device") == std::string::npos) GTEST_SKIP() << "a sound device is here";
    const auto count = [&](const std::string& needle) {
        int found = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++found;
        return found;
    };
    EXPECT_EQ(count("Failed to open the audio device"), 1) << text;
    EXPECT_LE(count("snd_pcm_open_noupdate"), 1) << text;  // the last line of each failed try of ALSA
    EXPECT_EQ(count("AL lib:"), 0) << text;
}

// At the board's first zoom (about 12.9 pixels a cell): the component menu's folders and tiles, which open
// leftwards as the mouse rests on their folder.
constexpr Spot BIT_FOLDER{1251, 81};
constexpr Spot LOGIC_FOLDER{1146, 81};
constexpr Spot IO_FOLDER{1251, 238};
constexpr Spot IO_IO_FOLDER{1199, 238};
constexpr Spot PROBES_FOLDER{1095, 238};
constexpr Spot BELOW_IO_IO_FOLDER{1199, 290};
constexpr Spot BELOW_PROBES_FOLDER{1095, 290};
constexpr Spot ON_TILE{1043, 81};
constexpr Spot OFF_TILE{1095, 81};
constexpr Spot AND_TILE{1095, 134};
constexpr Spot PUSH_BUTTON_TILE{1095, 290};
constexpr Spot BIT_PROBE_TILE{990, 290};

// Where the parts are placed, where their faces show, and their pins.
constexpr Spot ON_AT{300, 400};
constexpr Spot AND_AT{400, 412};
constexpr Spot BUTTON_AT{300, 500};
constexpr Spot PROBE_AT{500, 412};
constexpr Spot ON_FACE{294, 397};
constexpr Spot AND_FACE{403, 410};
constexpr Spot BUTTON_FACE{294, 499};
constexpr Spot PROBE_LAMP{501, 410};
constexpr Spot ON_OUT{307, 397};
constexpr Spot AND_IN_1{384, 397};
constexpr Spot AND_IN_2{384, 423};
constexpr Spot AND_OUT{423, 410};
constexpr Spot PROBE_IN{475, 410};
constexpr Spot BUTTON_OUT{320, 500};
// A free stretch of board for the last edit before quitting.
constexpr Spot LOOSE_WIRE_FROM{600, 620};
constexpr Spot LOOSE_WIRE_TO{700, 620};

constexpr Spot CUSTOM_FOLDER{1251, 290};
constexpr int FOLDER_TILE_WIDTH = 48;  // 60 at the smallest scale the menu is drawn at, 0.8

void GameWindowTest::open_sandbox(const std::string& menu_shot) {
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, menu_shot, 60)));
    input(std::string("mousemove ") + SANDBOX + " click 1");
    ASSERT_TRUE(wait_for_log("LOADING: campaign/sandbox", 30)) << log();
}

// How wide a white label shows around `centre` (by default within a tile's reach), 0 when none does.
int white_width(const Screen& screen, Spot centre, int reach = 40) {
    int left = centre.x + reach;
    int right = centre.x - reach;
    for (int y = centre.y - 10; y <= centre.y + 10; ++y) {
        for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
            if (!is_white(screen.at(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return right >= left ? right - left + 1 : 0;
}

// The description's highlighted truth-table column in the bottom panel (200 pixels high at this screen's scale),
// between two x.
int table_lit(const Screen& screen, int x0, int x1) {
    int lit = 0;
    for (int y = 830; y < 1020; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb c = screen.at(x, y);
            lit += std::abs(c[0] - 221) < 30 && std::abs(c[1] - 155) < 30 && std::abs(c[2] - 68) < 30;
        }
    }
    return lit;
}

// The lamp's middle, 5 x 5 pixels.
template <typename Test>
bool lamp_is(const Screen& screen, Test test) {
    return all_near(screen, PROBE_LAMP, test, 2);
}

TEST_F(GameWindowTest, SandboxCircuitFromTheMenuWithWiresRunsFollowsThePushButtonAndIsKeptWhenQuittingAtOnce) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(open_sandbox("game_main_menu"));

    // The menu's tiles show the previews rendered on the first frame.
    input(std::string("mousemove ") + BIT_FOLDER);
    const Screen menu = wait_for_screen([](const Screen& screen) { return seen_near(screen, ON_TILE, is_greenish); },
                                        "game_menu_previews", 30);
    EXPECT_TRUE(seen_near(menu, ON_TILE, is_greenish)) << "the on bit's preview on its tile";
    EXPECT_TRUE(seen_near(menu, OFF_TILE, is_reddish)) << "the off bit's preview on its tile";
    // The longest folder label fits its tile with room to spare, not cut at the tile's edges.
    EXPECT_GT(white_width(menu, CUSTOM_FOLDER), FOLDER_TILE_WIDTH / 2) << "CUSTOM";
    EXPECT_LT(white_width(menu, CUSTOM_FOLDER), FOLDER_TILE_WIDTH - 4) << "CUSTOM";

    pick({BIT_FOLDER}, ON_TILE, ON_AT);
    pick({BIT_FOLDER, LOGIC_FOLDER}, AND_TILE, AND_AT);
    pick({IO_FOLDER, IO_IO_FOLDER, BELOW_IO_IO_FOLDER}, PUSH_BUTTON_TILE, BUTTON_AT);
    pick({IO_FOLDER, PROBES_FOLDER, BELOW_PROBES_FOLDER}, BIT_PROBE_TILE, PROBE_AT);
    // The probe stays held after it is placed and follows the mouse. Keys are not queued with the mouse: Escape
    // waits until the frames have placed it and moved the held one away.
    input("mousemove 700 800");
    wait_for_screen([](const Screen& screen) {
        return seen_near(screen, PROBE_LAMP, is_teal) && seen_near(screen, {703, 805}, is_part);
    });
    input("key Escape");  // the probe is no longer held
    const auto placed_shown = [](const Screen& screen) {
        return seen_near(screen, ON_FACE, is_greenish) && seen_near(screen, BUTTON_FACE, is_reddish) &&
               seen_near(screen, AND_FACE, is_teal) && seen_near(screen, PROBE_LAMP, is_teal) &&
               !seen_near(screen, {703, 805}, is_part);
    };
    const Screen placed = wait_for_screen(placed_shown, "game_sandbox_placed");
    ASSERT_EQ(placed.width, 1280);
    EXPECT_TRUE(seen_near(placed, ON_FACE, is_greenish)) << "the on bit where it was placed";
    EXPECT_TRUE(seen_near(placed, BUTTON_FACE, is_reddish)) << "the push button where it was placed";
    EXPECT_TRUE(seen_near(placed, AND_FACE, is_teal)) << "the AND gate";
    EXPECT_TRUE(seen_near(placed, PROBE_LAMP, is_teal)) << "the bit probe";
    EXPECT_FALSE(seen_near(placed, {450, 700}, is_part)) << "bare board";
    EXPECT_FALSE(seen_near(placed, {703, 805}, is_part)) << "Escape dropped the held part; none follows the mouse";

    // Three drags sent at once, pin to pin: the on bit and the button into the gate, the gate into the probe.
    input(drag(ON_OUT, AND_IN_1) + " " + drag(BUTTON_OUT, AND_IN_2) + " " + drag(AND_OUT, PROBE_IN) +
          " mousemove 700 800");
    const Spot on_wire = between(ON_OUT, AND_IN_1);
    const Spot probe_wire = between(AND_OUT, PROBE_IN);
    const Spot button_wire{352, 467};  // on the diagonal from the button up to the gate
    const auto wired_shown = [&](const Screen& screen) {
        return seen_near(screen, on_wire, is_wire, 2) && seen_near(screen, probe_wire, is_wire, 2) &&
               seen_near(screen, button_wire, is_wire, 4);
    };
    const Screen wired = wait_for_screen(wired_shown, "game_sandbox_wired");
    EXPECT_TRUE(seen_near(wired, on_wire, is_wire, 2)) << "the wire from the on bit";
    EXPECT_TRUE(seen_near(wired, button_wire, is_wire, 4)) << "the wire from the push button";
    EXPECT_TRUE(seen_near(wired, probe_wire, is_wire, 2)) << "the wire into the probe";
    EXPECT_FALSE(seen_near(wired, {450, 700}, is_wire)) << "bare board";

    // Running, the probe shows the gate: dark while the button is up, lit while it is held down.
    input(std::string("key F6 mousemove ") + BUTTON_AT + " mousedown 1");
    // The lamp and the wire's colour come from different passes: wait until a frame shows both.
    const auto held_shown = [&](const Screen& screen) {
        return lamp_is(screen, is_lamp_on) && seen_near(screen, probe_wire, is_greenish, 2);
    };
    const Screen held = wait_for_screen(held_shown, "game_sandbox_held");
    input("mouseup 1");
    const Screen released =
        wait_for_screen([](const Screen& screen) { return lamp_is(screen, is_lamp_off); }, "game_sandbox_released");
    EXPECT_TRUE(lamp_is(held, is_lamp_on)) << "the probe lit while the button is held";
    EXPECT_TRUE(lamp_is(released, is_lamp_off)) << "the probe dark once it is released";
    EXPECT_TRUE(seen_near(held, probe_wire, is_greenish, 2)) << "the gate's output wire carries the 1";

    // Selected while it runs, the gate describes itself in the bottom panel: its truth table with the column of
    // its inputs lit, the on bit high and the button up, the second of four centred on the screen.
    input(std::string("mousemove ") + AND_FACE + " click 1");
    const auto described = [](const Screen& screen) { return table_lit(screen, 560, 638) > 50; };
    const Screen selected = wait_for_screen(described, "game_sandbox_and_described");
    EXPECT_GT(table_lit(selected, 560, 638), 50) << "the column of input 0 high, input 1 low";
    EXPECT_EQ(table_lit(selected, 642, 720), 0) << "no column right of the middle";

    // An edit, and at once the way back and the main menu's exit, all in one go.
    input(drag(LOOSE_WIRE_FROM, LOOSE_WIRE_TO) + " mousemove " + MAIN_MENU + " click 1 mousemove " + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    // The sandbox is an architecture: its schematics share the architectures' folder.
    const std::string saved = read_file(save_folder() / "schematics/architecture/Default/circuit.data");
    SchematicState state = parse_state(ByteString(saved.begin(), saved.end()), false);
    std::map<ComponentKind, int> kinds;
    for (const Component& component : state.schematic.components) ++kinds[component.kind];
    EXPECT_EQ(kinds[com_on], 1);
    EXPECT_EQ(kinds[com_and_bit], 1);
    EXPECT_EQ(kinds[com_push_button], 1);
    EXPECT_EQ(kinds[com_probe_wire_bit], 1);
    EXPECT_EQ(state.schematic.wires.size(), 4u) << "three wires between the parts and the loose one drawn last";
    EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
    EXPECT_EQ(log().find("Threads still running"), std::string::npos) << log();
}

// The sandbox's IO > LEVELS folder and its two tiles at the board's first zoom; where the parts go; in the
// input/output panel the middle of the first entry's row of bit lamps, and of the second's.
constexpr Spot LEVELS_FOLDER{1043, 238};
constexpr Spot SWITCHED_INPUT_TILE{991, 290};
constexpr Spot SWITCHED_OUTPUT_TILE{1043, 290};
constexpr Spot SWITCHED_INPUT_AT{500, 500};
constexpr Spot SWITCHED_OUTPUT_AT{600, 600};
constexpr Spot FIRST_LAMPS{87, 187};
constexpr Spot SECOND_LAMPS{87, 274};

// One pick from the menu and one click on the board place each switched part: the panel lists it with its
// lamps, which in the sandbox only show the value (a click on them changes nothing), and the board keeps it.
TEST_F(GameWindowTest, EachSwitchedPartFromTheLevelsFolderIsPlacedWithOneClick) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(open_sandbox(""));
    const auto lamps = [](Spot row) {
        return [row](const Screen& screen) { return all_near(screen, row, is_lamp_off, 1); };
    };
    pick({IO_FOLDER, LEVELS_FOLDER}, SWITCHED_INPUT_TILE, SWITCHED_INPUT_AT);
    EXPECT_TRUE(lamps(FIRST_LAMPS)(wait_for_screen(lamps(FIRST_LAMPS), "", 60))) << "the Switched Input listed";
    // The folders stay open after the first pick. Hovering IO again would close LEVELS, and on a slow frame the
    // LEVELS still lit on the screen before would let the moves to it and to the tile pass in one step.
    pick({LEVELS_FOLDER}, SWITCHED_OUTPUT_TILE, SWITCHED_OUTPUT_AT);
    EXPECT_TRUE(lamps(SECOND_LAMPS)(wait_for_screen(lamps(SECOND_LAMPS), "", 60))) << "the Switched Output listed";
    input(std::string("mousemove ") + FIRST_LAMPS + " click 1 mousemove 700 800");
    const Screen placed = wait_for_screen(lamps(SECOND_LAMPS), "game_sandbox_switched_parts");
    EXPECT_TRUE(lamps(FIRST_LAMPS)(placed)) << "the input's lamps stay as they were";

    input(std::string("mousemove ") + MAIN_MENU + " click 1 mousemove " + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(save_folder() / "schematics/architecture/Default/circuit.data");
    std::map<ComponentKind, int> kinds;
    for (const Component& component : parse_state(ByteString(saved.begin(), saved.end()), false).schematic.components) {
        ++kinds[component.kind];
    }
    EXPECT_EQ(kinds[com_level_input_switched], 1);
    EXPECT_EQ(kinds[com_level_output_switched], 1);
}

// The instruction line's box while it shows a message or a notice.
bool is_notice(Rgb c) { return std::abs(c[0] - 0xBC) < 12 && std::abs(c[1] - 0x86) < 12 && std::abs(c[2] - 0x47) < 12; }

ByteString circuit_with_one(ComponentKind kind) {
    Schematic schematic{};
    schematic.components.push_back(Component{.kind = kind, .position = {2, 2}, .permanent_id = PermanentId{77}});
    return state_to_binary(5, schematic, Design{}, 0, 0, false, 0, "", 0, "", ss_never_uploaded, {});
}

// A damaged circuit no longer opens as a silently empty board: the newest backup that reads takes its place,
// the board says so where it shows its messages, and the damaged file is kept.
TEST_F(GameWindowTest, ADamagedSandboxCircuitOpensItsBackupAndSaysSo) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    // The sandbox is an architecture: its schematics share the architectures' folder.
    const fs::path folder = save_folder() / "schematics/architecture/Default";
    const ByteString damaged = {15, 0xFF, 0xFF, 0xFF, 0x07};
    write_bytes(folder / "circuit.data", damaged);
    write_bytes(folder / "circuit_backup_0.data", circuit_with_one(com_on));
    ASSERT_NO_FATAL_FAILURE(open_sandbox(""));

    const Spot notice{640, 990};
    const auto notice_shown = [&](const Screen& screen) { return seen_near(screen, notice, is_notice, 20); };
    EXPECT_TRUE(notice_shown(wait_for_screen(notice_shown, "game_sandbox_damaged_circuit")))
        << "the notice above the board's bottom edge";
    EXPECT_NE(log().find("Loading the backup circuit_backup_0.data"), std::string::npos) << log();
    EXPECT_EQ(read_file(folder / "circuit.data_broken"), std::string(damaged.begin(), damaged.end()));

    input(std::string("mousemove ") + MAIN_MENU + " click 1 mousemove " + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(folder / "circuit.data");
    const SchematicState state = parse_state(ByteString(saved.begin(), saved.end()), false);
    ASSERT_EQ(state.schematic.components.size(), 1u) << "the backup's circuit, saved as the circuit";
    EXPECT_EQ(state.schematic.components[0].kind, com_on);
}

// The NOT gate's tile below the open LOGIC folder, where it goes beside the on bit and its input pin; where the
// whole copy lands when pasted with the mouse at PASTE_FREE; where the copy's on bit lands with the mouse at
// PASTE_BLOCKED, which puts the copy's NOT gate on the on bit.
constexpr Spot NOT_TILE{1147, 134};
constexpr Spot NOT_AT{334, 400};
constexpr Spot NOT_IN{320, 397};
constexpr Spot NOT_FACE{339, 397};
constexpr Spot PASTE_FREE{500, 600};
constexpr Spot PASTED_ON_FACE{474, 601};
constexpr Spot PASTED_NOT_FACE{519, 601};
constexpr Spot PASTE_BLOCKED{268, 398};
constexpr Spot BLOCKED_ON_FACE{242, 397};
constexpr Spot NOTICE{640, 990};
constexpr Spot OUT_OF_THE_WAY{900, 800};

// The light blue ring round a selected part.
bool is_selection_ring(Rgb c) { return c[2] > 220 && c[1] > 180 && c[0] < 150; }

// A shortcut held down until the screen shows it was taken (a tap may fall between two frames).
template <typename Shows>
void hold_keys(const std::string& keys, Shows shows, int seconds = 30) {
    input("keydown " + keys);
    wait_for_screen(shows, "", seconds);
    input("keyup " + keys);
}

// A copy whose NOT gate would land on the on bit is not pasted in part: the board keeps its circuit, the instruction
// line says why while the preview stays there, and the same copy pasted on free board comes out whole.
TEST_F(GameWindowTest, APasteThatDoesNotFitPlacesNothingAndSaysWhy) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(open_sandbox(""));
    pick({BIT_FOLDER}, ON_TILE, ON_AT);
    pick({BIT_FOLDER, LOGIC_FOLDER}, NOT_TILE, NOT_AT);
    input(std::string("mousemove ") + OUT_OF_THE_WAY);
    wait_for_screen([](const Screen& screen) {
        return seen_near(screen, NOT_FACE, is_teal) && seen_near(screen, {905, 800}, is_part);
    });
    hold_keys("Escape", [](const Screen& screen) { return !seen_near(screen, {905, 800}, is_part); });
    input(drag(ON_OUT, NOT_IN) + " mousemove " + OUT_OF_THE_WAY);
    const Spot wire = between(ON_OUT, NOT_IN);
    const auto wired = [&](const Screen& screen) { return seen_near(screen, wire, is_wire, 2); };
    ASSERT_TRUE(wired(wait_for_screen(wired))) << "the on bit wired into the NOT gate";

    // Selected with a Shift drag round both: Ctrl+A held long enough for a slow frame would also pan (A).
    input("keydown shift");
    wait_for_screen([](const Screen&) { return false; }, "", 2);  // a frame sees Shift held before the press
    input(drag({270, 375}, {370, 420}));
    wait_for_screen([](const Screen& screen) { return seen_near(screen, {294, 382}, is_selection_ring, 3); });
    input("keyup shift");
    const auto nothing_shows_a_copy = [](const Screen&) { return false; };
    hold_keys("ctrl+c", nothing_shows_a_copy, 5);
    input(std::string("mousemove ") + PASTE_BLOCKED);
    const auto blocked_preview = [](const Screen& screen) {
        return seen_near(screen, BLOCKED_ON_FACE, is_greenish, 4);
    };
    hold_keys("ctrl+v", blocked_preview);
    ASSERT_TRUE(blocked_preview(grab_screen())) << "the preview follows the mouse";

    input("click 1");
    const auto told = [](const Screen& screen) { return seen_near(screen, NOTICE, is_notice, 20); };
    const Screen refused = wait_for_screen(told, "game_paste_refused");
    EXPECT_TRUE(told(refused)) << "the instruction line says why";
    EXPECT_TRUE(blocked_preview(refused)) << "the preview stays where it was refused";

    input(std::string("mousemove ") + PASTE_FREE);
    const auto moved = [](const Screen& screen) {
        return seen_near(screen, PASTED_ON_FACE, is_greenish, 4) && !seen_near(screen, NOTICE, is_notice, 20);
    };
    const Screen away = wait_for_screen(moved, "game_paste_refused_moved_away");
    EXPECT_TRUE(moved(away)) << "moved, the preview goes along and the reason goes";
    EXPECT_FALSE(seen_near(away, BLOCKED_ON_FACE, is_part, 4)) << "no part of the copy stayed behind";
    EXPECT_FALSE(seen_near(away, between(BLOCKED_ON_FACE, ON_FACE), is_wire, 2)) << "nor a wire of it";

    input("click 1");
    wait_for_screen([](const Screen&) { return false; }, "", 3);
    input(std::string("click 3 mousemove ") + OUT_OF_THE_WAY);
    const auto pasted = [](const Screen& screen) {
        return seen_near(screen, PASTED_ON_FACE, is_greenish, 4) && seen_near(screen, PASTED_NOT_FACE, is_teal, 4) &&
               !seen_near(screen, NOTICE, is_notice, 20);
    };
    const Screen whole = wait_for_screen(pasted, "game_paste_whole");
    EXPECT_TRUE(pasted(whole)) << "the copy on free board, the preview put away with a right click";
    EXPECT_TRUE(seen_near(whole, between(PASTED_ON_FACE, PASTED_NOT_FACE), is_wire, 2)) << "with its wire";

    input(std::string("mousemove ") + MAIN_MENU + " click 1 mousemove " + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(save_folder() / "schematics/architecture/Default/circuit.data");
    const SchematicState state = parse_state(ByteString(saved.begin(), saved.end()), false);
    std::map<ComponentKind, int> kinds;
    for (const Component& component : state.schematic.components) ++kinds[component.kind];
    EXPECT_EQ(kinds[com_on], 2);
    EXPECT_EQ(kinds[com_not_bit], 2);
    EXPECT_EQ(state.schematic.wires.size(), 2u) << "the wire and its copy";
}

// A player past the first levels: the map opens from the main menu's first button. The map is the campaign's own,
// read-only circuit.
void prepare_level_map_save(const fs::path& save) {
    fs::create_directories(save);
    std::ofstream(save / "levels.txt") << "\"not_gate\",true,\"Default\",\n";
    std::ofstream(save / "settings.txt") << "setting_current_level = main\n";
}

// The map at its first zoom (about 12.8 pixels a cell, centred on the map's origin): the main menu's first
// button, the campaign's gate at (-40, 30), the ARITHMETIC section's line (y -22.1) and its MEMORY title,
// the bar's main-menu button and search field, the hint box at (15, 75) × 2/3 and the search's first result.
constexpr Spot MAP_GATE{128, 896};
constexpr Spot SECTION_LINE{350, 229};
constexpr Spot MEMORY_TITLE{757, 245};
constexpr Spot SEARCH_FIELD{1165, 21};
constexpr Spot HINT_BOX{20, 62};
constexpr Spot FIRST_RESULT{1230, 51};
constexpr Spot BARE_MAP{320, 900};

bool is_legend_green(Rgb c) { return c[1] > 150 && c[1] > c[0] + 80 && c[1] > c[2] + 60; }
bool is_key_cap(Rgb c) { return c[0] > 150 && c[2] > c[0] + 15 && c[2] < 240; }

bool is_search_field(Rgb c) { return c == Rgb{0x6D, 0x7D, 0x8D}; }
bool is_hint_box(Rgb c) { return c == Rgb{0x12, 0x17, 0x1F}; }
bool is_map_line(Rgb c) { return c[2] > 150 && c[2] > c[0] + 20; }
// The bottom panel's background, #2E2B3C.
bool is_panel(Rgb c) { return c == Rgb{0x2E, 0x2B, 0x3C}; }

TEST_F(GameWindowTest, LevelMapFromTheMainMenuShowsItsBarDecorationAndHintsAndSelectsAGateFromTheSearch) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    prepare_level_map_save(save_folder());
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    input(std::string("mousemove ") + PLAY_CAMPAIGN + " click 1 mousemove " + BARE_MAP);

    // The bar at the top of the screen, not in a box of its own, over the map's pictures and titles.
    // Waits for the whole bar: a screenshot can catch a frame still being drawn.
    const auto map_shown = [](const Screen& screen) {
        return seen_near(screen, SEARCH_FIELD, is_search_field, 2) && seen_near(screen, MEMORY_TITLE, is_white, 15) &&
               seen_near(screen, MAIN_MENU, is_white, 6);
    };
    const Screen map = wait_for_screen(map_shown, "game_level_map", 30);
    EXPECT_TRUE(seen_near(map, MAIN_MENU, is_white, 6)) << "the bar's main-menu button at the top left";
    EXPECT_TRUE(seen_near(map, SEARCH_FIELD, is_search_field, 2)) << "the search field at the top right";
    EXPECT_TRUE(seen_near(map, SECTION_LINE, is_map_line, 2)) << "a section's line";
    EXPECT_TRUE(seen_near(map, MEMORY_TITLE, is_white, 15)) << "a section's title";
    EXPECT_FALSE(seen_near(map, HINT_BOX, is_hint_box, 4)) << "no hint while nothing is hovered";

    // Hovering the gate names its level in the hint box.
    input(std::string("mousemove ") + MAP_GATE);
    const Screen hinted = wait_for_screen(
        [](const Screen& screen) { return seen_near(screen, HINT_BOX, is_hint_box, 4); }, "game_level_map_hint");
    EXPECT_TRUE(seen_near(hinted, HINT_BOX, is_hint_box, 4)) << "the hint box under the bar";
    EXPECT_TRUE(seen_near(hinted, {40, 62}, is_white, 8)) << "its text";

    // A search result hovered glides the camera to its gate and selects it; the selection stays when the mouse
    // leaves. Outside developer mode a level gate has no bottom panel.
    input(std::string("mousemove ") + SEARCH_FIELD + " click 1");
    wait_for_screen([](const Screen& screen) { return !seen_near(screen, HINT_BOX, is_hint_box, 4); });
    input("type switching");  // the introduction's title
    wait_for_screen([](const Screen& screen) { return seen_near(screen, FIRST_RESULT, is_white, 10); });
    input(std::string("mousemove ") + FIRST_RESULT);
    const Spot centre{640, 512};  // the selection's ring round the gate, now in the middle of the screen
    wait_for_screen([&](const Screen& screen) { return seen_near(screen, centre, is_teal, 70); });
    input(std::string("mousemove ") + BARE_MAP);
    const Screen selected = wait_for_screen(
        [&](const Screen& screen) {
            return seen_near(screen, centre, is_teal, 70) && seen_near(screen, FIRST_RESULT, is_white, 10);
        },
        "game_level_map_selected");
    EXPECT_TRUE(seen_near(selected, centre, is_teal, 70)) << "the gate selected in the middle of the screen";
    EXPECT_FALSE(seen_near(selected, {640, 1000}, is_panel, 10)) << "no bottom panel";

    // Farther out round the first level: the colour legend and the pan keys below it, whose names are written on
    // the caps. A click on the bare map first takes the keys from the search field. (A held pan key's reach
    // depends on the frame rate, so the view is not panned here.)
    input(std::string("mousemove ") + BARE_MAP + " click 1");
    for (int step = 0; step < 8; ++step) {
        input("click 5");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const auto keys_shown = [](const Screen& screen) {
        return seen_anywhere(screen, is_legend_green) && seen_anywhere(screen, is_key_cap);
    };
    const Screen keys = wait_for_screen(keys_shown, "game_level_map_keys");
    EXPECT_TRUE(seen_anywhere(keys, is_legend_green)) << "the legend's swatch of complete levels";
    EXPECT_TRUE(seen_anywhere(keys, is_key_cap)) << "the pan keys' caps";

    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
}

// A player who has reached the computer's last overture level, which loads behind the main menu with its
// dialogue: a mentor page, an info page, then the instruction explainer.
void prepare_overture_save(const fs::path& save) {
    fs::create_directories(save);
    std::ofstream(save / "levels.txt") << "\"not_gate\",true,\"Default\",\n";
    std::ofstream(save / "settings.txt") << "setting_current_level = overture_5_conditionals\n";
}

// At this screen's UI scale of 2/3: the two pages' "Continue" buttons, then the explainer of 512 x 320 in the
// middle of the screen: its title bar just inside the window's top left corner, the mode group's and the lower
// group's label lines, the value line, the close button and bit b's centre (bit 7 leftmost, 52 apart), whose
// lit sprite has a glint just above and left of it.
constexpr Spot MENTOR_CONTINUE{773, 701};
constexpr Spot INFO_CONTINUE{638, 598};
constexpr Spot EXPLAINER_CORNER{388, 358};
constexpr Spot MODE_LABEL{484, 500};
constexpr Spot LOWER_LABEL{780, 500};
constexpr Spot VALUE_LINE{640, 584};
constexpr Spot EXPLAINER_CLOSE{881, 367};
constexpr Spot explainer_bit(int bit) { return {458 + 52 * (7 - bit), 551}; }
constexpr Spot below_glint(Spot bit) { return {bit.x + 5, bit.y + 5}; }

bool is_popup_blue(Rgb c) { return c == Rgb{0x3D, 0x49, 0x80}; }
bool is_bit_one(Rgb c) { return c[1] > 120 && c[1] > c[0] + 60 && c[1] > c[2] + 60; }
bool is_bit_zero(Rgb c) { return c[0] > 130 && c[0] > c[1] + 50 && c[0] > c[2] + 40; }
bool is_value_orange(Rgb c) { return c[0] > 200 && c[1] > 130 && c[1] < 190 && c[2] < 110; }

// The bits' middles show the byte, bit 7 first.
bool shows_byte(const Screen& screen, int byte) {
    for (int bit = 0; bit < 8; ++bit) {
        const bool one = (byte >> bit & 1) != 0;
        if (!all_near(screen, below_glint(explainer_bit(bit)), one ? is_bit_one : is_bit_zero, 2)) return false;
    }
    return true;
}

TEST_F(GameWindowTest, TheInstructionExplainerOnAnOvertureLevelTogglesItsBitsAndCloses) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    prepare_overture_save(save_folder());
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    const Spot aside{640, 990};
    input(std::string("mousemove ") + PLAY_CAMPAIGN + " click 1 mousemove " + aside);
    ASSERT_TRUE(wait_for_log("LOADING: campaign/overture_5_conditionals", 30)) << log();
    for (Spot page_button : {MENTOR_CONTINUE, INFO_CONTINUE}) {
        const auto page_shown = [&](const Screen& screen) { return seen_near(screen, page_button, is_popup_blue, 1); };
        ASSERT_TRUE(page_shown(wait_for_screen(page_shown, "", 30))) << page_button.x << " " << page_button.y;
        input(std::string("mousemove ") + page_button + " click 1 mousemove " + aside);
    }

    // Byte 0 as the level opens it: an immediate, its mode label and the value.
    const auto explainer_shown = [](const Screen& screen) {
        return seen_near(screen, EXPLAINER_CORNER, is_popup_blue, 1) && shows_byte(screen, 0) &&
               seen_near(screen, MODE_LABEL, is_white, 8);
    };
    const Screen opened = wait_for_screen(explainer_shown, "game_instruction_explainer", 30);
    EXPECT_TRUE(seen_near(opened, EXPLAINER_CORNER, is_popup_blue, 1)) << "the title bar up to the window's edge";
    EXPECT_TRUE(shows_byte(opened, 0));
    EXPECT_TRUE(seen_near(opened, MODE_LABEL, is_white, 8)) << "Immediate";
    EXPECT_FALSE(seen_near(opened, LOWER_LABEL, is_value_orange, 12)) << "no lower label";
    EXPECT_TRUE(seen_near(opened, VALUE_LINE, is_value_orange, 6)) << "0";

    // Four bits clicked at once make 195: a condition, explained on this level, with its lower label.
    std::string clicks;
    for (int bit : {7, 6, 1, 0}) clicks += std::string(" mousemove ") + explainer_bit(bit) + " click 1";
    input(clicks.substr(1) + " mousemove " + aside);
    const auto condition_shown = [](const Screen& screen) {
        return shows_byte(screen, 195) && seen_near(screen, LOWER_LABEL, is_value_orange, 12);
    };
    const Screen condition = wait_for_screen(condition_shown, "game_instruction_explainer_condition", 30);
    EXPECT_TRUE(shows_byte(condition, 195));
    EXPECT_TRUE(seen_near(condition, MODE_LABEL, is_white, 8)) << "Condition";
    EXPECT_TRUE(seen_near(condition, LOWER_LABEL, is_value_orange, 12)) << "When result ≠ 0";

    input(std::string("mousemove ") + EXPLAINER_CLOSE + " click 1 mousemove " + aside);
    const auto closed = [](const Screen& screen) { return !seen_near(screen, EXPLAINER_CORNER, is_popup_blue, 1); };
    EXPECT_TRUE(closed(wait_for_screen(closed, "", 30)));

    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    EXPECT_EQ(log().find("Failed to load the picture"), std::string::npos) << log();
    EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
}

// "Adding bits" at its first zoom, done before so that it opens without its dialogue: where each pin's label
// shows, under the middle of its body, and a spot on the Carry out pin's body; the text beside the mouse is
// drawn right of the toolbar.
void prepare_adding_bits_save(const fs::path& save) {
    fs::create_directories(save);
    std::ofstream(save / "levels.txt") << "\"not_gate\",true,\"Default\",\n\"full_adder\",true,\"Default\",\n";
    std::ofstream(save / "settings.txt") << "setting_current_level = full_adder\n";
}

struct PinLabel {
    const char* name;
    Spot at;
    int least_width;  // of its white text, in pixels
};
const PinLabel ADDING_BITS_LABELS[] = {
    {"A", {480, 471}, 5},    {"B", {480, 522}, 5},          {"Carry in", {480, 574}, 36},
    {"Sum", {800, 497}, 20}, {"Carry out", {800, 549}, 42},
};
constexpr Spot CARRY_OUT_BODY{800, 538};
constexpr Spot HINT_TEXT{340, 72};

// A one-bit level pin shows its label under its body as a byte pin does, and the text beside the mouse names it
// by that label.
TEST_F(GameWindowTest, TheBitPinsOfAddingBitsAreNamedOnTheBoardAndBesideTheMouse) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    prepare_adding_bits_save(save_folder());
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    const Spot aside{640, 150};
    input(std::string("mousemove ") + PLAY_CAMPAIGN + " click 1 mousemove " + aside);
    ASSERT_TRUE(wait_for_log("LOADING: campaign/full_adder", 30)) << log();

    const auto labelled = [](const Screen& screen) {
        return std::all_of(std::begin(ADDING_BITS_LABELS), std::end(ADDING_BITS_LABELS),
                           [&](const PinLabel& label) { return white_width(screen, label.at) >= label.least_width; });
    };
    const Screen board = wait_for_screen(labelled, "game_adding_bits_pins", 60);
    for (const PinLabel& label : ADDING_BITS_LABELS) {
        EXPECT_GE(white_width(board, label.at), label.least_width) << label.name;
    }

    // "Carry out" is half as wide again as "Output", the pin's kind.
    input(std::string("mousemove ") + CARRY_OUT_BODY);
    const auto named = [](const Screen& screen) { return white_width(screen, HINT_TEXT, 60) >= 70; };
    const Screen hovered = wait_for_screen(named, "game_adding_bits_hover", 60);
    EXPECT_GE(white_width(hovered, HINT_TEXT, 60), 70) << "Carry out";

    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    EXPECT_EQ(log().find("Korvella stopped"), std::string::npos) << log();
}

// The hub against the in-process server: a player who has finished "xor_gate" and holds a token (a settings
// line of an earlier version, moved to the token store at start) sees the server's list with its pictures,
// downloads an architecture and looks at it in the preview.
constexpr const char* HUB_TOKEN = "token-of-the-hub-test";
constexpr Spot SCHEMATIC_HUB{90, 831};  // two more home buttons above "options" with the hub open
constexpr Spot SANDBOX_WITH_HUB{90, 792};
constexpr Spot HUB_CARD_LOAD{1063, 158};  // the first card's Load button
constexpr Spot HUB_CLOSE{1134, 69};       // the hub page's close button
// The preview at its first zoom: the three parts round the screen's middle; the menu bar's objectives button,
// the description's text and Close button when it is shown, and the preview's save button.
constexpr Spot PREVIEW_ON{562, 512};
constexpr Spot PREVIEW_AND{646, 512};
constexpr Spot PREVIEW_PROBE{717, 512};
constexpr Spot OBJECTIVES{69, 25};
constexpr Spot PREVIEW_DESCRIPTION{620, 480};
constexpr Spot DESCRIPTION_CLOSE{638, 574};
constexpr Spot SAVE_PREVIEW{1172, 75};
constexpr Spot SWITCH_SCHEMATIC{69, 25};  // the menu bar's schematic browser
// The browser's details of the selected schematic and its share dialog.
constexpr Spot SHARE_BUTTON{835, 381};
constexpr Spot SHARE_NAME{665, 358};
constexpr Spot SHARE_AGREE{649, 633};
constexpr Spot SHARE_CONFIRM{576, 665};
bool is_share_blue(Rgb c) { return c[2] > 120 && c[2] > c[0] + 40; }
// The dialog's share button, also while it is dimmed until the licence is agreed to.
bool is_share_red(Rgb c) { return c[0] > 110 && c[0] > c[1] + 50 && c[0] > c[2] + 50; }

bool is_canned_red(Rgb c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; }

TEST_F(GameWindowTest, AHubDownloadOpensTheReadOnlyPreview) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    LoopbackServer server(hub_with_one_cpu(game_.profile));
    fs::create_directories(save_folder());
    std::ofstream(save_folder() / "levels.txt") << "\"xor_gate\",true,\"Default\",\n";
    std::ofstream(save_folder() / "settings.txt")
        << "setting_server_address = " << server.address() << "\nsetting_server_token = " << HUB_TOKEN << "\n";
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "game_hub_main_menu", 60)));

    // Start-up asked for the level sync with the token the settings line handed over, then dropped the line.
    const std::vector<ServedRequest> syncs = server.await_served(req_get_level_sync_states);
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].token, HUB_TOKEN);
    EXPECT_EQ(syncs[0].levels, std::vector<std::string>{"xor_gate"});
    EXPECT_EQ(read_file(save_folder() / "settings.txt").find(HUB_TOKEN), std::string::npos);

    input(std::string("mousemove ") + SCHEMATIC_HUB + " click 1");
    const auto list_shown = [](const Screen& screen) { return seen_anywhere(screen, is_canned_red); };
    const Screen hub_page = wait_for_screen(list_shown, "game_hub_page");
    ASSERT_TRUE(list_shown(hub_page)) << "the list's picture on its card";
    ASSERT_EQ(server.await_served(req_list_schematics).size(), 1u);

    // Load: the download opens the preview with the circuit in the middle of the screen, nothing over it.
    input(std::string("mousemove ") + HUB_CARD_LOAD + " click 1");
    const std::vector<ServedRequest> downloads = server.await_served(req_download_schematic);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].hub_id, 31u);
    EXPECT_EQ(downloads[0].token, HUB_TOKEN);
    ASSERT_TRUE(wait_for_log("LOADING: campaign/preview_architecture", 60)) << log();
    const auto circuit_shown = [](const Screen& screen) {
        return seen_near(screen, PREVIEW_ON, is_greenish, 4) && seen_near(screen, PREVIEW_AND, is_teal, 4) &&
               seen_near(screen, PREVIEW_PROBE, is_teal, 18);
    };
    const Screen preview = wait_for_screen(circuit_shown, "game_hub_preview");
    EXPECT_TRUE(seen_near(preview, PREVIEW_ON, is_greenish, 4)) << "the on bit";
    EXPECT_TRUE(seen_near(preview, PREVIEW_AND, is_teal, 4)) << "the AND gate";
    EXPECT_TRUE(seen_near(preview, PREVIEW_PROBE, is_teal, 18)) << "the probe's rim";
    EXPECT_FALSE(seen_near(preview, PREVIEW_DESCRIPTION, is_white, 20)) << "no description over the circuit";

    // Read-only: the selected gate stays when Delete is pressed. The objectives button then shows the
    // description, which its Close button puts away again.
    input(std::string("mousemove ") + PREVIEW_AND + " click 1 key Delete mousemove " + OBJECTIVES + " click 1");
    const auto description_shown = [](const Screen& screen) {
        return seen_near(screen, PREVIEW_DESCRIPTION, is_white, 20);
    };
    EXPECT_TRUE(description_shown(wait_for_screen(description_shown, "game_hub_preview_description", 30)));
    input(std::string("mousemove ") + DESCRIPTION_CLOSE + " click 1 mousemove 640 800");
    EXPECT_TRUE(circuit_shown(wait_for_screen(circuit_shown, "", 30))) << "the gate was not deleted";

    // Saved as the player's own: the copy goes where the sandbox keeps its schematics (with the architectures) and
    // opens there.
    input(std::string("mousemove ") + SAVE_PREVIEW + " click 1");
    ASSERT_TRUE(wait_for_log("LOADING: campaign/sandbox", 60)) << log();
    const std::string copy = read_file(save_folder() / "schematics/architecture/schematic_hub/cpu/circuit.data");
    EXPECT_EQ(parse_state(ByteString(copy.begin(), copy.end()), false).schematic.components.size(), 3u);

    // The main menu returns to the hub page the preview was loaded from; its close button leads home.
    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(list_shown(wait_for_screen(list_shown, "game_hub_main_menu_after_preview", 30)));
    input(std::string("mousemove ") + HUB_CLOSE + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "", 30)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string text = log();
    const std::string_view no_sound = "Failed to open the audio device";  // no sound device here
    for (size_t at = text.find("Failed"); at != std::string::npos; at = text.find("Failed", at + 1)) {
        EXPECT_EQ(text.compare(at, no_sound.size(), no_sound), 0) << text;
    }
    EXPECT_EQ(text.find(HUB_TOKEN), std::string::npos) << "the token is never logged";
    std::vector<ServerRequestKind> kinds;  // besides the statistics of the levels entered
    for (const ServedRequest& request : server.served()) {
        if (request.kind != req_register_stat) kinds.push_back(request.kind);
    }
    EXPECT_EQ(kinds,
              (std::vector<ServerRequestKind>{req_get_level_sync_states, req_list_schematics, req_download_schematic}));
}

// Sharing from the sandbox's schematic browser: the upload reads the schematic and its picture from the
// folder the sandbox lists, and the answer's hub id lands in that schematic's file.
TEST_F(GameWindowTest, ASandboxShareUploadsTheSchematicWithItsPicture) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    CannedHub hub{};
    hub.next_upload_id = 77;
    LoopbackServer server(std::move(hub));
    fs::create_directories(save_folder());
    std::ofstream(save_folder() / "levels.txt") << "\"xor_gate\",true,\"Default\",\n";
    std::ofstream(save_folder() / "settings.txt")
        << "setting_server_address = " << server.address() << "\nsetting_server_token = " << HUB_TOKEN << "\n";
    // The sandbox lists the architectures' folder.
    const fs::path schematic = save_folder() / "schematics/architecture/Default";
    write_bytes(schematic / "circuit.data", circuit_with_one(com_on));
    const ByteString icon = solid_png(32, 32, {20, 200, 40});
    write_bytes(schematic / "icon.png", icon);
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "", 60)));
    input(std::string("mousemove ") + SANDBOX_WITH_HUB + " click 1");
    ASSERT_TRUE(wait_for_log("LOADING: campaign/sandbox", 30)) << log();
    wait_for_screen([](const Screen&) { return false; }, "game_share_sandbox", 5);
    input(std::string("mousemove ") + SWITCH_SCHEMATIC + " click 1");
    const auto browser_shown = [](const Screen& screen) { return seen_near(screen, SHARE_BUTTON, is_share_blue, 6); };
    ASSERT_TRUE(browser_shown(wait_for_screen(browser_shown, "game_share_browser", 30)));

    input(std::string("mousemove ") + SHARE_BUTTON + " click 1");
    EXPECT_EQ(server.await_served(req_list_schematics).size(), 1u) << "opening the dialog asks for the list";
    const auto dialog_shown = [](const Screen& screen) { return seen_near(screen, SHARE_CONFIRM, is_share_red, 6); };
    ASSERT_TRUE(dialog_shown(wait_for_screen(dialog_shown, "game_share_dialog", 30)));
    input(std::string("mousemove ") + SHARE_NAME + " click 1 type 'Sandbox CPU'");
    input(std::string("mousemove ") + SHARE_AGREE + " click 1 mousemove " + SHARE_CONFIRM + " click 1");

    const std::vector<ServedRequest> uploads = server.await_served(req_upload_schematic);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].token, HUB_TOKEN);
    EXPECT_EQ(uploads[0].hub_id, 0u) << "a new entry";
    EXPECT_EQ(uploads[0].category, hc_arch);
    EXPECT_EQ(uploads[0].name, "Sandbox CPU");
    EXPECT_EQ(uploads[0].image, icon) << "the picture in the sandbox schematic's folder";
    EXPECT_FALSE(uploads[0].package.empty());
    // The answer's id reaches the schematic's own file.
    SchematicState shared{};
    for (int i = 0; i < 300 && shared.hub_id != 77; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string bytes = read_file(schematic / "circuit.data");
        shared = parse_state(ByteString(bytes.begin(), bytes.end()), true);
    }
    EXPECT_EQ(shared.hub_id, 77u);
    EXPECT_EQ(shared.sync_state, ss_uploaded);

    input(std::string("key Escape mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "", 30)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    EXPECT_EQ(log().find("Failed to upload"), std::string::npos) << log();
}

// The schematic browser's title bar across the top of its window, and its close button.
constexpr Spot BROWSER_TITLE{640, 219};
constexpr Spot BROWSER_CLOSE{1009, 219};
constexpr Spot INSIDE_BROWSER{640, 500};
constexpr Spot BOARD_BESIDE_BROWSER{1150, 500};
bool is_browser_title(Rgb c) { return c == Rgb{61, 73, 128}; }
// The sandbox circuit's one part, somewhere on the bare board between the tool buttons and the component menu
// (the camera may still be settling).
bool is_part_shown(const Screen& screen) {
    for (int y = 60; y < 780; y += 2) {
        for (int x = 280; x < 1150; x += 2) {
            if (is_part(screen.at(x, y))) return true;
        }
    }
    return false;
}

// The board behind the open schematic browser is not the keyboard's: Delete pressed while the browser has the
// keyboard, with the mouse over it or over the board beside it, leaves the selected part where it is.
TEST_F(GameWindowTest, DeleteInTheOpenSchematicBrowserLeavesTheBoardAlone) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    const fs::path folder = save_folder() / "schematics/architecture/Default";
    write_bytes(folder / "circuit.data", circuit_with_one(com_on));
    ASSERT_NO_FATAL_FAILURE(open_sandbox(""));
    ASSERT_TRUE(is_part_shown(wait_for_screen(is_part_shown))) << "the part on the board";
    input("mousemove 640 500 key ctrl+a");
    wait_for_screen([](const Screen&) { return false; }, "game_browser_selected", 3);
    input(std::string("mousemove ") + SWITCH_SCHEMATIC + " click 1");
    const auto browser_shown = [](const Screen& screen) {
        return seen_near(screen, BROWSER_TITLE, is_browser_title, 2);
    };
    ASSERT_TRUE(browser_shown(wait_for_screen(browser_shown, "", 30)));
    input(std::string("mousemove ") + INSIDE_BROWSER + " key Delete mousemove " + BOARD_BESIDE_BROWSER + " key Delete");
    wait_for_screen([](const Screen&) { return false; }, "game_browser_delete", 3);
    input(std::string("mousemove ") + BROWSER_CLOSE + " click 1");
    const auto closed = [](const Screen& screen) { return !seen_near(screen, BROWSER_TITLE, is_browser_title, 2); };
    const Screen after = wait_for_screen(closed, "game_browser_closed", 30);
    ASSERT_TRUE(closed(after));
    EXPECT_TRUE(is_part_shown(after)) << "the part still on the board";

    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "", 30)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(folder / "circuit.data");
    EXPECT_EQ(parse_state(ByteString(saved.begin(), saved.end()), false).schematic.components.size(), 1u)
        << "the part kept";
}

// Shortcuts tapped quicker than a frame on the board: a select-all and Delete, an undo and a redo, each a press
// and release that xdotool sends at once, and a run of them 30 ms apart. Each counts once.
TEST_F(GameWindowTest, ShortcutsTappedWithinAFrameEachCountOnce) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    const fs::path folder = save_folder() / "schematics/architecture/Default";
    write_bytes(folder / "circuit.data", circuit_with_one(com_on));
    ASSERT_NO_FATAL_FAILURE(open_sandbox(""));
    const auto gone = [](const Screen& screen) { return !is_part_shown(screen); };
    ASSERT_TRUE(is_part_shown(wait_for_screen(is_part_shown))) << "the part on the board";
    input("mousemove 640 500 key ctrl+a Delete");
    EXPECT_TRUE(gone(wait_for_screen(gone, "game_taps_deleted", 30))) << "selected and deleted";
    input("key ctrl+z");
    EXPECT_TRUE(is_part_shown(wait_for_screen(is_part_shown, "", 30))) << "undone";
    input("key ctrl+shift+z");
    EXPECT_TRUE(gone(wait_for_screen(gone, "", 30))) << "redone";
    input("key --delay 30 ctrl+z ctrl+shift+z ctrl+z");
    EXPECT_TRUE(is_part_shown(wait_for_screen(is_part_shown, "game_taps_undone", 30))) << "three more";

    input(std::string("mousemove ") + MAIN_MENU + " click 1");
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown, "", 30)));
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
    const std::string saved = read_file(folder / "circuit.data");
    EXPECT_EQ(parse_state(ByteString(saved.begin(), saved.end()), false).schematic.components.size(), 1u);
}

// The colours of the text lines drawn in a stretch of the screen, top to bottom: "w" white, "g" green, "r" red,
// one letter per line (rows with text of one colour, an underscore's gap below the letters included).
std::string text_line_colours(const Screen& screen, int x0, int x1, int y0, int y1) {
    constexpr int LINE_GAP = 5;
    std::string lines{};
    int last_text_row = -LINE_GAP - 1;
    for (int y = y0; y < y1; ++y) {
        char row = ' ';
        for (int x = x0; x < x1 && row == ' '; ++x) {
            const Rgb c = screen.at(x, y);
            if (is_white(c)) row = 'w';
            if (is_greenish(c)) row = 'g';
            if (is_reddish(c)) row = 'r';
        }
        if (row == ' ') continue;
        if (lines.empty() || lines.back() != row || y - last_text_row > LINE_GAP) lines += row;
        last_text_row = y;
    }
    return lines;
}

bool is_console_background(Rgb c) { return c == Rgb{0x23, 0x23, 0x23}; }

// The console on the main menu through the real keyboard: its key opens it at the top right, three typed
// commands are echoed with their replies (a "%" typed shows as typed), and "q" closes it again.
TEST_F(GameWindowTest, TheMainMenuConsoleTakesThreeCommandsTypedOnTheKeyboard) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    start("");
    ASSERT_TRUE(wait_for_log("Resolution:", 60)) << log();
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    // 960 of the 1280 pixels wide (0.75 of the screen), at the top right.
    const Spot empty_log{900, 400};
    const auto console_shown = [&](const Screen& screen) {
        return all_near(screen, empty_log, is_console_background, 20);
    };
    input("mousemove 640 900 key q");
    ASSERT_TRUE(console_shown(wait_for_screen(console_shown)));

    const char* const lines[] = {"dev_mode on", "LOAD_LEVEL nowhere", "frobnicate %s%n"};
    const char* const shown[] = {"wg", "wgwr", "wgwrwr"};
    Screen screen{};
    for (size_t k = 0; k < 3; ++k) {
        input(std::string("type --delay 40 '") + lines[k] + "'");
        input("key Return");
        const auto replied = [&](const Screen& s) { return text_line_colours(s, 330, 1000, 0, 500) == shown[k]; };
        screen = wait_for_screen(replied, k == 2 ? "game_main_menu_console" : "");
        EXPECT_EQ(text_line_colours(screen, 330, 1000, 0, 500), shown[k]) << lines[k];
    }
    EXPECT_FALSE(seen_near(screen, {300, 100}, is_console_background, 10)) << "nothing left of its left edge";
    EXPECT_EQ(log().find("LOADING: campaign/nowhere"), std::string::npos) << log();

    input("type q");
    input("key Return");
    const auto closed = [&](const Screen& s) { return !seen_near(s, empty_log, is_console_background, 20); };
    EXPECT_TRUE(closed(wait_for_screen(closed))) << "q closes the console";
    input(std::string("mousemove ") + EXIT + " click 1");
    ASSERT_EQ(wait_for_exit(60), 0) << log();
}

// A campaign level opened from the main menu with a save in which `complete` are done, its two opening pages
// closed: the mentor's (Continue) and a short info page (Close).
constexpr Spot SHORT_INFO_CLOSE{638, 586};

void open_campaign_level(const GameProcess& game, const std::string& level_id,
                         std::initializer_list<const char*> complete) {
    const fs::path save = save_folder(game);
    fs::create_directories(save);
    std::ofstream levels(save / "levels.txt");
    for (const char* done : complete) levels << '"' << done << "\",true,\"Default\",\n";
    levels.close();
    std::ofstream(save / "settings.txt") << "setting_current_level = " << level_id << "\n";
    start_game(game, "");
    ASSERT_TRUE(wait_for_game_log(game, "Resolution:", 60)) << game_log(game);
    ASSERT_TRUE(is_main_menu_shown(wait_for_screen(is_main_menu_shown)));
    const Spot aside{640, 760};
    input(std::string("mousemove ") + PLAY_CAMPAIGN + " click 1 mousemove " + aside);
    ASSERT_TRUE(wait_for_game_log(game, "LOADING: campaign/" + level_id, 30)) << game_log(game);
    for (Spot page_button : {MENTOR_CONTINUE, SHORT_INFO_CLOSE}) {
        const auto page_shown = [&](const Screen& screen) { return seen_near(screen, page_button, is_popup_blue, 1); };
        ASSERT_TRUE(page_shown(wait_for_screen(page_shown, "", 30))) << page_button.x << " " << page_button.y;
        input(std::string("mousemove ") + page_button + " click 1 mousemove " + aside);
    }
    const auto pages_closed = [](const Screen& screen) {
        return !seen_near(screen, SHORT_INFO_CLOSE, is_popup_blue, 1);
    };
    ASSERT_TRUE(pages_closed(wait_for_screen(pages_closed, "", 30)));
}

// At this screen's UI scale: the status strip's third row, where a label as long as "Rounds passed" reaches
// (and "Test" does not); the bottom panel's line below the gate the round asks for.
constexpr Spot STRIP_THIRD_ROW_LABEL_END{88, 109};
constexpr Spot ROUND_VERDICT{653, 960};
constexpr Spot RUN_FAST{251, 110};
bool is_verdict_red(Rgb c) { return c[0] > 150 && c[0] > c[1] + 60 && c[0] > c[2] + 60; }

// A round run on the empty board fails: the panel says so under the next gate, and the strip counts the
// rounds passed among the last five (none), where it read the encoded test number over the level's six.
TEST_F(GameWindowTest, TheGateRaceSaysTheRoundFailedAndCountsThePassedRounds) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(
        open_campaign_level(game_, "logic_gate_racer",
                            {"introduction", "nand_gate", "not_gate", "always_on", "and_gate", "or_gate", "xor_gate"}));
    const Screen before =
        wait_for_screen([](const Screen& screen) { return seen_near(screen, STRIP_THIRD_ROW_LABEL_END, is_white, 6); },
                        "game_gate_race_first_round");
    EXPECT_TRUE(seen_near(before, STRIP_THIRD_ROW_LABEL_END, is_white, 6)) << "Rounds passed";
    EXPECT_FALSE(seen_near(before, ROUND_VERDICT, is_verdict_red, 60)) << "no verdict before the first round";

    input(std::string("mousemove ") + RUN_FAST + " click 1 mousemove 640 760");
    const auto failed = [](const Screen& screen) { return seen_near(screen, ROUND_VERDICT, is_verdict_red, 60); };
    const Screen after = wait_for_screen(failed, "game_gate_race_round_failed", 60);
    EXPECT_TRUE(failed(after)) << "The last round failed.";
    EXPECT_TRUE(seen_near(after, STRIP_THIRD_ROW_LABEL_END, is_white, 6)) << "Rounds passed";
}

// The level's truth table in the bottom panel: its orange row labels ("Expected" here), and no lamps, which the
// description of a selected part shows.
constexpr Spot AND_GATE_EXPECTED_LABEL{577, 946};
constexpr Spot PANEL_TABLE_MIDDLE{661, 930};
bool is_level_table_shown(const Screen& screen) {
    return seen_near(screen, AND_GATE_EXPECTED_LABEL, is_value_orange, 20) &&
           !seen_near(screen, PANEL_TABLE_MIDDLE, is_lamp_on, 70);
}
bool is_description_shown(const Screen& screen) { return seen_near(screen, PANEL_TABLE_MIDDLE, is_lamp_on, 70); }
// A gate's dark teal body on the board.
bool is_gate_body(Rgb c) { return std::abs(c[0] - 0x24) < 8 && std::abs(c[1] - 0x45) < 8 && std::abs(c[2] - 0x47) < 8; }

// On "Both at once": a NAND placed and selected shows its description; the delete tool then deletes it with a
// click, and the level's truth table is back in the panel at once.
TEST_F(GameWindowTest, TheDeleteToolOnTheSelectedPartBringsBackTheLevelsTable) {
    if (!has_tool("xdotool") || !has_tool("xwd")) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
    ASSERT_NO_FATAL_FAILURE(open_campaign_level(game_, "and_gate", {"introduction", "nand_gate", "not_gate"}));
    ASSERT_TRUE(is_level_table_shown(wait_for_screen(is_level_table_shown, "game_delete_tool_level_table", 30)));

    const Spot nand_tile{1199, 81};
    const Spot part{640, 420};
    const Spot trash{250, 210};
    // Placed, let go of with a right click, then selected.
    input(std::string("mousemove ") + nand_tile + " click 1 mousemove " + part + " click 1 click 3");
    const auto placed = [&](const Screen& screen) { return seen_near(screen, part, is_gate_body, 8); };
    ASSERT_TRUE(placed(wait_for_screen(placed, "", 30)));
    // A second after the placing click, so that the two are no double click (which selects the pins only).
    input(std::string("sleep 1 mousemove ") + part + " click 1 mousemove 640 760");
    ASSERT_TRUE(is_description_shown(wait_for_screen(is_description_shown, "game_delete_tool_description", 30)));

    input(std::string("mousemove ") + trash + " click 1 mousemove " + part + " click 1 mousemove 640 760");
    const auto deleted = [&](const Screen& screen) { return !placed(screen) && is_level_table_shown(screen); };
    const Screen after = wait_for_screen(deleted, "game_delete_tool_level_table_back", 30);
    EXPECT_FALSE(placed(after)) << "the NAND is gone";
    EXPECT_TRUE(is_level_table_shown(after)) << "the level's table is back at once";
}

}  // namespace
}  // namespace korvella
