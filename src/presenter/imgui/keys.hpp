// keys: the GUI's key codes as the presenter numbers them (named keys from 512, modifier flags from 4096)
// and the names shown to the player in key bindings. Stored key combinations depend on these numbers;
// the platform layer maps its own key codes onto them.
#pragma once

#include <cstdint>
#include <string>

namespace korvella {

enum class ImGuiKey : int32_t {
    None = 0,
    Tab = 512, LeftArrow, RightArrow, UpArrow, DownArrow, PageUp, PageDown, Home, End, Insert, Delete, Backspace,
    Space, Enter, Escape, LeftCtrl, LeftShift, LeftAlt, LeftSuper, RightCtrl, RightShift, RightAlt, RightSuper, Menu,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R,
    S, T, U, V, W, X, Y, Z, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20,
    F21, F22, F23, F24, Apostrophe, Comma, Minus, Period, Slash, Semicolon, Equal, LeftBracket, Backslash,
    RightBracket, GraveAccent, CapsLock, ScrollLock, NumLock, PrintScreen, Pause, Keypad0, Keypad1, Keypad2, Keypad3,
    Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadDecimal, KeypadDivide, KeypadMultiply, KeypadSubtract,
    KeypadAdd, KeypadEnter, KeypadEqual, AppBack, AppForward, Oem102, GamepadStart, GamepadBack, GamepadFaceLeft,
    GamepadFaceRight, GamepadFaceUp, GamepadFaceDown, GamepadDpadLeft, GamepadDpadRight, GamepadDpadUp,
    GamepadDpadDown, GamepadL1, GamepadR1, GamepadL2, GamepadR2, GamepadL3, GamepadR3, GamepadLStickLeft,
    GamepadLStickRight, GamepadLStickUp, GamepadLStickDown, GamepadRStickLeft, GamepadRStickRight, GamepadRStickUp,
    GamepadRStickDown, MouseLeft, MouseRight, MouseMiddle, MouseX1, MouseX2, MouseWheelX, MouseWheelY,
    ReservedForModCtrl, ReservedForModShift, ReservedForModAlt, ReservedForModSuper,
    Ctrl = 4096,
    Shift = 8192,
    Alt = 16384,
    Super = 32768,
};
static_assert(static_cast<int32_t>(ImGuiKey::A) == 546);
static_assert(static_cast<int32_t>(ImGuiKey::F1) == 572);
static_assert(static_cast<int32_t>(ImGuiKey::Keypad0) == 612);
static_assert(static_cast<int32_t>(ImGuiKey::GamepadStart) == 632);
static_assert(static_cast<int32_t>(ImGuiKey::MouseLeft) == 656);
static_assert(static_cast<int32_t>(ImGuiKey::ReservedForModSuper) == 666);

// The name of a key or modifier flag; any other number gives "".
std::string to_text(ImGuiKey key);
// The first named key. Key bindings store a key minus (this - 1), so that 0 stands for no key.
int32_t igGetNamedKeyOffset();

}  // namespace korvella
