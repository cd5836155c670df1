// The texts players found cut or drawn over, seen at two screen sizes, each on an X server of the test's own:
// the real game from a save folder where every level is solved with a score, on the arithmetic unit's board, the
// board of "Registers", the level map and the level-complete page of "Conditions", a screenshot of each under
// screenshots/screen_sizes/WIDTHxHEIGHT/ and a check that what it shows is whole where the game's layout puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/files/save_monger/save_monger.hpp"
#include "presenter/values/camera.hpp"
#include "support/game_window.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

struct ScreenSize {
    int width = 0;
    int height = 0;
};

std::string size_name(const ScreenSize& size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// ---- Where the game puts things at a screen size ------------------------------------------------------------

// The GUI is laid out at 1920 x 1080 and scaled to fit the screen.
double ui_scale(const ScreenSize& size) { return std::min(size.width / 1920.0, size.height / 1080.0); }

Spot scaled_spot(const ScreenSize& size, double x, double y) {
    const double s = ui_scale(size);
    return {int(std::lround(x * s)), int(std::lround(y * s))};
}

// The main menu's "play campaign" (its buttons stand on the screen's bottom edge), its logo below the middle,
// and the menu bar's level map button.
Spot play_campaign_button(const ScreenSize& size) {
    const Spot at = scaled_spot(size, 135.0, 289.5);
    return {at.x, size.height - at.y};
}
Spot logo_spot(const ScreenSize& size) { return {size.width / 2, size.height / 2 + scaled_spot(size, 0.0, 58.5).y}; }
Spot map_button(const ScreenSize& size) { return scaled_spot(size, 283.0, 39.0); }
Spot middle(const ScreenSize& size) { return {size.width / 2, size.height / 2}; }

// The board's camera as a level's first view has it, centred on a board point and zoomed by wheel notches
// (about the middle of the screen).
struct BoardView {
    ViewModel camera{};
    Vector2 display{};
};

BoardView board_view(const ScreenSize& size, Vector2 centre, float notches) {
    BoardView view{{}, {float(size.width), float(size.height)}};
    zoom_camera(view.camera, 0.0f, view.display);
    center_focus(view.camera, centre);
    zoom_camera(view.camera, notches, view.display);
    return view;
}

Spot on_screen(const BoardView& view, Vector2 point) {
    const Vector2 at = world_pos_to_screen_pos(view.camera, point) * view.display;
    return {int(std::lround(at.x)), int(std::lround(at.y))};
}

double unit_pixels(const BoardView& view) {
    return std::fabs(current_context(view.camera).scale.x) * view.display.x / 2.0;
}

// ---- Reading the screen ---------------------------------------------------------------------------------------

bool is_close(Rgb c, Rgb wanted, int tolerance) {
    for (size_t i = 0; i < 3; ++i) {
        if (std::abs(c[i] - wanted[i]) > tolerance) return false;
    }
    return true;
}
// Board and map texts are drawn light on darker bodies.
bool is_ink(Rgb c) { return std::min({c[0], c[1], c[2]}) > 170; }
// The panels' and dialogues' white texts.
bool is_gui_text(Rgb c) { return std::min({c[0], c[1], c[2]}) > 200; }
bool is_menu_bar(Rgb c) { return is_close(c, {0x2E, 0x2B, 0x3C}, 2); }  // also the bottom panel
bool is_message_box(Rgb c) { return is_close(c, {0xBC, 0x86, 0x47}, 10); }
bool is_console(Rgb c) { return c == Rgb{0x23, 0x23, 0x23}; }
bool is_popup_bar(Rgb c) { return is_close(c, {0x3D, 0x49, 0x80}, 8); }
bool is_right_panel(Rgb c) { return is_close(c, {0x1B, 0x1B, 0x1B}, 3); }  // of the level-complete page
bool is_tile(Rgb c) { return is_close(c, {0xEA, 0xEA, 0xEA}, 12); }

// A rectangle of the screen, right and bottom excluded.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Box grown(Box box, int x, int y) {
    if (box.empty()) return {x, y, x + 1, y + 1};
    return {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
}

// The smallest box around what passes the test inside `area`.
template <typename Test>
Box bounds_of(const Screen& screen, Box area, Test test) {
    Box found{};
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (test(screen.at(x, y))) found = grown(found, x, y);
        }
    }
    return found;
}

