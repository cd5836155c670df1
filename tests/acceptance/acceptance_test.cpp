// The whole game, played from outside as a player would: the real binary under the X server of scripts/test, a
// fresh save folder that holds only the score server's address and a token, a loopback score server that serves
// the whole run, and scripted mouse and key input. A list of named steps, each ending with a screenshot
// (screenshots/acceptance/NN-step.png, the game's logs beside them) and a check that the expected thing is on
// screen where the game's own layout puts it. A failing step names itself and keeps every screenshot so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/board/component_cells.hpp"
#include "model/core/prototype_list.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/networking/loopback_server.hpp"
#include "presenter/renderer/camera.hpp"
#include "support/game_window.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

constexpr const char* TOKEN = "token-of-the-acceptance-run";
const fs::path SHOTS = screenshot_folder() / "acceptance";

// ---- What the screen shows ------------------------------------------------------------------------------------

bool is_close(Rgb c, Rgb wanted, int tolerance = 8) {
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(c[i] - wanted[i]) > tolerance) return false;
    }
    return true;
}
// A popup's title bar and its buttons.
bool is_popup_bar(Rgb c) { return is_close(c, {0x3D, 0x49, 0x80}); }
// The panels of the main menu's pages and of the board's popups.
bool is_page_panel(Rgb c) { return is_close(c, {0x30, 0x30, 0x36}, 3); }
// The bottom panel's "Next level" and the quiz's "Check".
bool is_gold_button(Rgb c) { return is_close(c, {0xC9, 0x98, 0x2E}, 14) || is_close(c, {0xF3, 0xE8, 0xD1}, 14); }
// The level-complete page's medal.
bool is_medal(Rgb c) { return is_close(c, {0xF5, 0xC2, 0x42}, 20); }
// The input/output panel's lamps and buttons, lit and dark.
bool is_lit(Rgb c) { return is_close(c, {0x17, 0x94, 0x26}, 30); }
bool is_dark(Rgb c) { return is_close(c, {0x9B, 0x41, 0x49}, 30); }

// The main menu's pages: the options' tab bar and close button, the credits' panel and close button.
constexpr Spot OPTIONS_CLOSE{1008, 65};
constexpr Spot OPTIONS_PANEL{640, 700};
constexpr Spot CREDITS_CLOSE{816, 270};
constexpr Spot CREDITS_PANEL{640, 900};

// The board screen: the bottom panel's Next level, the simulation's run button and the input/output panel's first
// button.
constexpr Spot NEXT_LEVEL{640, 950};
constexpr Spot RUN_TESTS{251, 110};
constexpr Spot PANEL_INPUT{92, 121};
// The quiz's last row and its Check button.
constexpr std::array<Spot, 4> QUIZ_OUTPUTS{{{620, 965}, {664, 965}, {707, 965}, {749, 965}}};
constexpr Spot QUIZ_CHECK{845, 965};
// The component menu's tiles in a row from the right, as the levels offer them.
constexpr Spot NOT_GATE_NAND_TILE{1251, 81};
constexpr Spot NAND_TILE{1199, 81};
constexpr Spot NOT_TILE{1251, 81};
constexpr Spot OR_GATE_NAND_TILE{1147, 81};
constexpr Spot OR_GATE_NOT_TILE{1251, 81};
constexpr Spot XOR_GATE_AND_TILE{1199, 81};
constexpr Spot XOR_GATE_OR_TILE{1147, 81};
constexpr Spot XOR_GATE_NAND_TILE{1095, 81};
// The menu bar's manual (a book).
constexpr Spot MENU_BAR_MANUAL{149, 26};
constexpr Spot MANUAL_PAGE_TITLE{740, 144};

