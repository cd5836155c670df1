/*
 * Runs the game as a separate process and watches it from outside: shell commands start it,
 * xdotool feeds it input, and xwd dumps are decoded into pixels for the colour tests. State comes
 * back through files, such as the display number, the exit code and the log, which are polled
 * until they hold what is awaited or time runs out. A private X server has to be started before
 * the game, because child processes inherit DISPLAY.
 */
#include "support/game_window.hpp"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

namespace korvella {

namespace fs = std::filesystem;

namespace {

// An xwd header is a row of big-endian 32-bit words whatever the screen's byte order: 00 00 05 00
// gives 1280. The caller checks the length first.
uint32_t xwd_header_word(const std::string& bytes, size_t field) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(bytes[field * 4 + k]);
    return value;
}

fs::path pid_path(const GameProcess& game) { return game.log.string() + ".pid"; }
fs::path exit_code_path(const GameProcess& game) { return game.log.string() + ".rc"; }

}  // namespace

bool has_tool(const std::string& name) { return std::system(("command -v " + name + " >/dev/null").c_str()) == 0; }

bool has_window_tools() { return has_tool("xdotool") && has_tool("xwd"); }

std::string read_file(const fs::path& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // The polling loops rely on a missing file reading as empty: it means not written yet.
    if (!file) return {};
    std::string bytes(static_cast<size_t>(file.tellg()), '\0');
    file.seekg(0);
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

fs::path game_executable_folder() { return KORVELLA_EXECUTABLE_FOLDER; }

fs::path screenshot_folder() { return KORVELLA_SCREENSHOT_FOLDER; }

bool has_virtual_screens() { return has_tool("Xvfb") && has_window_tools(); }

bool start_virtual_screen(VirtualScreen& screen) {
    screen.folder = fs::temp_directory_path() / ("korvella-screen-" + std::to_string(std::random_device{}()));
    fs::create_directories(screen.folder);
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24";
    const fs::path display = screen.folder / "display";
    const fs::path pid = screen.folder / "pid";
    // Xvfb picks a free display and writes its number to descriptor 3, which the shell points at
    // the display file. That file stays empty until then, so it is polled up to 100 times, 100 ms
    // apart.
    const std::string command = "Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 " + size + " 3>" +
                                display.string() + " >/dev/null 2>&1 & echo $! > " + pid.string();
    if (std::system(command.c_str()) != 0) return false;
    // Set before the wait, because stop_virtual_screen does nothing while this is false, and the
    // timeout below needs it to kill the server and remove the folder.
    screen.running = true;
    std::string number;
    for (int wait = 0; wait < 100 && (number = read_file(display)).empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (number.empty()) {
        stop_virtual_screen(screen);
        return false;
    }
    const char* previous = std::getenv("DISPLAY");
    screen.had_display = previous != nullptr;
    screen.previous_display = previous != nullptr ? previous : "";
    setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
    return true;
}

void stop_virtual_screen(VirtualScreen& screen) {
    if (!screen.running) return;
    const std::string pid = read_file(screen.folder / "pid");
    if (!pid.empty()) std::system(("kill " + pid.substr(0, pid.find('\n')) + " 2>/dev/null").c_str());
    if (screen.had_display) {
        setenv("DISPLAY", screen.previous_display.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    fs::remove_all(screen.folder);
    screen.running = false;
}

Rgb Screen::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    // Rows are `line` bytes apart, which may be more than width * 4. grab_screen has already
    // checked that all the rows are there.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start + size_t(y) * line + size_t(x) * 4);
    // Both branches build 0xRRGGBB and skip the unused fourth byte: with the low byte first, 14 14
    // E6 00 gives 0xE61414, so {230, 20, 20}.
    const uint32_t pixel = lsb_first ? (p[0] | p[1] << 8 | p[2] << 16) : (p[3] | p[2] << 8 | p[1] << 16);
    return {int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
}

Screen grab_screen() {
    const fs::path xwd = screenshot_folder() / "screen.xwd";
    EXPECT_EQ(std::system(("xwd -root -silent > " + xwd.string()).c_str()), 0);
    Screen screen{.bytes = read_file(xwd)};
    fs::remove(xwd);
    const std::string& bytes = screen.bytes;
    if (bytes.size() < 100) return {};
    screen.width = int(xwd_header_word(bytes, 4));
    screen.height = int(xwd_header_word(bytes, 5));
    screen.lsb_first = xwd_header_word(bytes, 7) == 0;
    screen.line = xwd_header_word(bytes, 12);
    // The pixels follow the header, whose size is word 0, and a colour table of 12 bytes an entry:
    // 104 + 256 * 12 = 3176.
    screen.start = xwd_header_word(bytes, 0) + size_t(xwd_header_word(bytes, 19)) * 12;
    // A truncated dump or another pixel size gives the empty screen, whose width 0 makes
    // wait_for_screen grab again.
    if (xwd_header_word(bytes, 11) != 32 || bytes.size() < screen.start + size_t(screen.line) * size_t(screen.height)) {
        return {};
    }
    return screen;
}

std::vector<uint8_t> solid_png(int width, int height, std::array<uint8_t, 3> color) {
    std::vector<unsigned char> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), color.begin(), color.end());
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgb.data(), width * 3, width, height, 3, &size);
    std::vector<uint8_t> bytes(png, png + size);
    STBIW_FREE(png);
    return bytes;
}

void save_screen(const Screen& screen, const std::string& name) {
    std::vector<unsigned char> rgb;
    rgb.reserve(size_t(screen.width) * size_t(screen.height) * 3);
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            for (int c : screen.at(x, y)) rgb.push_back(static_cast<unsigned char>(c));
        }
    }
    const fs::path png = screenshot_folder() / (name + ".png");
    fs::create_directories(png.parent_path());
    stbi_write_png(png.c_str(), screen.width, screen.height, 3, rgb.data(), screen.width * 3);
}

