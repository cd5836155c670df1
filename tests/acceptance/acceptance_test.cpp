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
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/networking/loopback_server.hpp"
#include "presenter/flows/board/widgets/widget_placements.hpp"
#include "presenter/values/camera.hpp"
#include "support/game_window.hpp"
#include "support/hub_package.hpp"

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

// The main menu's home page with the hub's buttons: its first button and the hub's.
constexpr Spot HOME_FIRST_WITH_HUB{60, 753};
constexpr Spot SCHEMATIC_HUB{90, 831};
bool is_home_text(Rgb c) { return c[0] > 150 && c[1] > 150 && c[2] > 150; }
// The first hub entry's picture (hub_with_one_cpu's red).
bool is_first_picture(Rgb c) { return c[0] > 200 && c[1] < 50 && c[2] < 50; }
// The hub page's first card: its up-vote arrow and Load. The preview at its first zoom: the three parts round the
// screen's middle; its save button. Where the copy goes.
constexpr Spot HUB_FIRST_UP_VOTE{1093, 97};
constexpr Spot HUB_CARD_LOAD{1063, 158};
constexpr Spot HUB_CLOSE{1135, 69};
bool is_hub_page_shown(const Screen& screen) {
    return seen_near(screen, HUB_CLOSE, is_reddish, 8) && seen_anywhere(screen, is_first_picture);
}
constexpr Spot PREVIEW_ON{562, 512};
constexpr Spot PREVIEW_AND{646, 512};
constexpr Spot PREVIEW_PROBE{717, 512};
constexpr Spot SAVE_PREVIEW{1172, 75};
constexpr const char* HUB_COPY = "schematics/architecture/schematic_hub/cpu";
// The menu bar's schematic browser and the browser's details of the selected schematic.
constexpr Spot SWITCH_SCHEMATIC{69, 25};
constexpr Spot SHARE_BUTTON{835, 381};
bool is_share_blue(Rgb c) { return c[2] > 120 && c[2] > c[0] + 40; }
constexpr Spot BROWSER_PICTURE{869, 303};
constexpr Spot SHARE_NAME{665, 358};
constexpr Spot SHARE_NAME_CURSOR{503, 358};
constexpr Spot SHARE_AGREE{649, 633};
constexpr Spot SHARE_CONFIRM{576, 665};
constexpr Spot SHARE_CONFIRM_FACE{540, 657};  // clear of its text
bool is_share_red(Rgb c) { return c[0] > 110 && c[0] > c[1] + 50 && c[0] > c[2] + 50; }
// Share is drawn dimmed until the licence is agreed to.
bool is_share_lit(Rgb c, Rgb dimmed) { return is_share_red(c) && c[0] > dimmed[0] + 20; }
constexpr std::array<uint8_t, 3> COPY_PICTURE{240, 200, 20};
bool is_copy_picture(Rgb c) { return is_close(c, {192, 160, 16}, 12); }  // drawn at four fifths
// The in-game path entry: its title bar, its field and the field's text cursor while it is empty.
constexpr Spot PATH_ENTRY_BAR{640, 463};
constexpr Spot PATH_ENTRY_CURSOR{252, 520};
constexpr Spot PATH_ENTRY_FIELD{640, 512};
bool is_path_entry_bar(Rgb c) { return is_close(c, {0x29, 0x4A, 0x7A}, 6); }
bool is_path_entry_field(Rgb c) { return is_close(c, {0x1D, 0x2F, 0x49}, 4); }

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
Spot board_spot(Vector2 point) {
    ViewModel camera{};
    const Vector2 display{1280.0f, 1024.0f};
    zoom_camera(camera, 0.0f, display);
    center_focus(camera, {0.0f, 0.0f});
    const Vector2 at = world_pos_to_screen_pos(camera, point) * display;
    return {int(std::lround(at.x)), int(std::lround(at.y))};
}
Spot board_spot(Point point) { return board_spot(Vector2{float(point.x), float(point.y)}); }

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
    std::filesystem::path export_folder{};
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
// The statistics' labels ("Level", "Type" and the scores) at the left edge of the page's left column, where the
// centred headings and unlocked tiles do not reach; the rows size themselves in the page's first frame.
bool has_stat_labels(const Screen& screen) {
    for (int y = 400; y < 660; ++y) {
        for (int x = 328; x < 372; ++x) {
            if (is_white(screen.at(x, y))) return true;
        }
    }
    return false;
}
bool is_level_complete_shown(const Screen& screen) {
    return has_popup_button(screen) && seen_anywhere(screen, is_medal) && has_stat_labels(screen);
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

// A level's circuit, or a sandbox schematic's by its folder below "schematics".
std::string circuit_path(const std::string& level) {
    if (level.starts_with("architecture/")) return "schematics/" + level + "/circuit.data";
    return "schematics/" + level + "/Default/circuit.data";
}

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
    act(std::string("mousemove ") + board_spot(Point{int16_t(at.x + 2), int16_t(at.y + 3)}) + " click 3");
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

// Share: the dialog asks for the list first (the hub page asked before), and takes a name once the field's text
// cursor shows; the licence agreed to, its Share lights up.
Screen share_dialog(Playthrough& run) {
    click(SHARE_BUTTON);
    EXPECT_EQ(run.server->await_served(req_list_schematics, 2).size(), 2u) << "the dialog asks for the list";
    expect_screen(near(SHARE_CONFIRM, is_share_red, 6), "the share dialog");
    click(SHARE_NAME);
    expect_screen(near(SHARE_NAME_CURSOR, is_white, 4), "the name field taking keys");
    act("type --delay 20 'Acceptance CPU'");
    expect_screen(
        [](const Screen& screen) {
            int white = 0;
            for (int x = SHARE_NAME_CURSOR.x + 8; x < SHARE_NAME_CURSOR.x + 160; ++x) {
                for (int y = SHARE_NAME_CURSOR.y - 6; y <= SHARE_NAME_CURSOR.y + 6; ++y) {
                    white += is_white(screen.at(x, y)) ? 1 : 0;
                }
            }
            return white > 30;
        },
        "the typed name");
    const Rgb dimmed = grab_screen().at(SHARE_CONFIRM_FACE.x, SHARE_CONFIRM_FACE.y);
    click(SHARE_AGREE);
    act("mousemove 640 900");
    return expect_screen(
        [dimmed](const Screen& now) {
            return is_share_lit(now.at(SHARE_CONFIRM_FACE.x, SHARE_CONFIRM_FACE.y), dimmed);
        },
        "Share lit once the licence is agreed to");
}

// The upload carries the token, the typed name, the architecture's category, its picture and a package that
// unpacks to the copy's three parts; the answer's hub id reaches the schematic's own file.
Screen hub_share(Playthrough& run) {
    click(SHARE_CONFIRM);
    const std::vector<ServedRequest> uploads = run.server->await_served(req_upload_schematic);
    EXPECT_EQ(uploads.size(), 1u) << "the upload reaches the server";
    const fs::path copy = save_folder(run.game) / HUB_COPY;
    if (!uploads.empty()) {
        const ServedRequest& upload = uploads[0];
        EXPECT_EQ(upload.token, TOKEN);
        EXPECT_EQ(upload.hub_id, 0u) << "a new entry";
        EXPECT_EQ(upload.category, hc_arch);
        EXPECT_EQ(upload.name, "Acceptance CPU");
        const std::string picture = read_file(copy / "icon.png");
        EXPECT_EQ(std::string(upload.image.begin(), upload.image.end()), picture) << "the copy's picture";
        const PkDeserResult unpacked = deserialize_package(upload.package, "cpu", "", "", "", false);
        EXPECT_EQ(unpacked.kind, PkDeser_Success);
        size_t parts = 0;
        for (const PackageFile& file : unpacked.data.files) {
            if (fs::path(file.path).filename() == "circuit.data") {
                parts = parse_state(file.bytes, false).schematic.components.size();
            }
        }
        EXPECT_EQ(parts, 3u) << "the package holds the copy's circuit";
    }
    SchematicState shared{};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!testing::Test::HasFailure() && shared.hub_id != 77 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string bytes = read_file(copy / "circuit.data");
        shared = parse_state(ByteString(bytes.begin(), bytes.end()), true);
    }
    EXPECT_EQ(shared.hub_id, 77u) << "the answer's hub id in the copy's file";
    EXPECT_EQ(shared.sync_state, ss_uploaded);
    return expect_screen(all_of({[](const Screen& now) { return !seen_near(now, SHARE_CONFIRM, is_share_red, 6); },
                                 near(SHARE_BUTTON, is_share_blue, 6)}),
                         "the browser again, the dialog closed");
}

