/*
 * Checks key names at both ends of each run of codes, and in the gaps around them. Named keys
 * begin at 512 and end at 666, and the four modifiers are single bits from 4096 up. Codes between
 * have empty names, and so does a modifier combined with another bit, such as 4097.
 */
#include "presenter/gui/keys.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

struct KeyCase {
    int32_t code;
    const char* name;
};

TEST(KeyNames, NamedKeysModifiersAndGaps) {
    const KeyCase cases[] = {
        {0, "None"},
        {512, "Tab"},
        {535, "Menu"},
        {536, "Num0"},
        {545, "Num9"},
        {546, "A"},
        {571, "Z"},
        {572, "F1"},
        {595, "F24"},
        {596, "Apostrophe"},
        {611, "Pause"},
        {612, "Keypad0"},
        {628, "KeypadEqual"},
        {631, "Oem102"},
        {632, "GamepadStart"},
        {656, "MouseLeft"},
        {662, "MouseWheelY"},
        {666, "ReservedForModSuper"},
        {4096, "Ctrl"},
        {8192, "Shift"},
        {16384, "Alt"},
        {32768, "Super"},
        {700, ""},
        {511, ""},
        {1, ""},
        {667, ""},
        {4097, ""},
        {-1, ""},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(to_text(static_cast<ImGuiKey>(c.code)), c.name);
    }
    EXPECT_EQ(igGetNamedKeyOffset(), 512);
}

}  // namespace
}  // namespace korvella