// Adds no space before x, so the text must end in one: "mousemove " + {90, 831} is "mousemove 90
// 831".
std::string operator+(const std::string& text, Spot spot) {
    return text + std::to_string(spot.x) + " " + std::to_string(spot.y);
}

Spot between(Spot a, Spot b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Margins between the channels keep greys and white out of the hue tests. Black passes none of the
// tests down to is_logo, so points off the screen never count as seen.
bool is_greenish(Rgb c) { return c[1] > 150 && c[1] > c[0] + 60 && c[1] > c[2] + 40; }
bool is_reddish(Rgb c) { return c[0] > 150 && c[0] > c[1] + 60 && c[0] > c[2] + 40; }
bool is_teal(Rgb c) { return c[1] > 100 && c[2] > 100 && c[0] + 40 < c[1]; }
bool is_part(Rgb c) { return is_greenish(c) || is_reddish(c) || is_teal(c); }
bool is_menu_lit(Rgb c) { return c[0] > 180 && c[1] > 50 && c[1] < 170 && c[2] > 50 && c[2] < 100; }
bool is_wire(Rgb c) { return c[0] > 70 || c[1] > 100; }
bool is_lamp_on(Rgb c) { return c[1] > 100 && c[1] > c[0] + 60 && c[1] > c[2] + 60; }
bool is_lamp_off(Rgb c) { return c[0] > 100 && c[0] > c[1] + 50 && c[0] > c[2] + 40; }
bool is_white(Rgb c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }
bool is_logo(Rgb c) { return c[0] > 200 && c[1] > 150 && c[2] < 100; }

// ASSERT_EQ returns from this function only: the test is marked as failed, but the caller goes on.
void input(const std::string& actions) { ASSERT_EQ(std::system(("xdotool " + actions).c_str()), 0) << actions; }

std::string drag(Spot from, Spot to) {
    return std::string("mousemove ") + from + " mousedown 1 mousemove " + to + " mouseup 1";
}

void hover_menu(std::initializer_list<Spot> stops) {
    for (Spot stop : stops) {
        input(std::string("mousemove ") + stop);
        // The result is dropped: a stop that never lights up costs the default 90 seconds, then
        // the loop moves on.
        wait_for_screen([&](const Screen& screen) { return seen_near(screen, stop, is_menu_lit, 22); });
    }
}

void pick(std::initializer_list<Spot> stops, Spot tile, Spot place) {
    hover_menu(stops);
    hover_menu({tile});
    input(std::string("click 1 mousemove ") + place + " click 1");
}

bool is_main_menu_shown(const Screen& screen) { return seen_near(screen, LOGO, is_logo, 30); }

fs::path save_folder(const GameProcess& game) { return game.profile / "AppData/Roaming/Korvella"; }

std::string game_command(const GameProcess& game, const std::string& arguments, const fs::path& folder) {
    const fs::path executable = game.executable.empty() ? game_executable_folder() / "korvella" : game.executable;
    // exec keeps the shell's process id, so the id start_game stores is the game's own. Relative
    // paths would be resolved in `folder`, after the cd.
    return "cd " + folder.string() + " && USERPROFILE=" + game.profile.string() +
           " DBUS_SESSION_BUS_ADDRESS= ASAN_OPTIONS=detect_leaks=0 exec " + executable.string() + " " + arguments +
           " > " + game.log.string() + " 2>&1";
}

void start_game(const GameProcess& game, const std::string& arguments, const fs::path& folder) {
    // An exit code left by an earlier run would make wait_for_game_exit return at once and
    // end_game do nothing.
    fs::remove(exit_code_path(game));
    const std::string pid = pid_path(game).string();
    const std::string rc = exit_code_path(game).string();
    // The outer subshell stays in the background to collect the exit code, as only the game's
    // parent can wait for it. A 0 here says that the shell launched, not that the game did.
    ASSERT_EQ(std::system(("( (" + game_command(game, arguments, folder) + ") & echo $! > " + pid +
                           "; wait $!; echo $? > " + rc + ") &")
                              .c_str()),
              0);
}

int wait_for_game_exit(const GameProcess& game, int seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        const std::string rc = read_file(exit_code_path(game));
        // An empty file means still running. A game that SIGTERM ends reads as 143 (128 + 15).
        if (!rc.empty()) return std::stoi(rc);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

std::string game_log(const GameProcess& game) { return read_file(game.log); }

// A log size taken earlier, passed as `from`, limits the match to newer text. The wait is not cut
// short when the game exits.
bool wait_for_game_log(const GameProcess& game, const std::string& text, int seconds, size_t from) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    do {
        const std::string log = game_log(game);
        if (log.size() > from && log.find(text, from) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

void end_game(const GameProcess& game) {
    const std::string pid = read_file(pid_path(game));
    // Once an exit code is on file the process is gone and its id may belong to another, so no
    // kill is sent.
    if (pid.empty() || !read_file(exit_code_path(game)).empty()) return;
    std::system(("kill " + pid + " 2>/dev/null").c_str());
    wait_for_game_exit(game, 10);
}

}  // namespace korvella