// The in-game path entry: its field takes the typed path once its text cursor shows, then Return.
void type_into_path_entry(const std::string& path) {
    expect_screen(all_of({near(PATH_ENTRY_BAR, is_path_entry_bar, 4), near(PATH_ENTRY_CURSOR, is_white, 3)}),
                  "the path entry taking keys");
    act("type --delay 20 '" + path + "'");
    expect_screen(
        [](const Screen& screen) {
            int white = 0;
            for (int x = PATH_ENTRY_CURSOR.x + 10; x < 1000; ++x)
                white += is_white(screen.at(x, PATH_ENTRY_CURSOR.y)) ? 1 : 0;
            return white > 20;
        },
        "the typed path");
    // The entry's own frames see a key only while it is held: Return stays down until the entry has gone.
    act("keydown Return");
    expect_screen([](const Screen& screen) { return !seen_near(screen, PATH_ENTRY_FIELD, is_path_entry_field, 4); },
                  "the path entry closed");
    input("keyup Return");
}

// ---- A program ------------------------------------------------------------------------------------------------

// The main menu's console at the top right: a stretch of its empty log.
constexpr Spot CONSOLE_LOG{900, 400};
constexpr int CONSOLE_INPUT_TOP = 550;  // its input line below the log
bool is_console_background(Rgb c) { return c == Rgb{0x23, 0x23, 0x23}; }
bool is_console_shown(const Screen& screen) { return all_near(screen, CONSOLE_LOG, is_console_background, 20); }
// The program editor, centred at 0.8 of the screen, with its close button at its title bar's right; the banner
// along its foot that reports an assembler error.
constexpr int IDE_LEFT = 128;
constexpr int IDE_RIGHT = 1152;
constexpr int IDE_TOP = 102;
constexpr int IDE_BOTTOM = 921;
constexpr Spot IDE_FIRST_LINE{194, 173};  // the code editor's text cursor at the start of its first line
bool is_ide_banner(Rgb c) { return is_close(c, {0xBC, 0x47, 0x47}, 12); }
constexpr const char* PROGRAM = "put 3\nput 5\nput 8";
constexpr const char* PROGRAM_FILE = "schematics/first_program/Default/new_program.asm";

