#include "key_table.hpp"

// GL comes from libepoxy elsewhere; GLFW must not bring the system's own header.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <array>

namespace korvella {

namespace {

constexpr int NO_POSITION = -1;

struct KeyRow {
    int glfw_key = GLFW_KEY_UNKNOWN;
    ImGuiKey gui_key = ImGuiKey::None;
    int position = NO_POSITION;  // row * 16 + column
};

// By keyboard rows: the function row (0), the number row (1), the three letter rows (2 to 4), the bottom
// row with the arrows (5), the keypad (6, 7).
constexpr std::array<KeyRow, 118> KEY_TABLE = {{
    {GLFW_KEY_ESCAPE, ImGuiKey::Escape, 0},
    {GLFW_KEY_F1, ImGuiKey::F1, 1},
    {GLFW_KEY_F2, ImGuiKey::F2, 2},
    {GLFW_KEY_F3, ImGuiKey::F3, 3},
    {GLFW_KEY_F4, ImGuiKey::F4, 4},
    {GLFW_KEY_F5, ImGuiKey::F5, 5},
    {GLFW_KEY_F6, ImGuiKey::F6, 6},
    {GLFW_KEY_F7, ImGuiKey::F7, 7},
    {GLFW_KEY_F8, ImGuiKey::F8, 8},
    {GLFW_KEY_F9, ImGuiKey::F9, 9},
    {GLFW_KEY_F10, ImGuiKey::F10, 10},
    {GLFW_KEY_F11, ImGuiKey::F11, 11},
    {GLFW_KEY_F12, ImGuiKey::F12, 12},
    {GLFW_KEY_PRINT_SCREEN, ImGuiKey::PrintScreen, 13},
    {GLFW_KEY_SCROLL_LOCK, ImGuiKey::ScrollLock, 14},
    {GLFW_KEY_PAUSE, ImGuiKey::Pause, 15},
    {GLFW_KEY_F13, ImGuiKey::F13, NO_POSITION},
    {GLFW_KEY_F14, ImGuiKey::F14, NO_POSITION},
    {GLFW_KEY_F15, ImGuiKey::F15, NO_POSITION},
    {GLFW_KEY_F16, ImGuiKey::F16, NO_POSITION},
    {GLFW_KEY_F17, ImGuiKey::F17, NO_POSITION},
    {GLFW_KEY_F18, ImGuiKey::F18, NO_POSITION},
    {GLFW_KEY_F19, ImGuiKey::F19, NO_POSITION},
    {GLFW_KEY_F20, ImGuiKey::F20, NO_POSITION},
    {GLFW_KEY_F21, ImGuiKey::F21, NO_POSITION},
    {GLFW_KEY_F22, ImGuiKey::F22, NO_POSITION},
    {GLFW_KEY_F23, ImGuiKey::F23, NO_POSITION},
    {GLFW_KEY_F24, ImGuiKey::F24, NO_POSITION},
    {GLFW_KEY_GRAVE_ACCENT, ImGuiKey::GraveAccent, 16},
    {GLFW_KEY_1, ImGuiKey::Num1, 17},
    {GLFW_KEY_2, ImGuiKey::Num2, 18},
    {GLFW_KEY_3, ImGuiKey::Num3, 19},
    {GLFW_KEY_4, ImGuiKey::Num4, 20},
    {GLFW_KEY_5, ImGuiKey::Num5, 21},
    {GLFW_KEY_6, ImGuiKey::Num6, 22},
    {GLFW_KEY_7, ImGuiKey::Num7, 23},
    {GLFW_KEY_8, ImGuiKey::Num8, 24},
    {GLFW_KEY_9, ImGuiKey::Num9, 25},
    {GLFW_KEY_0, ImGuiKey::Num0, 26},
    {GLFW_KEY_MINUS, ImGuiKey::Minus, 27},
    {GLFW_KEY_EQUAL, ImGuiKey::Equal, 28},
    {GLFW_KEY_BACKSPACE, ImGuiKey::Backspace, 29},
    {GLFW_KEY_INSERT, ImGuiKey::Insert, 30},
    {GLFW_KEY_HOME, ImGuiKey::Home, 31},
    {GLFW_KEY_TAB, ImGuiKey::Tab, 32},
    {GLFW_KEY_Q, ImGuiKey::Q, 33},
    {GLFW_KEY_W, ImGuiKey::W, 34},
    {GLFW_KEY_E, ImGuiKey::E, 35},
    {GLFW_KEY_R, ImGuiKey::R, 36},
    {GLFW_KEY_T, ImGuiKey::T, 37},
    {GLFW_KEY_Y, ImGuiKey::Y, 38},
    {GLFW_KEY_U, ImGuiKey::U, 39},
    {GLFW_KEY_I, ImGuiKey::I, 40},
    {GLFW_KEY_O, ImGuiKey::O, 41},
    {GLFW_KEY_P, ImGuiKey::P, 42},
    {GLFW_KEY_LEFT_BRACKET, ImGuiKey::LeftBracket, 43},
    {GLFW_KEY_RIGHT_BRACKET, ImGuiKey::RightBracket, 44},
    {GLFW_KEY_BACKSLASH, ImGuiKey::Backslash, 45},
    {GLFW_KEY_DELETE, ImGuiKey::Delete, 46},
    {GLFW_KEY_END, ImGuiKey::End, 47},
    {GLFW_KEY_CAPS_LOCK, ImGuiKey::CapsLock, 48},
    {GLFW_KEY_A, ImGuiKey::A, 49},
    {GLFW_KEY_S, ImGuiKey::S, 50},
    {GLFW_KEY_D, ImGuiKey::D, 51},
    {GLFW_KEY_F, ImGuiKey::F, 52},
    {GLFW_KEY_G, ImGuiKey::G, 53},
    {GLFW_KEY_H, ImGuiKey::H, 54},
    {GLFW_KEY_J, ImGuiKey::J, 55},
    {GLFW_KEY_K, ImGuiKey::K, 56},
    {GLFW_KEY_L, ImGuiKey::L, 57},
    {GLFW_KEY_SEMICOLON, ImGuiKey::Semicolon, 58},
    {GLFW_KEY_APOSTROPHE, ImGuiKey::Apostrophe, 59},
    {GLFW_KEY_ENTER, ImGuiKey::Enter, 60},
    {GLFW_KEY_PAGE_UP, ImGuiKey::PageUp, 61},
    {GLFW_KEY_PAGE_DOWN, ImGuiKey::PageDown, 62},
    {GLFW_KEY_LEFT_SHIFT, ImGuiKey::LeftShift, 64},
    {GLFW_KEY_Z, ImGuiKey::Z, 65},
    {GLFW_KEY_X, ImGuiKey::X, 66},
    {GLFW_KEY_C, ImGuiKey::C, 67},
    {GLFW_KEY_V, ImGuiKey::V, 68},
    {GLFW_KEY_B, ImGuiKey::B, 69},
    {GLFW_KEY_N, ImGuiKey::N, 70},
    {GLFW_KEY_M, ImGuiKey::M, 71},
    {GLFW_KEY_COMMA, ImGuiKey::Comma, 72},
    {GLFW_KEY_PERIOD, ImGuiKey::Period, 73},
    {GLFW_KEY_SLASH, ImGuiKey::Slash, 74},
    {GLFW_KEY_RIGHT_SHIFT, ImGuiKey::RightShift, 75},
    {GLFW_KEY_UP, ImGuiKey::UpArrow, 76},
    {GLFW_KEY_WORLD_1, ImGuiKey::Oem102, 77},
    {GLFW_KEY_LEFT_CONTROL, ImGuiKey::LeftCtrl, 80},
    {GLFW_KEY_LEFT_SUPER, ImGuiKey::LeftSuper, 81},
    {GLFW_KEY_LEFT_ALT, ImGuiKey::LeftAlt, 82},
    {GLFW_KEY_SPACE, ImGuiKey::Space, 83},
    {GLFW_KEY_RIGHT_ALT, ImGuiKey::RightAlt, 84},
    {GLFW_KEY_RIGHT_SUPER, ImGuiKey::RightSuper, 85},
    {GLFW_KEY_MENU, ImGuiKey::Menu, 86},
    {GLFW_KEY_RIGHT_CONTROL, ImGuiKey::RightCtrl, 87},
    {GLFW_KEY_LEFT, ImGuiKey::LeftArrow, 88},
    {GLFW_KEY_DOWN, ImGuiKey::DownArrow, 89},
    {GLFW_KEY_RIGHT, ImGuiKey::RightArrow, 90},
    {GLFW_KEY_KP_0, ImGuiKey::Keypad0, 96},
    {GLFW_KEY_KP_1, ImGuiKey::Keypad1, 97},
    {GLFW_KEY_KP_2, ImGuiKey::Keypad2, 98},
    {GLFW_KEY_KP_3, ImGuiKey::Keypad3, 99},
    {GLFW_KEY_KP_4, ImGuiKey::Keypad4, 100},
    {GLFW_KEY_KP_5, ImGuiKey::Keypad5, 101},
    {GLFW_KEY_KP_6, ImGuiKey::Keypad6, 102},
    {GLFW_KEY_KP_7, ImGuiKey::Keypad7, 103},
    {GLFW_KEY_KP_8, ImGuiKey::Keypad8, 104},
    {GLFW_KEY_KP_9, ImGuiKey::Keypad9, 105},
    {GLFW_KEY_KP_DECIMAL, ImGuiKey::KeypadDecimal, 106},
    {GLFW_KEY_KP_DIVIDE, ImGuiKey::KeypadDivide, 107},
    {GLFW_KEY_KP_MULTIPLY, ImGuiKey::KeypadMultiply, 108},
    {GLFW_KEY_KP_SUBTRACT, ImGuiKey::KeypadSubtract, 109},
    {GLFW_KEY_KP_ADD, ImGuiKey::KeypadAdd, 110},
    {GLFW_KEY_KP_ENTER, ImGuiKey::KeypadEnter, 111},
    {GLFW_KEY_KP_EQUAL, ImGuiKey::KeypadEqual, 112},
    {GLFW_KEY_NUM_LOCK, ImGuiKey::NumLock, 113},
}};

const KeyRow* find_row(int glfw_key) {
    for (const KeyRow& row : KEY_TABLE) {
        if (row.glfw_key == glfw_key) return &row;
    }
    return nullptr;
}

}  // namespace

ImGuiKey gui_key_of(int glfw_key) {
    const KeyRow* row = find_row(glfw_key);
    return row != nullptr ? row->gui_key : ImGuiKey::None;
}

std::optional<uint8_t> key_position_of(int glfw_key) {
    const KeyRow* row = find_row(glfw_key);
    if (row == nullptr || row->position == NO_POSITION) return std::nullopt;
    return static_cast<uint8_t>(row->position);
}

uint16_t recorded_key_value(uint8_t position, bool down) {
    return static_cast<uint16_t>(down ? 0x100 + position : position);
}

}  // namespace korvella
