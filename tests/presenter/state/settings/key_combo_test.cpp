/*
 * Checks key combinations: three modifier flags with a list of keys, their packing into 32 bits
 * for storage, their text, the rules for matching them, and how they are read from the keys held
 * in a GUI frame. A captured combination has its keys in ascending order, and a pattern is
 * compared against it with contains. The capture tests feed keys through a headless frame and read
 * them back before that frame ends. The final part covers the separate codes that the in-game
 * keyboard uses.
 */
#include "presenter/state/settings/key_combo.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/gui/headless_gui.hpp"

namespace korvella {
namespace {

using enum ImGuiKey;

// The flags come in the order ctrl, shift, alt. Combinations with shift or alt are written out in
// full.
KeyCombo ctrl(std::vector<ImGuiKey> keys) { return {true, false, false, std::move(keys)}; }
KeyCombo plain(std::vector<ImGuiKey> keys) { return {false, false, false, std::move(keys)}; }

struct PackCase {
    const char* name;
    KeyCombo combo;
    // Bits 0 to 2 hold ctrl, shift and alt. The keys follow in 7-bit fields from the top down,
    // starting at bits 24, 17, 10 and 3, each holding the key code minus 511. Z has code 571, so
    // Ctrl + Z is 60 << 24 | 1 = 0x3C000001.
    uint32_t packed;
    // Kept apart from combo because packing can lose information: a fifth key is dropped, and a
    // combination without keys comes back with GraveAccent.
    KeyCombo unpacked;
};

const PackCase PACK_CASES[] = {
    {"Ctrl + Z", ctrl({Z}), 0x3C000001, ctrl({Z})},
    {"Ctrl + Shift + Z", {true, true, false, {Z}}, 0x3C000003, {true, true, false, {Z}}},
    {"Space", plain({Space}), 0x0D000000, plain({Space})},
    {"A then S", plain({A, S}), 35u << 24 | 53u << 17, plain({A, S})},
    {"five keys keep four", plain({A, B, C, D, E}), 35u << 24 | 36u << 17 | 37u << 10 | 38u << 3, plain({A, B, C, D})},
    {"Alt + KeypadEnter", {false, false, true, {KeypadEnter}}, 116u << 24 | 4u, {false, false, true, {KeypadEnter}}},
    {"Ctrl alone", ctrl({}), 1, ctrl({GraveAccent})},
    {"no flags, no keys", plain({}), 0, plain({GraveAccent})},
    // Codes no 7-bit field holds are left out instead of smearing over the other fields and bit 31.
    {"None and a modifier flag left out", ctrl({None, A, ImGuiKey::Ctrl}), 0x23000001, ctrl({A})},
    {"the last packable code", plain({static_cast<ImGuiKey>(638)}), 127u << 24, plain({static_cast<ImGuiKey>(638)})},
};

TEST(KeyComboPacking, PacksAndUnpacks) {
    for (const PackCase& c : PACK_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<uint32_t>(to_int32(c.combo)), c.packed);
        EXPECT_EQ(from_int32(static_cast<int32_t>(c.packed)), c.unpacked);
    }
}

// A stored number may hold any bits, so unpacking has to cope with all of them. With -1 all flags
// are set and each field is 127, which gives four times the code 511 + 127 = 638. An empty first
// field reads as GraveAccent; empty later fields add no key.
TEST(KeyComboPacking, UnpacksEveryBitPatternAsUnsignedFields) {
    EXPECT_EQ(from_int32(1), ctrl({GraveAccent}));
    EXPECT_EQ(from_int32(INT32_MIN), plain({GraveAccent}));  // bit 31 holds nothing
    const ImGuiKey last = static_cast<ImGuiKey>(638);
    EXPECT_EQ(from_int32(-1), (KeyCombo{true, true, true, {last, last, last, last}}));
}

// Each flag brings its own " + ", so a combination without keys ends with the separator.
TEST(KeyComboText, FlagsThenKeysWithArrowsAsSymbols) {
    EXPECT_EQ(to_str(ctrl({})), "Ctrl + ");
    EXPECT_EQ(to_str(plain({LeftArrow, A})), "\u2190 + A");
    EXPECT_EQ(to_str({true, true, false, {Z}}), "Ctrl + Shift + Z");
    EXPECT_EQ(to_str({false, false, true, {F5, Num1}}), "Alt + F5 + Num1");
    EXPECT_EQ(to_str(plain({UpArrow, DownArrow, RightArrow, GraveAccent})), "\u2191 + \u2193 + \u2192 + GraveAccent");
}

// A modifier key has to pass two tests: it must be in the key list and its flag must be set.
// LeftCtrl is listed here but ctrl is clear, and ctrl({}) has the flag but no keys, so both answer
// false. An absent combination contains nothing.
TEST(KeyComboContains, AModifierKeyCountsOnlyWithItsFlag) {
    const KeyCombo listed{false, true, false, {LeftCtrl, LeftShift, A}};
    EXPECT_FALSE(contains(listed, LeftCtrl));  // ctrl clear
    EXPECT_TRUE(contains(listed, LeftShift));
    EXPECT_TRUE(contains(listed, A));
    EXPECT_FALSE(contains(listed, B));
    EXPECT_FALSE(contains(ctrl({}), LeftCtrl));  // no keys
    EXPECT_FALSE(contains(std::optional<KeyCombo>{}, A));
    EXPECT_TRUE(contains(std::optional<KeyCombo>{listed}, A));
}

// The order of the arguments matters: held is what the user presses, pattern is what has to be
// found in it.
struct CoverCase {
    const char* name;
    KeyCombo held;
    KeyCombo pattern;
    bool covers;
};

// Extra flags and extra keys in the held combination do no harm, but whatever the pattern asks for
// must be there. Held A, S, W covers A, W by passing over S. The key lists are in ascending order,
// and the last row asks for a key that sorts before the first one held.
const CoverCase COVER_CASES[] = {
    {"extra flags", {true, true, false, {Z}}, ctrl({Z}), true},
    {"missing flag", plain({Z}), ctrl({Z}), false},
    {"empty pattern", plain({}), plain({}), true},
    {"ordered subset", plain({A, S, W}), plain({A, W}), true},
    {"a key missing", plain({A, W}), plain({A, S}), false},
    {"fewer keys", plain({A}), plain({A, S}), false},
    {"pattern key below every held key", plain({S, W}), plain({A}), false},
};

TEST(KeyComboContains, HeldCombinationCoversPattern) {
    for (const CoverCase& c : COVER_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(contains(c.held, c.pattern), c.covers);
    }
}

// is_shift and is_alt ask for that one flag and nothing else, so an additional key or ctrl makes
// them false, whereas shift reads just its flag. without_modifier keeps the keys in the order
// given. from_keys sorts them but keeps duplicates, so S, A, S becomes A, S, S, and no keys at all
// gives an absent combination.
TEST(KeyComboPredicates, ShiftAltAndKeys) {
    EXPECT_TRUE(is_shift(KeyCombo{false, true, false, {}}));
    EXPECT_FALSE(is_shift(KeyCombo{false, true, false, {A}}));
    EXPECT_FALSE(is_shift(std::optional<KeyCombo>{}));
    EXPECT_TRUE(is_alt(std::optional<KeyCombo>{KeyCombo{false, false, true, {}}}));
    EXPECT_FALSE(is_alt(KeyCombo{true, false, true, {}}));
    EXPECT_TRUE(shift(KeyCombo{true, true, false, {A}}));
    EXPECT_FALSE(has_non_modifier(std::optional<KeyCombo>{ctrl({})}));
    EXPECT_TRUE(has_non_modifier(std::optional<KeyCombo>{plain({A})}));
    EXPECT_EQ(without_modifier({true, true, true, {B, A}}), plain({B, A}));
    EXPECT_EQ(from_keys({}), std::nullopt);
    EXPECT_EQ(from_keys({S, A, S}), plain({A, S, S}));
}

// The platform's headless GUI with the keys a test holds in one frame.
class KeyCapture : public testing::Test {
protected:
    void SetUp() override { start_headless_gui(); }
    void TearDown() override { stop_headless_gui(); }