std::optional<Spot> find_ide_close(const Screen& screen) {
    for (int y = IDE_TOP; y < IDE_TOP + 50; ++y) {
        for (int x = IDE_RIGHT - 60; x < IDE_RIGHT; ++x) {
            if (is_reddish(screen.at(x, y))) return Spot{x + 4, y + 6};
        }
    }
    return std::nullopt;
}
bool is_ide_shown(const Screen& screen) {
    return find_ide_close(screen).has_value() && seen_near(screen, {IDE_LEFT + 20, IDE_TOP + 20}, is_page_panel, 20);
}

bool has_ide_banner(const Screen& screen) {
    for (int y = IDE_BOTTOM - 60; y < IDE_BOTTOM; y += 2) {
        for (int x = IDE_LEFT + 20; x < IDE_RIGHT - 20; x += 8) {
            if (is_ide_banner(screen.at(x, y))) return true;
        }
    }
    return false;
}

// The main menu's console key opens the console, whose input line takes the typed command.
Screen console(Playthrough&) {
    act("mousemove 640 900 key q");
    expect_screen(is_console_shown, "the console at the top right");
    act("type --delay 40 'load_level first_program'");
    return expect_screen(
        [](const Screen& screen) {
            int white = 0;
            for (int y = CONSOLE_INPUT_TOP; y < CONSOLE_INPUT_TOP + 40; y += 2) {
                for (int x = 320; x < 1270; x += 2) white += is_white(screen.at(x, y)) ? 1 : 0;
            }
            return white > 40;
        },
        "the typed command");
}

// The command opens the level, which greets with its dialogue.
Screen first_program(Playthrough& run) {
    const size_t mark = log_mark(run);
    act("key Return");
    expect_loading(run, "first_program", mark);
    return expect_screen(has_popup_button, "the level's dialogue");
}

// The program memory's edit button opens the program editor, which takes the typed program and saves it.
Screen program_editor(Playthrough& run) {
    pass_dialogue();
    const LevelTemplate fixed = read_template("first_program");
    const Component& memory = fixed.labelled("Program");
    const std::optional<WidgetPlacement> edit = get_buffer_edit_button_offset(memory.kind);
    EXPECT_TRUE(edit.has_value());
    if (!edit) return grab_screen();
    click(board_spot(Vector2{float(memory.position.x), float(memory.position.y)} + edit->offset));
    expect_screen(is_ide_shown, "the program editor");
    // Keys reach the code editor once its text cursor shows.
    click({640, 400});
    expect_screen(near(IDE_FIRST_LINE, is_white, 4), "the code editor taking keys");
    act("key ctrl+a");
    // The whole program as a player types it, 40 ms a key with the Returns among the characters: the editor
    // takes them in that order however they fall into frames, and saves as it is typed.
    const fs::path program = save_folder(run.game) / PROGRAM_FILE;
    act("key --delay 40 p u t space 3 Return p u t space 5 Return p u t space 8");
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!testing::Test::HasFailure() && read_file(program) != PROGRAM && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_NE(read_file(program).find(PROGRAM), std::string::npos) << "the typed program saved: " << read_file(program);
    act("mousemove 640 1000");
    return expect_screen([](const Screen& screen) { return is_ide_shown(screen) && !has_ide_banner(screen); },
                         "the program in the editor, assembled without an error");
}