template <typename Test>
bool seen_in(const Screen& screen, Box area, Test test) {
    return !bounds_of(screen, area, test).empty();
}

// Whether a column holds ink between two rows.
bool has_ink(const Screen& screen, int x, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
        if (is_ink(screen.at(x, y))) return true;
    }
    return false;
}

// ---- The save folder ------------------------------------------------------------------------------------------

// Every level of the campaign solved, each with one score (cycles 0 where a level counts them).
std::string solved_levels() {
    std::string lines;
    std::vector<std::string> ids;
    for (const fs::directory_entry& entry : fs::directory_iterator(game_executable_folder() / "campaign")) {
        if (fs::exists(entry.path() / "meta.txt") && entry.path().filename() != "main") {
            ids.push_back(entry.path().filename().string());
        }
    }
    std::sort(ids.begin(), ids.end());
    for (const std::string& id : ids) lines += "\"" + id + "\",true,\"Default\",123&45&0|\n";
    return lines;
}

Schematic template_circuit(const std::string& level_id) {
    const std::string bytes = read_file(game_executable_folder() / "campaign" / level_id / "circuit.data");
    return parse_state(ByteString(bytes.begin(), bytes.end()), false).schematic;
}

std::optional<Component> labelled(const Schematic& schematic, const std::string& label) {
    for (const Component& component : schematic.components) {
        if (component.user_label == label) return component;
    }
    return std::nullopt;
}

Vector2 position_of(const Component& component) { return {float(component.position.x), float(component.position.y)}; }

// The arithmetic unit's circuit as the player's save has it, with its "Instruction" pin at the board's middle,
// where a zoom about the middle of the screen shows its label large. A level's fixed parts stay where a save
// puts them.
constexpr Vector2 BOARD_MIDDLE{0.0f, 0.0f};