    // Runs one whole frame with the given keys down. The read has to happen between begin and end,
    // while the frame's key state is current, and its result is stored before the frame closes. An
    // empty text from the end call means that the frame reported no problem.
    template <typename Read>
    auto holding(std::vector<ImGuiKey> keys, Read read) {
        HeadlessInput input;
        input.keys_down = std::move(keys);
        begin_headless_frame(input);
        auto result = read();
        EXPECT_EQ(end_headless_frame(), "");
        return result;
    }
    std::optional<KeyCombo> combo_holding(std::vector<ImGuiKey> keys) {
        return holding(std::move(keys), [] { return get_key_combo_from_key_down(); });
    }
    IngameKeySet codes_holding(std::vector<ImGuiKey> keys) {
        return holding(std::move(keys), [] { return get_raw_ingame_keycodes_from_key_down(); });
    }
};

// The modifier keys themselves are never asked: Shift held shows only as the flag.
TEST_F(KeyCapture, ShiftAloneIsAPresentCombinationWithoutKeys) {
    std::optional<KeyCombo> held = combo_holding({LeftShift});
    EXPECT_EQ(held, (KeyCombo{false, true, false, {}}));
    EXPECT_TRUE(is_shift(held));
    EXPECT_FALSE(has_non_modifier(held));
}

// Without keys and modifiers the result is absent, not a present combination with everything
// clear; the Shift test above gets a present one.
TEST_F(KeyCapture, NothingHeldIsAbsent) {
    std::optional<KeyCombo> held = combo_holding({});
    EXPECT_EQ(held, std::nullopt);
    EXPECT_FALSE(contains(held, A));
}

// Tab to Escape, then Num0 to KeypadEnter, in ascending order; KeypadEqual (628) lies above.
TEST_F(KeyCapture, TheHeldKeysAscendWithTheModifierFlags) {
    // The right-hand Ctrl raises the same flag as the left one would, and the order in which the
    // keys are passed in does not matter.
    EXPECT_EQ(combo_holding({S, Escape, A, RightCtrl, KeypadEqual}), (KeyCombo{true, false, false, {Escape, A, S}}));
    EXPECT_EQ(combo_holding({KeypadEnter, Tab, LeftAlt}), (KeyCombo{false, false, true, {Tab, KeypadEnter}}));
}

TEST_F(KeyCapture, InGameCodesOfTheKeysHeld) {
    EXPECT_EQ(codes_holding({F10}), IngameKeySet{});
    for (ImGuiKey enter : {Enter, KeypadEnter}) {
        IngameKeySet expected{};
        // The set has one bit per code: code 10 is in byte 10 / 8 = 1 at bit 10 % 8 = 2. Both
        // Enter keys give this code.
        expected[1] = 1 << 2;  // code 10
        EXPECT_EQ(codes_holding({enter}), expected) << to_text(enter);
    }
    const IngameKeySet set = codes_holding({A, Keypad7, Num7, F12, LeftCtrl});
    for (uint8_t code : {97, 55, 135, 15}) EXPECT_TRUE(has_ingame_keycode(set, code)) << int{code};
    // Five keys give four codes, because the two sevens share 55. The codes 97, 55, 135 and 15
    // fall into bytes 12, 6, 16 and 1, so exactly four bytes are not zero.
    EXPECT_EQ(std::count_if(set.begin(), set.end(), [](uint8_t byte) { return byte != 0; }), 4);
}

// Sets drop duplicates, so the sizes count distinct keys and distinct codes. Adding a key to the
// map changes the first number, and the second one as well unless the key shares a code.
TEST(KeyboardKeycodeMap, OneEntryPerKeyAndNoCodeForF10) {
    std::set<ImGuiKey> keys;
    std::set<int> codes;
    for (const IngameKeycode& entry : COM_KEYBOARD_KEYCODE_MAP) {
        keys.insert(entry.key);
        codes.insert(entry.code);
    }
    EXPECT_EQ(keys.size(), 104u);
    EXPECT_EQ(keys.count(F10), 0u);
    EXPECT_EQ(codes.count(127), 0u);
    EXPECT_EQ(codes.count(133), 0u);
    EXPECT_EQ(codes.size(), 89u);  // 104 keys, 15 sharing a code with another
}

}  // namespace
}  // namespace korvella