// The editor closed, the run button runs the program's test to its win.
Screen first_program_complete(Playthrough&) {
    const std::optional<Spot> close = find_ide_close(grab_screen());
    EXPECT_TRUE(close.has_value()) << "the editor's close button";
    if (close) click(*close);
    expect_screen([](const Screen& screen) { return !is_ide_shown(screen); }, "the editor closed");
    return run_tests_to_completion();
}

// ---- The hub ----------------------------------------------------------------------------------------------------

// The level map's way back: the main menu, now with the hub's buttons.
Screen main_menu_with_hub(Playthrough& run) {
    const size_t mark = log_mark(run);
    press_onwards();
    expect_loading(run, "main", mark);
    expect_screen(is_map_shown, "the level map after the last level");
    click(MAIN_MENU);
    return expect_screen(all_of({is_main_menu_shown, near(HOME_FIRST_WITH_HUB, is_home_text, 8)}),
                         "the main menu with the hub's buttons");
}

// The main menu again, where its console stays open with the command's reply until "q" closes it.
Screen main_menu_after_program(Playthrough& run) {
    const size_t mark = log_mark(run);
    press_onwards();
    expect_loading(run, "main", mark);
    expect_screen(is_map_shown, "the level map after the program");
    click(MAIN_MENU);
    expect_screen(is_console_shown, "the console with its reply");
    act("type --delay 40 q");
    act("key Return");
    return expect_screen(all_of({is_main_menu_shown, near(HOME_FIRST_WITH_HUB, is_home_text, 8)}),
                         "the main menu with the hub's buttons");
}

// The hub page lists the server's entries with their pictures.
Screen hub_page(Playthrough& run) {
    click(SCHEMATIC_HUB);
    const Screen screen = expect_screen([](const Screen& now) { return seen_anywhere(now, is_first_picture); },
                                        "the hub's list with the first entry's picture");
    const std::vector<ServedRequest> lists = run.server->await_served(req_list_schematics);
    EXPECT_EQ(lists.size(), 1u) << "the page asks for the list";
    if (!lists.empty()) {
        EXPECT_EQ(lists[0].token, TOKEN);
    }
    return screen;
}

// An up-vote on the first entry reaches the server with the entry's id and the token.
Screen hub_vote(Playthrough& run) {
    const Screen before = grab_screen();
    click(HUB_FIRST_UP_VOTE);
    const std::vector<ServedRequest> votes = run.server->await_served(req_cast_vote);
    EXPECT_EQ(votes.size(), 1u) << "the vote reaches the server";
    if (!votes.empty()) {
        EXPECT_EQ(votes[0].hub_id, 31u);
        EXPECT_EQ(votes[0].vote, 1);
        EXPECT_EQ(votes[0].token, TOKEN);
    }
    act("mousemove 640 700");
    return expect_screen(
        [&](const Screen& now) {
            return now.at(HUB_FIRST_UP_VOTE.x, HUB_FIRST_UP_VOTE.y) !=
                   before.at(HUB_FIRST_UP_VOTE.x, HUB_FIRST_UP_VOTE.y);
        },
        "the up-vote arrow marked");
}

// The first entry's Load downloads it and opens the preview, read-only: a selected part stays when Delete is
// pressed.
Screen hub_preview(Playthrough& run) {
    const size_t mark = log_mark(run);
    click(HUB_CARD_LOAD);
    const std::vector<ServedRequest> downloads = run.server->await_served(req_download_schematic);
    EXPECT_EQ(downloads.size(), 1u) << "the download reaches the server";
    if (!downloads.empty()) {
        EXPECT_EQ(downloads[0].hub_id, 31u);
        EXPECT_EQ(downloads[0].token, TOKEN);
    }
    expect_loading(run, "preview_architecture", mark);
    const Check circuit_shown =
        all_of({near(PREVIEW_ON, is_greenish, 4), near(PREVIEW_AND, is_teal, 4), near(PREVIEW_PROBE, is_teal, 18)});
    expect_screen(circuit_shown, "the downloaded circuit in the preview");
    act(std::string("mousemove ") + PREVIEW_AND + " click 1 key Delete mousemove 640 800");
    return expect_screen(circuit_shown, "the circuit unchanged after Delete");
}