void save_alu_circuit(const fs::path& save) {
    SchematicState state{};
    state.schematic = template_circuit("overture_alu_1");
    for (Component& component : state.schematic.components) {
        if (component.user_label == "Instruction") component.position = {0, 0};
    }
    const fs::path file = save / "schematics/overture_alu_1/Default/circuit.data";
    fs::create_directories(file.parent_path());
    const ByteString bytes = state_to_binary(state);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- The checks -----------------------------------------------------------------------------------------------

// The label of the pin at the board's middle, zoomed: inside its body (5 cells, the label's line from 0.4 to
// 1.45 below its middle), and shaped as the same word is in the level's input panel on the left, where it is
// shown whole: a word cut short is narrower for its height.
void expect_whole_pin_label(const Screen& screen, const BoardView& view) {
    const Spot body_left = on_screen(view, {BOARD_MIDDLE.x - 2.5f, BOARD_MIDDLE.y + 0.4f});
    const Spot body_right = on_screen(view, {BOARD_MIDDLE.x + 2.5f, BOARD_MIDDLE.y + 1.45f});
    const Box line{body_left.x, body_left.y, body_right.x, body_right.y};
    const Box label = bounds_of(screen, line, is_ink);
    ASSERT_FALSE(label.empty()) << "no label on the pin";
    const int frame = int(std::lround(0.1 * unit_pixels(view)));
    EXPECT_GE(label.left, line.left + frame) << "the label crosses the body's frame";
    EXPECT_LE(label.right, line.right - frame) << "the label crosses the body's frame";
    // The panel: the first row of bit lamps, the word's line just above it.
    const int panel_right = screen.width / 5;
    int lamps = screen.height / 12;
    while (lamps < screen.height / 2 && !seen_in(screen, {0, lamps, panel_right, lamps + 1}, is_reddish)) ++lamps;
    int word_bottom = lamps;
    while (word_bottom > 0 && !seen_in(screen, {0, word_bottom - 1, panel_right, word_bottom}, is_gui_text)) {
        --word_bottom;
    }
    int word_top = word_bottom;
    while (word_top > 0 && seen_in(screen, {0, word_top - 1, panel_right, word_top}, is_gui_text)) --word_top;
    const Box word = bounds_of(screen, {0, word_top, panel_right, word_bottom}, is_gui_text);
    ASSERT_FALSE(word.empty()) << "no input name in the panel";
    const double board_shape = double(label.width()) / label.height();
    const double panel_shape = double(word.width()) / word.height();
    // The board's letters are softer than the panel's, so the whole word comes out at about 0.92; cut by its
    // last two letters (and so drawn at full size) it is near 0.71.
    EXPECT_GT(board_shape / panel_shape, 0.82)
        << "label " << label.width() << " x " << label.height() << ", panel " << word.width() << " x " << word.height();
}

// The program memory's body (its cells from -14 to 15 across and -8 to 8 down) shows whole: nothing of the
// message box or of the bottom panel or menu bar lies over it.
void expect_memory_uncovered(const Screen& screen, const BoardView& view, const Component& memory) {
    const Vector2 p = position_of(memory);
    const Spot top_left = on_screen(view, {p.x - 14.5f, p.y - 8.5f});
    const Spot bottom_right = on_screen(view, {p.x + 15.5f, p.y + 8.5f});
    const Box body{top_left.x, top_left.y, bottom_right.x, bottom_right.y};
    EXPECT_GE(body.left, 0);
    EXPECT_GE(body.top, 0);
    EXPECT_LE(body.right, screen.width);
    EXPECT_LE(body.bottom, screen.height);
    const Box box = bounds_of(screen, body, is_message_box);
    EXPECT_TRUE(box.empty()) << "the message box covers the memory from y " << box.top;
    const Box panel = bounds_of(screen, body, is_menu_bar);
    EXPECT_TRUE(panel.empty()) << "a panel covers the memory from y " << panel.top;
}

// A score row of the gate at the middle of the screen ends in its icon; a blank of at least two columns stands
// between the icon and the number's last digit. Rows are at `row` below the gate (text bottoms, 0.8 high at
// scale 0.8), the values end 3 units right of it.
void expect_icon_apart(const Screen& screen, const BoardView& view, float row) {
    SCOPED_TRACE(row);
    const Spot start = on_screen(view, {0.3f, row - 0.85f});
    const Spot end = on_screen(view, {3.4f, row + 0.1f});
    int x = end.x;
    while (x > start.x && !has_ink(screen, x, start.y, end.y)) --x;
    while (x > start.x && has_ink(screen, x, start.y, end.y)) --x;
    ASSERT_GT(x, start.x) << "no icon";
    int blank = 0;
    while (x > start.x && !has_ink(screen, x, start.y, end.y)) {
        --x;
        ++blank;
    }
    ASSERT_GT(x, start.x) << "no number before the icon";
    EXPECT_GE(blank, 2) << "the icon runs into the number";
}

// The unlocked items' tiles on the level-complete page: their light backgrounds, a preview or glyph inside each,
// joined into one box per tile.
std::vector<Box> tile_boxes(const Screen& screen, Box area) {
    std::vector<Box> boxes;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (!is_tile(screen.at(x, y))) continue;
            bool joined = false;
            for (Box& box : boxes) {
                if (x >= box.left - 3 && x < box.right + 3 && y >= box.top - 3 && y < box.bottom + 3) {
                    box = grown(box, x, y);
                    joined = true;
                    break;
                }
            }
            if (!joined) boxes.push_back({x, y, x + 1, y + 1});
        }
    }
    // Pieces of one tile around its preview meet once their boxes do.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < boxes.size() && !merged; ++a) {
            for (size_t b = a + 1; b < boxes.size() && !merged; ++b) {
                const Box& one = boxes[a];
                const Box& two = boxes[b];
                if (one.left > two.right + 3 || two.left > one.right + 3 || one.top > two.bottom + 3 ||
                    two.top > one.bottom + 3) {
                    continue;
                }
                boxes[a] = {std::min(one.left, two.left), std::min(one.top, two.top), std::max(one.right, two.right),
                            std::max(one.bottom, two.bottom)};
                boxes.erase(boxes.begin() + ptrdiff_t(b));
                merged = true;
            }
        }
    }
    return boxes;
}

// The level-complete page's left column, left of the panel with the medal, and the tiles shown whole in it (a
// tile is 50 by 50 at the UI's scale); an empty bar where no page shows, a column ending at the bar's right end
// where no panel does.
struct TileColumn {
    Box bar{};
    int right = 0;
    int side = 0;
    std::vector<Box> whole{};
};