// The level map: its bar's search field (its text cursor and text) and first result, and the middle of the
// screen, where a found gate shows.
constexpr Spot MAP_SEARCH_FIELD{1165, 21};
constexpr Spot MAP_SEARCH_FIELD_END{1255, 21};
constexpr Spot MAP_FIRST_RESULT{1230, 51};
constexpr Spot MAP_SEARCH_CURSOR{1073, 21};
// Typed text is white; the hint of the empty field is grey, with the text cursor left of where this looks.
bool has_search_text(const Screen& screen) {
    for (int y = 14; y <= 28; ++y) {
        for (int x = 1080; x <= 1260; ++x) {
            if (is_white(screen.at(x, y))) return true;
        }
    }
    return false;
}
constexpr Spot SCREEN_MIDDLE{640, 512};
bool is_search_field(Rgb c) { return c == Rgb{0x6D, 0x7D, 0x8D}; }
bool is_map_line(Rgb c) { return c[2] > 150 && c[2] > c[0] + 20; }

// ---- The board, as the game lays it out ----------------------------------------------------------------------

// Where a board point shows at a level's first view: the camera at its first zoom, centred on the board's middle.
Spot board_spot(Point point) {
    ViewModel camera{};
    const Vector2 display{1280.0f, 1024.0f};
    zoom_camera(camera, 0.0f, display);
    center_focus(camera, {0.0f, 0.0f});
    const Vector2 at = world_pos_to_screen_pos(camera, {float(point.x), float(point.y)}) * display;
    return {int(std::lround(at.x)), int(std::lround(at.y))};
}

Point input_pin(const Component& component, size_t pin) {
    const Prototype& prototype = get_builtin_prototype(component.kind);
    const size_t early = prototype.early_input_pins.size();
    const Pin& at = pin < early ? prototype.early_input_pins.at(pin) : prototype.late_input_pins.at(pin - early);
    return get_position(component.position, at, component.rotation);
}

Point output_pin(const Component& component, size_t pin) {
    return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(pin),
                        component.rotation);
}

// The level's template as the build wrote it beside the game: its fixed parts, found by their labels.
struct LevelTemplate {
    std::vector<Component> components{};
    const Component& labelled(const std::string& label) const {
        for (const Component& component : components) {
            if (component.user_label == label) return component;
        }
        ADD_FAILURE() << "no part labelled " << label;
        static const Component none{};
        return none;
    }
};

LevelTemplate read_template(const std::string& level_id) {
    const std::string bytes = read_file(game_executable_folder() / "campaign" / level_id / "circuit.data");
    return {parse_state(ByteString(bytes.begin(), bytes.end()), false).schematic.components};
}

// ---- The run --------------------------------------------------------------------------------------------------

struct Playthrough {
    GameProcess game{};
    LoopbackServer* server = nullptr;
    int starts = 0;
};

using Check = std::function<bool(const Screen&)>;

// The screen once it shows what the step expects; the step fails (naming what it waited for) when it does not.
Screen expect_screen(const Check& shows, const std::string& what, int seconds = 90) {
    if (testing::Test::HasFailure()) return grab_screen();  // the step has failed already: no more waits
    const Screen screen = wait_for_screen(shows, "", seconds);
    EXPECT_TRUE(screen.width > 0 && shows(screen)) << what;
    return screen;
}

// Input stops with the step's first failure, so that its screenshot shows where it went wrong.
void act(const std::string& actions) {
    if (!testing::Test::HasFailure()) input(actions);
}
void click(Spot spot) { act(std::string("mousemove ") + spot + " click 1"); }

// What the log says from now on: a level opened again logs its loading again.
size_t log_mark(const Playthrough& run) { return game_log(run.game).size(); }
void expect_loading(const Playthrough& run, const std::string& level, size_t mark) {
    if (testing::Test::HasFailure()) return;
    EXPECT_TRUE(wait_for_game_log(run.game, "LOADING: campaign/" + level, 90, mark)) << level << " opens";
}

Check near(Spot spot, bool (*test)(Rgb), int reach = 6) {
    return [=](const Screen& screen) { return seen_near(screen, spot, test, reach); };
}

Check all_of(std::vector<Check> checks) {
    return [=](const Screen& screen) {
        return std::all_of(checks.begin(), checks.end(), [&](const Check& check) { return check(screen); });
    };
}

