// game_window: the game itself for the window tests (label gui), under the X server of scripts/test (a 1280 x
// 1024 screen). The real binary is started from the build's executable folder with a save folder of its own
// (USERPROFILE), driven with scripted input (xdotool) and looked at through screenshots of the whole screen
// (xwd), which are kept as PNG files in the build's screenshots folder for a person to look at.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

namespace korvella {

// ---- Tools and files ----------------------------------------------------------------------------------------

bool has_tool(const std::string& name);
// xdotool and xwd, which scripts/install-deps installs.
bool has_window_tools();
// In one read: a screen's 5 MB byte by byte is slow in a sanitized build. Empty when there is no file.
std::string read_file(const std::filesystem::path& path);

// Where the build keeps the game and the window tests' screenshots.
std::filesystem::path game_executable_folder();
std::filesystem::path screenshot_folder();

// ---- An X server of a test's own -------------------------------------------------------------------------------

// A virtual screen of a given size (Xvfb, started on a free display), which this process and everything it
// starts (the game, xdotool, xwd) uses until it is stopped; the display used before comes back then.
struct VirtualScreen {
    int width = 0;
    int height = 0;
    std::filesystem::path folder{};  // the server's display number and process id
    std::string previous_display{};
    bool had_display = false;
    bool running = false;
};

bool has_virtual_screens();
// False, with the server stopped, when it gives no display within a few seconds.
bool start_virtual_screen(VirtualScreen& screen);
void stop_virtual_screen(VirtualScreen& screen);

// ---- The screen -----------------------------------------------------------------------------------------------

using Rgb = std::array<int, 3>;

// The whole screen as xwd wrote it (a 24-bit TrueColor screen, 32 bits a pixel); pixels are read on demand, so
// a script can look often. A point off the screen reads black.
struct Screen {
    int width = 0;
    int height = 0;
    std::string bytes{};
    size_t start = 0;
    uint32_t line = 0;
    bool lsb_first = false;
    Rgb at(int x, int y) const;
};

// Empty (width 0) when xwd failed.
Screen grab_screen();
// A picture of one colour as PNG bytes.
std::vector<uint8_t> solid_png(int width, int height, std::array<uint8_t, 3> color);
// Kept as a PNG at `name`.png below the screenshots folder (a name may hold a folder, which is made).
void save_screen(const Screen& screen, const std::string& name);

// The screen once `shows` holds for it (the frames have caught up), or the last one after `seconds`; kept as
// `name` when one is given. The wait is long: a sanitizer build on two busy cores draws a frame in seconds.
template <typename Shows>
Screen wait_for_screen(Shows shows, const std::string& name = "", int seconds = 90) {
    Screen screen = grab_screen();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!(screen.width > 0 && shows(screen)) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        screen = grab_screen();
    }
    if (!name.empty()) save_screen(screen, name);
    return screen;
}

// ---- Points and colours ---------------------------------------------------------------------------------------

// A point on the screen.
struct Spot {
    int x = 0;
    int y = 0;
    bool operator==(const Spot&) const = default;
};

// "x y", for xdotool.
std::string operator+(const std::string& text, Spot spot);
Spot between(Spot a, Spot b);

bool is_greenish(Rgb c);
bool is_reddish(Rgb c);
bool is_teal(Rgb c);  // a body's rim
bool is_part(Rgb c);
// The component menu's open folder (red) or the entry the mouse rests on (orange).
bool is_menu_lit(Rgb c);
// A wire on the bare board (whose cells and grid lines stay below these).
bool is_wire(Rgb c);
// The probe's lamp, lit and dark.
bool is_lamp_on(Rgb c);
bool is_lamp_off(Rgb c);
bool is_white(Rgb c);
// The main menu's logo, a yellow gate.
bool is_logo(Rgb c);

// A part snaps to the grid cell under the click: its face lies within a few pixels.
template <typename Test>
bool seen_near(const Screen& screen, Spot spot, Test test, int reach = 12) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (test(screen.at(spot.x + dx, spot.y + dy))) return true;
        }
    }
    return false;
}

template <typename Test>
bool all_near(const Screen& screen, Spot spot, Test test, int reach) {
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (!test(screen.at(spot.x + dx, spot.y + dy))) return false;
        }
    }
    return true;
}

template <typename Test>
bool seen_anywhere(const Screen& screen, Test test) {
    for (int y = 0; y < screen.height; y += 2) {
        for (int x = 0; x < screen.width; x += 2) {
            if (test(screen.at(x, y))) return true;
        }
    }
    return false;
}

// ---- Input ----------------------------------------------------------------------------------------------------

// Scripted input goes out at once: the game takes the mouse's moves and buttons one step a frame, in order,
// so only a wait on what the screen shows is needed where a frame must have seen the mouse somewhere. A failed
// xdotool fails the test.
void input(const std::string& actions);
// A press on `from`, a drag to `to` and a release, all sent at once.
std::string drag(Spot from, Spot to);
// Rests the mouse on each stop until the component menu answers there (the folder opens, the entry lights up
// around its preview).
void hover_menu(std::initializer_list<Spot> stops);
// Through the menu's folders to the tile, which is clicked, and a click where the part goes.
void pick(std::initializer_list<Spot> stops, Spot tile, Spot place);

// The main menu's home page on this screen: its logo and buttons without the hub, and the board's way back.
inline constexpr Spot LOGO{640, 551};
inline constexpr Spot PLAY_CAMPAIGN{90, 831};
inline constexpr Spot SANDBOX{90, 870};
inline constexpr Spot OPTIONS{80, 909};
inline constexpr Spot CREDITS{80, 948};
inline constexpr Spot EXIT{55, 987};
inline constexpr Spot MAIN_MENU{29, 25};
bool is_main_menu_shown(const Screen& screen);

// ---- The game -------------------------------------------------------------------------------------------------

// One game process at a time, with its save folder below `profile`; its process id and, once it ends, its exit
// code are written beside its log.
struct GameProcess {
    std::filesystem::path profile{};
    std::filesystem::path log{};         // standard output and error
    std::filesystem::path executable{};  // an installed game; empty: the build's
};

std::filesystem::path save_folder(const GameProcess& game);
// The game's command line, started in `folder`. The GL driver keeps allocations to the end, so no leak check;
// without a session bus a token stays in memory: no test writes into the desktop's keyring.
std::string game_command(const GameProcess& game, const std::string& arguments,
                         const std::filesystem::path& folder = game_executable_folder());
// In the background.
void start_game(const GameProcess& game, const std::string& arguments,
                const std::filesystem::path& folder = game_executable_folder());
// The game's exit code, or -1 when it is still running after `seconds`.
int wait_for_game_exit(const GameProcess& game, int seconds);
std::string game_log(const GameProcess& game);
// Whether the text shows in the log, past its first `from` bytes, within `seconds`.
bool wait_for_game_log(const GameProcess& game, const std::string& text, int seconds, size_t from = 0);
// A game that a failed test left running is ended, so that it does not stand in the next test's way.
void end_game(const GameProcess& game);

}  // namespace korvella