// "Save this schematic" keeps the preview as the player's own, where the sandbox keeps its schematics, and opens
// it there.
Screen hub_saved(Playthrough& run) {
    const size_t mark = log_mark(run);
    click(SAVE_PREVIEW);
    expect_loading(run, "sandbox", mark);
    const std::string copy = read_file(save_folder(run.game) / HUB_COPY / "circuit.data");
    EXPECT_EQ(parse_state(ByteString(copy.begin(), copy.end()), false).schematic.components.size(), 3u)
        << "the saved copy";
    return expect_screen(all_of({near(PREVIEW_ON, is_greenish, 4), near(PREVIEW_AND, is_teal, 4)}),
                         "the copy open in the sandbox");
}

// The menu bar's schematic browser lists the sandbox's schematics with the copy selected; a click on its picture
// asks for one through the in-game path entry (no desktop file picker here), which copies the player's picture
// into the architecture's folder.
Screen schematic_browser(Playthrough& run) {
    const fs::path picture = run.game.profile / "pictures" / "cpu.png";
    write_bytes(picture, solid_png(40, 30, COPY_PICTURE));
    click(SWITCH_SCHEMATIC);
    expect_screen(near(SHARE_BUTTON, is_share_blue, 6), "the schematic browser's Share");
    click(BROWSER_PICTURE);
    type_into_path_entry(picture.string());
    const fs::path icon = save_folder(run.game) / HUB_COPY / "icon.png";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!testing::Test::HasFailure() && !fs::exists(icon) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(read_file(icon), read_file(picture)) << "the picture in the architecture's folder";
    return expect_screen(all_of({near(SHARE_BUTTON, is_share_blue, 6), near(BROWSER_PICTURE, is_copy_picture, 10)}),
                         "the browser with the copy's picture");
}

// ---- A restart ----------------------------------------------------------------------------------------------

// The options' Verilog mode check box, and its tick.
constexpr Spot OPTIONS_VERILOG_MODE{687, 385};
bool is_tick(Rgb c) { return c[0] + c[1] + c[2] > 360; }
bool is_options_shown(const Screen& screen) {
    return seen_near(screen, OPTIONS_CLOSE, is_reddish, 10) && seen_near(screen, OPTIONS_PANEL, is_page_panel);
}

// The main menu's home page from wherever the run is: the board's Escape opens the menu on the page it last
// showed, whose close button leads home.
void to_home_page() {
    for (int tries = 0; tries < 3 && !testing::Test::HasFailure(); ++tries) {
        const Screen now = grab_screen();
        if (is_main_menu_shown(now)) return;
        if (is_hub_page_shown(now)) {
            click(HUB_CLOSE);
        } else if (is_options_shown(now)) {
            click(OPTIONS_CLOSE);
        } else {
            act("key Escape");
        }
        wait_for_screen([&](const Screen& next) {
            return is_main_menu_shown(next) || is_hub_page_shown(next) || is_options_shown(next);
        });
    }
    expect_screen(is_main_menu_shown, "the main menu's home page");
}

// Verilog mode turned on in the options.
Screen options_setting(Playthrough&) {
    to_home_page();
    click(OPTIONS);
    expect_screen(is_options_shown, "the options page");
    EXPECT_FALSE(seen_near(grab_screen(), OPTIONS_VERILOG_MODE, is_tick, 4)) << "Verilog mode off at first";
    click(OPTIONS_VERILOG_MODE);
    act("mousemove 640 900");
    return expect_screen(near(OPTIONS_VERILOG_MODE, is_tick, 4), "Verilog mode ticked");
}

// ---- A hardware-description export ----------------------------------------------------------------------------