// The first start is the fresh save folder's: only the settings file, with the server's address and the token of
// an earlier version, which start-up moves into the token store.
Screen start_and_show_main_menu(Playthrough& run) {
    run.game.log = SHOTS / (run.starts == 0 ? "game.log" : "game-restarted.log");
    ++run.starts;
    start_game(run.game, "");
    EXPECT_TRUE(wait_for_game_log(run.game, "Resolution:", 120)) << game_log(run.game);
    return expect_screen(is_main_menu_shown, "the main menu's logo", 120);
}

Screen main_menu(Playthrough& run) {
    const Screen screen = start_and_show_main_menu(run);
    const std::vector<ServedRequest> syncs = run.server->await_served(req_get_level_sync_states);
    EXPECT_EQ(syncs.size(), 1u) << "start-up asks for the level sync";
    if (!syncs.empty()) {
        EXPECT_EQ(syncs[0].token, TOKEN);
    }
    return screen;
}

Screen options(Playthrough&) {
    click(OPTIONS);
    return expect_screen(all_of({near(OPTIONS_CLOSE, is_reddish, 10), near(OPTIONS_PANEL, is_page_panel)}),
                         "the options page's panel and close button");
}

Screen credits(Playthrough&) {
    click(OPTIONS_CLOSE);
    expect_screen(is_main_menu_shown, "the home page after closing the options");
    click(CREDITS);
    return expect_screen(all_of({near(CREDITS_CLOSE, is_reddish, 10), near(CREDITS_PANEL, is_page_panel)}),
                         "the credits' panel and close button");
}

// A popup window as its title bar shows it, and the lowest of its buttons (a page's Continue, Close or Onwards),
// which share the bar's colour. The dialogue is centred where its last page was, so it is found, not assumed.
struct PopupFrame {
    int left = 0;
    int right = 0;
    int top = 0;
};

std::optional<PopupFrame> find_popup(const Screen& screen) {
    for (int y = 0; y < screen.height; ++y) {
        int run = 0;
        for (int x = 0; x < screen.width; ++x) {
            run = is_popup_bar(screen.at(x, y)) ? run + 1 : 0;
            if (run == 120) {
                int right = x;
                while (right + 1 < screen.width && is_popup_bar(screen.at(right + 1, y))) ++right;
                return PopupFrame{x - 119, right, y};
            }
        }
    }
    return std::nullopt;
}

std::optional<Spot> popup_button(const Screen& screen) {
    const std::optional<PopupFrame> frame = find_popup(screen);
    if (!frame) return std::nullopt;
    for (int y = screen.height - 1; y > frame->top + 40; --y) {
        int run = 0;
        for (int x = frame->left; x <= frame->right; ++x) {
            run = is_popup_bar(screen.at(x, y)) ? run + 1 : 0;
            if (run == 30) {
                int right = x;
                while (right < frame->right && is_popup_bar(screen.at(right + 1, y))) ++right;
                return Spot{(x - 29 + right) / 2, y - 8};
            }
        }
    }
    return std::nullopt;
}

bool has_popup_button(const Screen& screen) { return popup_button(screen).has_value(); }
bool has_no_popup(const Screen& screen) { return !find_popup(screen).has_value(); }
bool is_level_complete_shown(const Screen& screen) {
    return has_popup_button(screen) && seen_anywhere(screen, is_medal);
}

// Clicks the popup's button and waits until the screen shows another page or none.
void press_popup_button(const Screen& screen, const std::string& next) {
    if (testing::Test::HasFailure()) return;
    const std::optional<Spot> button = popup_button(screen);
    if (!button) {
        ADD_FAILURE() << "no popup button";
        return;
    }
    click(*button);
    const Spot pressed = *button;
    expect_screen(
        [pressed](const Screen& now) {
            const std::optional<Spot> moved = popup_button(now);
            return !moved || std::abs(moved->x - pressed.x) + std::abs(moved->y - pressed.y) > 4;
        },
        next);
}

// The starting level, opened behind the main menu at start-up, greets with its dialogue.
Screen play_campaign(Playthrough&) {
    click(CREDITS_CLOSE);
    expect_screen(is_main_menu_shown, "the home page after closing the credits");
    click(PLAY_CAMPAIGN);
    return expect_screen(has_popup_button, "the introduction's dialogue");
}

