/*
 * Turns key codes into display names and tells bindings where the named keys begin. Named keys
 * form one unbroken run, so a code becomes an array index by subtraction; the few codes outside
 * that run are looked up in a small table of pairs. A code found in neither place gives an empty
 * string rather than an error.
 */
#include "keys.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "model/core/enum_text.hpp"

namespace korvella {

namespace {

constexpr int32_t FIRST_NAMED_KEY = 512;

// In key order from 512.
constexpr std::array<const char*, 155> NAMED_KEY_NAMES = {
    "Tab",
    "LeftArrow",
    "RightArrow",
    "UpArrow",
    "DownArrow",
    "PageUp",
    "PageDown",
    "Home",
    "End",
    "Insert",
    "Delete",
    "Backspace",
    "Space",
    "Enter",
    "Escape",
    "LeftCtrl",
    "LeftShift",
    "LeftAlt",
    "LeftSuper",
    "RightCtrl",
    "RightShift",
    "RightAlt",
    "RightSuper",
    "Menu",
    "Num0",
    "Num1",
    "Num2",
    "Num3",
    "Num4",
    "Num5",
    "Num6",
    "Num7",
    "Num8",
    "Num9",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "F13",
    "F14",
    "F15",
    "F16",
    "F17",
    "F18",
    "F19",
    "F20",
    "F21",
    "F22",
    "F23",
    "F24",
    "Apostrophe",
    "Comma",
    "Minus",
    "Period",
    "Slash",
    "Semicolon",
    "Equal",
    "LeftBracket",
    "Backslash",
    "RightBracket",
    "GraveAccent",
    "CapsLock",
    "ScrollLock",
    "NumLock",
    "PrintScreen",
    "Pause",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadDecimal",
    "KeypadDivide",
    "KeypadMultiply",
    "KeypadSubtract",
    "KeypadAdd",
    "KeypadEnter",
    "KeypadEqual",
    "AppBack",
    "AppForward",
    "Oem102",
    "GamepadStart",
    "GamepadBack",
    "GamepadFaceLeft",
    "GamepadFaceRight",
    "GamepadFaceUp",
    "GamepadFaceDown",
    "GamepadDpadLeft",
    "GamepadDpadRight",
    "GamepadDpadUp",
    "GamepadDpadDown",
    "GamepadL1",
    "GamepadR1",
    "GamepadL2",
    "GamepadR2",
    "GamepadL3",
    "GamepadR3",
    "GamepadLStickLeft",
    "GamepadLStickRight",
    "GamepadLStickUp",
    "GamepadLStickDown",
    "GamepadRStickLeft",
    "GamepadRStickRight",
    "GamepadRStickUp",
    "GamepadRStickDown",
    "MouseLeft",
    "MouseRight",
    "MouseMiddle",
    "MouseX1",
    "MouseX2",
    "MouseWheelX",
    "MouseWheelY",
    "ReservedForModCtrl",
    "ReservedForModShift",
    "ReservedForModAlt",
    "ReservedForModSuper",
};
// Ties the table's length to the enum: 512 + 155 - 1 = 666 must be the last named key. It checks
// the length, not the order, so a name put in the wrong row still compiles and mislabels its key.
static_assert(FIRST_NAMED_KEY + static_cast<int32_t>(NAMED_KEY_NAMES.size()) - 1 ==
              static_cast<int32_t>(ImGuiKey::ReservedForModSuper));

constexpr std::pair<ImGuiKey, const char*> OTHER_KEY_NAMES[] = {
    {ImGuiKey::None, "None"}, {ImGuiKey::Ctrl, "Ctrl"},   {ImGuiKey::Shift, "Shift"},
    {ImGuiKey::Alt, "Alt"},   {ImGuiKey::Super, "Super"},
};

}  // namespace

std::string to_text(ImGuiKey key) {
    int32_t code = static_cast<int32_t>(key);
    if (code >= FIRST_NAMED_KEY) {
        std::string named = enum_text(NAMED_KEY_NAMES, static_cast<size_t>(code - FIRST_NAMED_KEY));
        // Codes from 4096 on also pass the test above, and 4096 - 512 = 3584 lies far past the 155
        // names; the empty result sends such a modifier flag on to the pair table.
        if (!named.empty()) return named;
    }
    for (const auto& [other, name] : OTHER_KEY_NAMES) {
        if (other == key) return name;
    }
    return "";
}

// Tab, 512, is stored as 512 - 511 = 1 and A, 546, as 35. Changing this number shifts the meaning
// of bindings already stored.
int32_t igGetNamedKeyOffset() { return FIRST_NAMED_KEY; }

}  // namespace korvella