// The home page's sandbox with the hub's buttons. The sandbox's component menu with the Verilog mode on: IO, its
// Verilog folder and the input and output below it; Word, its Logic folder and AND below it.
constexpr Spot SANDBOX_WITH_HUB{90, 792};
constexpr Spot IO_FOLDER{1251, 238};
constexpr Spot VERILOG_FOLDER{991, 238};
constexpr Spot VERILOG_INPUT_TILE{939, 290};
constexpr Spot VERILOG_OUTPUT_TILE{991, 290};
constexpr Spot WORD_FOLDER{1251, 133};
constexpr Spot WORD_LOGIC_FOLDER{1147, 133};
constexpr Spot WORD_AND_TILE{1095, 186};
// The browser's Export (right of Share), and its dialog's Select and Export, found by their colours as the dialog
// fits its height to the path it shows.
constexpr Spot BROWSER_EXPORT{902, 381};
bool is_select_button(Rgb c) { return is_close(c, {0x37, 0x59, 0x84}, 6); }
bool is_export_button(Rgb c) { return is_close(c, {0xBB, 0x42, 0x42}, 8); }

std::optional<Spot> find_button(const Screen& screen, bool (*test)(Rgb), int left, int right) {
    for (int y = 300; y < 750; ++y) {
        for (int x = left; x < right; ++x) {
            if (test(screen.at(x, y)) && test(screen.at(x + 8, y + 8))) return Spot{x + 12, y + 8};
        }
    }
    return std::nullopt;
}
std::optional<Spot> find_select(const Screen& screen) { return find_button(screen, is_select_button, 440, 540); }
std::optional<Spot> find_export(const Screen& screen) { return find_button(screen, is_export_button, 440, 620); }

const char* const HUB_COPY_BENCH = "architecture/schematic_hub/cpu";
// The rim of a word part's body.
bool is_word_rim(Rgb c) { return is_close(c, {0x78, 0x8B, 0xAE}, 12); }

// Picked through the menu's folders, set down at its place, the held copy put away.
Component place_from_menu(Playthrough& run, Bench& bench, std::initializer_list<Spot> stops, Spot tile,
                          ComponentKind kind, Point at) {
    if (testing::Test::HasFailure()) return {};
    hover_menu(stops);
    hover_menu({tile});
    act("click 1");
    click(board_spot(at));
    ++bench.count.parts;
    await_saved(run, bench.level, bench.count);
    act(std::string("mousemove ") + board_spot(Point{int16_t(at.x + 2), int16_t(at.y + 3)}) + " click 3");
    return Component{.kind = kind, .position = at};
}

// In the sandbox, on the saved copy, with the Verilog mode on: two Verilog inputs into an 8-bit AND, and its
// result into a Verilog output.
Screen sandbox_hdl(Playthrough& run) {
    to_home_page();
    const size_t mark = log_mark(run);
    click(SANDBOX_WITH_HUB);
    expect_loading(run, "sandbox", mark);
    Bench bench{HUB_COPY_BENCH, {}, count_circuit(saved_circuit(run, HUB_COPY_BENCH))};
    EXPECT_EQ(bench.count, (CircuitCount{3, 0})) << "the saved copy";
    act("mousemove 640 900");
    const Component a =
        place_from_menu(run, bench, {IO_FOLDER, VERILOG_FOLDER}, VERILOG_INPUT_TILE, com_verilog_input, {-10, -10});
    // From the folder the first left open: hovering IO again would close it, and on a slow frame the screen from
    // before, where it is still lit, would let the moves to it and to the tile pass in one step.
    const Component b = place_from_menu(run, bench, {VERILOG_FOLDER}, VERILOG_INPUT_TILE, com_verilog_input, {-10, -5});
    const Component both =
        place_from_menu(run, bench, {WORD_FOLDER, WORD_LOGIC_FOLDER}, WORD_AND_TILE, com_and_word, {-2, -7});
    const Component out =
        place_from_menu(run, bench, {IO_FOLDER, VERILOG_FOLDER}, VERILOG_OUTPUT_TILE, com_verilog_output, {7, -7});
    wire(run, bench, output_pin(a, 0), input_pin(both, 0));
    wire(run, bench, output_pin(b, 0), input_pin(both, 1));
    wire(run, bench, output_pin(both, 0), input_pin(out, 0));
    act("mousemove 640 900");
    std::vector<Check> shown{};
    for (const Component& part : {a, b, both, out}) shown.push_back(near(board_spot(part.position), is_word_rim, 30));
    return expect_screen(all_of(shown), "the four parts on the board");
}