// The dialogue's mentor page, then its info page: both put away.
void pass_dialogue() {
    press_popup_button(expect_screen(has_popup_button, "the dialogue's mentor page"), "the dialogue's info page");
    press_popup_button(expect_screen(has_popup_button, "the dialogue's info page"), "the info page closed");
    expect_screen(has_no_popup, "the board without the dialogue");
}

Screen introduction(Playthrough&) {
    pass_dialogue();
    click(PANEL_INPUT);
    return expect_screen(all_of({near(PANEL_INPUT, is_lit), near(NEXT_LEVEL, is_gold_button)}),
                         "the input switched on and the bottom panel's Next level");
}

Screen nand_gate(Playthrough& run) {
    const size_t mark = log_mark(run);
    click(NEXT_LEVEL);
    expect_loading(run, "nand_gate", mark);
    pass_dialogue();
    // Each of the last row's buttons uncovers off and turns on with a second click: on, on, on, off.
    for (size_t column = 0; column < QUIZ_OUTPUTS.size(); ++column) {
        click(QUIZ_OUTPUTS[column]);
        expect_screen(near(QUIZ_OUTPUTS[column], is_dark, 8), "an uncovered output");
        if (column == 3) continue;
        click(QUIZ_OUTPUTS[column]);
        expect_screen(near(QUIZ_OUTPUTS[column], is_lit, 8), "an output turned on");
    }
    click(QUIZ_CHECK);
    return expect_screen(is_level_complete_shown, "the level-complete page");
}

// ---- Building on the board ------------------------------------------------------------------------------------

std::string circuit_path(const std::string& level) { return "schematics/" + level + "/Default/circuit.data"; }

// The player's circuit of a level as the game last saved it; the save follows every edit.
Schematic saved_circuit(const Playthrough& run, const std::string& level) {
    const std::string bytes = read_file(save_folder(run.game) / circuit_path(level));
    return parse_state(ByteString(bytes.begin(), bytes.end()), false).schematic;
}

struct CircuitCount {
    size_t parts = 0;  // placed by the player
    size_t wires = 0;
    bool operator==(const CircuitCount&) const = default;
};

CircuitCount count_circuit(const Schematic& schematic) {
    CircuitCount count{.wires = schematic.wires.size()};
    for (const Component& component : schematic.components) {
        if (component.kind != com_none && !component.is_immutable) ++count.parts;
    }
    return count;
}