TileColumn tile_column(const Screen& screen, const ScreenSize& size) {
    TileColumn column{};
    for (int y = 0; y < screen.height && column.bar.empty(); y += 2) {
        const Box row = bounds_of(screen, {0, y, screen.width, y + 1}, is_popup_bar);
        if (row.width() > screen.width / 4) column.bar = row;
    }
    if (column.bar.empty()) return column;
    const Box& bar = column.bar;
    column.right = bar.left;
    const int below_bar = bar.top + int(std::lround(60 * ui_scale(size)));
    while (column.right < bar.right && !is_right_panel(screen.at(column.right, below_bar))) ++column.right;
    column.side = int(std::lround(50 * ui_scale(size)));
    for (const Box& box : tile_boxes(screen, {bar.left, bar.bottom, column.right, bar.top + screen.height / 3})) {
        if (box.width() >= column.side - 2 && box.height() >= column.side - 2) column.whole.push_back(box);
    }
    return column;
}

// Every one of the page's `count` tiles shows whole inside the page's left column.
void expect_whole_tiles(const Screen& screen, const ScreenSize& size, size_t count) {
    const TileColumn column = tile_column(screen, size);
    ASSERT_FALSE(column.bar.empty()) << "no level-complete page";
    ASSERT_LT(column.right, column.bar.right) << "no panel with the medal";
    EXPECT_EQ(column.whole.size(), count) << "tiles shown whole";
    for (const Box& box : column.whole) {
        EXPECT_GE(box.left, column.bar.left);
        EXPECT_LE(box.right, column.right);
        EXPECT_LE(box.width(), column.side + 2);
    }
}

// ---- The run --------------------------------------------------------------------------------------------------

class ScreenSizes : public testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override {
        if (!has_virtual_screens()) GTEST_SKIP() << "Xvfb, xdotool and xwd are needed (scripts/install-deps)";
        x_server_.width = GetParam().width;
        x_server_.height = GetParam().height;
        ASSERT_TRUE(start_virtual_screen(x_server_)) << "Xvfb gave no display";
        game_.profile = fs::temp_directory_path() / ("korvella-sizes-" + std::to_string(std::random_device{}()));
        game_.log = game_.profile / "game.log";
        fs::create_directories(save_folder(game_));
        std::ofstream(save_folder(game_) / "levels.txt") << solved_levels();
        std::ofstream(save_folder(game_) / "settings.txt") << "setting_current_level = overture_alu_1\n";
        save_alu_circuit(save_folder(game_));
    }
    void TearDown() override {
        end_game(game_);
        stop_virtual_screen(x_server_);
        if (!game_.profile.empty()) fs::remove_all(game_.profile);
    }

    ScreenSize size() const { return GetParam(); }
    std::string shot(const std::string& name) const { return "screen_sizes/" + size_name(size()) + "/" + name; }
    void click(Spot spot) const { input(std::string("mousemove ") + spot + " click 1"); }
    // Opens a level with a command in the board's console.
    void load_from_console(const std::string& level);
    void console_command(const std::string& command);

    VirtualScreen x_server_{};
    GameProcess game_{};
};

void ScreenSizes::console_command(const std::string& command) {
    const Spot console{size().width * 3 / 4, size().height / 5};
    input("mousemove " + std::to_string(size().width / 2) + " " + std::to_string(size().height * 9 / 10) + " key q");
    ASSERT_TRUE(all_near(wait_for_screen([&](const Screen& s) { return all_near(s, console, is_console, 10); }),
                         console, is_console, 10))
        << "the console";
    input("type --delay 40 '" + command + "'");
    std::this_thread::sleep_for(std::chrono::seconds(2));
    input("key Return");
}

void ScreenSizes::load_from_console(const std::string& level) {
    const size_t mark = game_log(game_).size();
    ASSERT_NO_FATAL_FAILURE(console_command("load_level " + level));
    ASSERT_TRUE(wait_for_game_log(game_, "LOADING: campaign/" + level, 90, mark)) << level;
}

constexpr float ZOOM_NOTCHES = 6.0f;  // within the camera's closest at both sizes