// The browser's Export opens its dialog, whose Select asks for the folder through the in-game path entry.
Screen export_dialog(Playthrough& run) {
    click(SWITCH_SCHEMATIC);
    expect_screen(near(SHARE_BUTTON, is_share_blue, 6), "the schematic browser");
    click(BROWSER_EXPORT);
    const Screen dialog =
        expect_screen([](const Screen& now) { return find_select(now).has_value(); }, "the export dialog's Select");
    if (const std::optional<Spot> select = find_select(dialog)) click(*select);
    run.export_folder = run.game.profile / "exported" / "and_gate";
    fs::create_directories(run.export_folder);
    type_into_path_entry(run.export_folder.string());
    return expect_screen([](const Screen& now) { return find_export(now).has_value(); }, "the export dialog");
}

// The ports of the exported module as its side file lists them: the keys of its "inputs" or "outputs".
std::vector<std::string> exported_ports(const std::string& json, const std::string& group) {
    std::vector<std::string> ports{};
    const size_t open = json.find("\"" + group + "\":{");
    if (open == std::string::npos) return ports;
    int depth = 0;
    for (size_t at = json.find('{', open); at < json.size(); ++at) {
        if (json[at] == '{') ++depth;
        if (json[at] == '}' && --depth == 0) break;
        if (json[at] == '"' && depth == 1) {
            const size_t end = json.find('"', at + 1);
            if (json.compare(end + 1, 1, ":") == 0) ports.push_back(json.substr(at + 1, end - at - 1));
            at = end;
        }
    }
    return ports;
}

// Export writes the module into the folder; Icarus Verilog compiles it with a bench whose truth table is the
// AND's.
Screen exported(Playthrough& run) {
    const std::optional<Spot> button = find_export(grab_screen());
    EXPECT_TRUE(button.has_value()) << "the dialog's Export";
    if (button) click(*button);
    if (!testing::Test::HasFailure()) {
        EXPECT_TRUE(wait_for_game_log(run.game, "Exported the schematic to " + run.export_folder.string(), 90));
    }
    const fs::path& folder = run.export_folder;
    const std::string json = read_file(folder / "and_gate.json");
    const std::vector<std::string> inputs = exported_ports(json, "inputs");
    const std::vector<std::string> outputs = exported_ports(json, "outputs");
    EXPECT_EQ(inputs.size(), 2u) << json;
    EXPECT_EQ(outputs.size(), 1u) << json;
    if (inputs.size() == 2 && outputs.size() == 1) {
        const std::vector<std::array<int, 2>> table = {{0, 0}, {0, 255}, {255, 0}, {255, 255}, {0x0F, 0x3C}};
        std::string bench = "module bench;\n    reg [7:0] " + inputs[0] + ", " + inputs[1] + ";\n    wire [7:0] " +
                            outputs[0] + ";\n    and_gate exported (." + inputs[0] + "(" + inputs[0] + "), ." +
                            inputs[1] + "(" + inputs[1] + "), ." + outputs[0] + "(" + outputs[0] + "));\n" +
                            "    initial begin\n";
        for (const auto& [x, y] : table) {
            bench += "        " + inputs[0] + " = " + std::to_string(x) + "; " + inputs[1] + " = " + std::to_string(y) +
                     "; #1 $display(\"%0d %0d %0d\", " + inputs[0] + ", " + inputs[1] + ", " + outputs[0] + ");\n";
        }
        bench += "        $finish;\n    end\nendmodule\n";
        std::ofstream(folder / "bench.v") << bench;
        std::string files{};
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.path().extension() == ".v") files += " '" + entry.path().string() + "'";
        }
        const std::string compile = "cd '" + folder.string() + "' && iverilog -g2005 -o bench.vvp" + files +
                                    " > iverilog.txt 2>&1 && vvp -n bench.vvp > vvp.txt 2>&1";
        EXPECT_EQ(std::system(compile.c_str()), 0)
            << read_file(folder / "iverilog.txt") << read_file(folder / "vvp.txt");
        std::string expected{};
        for (const auto& [x, y] : table) {
            expected += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x & y) + "\n";
        }
        EXPECT_NE(read_file(folder / "vvp.txt").find(expected), std::string::npos) << read_file(folder / "vvp.txt");
    }
    return expect_screen(
        all_of({[](const Screen& now) { return !find_export(now).has_value(); }, near(SHARE_BUTTON, is_share_blue, 6)}),
        "the browser again, the dialog closed");
}

// What the save folder keeps of the run, read before the quit and again after the restart.
struct Kept {
    std::string levels{};  // "levels.txt": completions, schematics and score frontiers
    std::map<std::string, CircuitCount> circuits{};
    std::string program{};
    std::string current_level{};
};

const std::vector<std::string> PLAYED = {"introduction", "nand_gate", "not_gate", "always_on",
                                         "and_gate",     "or_gate",   "xor_gate", "first_program"};