// Until the saved circuit has `count`: each edit is saved once its build has run.
void await_saved(const Playthrough& run, const std::string& level, CircuitCount count) {
    if (testing::Test::HasFailure()) return;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    CircuitCount saved{};
    while ((saved = count_circuit(saved_circuit(run, level))) != count && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(saved.parts, count.parts) << level << ": parts saved";
    EXPECT_EQ(saved.wires, count.wires) << level << ": wires saved";
}

// A level being built: its template's fixed parts and what the player has added so far.
struct Bench {
    std::string level{};
    LevelTemplate fixed{};
    CircuitCount count{};
};

Bench open_bench(const Playthrough& run, const std::string& level) {
    Bench bench{level, read_template(level), {}};
    bench.count = count_circuit(saved_circuit(run, level));
    return bench;
}

// The part is picked from the component menu's tile and set down where the game puts a click at its position;
// the held copy is put away with a right click on the bare board.
Component place(Playthrough& run, Bench& bench, Spot tile, ComponentKind kind, Point at) {
    click(tile);
    click(board_spot(at));
    ++bench.count.parts;
    await_saved(run, bench.level, bench.count);
    act(std::string("mousemove ") + board_spot({int16_t(at.x + 2), int16_t(at.y + 3)}) + " click 3");
    return Component{.kind = kind, .position = at};
}

// A drag from a pin that has no wire yet to the other end.
void wire(Playthrough& run, Bench& bench, Point from, Point to) {
    act(drag(board_spot(from), board_spot(to)));
    ++bench.count.wires;
    await_saved(run, bench.level, bench.count);
}

// The level-complete page's Onwards.
void press_onwards() {
    press_popup_button(expect_screen(is_level_complete_shown, "the level-complete page"), "onwards");
}

// The run button: every test of the level, then the level-complete page.
Screen run_tests_to_completion() {
    click(RUN_TESTS);
    act("mousemove 1100 900");
    return expect_screen(is_level_complete_shown, "the level-complete page", 180);
}

// The level opens with its dialogue, which is passed.
void enter_level(const Playthrough& run, const std::string& level, size_t mark) {
    expect_loading(run, level, mark);
    pass_dialogue();
}

// The board with the player's parts: each body's rim where it was placed, the mouse out of the way.
Screen expect_parts_shown(const std::vector<Component>& parts) {
    act("mousemove 1100 900");
    std::vector<Check> checks;
    for (const Component& part : parts) checks.push_back(near(board_spot(part.position), is_teal, 10));
    return expect_screen(all_of(checks), "the placed parts on the board");
}

Screen not_gate(Playthrough& run) {
    const size_t mark = log_mark(run);
    press_onwards();
    enter_level(run, "not_gate", mark);
    Bench bench = open_bench(run, "not_gate");
    const Component& in = bench.fixed.labelled("Input");
    const Component nand = place(run, bench, NOT_GATE_NAND_TILE, com_nand_bit, {0, -3});
    wire(run, bench, input_pin(nand, 0), output_pin(in, 0));
    wire(run, bench, input_pin(nand, 1), output_pin(in, 0));
    wire(run, bench, input_pin(bench.fixed.labelled("Output"), 0), output_pin(nand, 0));
    return expect_parts_shown({nand});
}

Screen level_complete(Playthrough&) { return run_tests_to_completion(); }

// Both of a signal and its opposite into a NAND gate.
Screen always_on(Playthrough& run) {
    const size_t mark = log_mark(run);
    press_onwards();
    enter_level(run, "always_on", mark);
    Bench bench = open_bench(run, "always_on");
    const Component& in = bench.fixed.labelled("Input");
    const Component inverter = place(run, bench, NOT_TILE, com_not_bit, {-3, 4});
    const Component nand = place(run, bench, NAND_TILE, com_nand_bit, {1, -3});
    wire(run, bench, input_pin(inverter, 0), output_pin(in, 0));
    wire(run, bench, input_pin(nand, 0), output_pin(in, 0));
    wire(run, bench, input_pin(nand, 1), output_pin(inverter, 0));
    wire(run, bench, input_pin(bench.fixed.labelled("Output"), 0), output_pin(nand, 0));
    return expect_parts_shown({inverter, nand});
}

// The map's bar inside the full-screen window (its search field at the top right) over the map's decoration.
bool is_map_shown(const Screen& screen) {
    return seen_near(screen, MAP_SEARCH_FIELD, is_search_field, 2) && seen_anywhere(screen, is_map_line);
}

// A level with no level after it returns to the map, which opens on that level's gate.
Screen level_map(Playthrough& run) {
    const size_t mark = log_mark(run);
    press_onwards();
    expect_loading(run, "main", mark);
    act("mousemove 1100 900");
    return expect_screen(is_map_shown, "the level map's bar and decoration");
}

// The map's search finds a level by its title; hovering the result glides the camera to its gate, in the
// middle of the screen, and a click on the result opens the level.
void open_from_map(const Playthrough& run, const std::string& title, const std::string& level) {
    EXPECT_TRUE(is_map_shown(wait_for_screen(is_map_shown, "", 60)));
    // The field keeps the last search: a click at its end, and Backspace held (repeating) until it is empty. Keys
    // are not queued with the mouse: typing waits for the empty field's text cursor (it blinks; the wait sees it).
    const bool had_text = has_search_text(grab_screen());
    click(MAP_SEARCH_FIELD_END);
    if (had_text) act("keydown BackSpace");
    expect_screen(
        [](const Screen& screen) {
            return !has_search_text(screen) && seen_near(screen, MAP_SEARCH_CURSOR, is_white, 2);
        },
        "the empty search field taking keys");
    if (had_text) input("keyup BackSpace");
    act("type '" + title + "'");
    expect_screen(near(MAP_FIRST_RESULT, is_white, 10), "the search's first result");
    act(std::string("mousemove ") + MAP_FIRST_RESULT);
    expect_screen(near(SCREEN_MIDDLE, is_teal, 70), "the found gate selected in the middle of the screen");
    const size_t mark = log_mark(run);
    click(MAP_FIRST_RESULT);
    enter_level(run, level, mark);
}

// The AND gate is a NAND gate turned around.
Screen and_gate(Playthrough& run) {
    open_from_map(run, "Both at once", "and_gate");
    Bench bench = open_bench(run, "and_gate");
    const Component nand = place(run, bench, NAND_TILE, com_nand_bit, {-2, -4});
    const Component inverter = place(run, bench, NOT_TILE, com_not_bit, {3, -4});
    wire(run, bench, input_pin(nand, 0), output_pin(bench.fixed.labelled("Input 1"), 0));
    wire(run, bench, input_pin(nand, 1), output_pin(bench.fixed.labelled("Input 2"), 0));
    wire(run, bench, input_pin(inverter, 0), output_pin(nand, 0));
    wire(run, bench, input_pin(bench.fixed.labelled("Output"), 0), output_pin(inverter, 0));
    return expect_parts_shown({nand, inverter});
}

// OR: both inputs turned around into a NAND gate.
Screen or_gate(Playthrough& run) {
    open_from_map(run, "Either one", "or_gate");
    Bench bench = open_bench(run, "or_gate");
    const Component upper = place(run, bench, OR_GATE_NOT_TILE, com_not_bit, {-3, -3});
    const Component lower = place(run, bench, OR_GATE_NOT_TILE, com_not_bit, {-3, 4});
    const Component nand = place(run, bench, OR_GATE_NAND_TILE, com_nand_bit, {2, 1});
    wire(run, bench, input_pin(upper, 0), output_pin(bench.fixed.labelled("Input 1"), 0));
    wire(run, bench, input_pin(lower, 0), output_pin(bench.fixed.labelled("Input 2"), 0));
    wire(run, bench, input_pin(nand, 0), output_pin(upper, 0));
    wire(run, bench, input_pin(nand, 1), output_pin(lower, 0));
    wire(run, bench, input_pin(bench.fixed.labelled("Output"), 0), output_pin(nand, 0));
    return expect_parts_shown({upper, lower, nand});
}

Screen back_to_map(Playthrough& run) { return level_map(run); }

// XOR: either input, but not both. The menu now offers every gate unlocked so far.
Screen xor_gate(Playthrough& run) {
    open_from_map(run, "One or the other", "xor_gate");
    Bench bench = open_bench(run, "xor_gate");
    const Component& a = bench.fixed.labelled("Input 1");
    const Component& b = bench.fixed.labelled("Input 2");
    const Component either = place(run, bench, XOR_GATE_OR_TILE, com_or_bit, {-2, -4});
    const Component not_both = place(run, bench, XOR_GATE_NAND_TILE, com_nand_bit, {-2, 4});
    const Component both = place(run, bench, XOR_GATE_AND_TILE, com_and_bit, {3, 1});
    wire(run, bench, input_pin(either, 0), output_pin(a, 0));
    wire(run, bench, input_pin(either, 1), output_pin(b, 0));
    wire(run, bench, input_pin(not_both, 0), output_pin(a, 0));
    wire(run, bench, input_pin(not_both, 1), output_pin(b, 0));
    wire(run, bench, input_pin(both, 0), output_pin(either, 0));
    wire(run, bench, input_pin(both, 1), output_pin(not_both, 0));
    wire(run, bench, input_pin(bench.fixed.labelled("Output"), 0), output_pin(both, 0));
    return expect_parts_shown({either, not_both, both});
}

// The manual, from the menu bar's book, at the pages the levels so far unlocked; its close button (at its title
// bar's right end) puts it away.
Screen manual(Playthrough&) {
    click(MENU_BAR_MANUAL);
    const Screen screen = expect_screen(
        [](const Screen& now) {
            const std::optional<PopupFrame> frame = find_popup(now);
            return frame && frame->right - frame->left > 800 && seen_near(now, MANUAL_PAGE_TITLE, is_white, 20);
        },
        "the manual at its first page");
    if (const std::optional<PopupFrame> frame = find_popup(screen)) click({frame->right - 13, frame->top + 13});
    expect_screen(has_no_popup, "the manual put away");
    return screen;
}

// Quitting through the main menu ends the game cleanly: exit code 0, every thread joined, nothing failed that the
// run did not provoke (no sound device here).
Screen quit(Playthrough& run) {
    act("key Escape");
    const Screen screen = expect_screen(is_main_menu_shown, "the main menu");
    click(EXIT);
    EXPECT_EQ(wait_for_game_exit(run.game, 120), 0) << game_log(run.game);
    const std::string log = game_log(run.game);
    EXPECT_EQ(log.find("Threads still running at exit:"), std::string::npos) << log;
    EXPECT_EQ(log.find("Korvella stopped"), std::string::npos) << log;
    const std::string no_sound = "Failed to open the audio device";
    for (size_t at = log.find("Failed to"); at != std::string::npos; at = log.find("Failed to", at + 1)) {
        EXPECT_EQ(log.compare(at, no_sound.size(), no_sound), 0) << log.substr(at, log.find('\n', at) - at);
    }
    return screen;
}

// Neither a log nor any file of the save folder holds the token.
void expect_token_nowhere(const Playthrough& run) {
    std::vector<fs::path> files = {SHOTS / "game.log", SHOTS / "game-restarted.log"};
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(save_folder(run.game))) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    for (const fs::path& file : files) {
        EXPECT_EQ(read_file(file).find(TOKEN), std::string::npos) << file;
    }
}