TEST_P(ScreenSizes, LabelsScoresUnlocksAndTheProgramMemoryShowWhole) {
    start_game(game_, "");
    ASSERT_TRUE(wait_for_game_log(game_, "Resolution:", 120)) << game_log(game_);
    const Spot logo = logo_spot(size());
    ASSERT_TRUE(seen_near(wait_for_screen([&](const Screen& s) { return seen_near(s, logo, is_logo, 30); }, "", 120),
                          logo, is_logo, 30))
        << "the main menu";

    // The arithmetic unit's board, zoomed about its "Instruction" pin.
    {
        SCOPED_TRACE("the arithmetic unit's pin label");
        click(play_campaign_button(size()));
        const BoardView first = board_view(size(), BOARD_MIDDLE, 0.0f);
        const Spot label = on_screen(first, {0.0f, 0.8f});
        ASSERT_TRUE(seen_near(wait_for_screen([&](const Screen& s) { return seen_near(s, label, is_ink, 4); }), label,
                              is_ink, 4))
            << "the board";
        input(std::string("mousemove ") + middle(size()) + " click --repeat " + std::to_string(int(ZOOM_NOTCHES)) +
              " --delay 100 4 mousemove " + std::to_string(size().width / 2) + " " + std::to_string(size().height - 5));
        const BoardView zoomed = board_view(size(), BOARD_MIDDLE, ZOOM_NOTCHES);
        const Spot zoomed_label = on_screen(zoomed, {-2.0f, 0.8f});
        const Screen screen =
            wait_for_screen([&](const Screen& s) { return seen_near(s, zoomed_label, is_ink, 3); }, shot("alu_board"));
        expect_whole_pin_label(screen, zoomed);
        // Back to the first view, which the next level keeps.
        input(std::string("mousemove ") + middle(size()) + " click --repeat " + std::to_string(int(ZOOM_NOTCHES)) +
              " --delay 100 5");
        wait_for_screen([&](const Screen& s) { return !seen_near(s, zoomed_label, is_ink, 2); });
    }

    // "Registers": its program memory at its first view, with the level's message shown.
    const Schematic registers = template_circuit("overture_1_registers");
    {
        SCOPED_TRACE("the program memory of Registers");
        ASSERT_NO_FATAL_FAILURE(load_from_console("overture_1_registers"));
        const std::optional<Component> memory = labelled(registers, "Program");
        ASSERT_TRUE(memory.has_value());
        const Screen screen = wait_for_screen(
            [](const Screen& s) {
                return seen_in(s, {0, 0, s.width, s.height}, is_message_box);
            },
            shot("registers_board"));
        expect_memory_uncovered(screen, board_view(size(), BOARD_MIDDLE, 0.0f), *memory);
    }

    // The level map, centred on the gate of the level left: its scores, with cycles.
    const Schematic map = template_circuit("main");
    const std::optional<Component> registers_gate = labelled(map, "overture_1_registers");
    const std::optional<Component> conditions_gate = labelled(map, "overture_conditions");
    ASSERT_TRUE(registers_gate.has_value() && conditions_gate.has_value());
    const BoardView map_view = board_view(size(), position_of(*registers_gate), 0.0f);
    {
        SCOPED_TRACE("the scores on the level map");
        const size_t mark = game_log(game_).size();
        click(map_button(size()));
        ASSERT_TRUE(wait_for_game_log(game_, "LOADING: campaign/main", 90, mark));
        input("mousemove " + std::to_string(size().width / 2) + " " + std::to_string(size().height - 5));
        const BoardView gate_view = board_view(size(), {0.0f, 0.0f}, 0.0f);
        const Spot last_row = on_screen(gate_view, {2.0f, 2.6f});
        const Screen screen =
            wait_for_screen([&](const Screen& s) { return seen_near(s, last_row, is_ink, 6); }, shot("level_map"));
        for (float row : {0.15f, 1.05f, 2.85f}) expect_icon_apart(screen, gate_view, row);
    }

    // "Conditions", opened from its gate on the map, completed: its level-complete page and eleven unlocks.
    {
        SCOPED_TRACE("the unlocks of Conditions");
        const size_t mark = game_log(game_).size();
        click(on_screen(map_view, position_of(*conditions_gate)));
        ASSERT_TRUE(wait_for_game_log(game_, "LOADING: campaign/overture_conditions", 90, mark));
        ASSERT_NO_FATAL_FAILURE(console_command("complete_level"));
        input("mousemove " + std::to_string(size().width / 2) + " " + std::to_string(size().height - 5));
        // Waits for the tiles themselves: a popup's bar alone can show before the page's tiles do.
        const Screen screen = wait_for_screen(
            [&](const Screen& s) { return tile_column(s, size()).whole.size() == 11; }, shot("conditions_complete"));
        expect_whole_tiles(screen, size(), 11);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes, testing::Values(ScreenSize{1280, 1024}, ScreenSize{1600, 1000}),
                         [](const testing::TestParamInfo<ScreenSize>& info) { return size_name(info.param); });

}  // namespace
}  // namespace korvella