std::string setting_line(const std::string& settings, const std::string& key) {
    const size_t at = settings.find(key + " = ");
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 3;
    return settings.substr(start, settings.find('\n', start) - start);
}

Kept read_kept(const Playthrough& run) {
    Kept kept{
        .levels = read_file(save_folder(run.game) / "levels.txt"),
        .program = read_file(save_folder(run.game) / PROGRAM_FILE),
        .current_level = setting_line(read_file(save_folder(run.game) / "settings.txt"), "setting_current_level")};
    for (const std::string& level : PLAYED) {
        if (level != "introduction" && level != "nand_gate")
            kept.circuits[level] = count_circuit(saved_circuit(run, level));
    }
    return kept;
}

std::optional<Kept> kept_at_quit{};

// Quitting through the main menu ends the game cleanly: exit code 0, every thread joined, nothing failed that the
// run did not provoke (no sound device here).
Screen quit(Playthrough& run) {
    to_home_page();
    const Screen screen = grab_screen();
    click(EXIT);
    if (testing::Test::HasFailure()) return screen;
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

// The first quit notes what the save folder holds.
Screen quit_to_restart(Playthrough& run) {
    const Screen screen = quit(run);
    kept_at_quit = read_kept(run);
    return screen;
}

// The restart on the same save folder, which holds what the quit left. The token stayed in memory (no keyring
// here), so the home page is the one without the hub's buttons.
Screen restart(Playthrough& run) {
    const Screen screen = start_and_show_main_menu(run);
    if (!kept_at_quit) return screen;
    const Kept now = read_kept(run);
    EXPECT_EQ(now.levels, kept_at_quit->levels);
    for (const std::string& level : PLAYED) {
        EXPECT_NE(now.levels.find("\"" + level + "\",true"), std::string::npos) << level << " complete";
    }
    EXPECT_EQ(now.circuits, kept_at_quit->circuits);
    EXPECT_NE(now.program.find(PROGRAM), std::string::npos) << now.program;
    EXPECT_EQ(now.current_level, kept_at_quit->current_level);
    return screen;
}

// The setting is kept.
Screen options_kept(Playthrough&) {
    click(OPTIONS);
    expect_screen(is_options_shown, "the options page");
    return expect_screen(near(OPTIONS_VERILOG_MODE, is_tick, 4), "Verilog mode still ticked");
}

// Start-up opens the level last played behind the main menu, and "play campaign" shows it.
Screen campaign_resumed(Playthrough& run) {
    EXPECT_EQ(kept_at_quit ? kept_at_quit->current_level : "", "first_program");
    expect_loading(run, "first_program", 0);
    to_home_page();
    click(PLAY_CAMPAIGN);
    return expect_screen(
        [](const Screen& now) { return !is_main_menu_shown(now) && seen_near(now, MAIN_MENU, is_white, 8); },
        "the level's board with its menu bar");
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
    {"main-menu-with-hub", main_menu_with_hub},
    {"console", console},
    {"first-program", first_program},
    {"program-editor", program_editor},
    {"first-program-complete", first_program_complete},
    {"main-menu-after-first-program", main_menu_after_program},
    {"hub-page", hub_page},
    {"hub-vote", hub_vote},
    {"hub-preview", hub_preview},
    {"hub-saved", hub_saved},
    {"schematic-browser", schematic_browser},
    {"share-dialog", share_dialog},
    {"hub-share", hub_share},
    {"options-setting", options_setting},
    {"sandbox-hdl", sandbox_hdl},
    {"export-dialog", export_dialog},
    {"exported", exported},
    {"quit-to-restart", quit_to_restart},
    {"restart", restart},
    {"options-kept", options_kept},
    {"campaign-resumed", campaign_resumed},
    {"quit", quit},
};

// The hub the run meets: two entries with pictures of their own, the first of which can be downloaded.
CannedHub canned_hub(const fs::path& scratch) {
    CannedHub hub = hub_with_one_cpu(scratch);
    hub.items.push_back(ListItem{.id = 32,
                                 .name = "Another CPU",
                                 .user_id = 10,
                                 .username = "player ten",
                                 .description = "Not downloaded",
                                 .votes = 1,
                                 .download_count = 2,
                                 .image_data = solid_png(64, 48, {20, 20, 230}),
                                 .upload_time = 200,
                                 .size = 1024});
    hub.next_upload_id = 77;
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
    LoopbackServer server(canned_hub(run_.game.profile));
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