struct Step {
    const char* name = "";
    Screen (*run)(Playthrough&) = nullptr;
};

const Step STEPS[] = {
    {"main-menu", main_menu},
    {"options", options},
    {"credits", credits},
    {"play-campaign", play_campaign},
    {"introduction", introduction},
    {"nand-gate", nand_gate},
    {"not-gate", not_gate},
    {"not-gate-complete", level_complete},
    {"always-on", always_on},
    {"always-on-complete", level_complete},
    {"level-map", level_map},
    {"and-gate", and_gate},
    {"and-gate-complete", level_complete},
    {"level-map-again", back_to_map},
    {"or-gate", or_gate},
    {"or-gate-complete", level_complete},
    {"level-map-after-or-gate", back_to_map},
    {"xor-gate", xor_gate},
    {"manual", manual},
    {"xor-gate-complete", level_complete},
    {"quit", quit},
};

CannedHub canned_hub() {
    CannedHub hub{};
    return hub;
}

class AcceptanceRun : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (scripts/test starts one)";
        if (!has_window_tools()) GTEST_SKIP() << "xdotool and xwd are needed (scripts/install-deps)";
        run_.game.profile =
            fs::temp_directory_path() / ("korvella-acceptance-" + std::to_string(std::random_device{}()));
        fs::remove_all(SHOTS);
        fs::create_directories(SHOTS);
        fs::create_directories(save_folder(run_.game));
    }
    void TearDown() override {
        end_game(run_.game);
        if (!run_.game.profile.empty()) fs::remove_all(run_.game.profile);
    }
    Playthrough run_{};
};

TEST_F(AcceptanceRun, FromTheMainMenuThroughTheCampaignToARestartThatKeepsEverything) {
    LoopbackServer server(canned_hub());
    run_.server = &server;
    std::ofstream(save_folder(run_.game) / "settings.txt")
        << "setting_server_address = " << server.address() << "\nsetting_server_token = " << TOKEN << "\n";
    int number = 0;
    for (const Step& step : STEPS) {
        char name[64];
        std::snprintf(name, sizeof name, "acceptance/%02d-%s", ++number, step.name);
        SCOPED_TRACE(name);
        const Screen screen = step.run(run_);
        save_screen(screen.width > 0 ? screen : grab_screen(), name);
        if (HasFailure()) FAIL() << "step " << name << " failed; its screenshot and the ones before are kept";
    }
    expect_token_nowhere(run_);
}

}  // namespace
}  // namespace korvella
