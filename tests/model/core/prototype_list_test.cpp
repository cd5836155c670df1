/*
 * Checks the built-in component catalogue, a table indexed by component kind, and the functions
 * that read ids, category ranks and word sizes from it. Some tests sweep the whole table for
 * totals and rules, others spell out chosen rows or run case tables through the width functions.
 * The last group damages a private copy of the table and expects the start-up check to name the
 * fault, so the shared table stays unchanged. Many expectations are exact totals and literals, so
 * a change to the catalogue usually needs a matching change here.
 */
#include "model/core/prototype_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// Exclusive upper bound for derived ids, so that they cannot meet an id from this number upwards.
constexpr int64_t HAND_WRITTEN_TEXT_IDS = 3133799900000000000;

// Valid kinds run from 0 to COMPONENT_KIND_COUNT - 1, which makes this the first value that
// lookups must reject.
const ComponentKind NOT_A_KIND = static_cast<ComponentKind>(COMPONENT_KIND_COUNT);

// The prefix of the text form is the sole mark of a retired kind used here.
bool is_retired(ComponentKind kind) { return to_text(kind).starts_with("com_deleted_"); }

template <typename Predicate>
int count_kinds(Predicate predicate) {
    int count = 0;
    // Visits each row, the retired, empty and custom ones included, so the totals are out of the
    // whole table.
    for (const Prototype& proto : PROTOTYPES) count += predicate(proto) ? 1 : 0;
    return count;
}

// Keeps the order of the path, outermost category first, as in "Word" then "Math".
std::vector<std::string> category_texts(const Prototype& proto) {
    std::vector<std::string> texts;
    for (const TranslatableText& category : proto.category_path) texts.push_back(category.default_text);
    return texts;
}

// ---- The catalogue as a whole ----

TEST(PrototypeCatalogue, Counts) {
    // Fixed totals catch a row that loses its picture or flag even if no other test names it. The
    // outline total adds up as 125 rows less the 17 retired kinds, com_none and the three kinds
    // outside the menu, which leaves 104.
    EXPECT_EQ(PROTOTYPES.size(), 125u);
    EXPECT_EQ(count_kinds([](const Prototype& proto) { return !proto.outline_svg.empty(); }), 104);
    EXPECT_EQ(count_kinds([](const Prototype& proto) { return proto.unlimited_outside_campaign; }), 81);
    EXPECT_EQ(count_kinds([](const Prototype& proto) { return proto.draw_flag; }), 41);
    EXPECT_EQ(count_kinds([](const Prototype& proto) { return proto.size_kind == sk_none; }), 20);
    EXPECT_EQ(CATEGORY_ORDER.size(), 17u);
}

// A retired kind keeps its place in the table, so the indexes of later kinds do not shift, but its
// row must equal a default one in every compared field.
TEST(PrototypeCatalogue, RetiredKindsAndNoneAreEmpty) {
    int retired = 0;
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const ComponentKind kind = static_cast<ComponentKind>(index);
        if (!is_retired(kind)) continue;
        SCOPED_TRACE(to_text(kind));
        EXPECT_EQ(PROTOTYPES[kind], Prototype{});
        ++retired;
    }
    // Without this count the test would also pass if the prefix matched no kind at all.
    EXPECT_EQ(retired, 17);
    Prototype none{};
    // The draw flag is the one difference between the com_none row and a default row.
    none.draw_flag = true;
    EXPECT_EQ(PROTOTYPES[com_none], none);
}

TEST(PrototypeCatalogue, CustomEntryHasOnlySizeKindAndCategory) {
    const Prototype& custom = PROTOTYPES[com_custom];
    // Starting from defaults and setting two fields makes any other filled field in the real row
    // fail the comparison.
    Prototype expected{};
    expected.size_kind = sk_fixed;
    expected.category_path = {{derived_text_id("category.Custom"), "Custom"}};
    EXPECT_EQ(custom, expected);
    // The category has a text id but no place in CATEGORY_ORDER, and -1 is the rank for that.
    EXPECT_EQ(category_rank(custom.category_path[0].id), -1);
}

TEST(PrototypeCatalogue, KindsOutsideTheMenuHaveNoOutlineAndNoBudgetGrant) {
    for (ComponentKind kind : {com_custom, com_pipelined_load_port, com_cc_input_buffer}) {
        SCOPED_TRACE(to_text(kind));
        EXPECT_TRUE(PROTOTYPES[kind].outline_svg.empty());
        EXPECT_FALSE(PROTOTYPES[kind].unlimited_outside_campaign);
    }
    EXPECT_TRUE(PROTOTYPES[com_pipelined_load_port].category_path.empty());
    EXPECT_EQ(PROTOTYPES[com_pipelined_load_port].size_kind, sk_none);
    // Level pins and the like stay budgeted outside the campaign; ordinary parts do not.
    EXPECT_FALSE(PROTOTYPES[com_level_input_1_pin].unlimited_outside_campaign);
    EXPECT_FALSE(PROTOTYPES[com_static_value].unlimited_outside_campaign);
    EXPECT_TRUE(PROTOTYPES[com_add].unlimited_outside_campaign);
    EXPECT_TRUE(PROTOTYPES[com_ram].unlimited_outside_campaign);
}

TEST(PrototypeCatalogue, GetBuiltinPrototypeRejectsValuesOutsideTheEnumeration) {
    // Comparing addresses proves that the function hands out the table row itself and not a copy.
    // Retired kinds are still valid arguments.
    EXPECT_EQ(&get_builtin_prototype(com_add), &PROTOTYPES[com_add]);
    EXPECT_EQ(&get_builtin_prototype(com_deleted_15), &PROTOTYPES[com_deleted_15]);
    EXPECT_THROW(get_builtin_prototype(NOT_A_KIND), KeyError);
    EXPECT_THROW(get_builtin_prototype(static_cast<ComponentKind>(255)), KeyError);
}

// ---- Rows ----

TEST(PrototypeRows, AddIsComplete) {
    const Prototype& add = PROTOTYPES[com_add];
    EXPECT_EQ(add.size_kind, sk_word);
    EXPECT_EQ(add.name, (TranslatableText{derived_text_id("com_add.name"), "Add"}));
    EXPECT_EQ(add.description, (TranslatableText{derived_text_id("com_add.description"), "Adds two inputs"}));
    EXPECT_EQ(add.state_size, bytes(0));
    EXPECT_EQ(category_texts(add), (std::vector<std::string>{"Word", "Math"}));
    EXPECT_EQ(add.menu_order, 0);
    EXPECT_EQ(add.shape, (std::vector<Rect>{{0, -1, 2, 3}}));
    EXPECT_EQ(add.max_radius, 4);
    // A pin label's id comes from the kind, ".pin." and the visible text, so the expected labels
    // can be built from the text alone.
    auto label = [](const char* text) {
        return TranslatableText{derived_text_id(std::string("com_add.pin.") + text), text};
    };
    // The two inputs carry the VARIABLE_WIDTH marker, which proto_word_size later replaces with
    // the component's word size, while the carry pins stay at 1 bit whatever that size is.
    const std::vector<Pin> inputs = {
        {pin_input, {-1, -1}, VARIABLE_WIDTH, false, label("Input 0"), 2, false},
        {pin_input, {-1, 1}, VARIABLE_WIDTH, false, label("Input 1"), 2, false},
        {pin_input, {0, -2}, bits(1), false, label("Carry in"), 2, false},
    };
    const std::vector<Pin> outputs = {
        {pin_output, {2, 0}, VARIABLE_WIDTH, false, label("Result"), 0, false},
        {pin_output, {1, 2}, bits(1), false, label("Carry out"), 0, false},
    };
    EXPECT_EQ(add.early_input_pins, inputs);
    EXPECT_TRUE(add.late_input_pins.empty());
    EXPECT_EQ(add.output_pins, outputs);
    EXPECT_EQ(add.global_input_count, 0);
    EXPECT_EQ(add.global_output_count, 0);
    EXPECT_FALSE(add.draw_flag);
    EXPECT_EQ(add.draw_offsets, (std::array<Point, 2>{}));
}

TEST(PrototypeRows, ShapesAndRadii) {
    const Prototype& ram = PROTOTYPES[com_ram];
    // Rectangles are {x, y, width, height} in cells, so the second one ends at (13 + 3, -7 + 16) =
    // (16, 9).
    EXPECT_EQ(ram.shape, (std::vector<Rect>{{-14, -8, 27, 17}, {13, -7, 3, 16}, {14, -8, 2, 1}}));
    // In the rows written out here the radius equals |x| + |y| of the farthest corner: 16 + 9 = 25
    // for com_ram and 2 + 2 = 4 for com_add.
    EXPECT_EQ(ram.max_radius, 25);
    EXPECT_TRUE(ram.early_input_pins.empty() && ram.late_input_pins.empty() && ram.output_pins.empty());
    EXPECT_EQ(PROTOTYPES[com_load_port].shape.size(), 3u);
    EXPECT_EQ(PROTOTYPES[com_load_port].max_radius, 17);
    // The stored radius must match the one computed from the shape, because check_prototypes
    // rejects a table where they differ.
    EXPECT_EQ(max_radius(PROTOTYPES[com_load_port].shape), 17);
    EXPECT_EQ(PROTOTYPES[com_custom].max_radius, 0);
}

TEST(PrototypeRows, PinStyles) {
    const Prototype& keyboard = PROTOTYPES[com_keyboard];
    // The assertion ends the test on a shorter list, since the [] reads below would run past its
    // end. Elsewhere at() throws instead.
    ASSERT_EQ(keyboard.output_pins.size(), 3u);
    EXPECT_EQ(keyboard.early_input_pins.at(0).style, 2);
    EXPECT_EQ(keyboard.output_pins[0].label.default_text, "Event waiting");
    EXPECT_EQ(keyboard.output_pins[0].style, 3);
    EXPECT_EQ(keyboard.output_pins[1].style, 0);
    EXPECT_EQ(keyboard.output_pins[2].word_size, bits(8));
    EXPECT_EQ(PROTOTYPES[com_switch_bit].early_input_pins.at(0).style, 1);
    EXPECT_EQ(PROTOTYPES[com_probe_wire_word].early_input_pins.at(0).style, 3);
    EXPECT_EQ(PROTOTYPES[com_static_indexer_config].early_input_pins.at(2).style, 0);
    EXPECT_EQ(PROTOTYPES[com_register_word_config].early_input_pins.at(0),
              (Pin{pin_constant,
                   {0, -2},
                   bits(0),
                   false,
                   {derived_text_id("com_register_word_config.pin.Size"), "Size"},
                   3,
                   false}));
}

TEST(PrototypeRows, HiddenAndExternalPins) {
    const Prototype& load = PROTOTYPES[com_load_port];
    ASSERT_EQ(load.early_input_pins.size(), 3u);
    // Empty braces stand for a label without text, which must be a wholly default value with no id
    // of its own.
    EXPECT_EQ(load.early_input_pins[2], (Pin{pin_input, {0, 0}, bits(8), false, {}, 0, true}));
    EXPECT_EQ(load.output_pins.at(1), (Pin{pin_z_output, {1, 0}, bits(8), false, {}, 0, true}));
    EXPECT_EQ(load.state_size, MEM_VARIABLE_WIDTH);

    const Prototype& input_pin = PROTOTYPES[com_cc_input];
    // The two kinds mirror each other: com_cc_input hides its input pin and has an external output
    // pin, and com_cc_output has them the other way round.
    EXPECT_TRUE(input_pin.early_input_pins.at(0).hidden);
    EXPECT_EQ(input_pin.early_input_pins.at(0).style, 2);
    EXPECT_TRUE(input_pin.output_pins.at(0).is_external);
    EXPECT_EQ(input_pin.global_input_count, 1);
    EXPECT_TRUE(PROTOTYPES[com_cc_output].output_pins.at(0).hidden);
    EXPECT_TRUE(PROTOTYPES[com_cc_output].early_input_pins.at(0).is_external);

    const Prototype& switched = PROTOTYPES[com_level_input_switched];
    EXPECT_EQ(switched.early_input_pins.at(0), (Pin{pin_input,
                                                    {1, -2},
                                                    bits(1),
                                                    true,
                                                    {derived_text_id("com_level_input_switched.pin.Enable"), "Enable"},
                                                    3,
                                                    false}));
    EXPECT_EQ(switched.output_pins.at(0).kind, pin_z_output);
    EXPECT_EQ(switched.state_size, bytes(8));
    EXPECT_EQ(PROTOTYPES[com_level_output_switched].global_output_count, 2);

    const Prototype& eight = PROTOTYPES[com_level_output_8_pin];
    // The size is checked first because all_of is also true for an empty list.
    EXPECT_EQ(eight.early_input_pins.size(), 8u);
    EXPECT_TRUE(std::all_of(eight.early_input_pins.begin(), eight.early_input_pins.end(),
                            [](const Pin& pin) { return pin.is_external && pin.word_size == bits(1); }));
}

TEST(PrototypeRows, MendedTexts) {
    EXPECT_EQ(PROTOTYPES[com_level_output_8_pin].description.default_text, "Eight bit output");
    EXPECT_EQ(PROTOTYPES[com_level_output_4_pin].description.default_text, "Four bit output");
    // The stored name holds a plain "<". Escaping happens when the outline picture is made, not in
    // the text itself.
    EXPECT_EQ(PROTOTYPES[com_less_u].name.default_text, "Less < (unsigned)");
    EXPECT_EQ(PROTOTYPES[com_less_s].name.default_text, "Less < (signed)");
}

TEST(PrototypeRows, DrawingValues) {
    EXPECT_TRUE(PROTOTYPES[com_static_indexer].draw_flag);
    EXPECT_FALSE(PROTOTYPES[com_static_indexer_config].draw_flag);
    // The slot matters as well as the value: com_ram and com_probe_wire_bit fill the first point,
    // com_cc_level_input and com_level_output_counter the second.
    EXPECT_EQ(PROTOTYPES[com_ram].draw_offsets, (std::array<Point, 2>{{{0, 7}, {0, 0}}}));
    EXPECT_EQ(PROTOTYPES[com_probe_wire_bit].draw_offsets, (std::array<Point, 2>{{{-2, 0}, {0, 0}}}));
    EXPECT_EQ(PROTOTYPES[com_cc_level_input].draw_offsets, (std::array<Point, 2>{{{0, 0}, {0, 2}}}));
    EXPECT_EQ(PROTOTYPES[com_level_output_counter].draw_offsets, (std::array<Point, 2>{{{0, 0}, {-2, 0}}}));
}

// ---- Outline pictures ----

TEST(PrototypeOutline, AddPicture) {
    // One cell is 20 picture units, so the shape {0, -1, 2, 3} becomes a rectangle at (0, -20) of
    // 40 by 60. The label sits at its centre, (20, 10).
    EXPECT_EQ(PROTOTYPES[com_add].outline_offset, p(0, -20));
    EXPECT_EQ(PROTOTYPES[com_add].outline_svg,
              "<rect x=\"0\" y=\"-20\" width=\"40\" height=\"60\" class=\"component\"/>"
              "<text x=\"20\" y=\"10\" text-anchor=\"middle\" dominant-baseline=\"central\" "
              "class=\"component_text\">Add</text>");
}

TEST(PrototypeOutline, OffsetIsTheTopLeftOfAllRectangles) {
    const Prototype& ram = PROTOTYPES[com_ram];
    // The smallest x and y over all rectangles are -14 and -8 cells, which give -280 and -160
    // units.
    EXPECT_EQ(ram.outline_offset, p(-280, -160));
    EXPECT_NE(ram.outline_svg.find("<rect x=\"260\" y=\"-140\" width=\"60\" height=\"320\" class=\"component\"/>"),
              std::string::npos);
    // Bounds run from (-14, -8) to (16, 9) cells, so the label sits at (1, 0.5) cells.
    EXPECT_NE(ram.outline_svg.find("<text x=\"20\" y=\"10\""), std::string::npos);
}

TEST(PrototypeOutline, NamesAreEscaped) {
    // A bare "<" in SVG text would be read as the start of a tag, so the escaped form must be
    // there and the plain one must not.
    const std::string& svg = PROTOTYPES[com_less_s].outline_svg;
    EXPECT_NE(svg.find(">Less &lt; (signed)</text>"), std::string::npos);
    EXPECT_EQ(svg.find("Less <"), std::string::npos);
}

// ---- Text ids and categories ----

TEST(PrototypeTextIds, DerivationIsPinned) {
    // FNV-1a of "a" is 0xaf63dc4c8601ec8c.
    EXPECT_EQ(derived_text_id("a"), TEXT_ID_BASE + static_cast<int64_t>(0xaf63dc4c8601ec8cull % 99900000000000ull));
    // An id is the base plus the 64-bit hash of the key modulo 99,900,000,000,000. These literals
    // fail as soon as the hash, the modulus or the base changes.
    EXPECT_EQ(derived_text_id("com_add.name"), 3133750537756418187);
    EXPECT_EQ(derived_text_id("com_add.description"), 3133756364842952130);
    EXPECT_EQ(derived_text_id("com_add.pin.Carry in"), 3133798857965302781);
    EXPECT_EQ(derived_text_id("category.IO"), 3133719596023447257);
    // The word "IO" names both an outer and an inner category. The inner one has its own key, as
    // otherwise both would share an id and a rank.
    EXPECT_EQ(derived_text_id("category.IO.inner"), 3133763133615119575);
}

// Every text of the catalogue must carry the id of its key, and no two keys may share an id.
TEST(PrototypeTextIds, EveryTextHasTheIdOfItsKeyAndIdsAreUnique) {
    // Maps each id to the first key seen with it.
    std::map<int64_t, std::string> keys;
    auto expect_text = [&keys](const TranslatableText& text, const std::string& key) {
        SCOPED_TRACE(key);
        // A text without words must be default in its other fields too, so a leftover id is
        // caught.
        if (text.default_text.empty()) {
            EXPECT_EQ(text, TranslatableText{});
            return;
        }
        EXPECT_EQ(text.id, derived_text_id(key));
        EXPECT_GE(text.id, TEXT_ID_BASE);
        EXPECT_LT(text.id, HAND_WRITTEN_TEXT_IDS);
        // emplace keeps an existing entry, so it->second is the first key stored under this id. A
        // category shared by many kinds repeats the same key and passes; two different keys with
        // one id fail.
        const auto [it, inserted] = keys.emplace(text.id, key);
        EXPECT_EQ(it->second, key);
    };
    for (int index = 0; index < COMPONENT_KIND_COUNT; ++index) {
        const ComponentKind kind = static_cast<ComponentKind>(index);
        const Prototype& proto = PROTOTYPES[kind];
        const std::string name = to_text(kind);
        expect_text(proto.name, name + ".name");
        expect_text(proto.description, name + ".description");
        for (const auto* pins : {&proto.early_input_pins, &proto.late_input_pins, &proto.output_pins}) {
            // The key holds the label's own text, so rewording a label changes its id. Two pins of
            // one kind with the same text share a key, which is allowed.
            for (const Pin& pin : *pins) expect_text(pin.label, name + ".pin." + pin.label.default_text);
        }
        for (size_t depth = 0; depth < proto.category_path.size(); ++depth) {
            const std::string& category = proto.category_path[depth].default_text;
            // The depth tells the two "IO" categories apart, since their visible text is the same.
            const bool inner_io = category == "IO" && depth > 0;
            expect_text(proto.category_path[depth], inner_io ? "category.IO.inner" : "category." + category);
        }
    }
    // Guards against a loop that met hardly any text and therefore had nothing to fail on.
    EXPECT_GT(keys.size(), 400u);
}

TEST(PrototypeCategories, OrderAndRanks) {
    // A set drops duplicates, so 17 distinct ids show that none of the 17 entries repeats.
    const std::set<int64_t> distinct(CATEGORY_ORDER.begin(), CATEGORY_ORDER.end());
    EXPECT_EQ(distinct.size(), 17u);
    EXPECT_EQ(category_rank(derived_text_id("category.Bit")), 0);
    EXPECT_EQ(category_rank(derived_text_id("category.IO")), 3);
    EXPECT_EQ(category_rank(derived_text_id("category.IO.inner")), 10);
    // Ranks are positions counted from 0, so the last of 17 categories has rank 16.
    EXPECT_EQ(category_rank(derived_text_id("category.Inputs")), 16);
    EXPECT_EQ(category_rank(derived_text_id("category.Custom")), -1);
    EXPECT_EQ(category_rank(0), -1);

    const std::vector<TranslatableText>& keyboard = PROTOTYPES[com_keyboard].category_path;
    ASSERT_EQ(keyboard.size(), 2u);
    EXPECT_EQ(keyboard[0].default_text, "IO");
    EXPECT_EQ(keyboard[1].default_text, "IO");
    EXPECT_EQ(category_rank(keyboard[0].id), 3);
    EXPECT_EQ(category_rank(keyboard[1].id), 10);
}

TEST(PrototypeCategories, EveryMenuCategoryIsRanked) {
    std::set<int64_t> used;
    for (const Prototype& proto : PROTOTYPES) {
        // The custom row is left out because its category has no rank on purpose. A row does not
        // need to know its kind here, as its address identifies it.
        if (&proto == &PROTOTYPES[com_custom]) continue;
        for (const TranslatableText& category : proto.category_path) {
            SCOPED_TRACE(category.default_text);
            EXPECT_NE(category_rank(category.id), -1);
            used.insert(category.id);
        }
    }
    // Checks the other direction: each used id is ranked, so 17 different ones mean that no entry
    // of CATEGORY_ORDER is left without a component.
    EXPECT_EQ(used.size(), 17u);
}

// ---- Widths ----

struct OutputWidthCase {
    const char* name;
    ComponentKind kind;
    uint16_t output_index;
    Bits word_size;
    Bits expected;
};

// Fixed output widths ignore the requested size, as the carry does at 32 bits. AUTO_SIZE on
// com_add comes out as 2 bits, the least width that the clamp cases give this kind. The
// VARIABLE_WIDTH_ALT marker is passed on as it is, so a caller must be ready to receive it.
const OutputWidthCase OUTPUT_WIDTH_CASES[] = {
    {"add result at auto size", com_add, 0, AUTO_SIZE, bits(2)},
    {"add carry", com_add, 1, bits(32), bits(1)},
    {"splitter word 1", com_splitter_word_2, 1, bits(16), bits(16)},
    {"equal result", com_equal, 0, bits(32), bits(1)},
    {"delay gate's fixed 16 bits", com_level_delay_gate, 1, bits(8), bits(16)},
    {"static value bit size keeps its sentinel", com_static_value, 1, bits(8), VARIABLE_WIDTH_ALT},
};

TEST(PrototypeWidths, OutputWordSize) {
    for (const OutputWidthCase& c : OUTPUT_WIDTH_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_output_word_size(c.kind, c.output_index, c.word_size), c.expected);
    }
}

TEST(PrototypeWidths, OutputWordSizeErrors) {
    // EXPECT_THROW would check the type alone; catching the error by hand lets the test also
    // compare the failed condition, word for word. FAIL covers the case where nothing is thrown.
    try {
        get_output_word_size(com_custom, 0, bits(8));
        FAIL() << "custom kind accepted";
    } catch (const InternalError& error) {
        EXPECT_EQ(error.expression, "kind != com_custom");
    }
    // com_add has two outputs, so index 2 is the first bad one, while com_ram has none and even
    // index 0 is out of range.
    EXPECT_THROW(get_output_word_size(com_add, 2, bits(8)), IndexError);
    EXPECT_THROW(get_output_word_size(com_ram, 0, bits(8)), IndexError);
    EXPECT_THROW(get_output_word_size(NOT_A_KIND, 0, bits(8)), KeyError);
}

struct ClampCase {
    const char* name;
    ComponentKind kind;
    Bits word_size;
    // Decides whether AUTO_SIZE becomes 8 bits or is handed back for the caller to settle. Kinds
    // such as com_register_word and com_ram give 8 bits even when this is false.
    bool resolve_auto;
    Bits expected;
};

// The memory kinds round up to whole bytes, as 12 to 16 and 33 to 40, yet zero and negative sizes
// give 2 bits. Splitters are capped at 64 bits divided by their number of words: 32, 16 and 8.
// Makers have a lower limit equal to that number: 2, 4 and 8. Level pins and com_time have one
// fixed width whatever is asked, and com_static_value and com_custom keep even odd sizes
// unchanged.
const ClampCase CLAMP_CASES[] = {
    {"auto stays auto for a word kind", com_not_word, AUTO_SIZE, false, AUTO_SIZE},
    {"auto resolved for a word kind", com_not_word, AUTO_SIZE, true, bits(8)},
    {"auto for an explicit word kind", com_register_word, AUTO_SIZE, false, bits(8)},
    {"auto for a fixed kind", com_ram, AUTO_SIZE, false, bits(8)},
    {"auto for the static value", com_static_value, AUTO_SIZE, false, AUTO_SIZE},
    {"ram rounds up to bytes", com_ram, bits(12), false, bits(16)},
    {"ram 1 bit is one byte", com_ram, bits(1), false, bits(8)},
    {"ram 0 bits", com_ram, bits(0), false, bits(2)},
    {"ram 100 bits", com_ram, bits(100), false, bits(64)},
    {"ram near the top of the range", com_ram, VARIABLE_WIDTH, false, bits(64)},
    {"load port", com_load_port, bits(33), false, bits(40)},
    {"store port negative", com_store_port, bits(-20), false, bits(2)},
    {"splitter 2 top", com_splitter_word_2, bits(40), false, bits(32)},
    {"splitter 2 bottom", com_splitter_word_2, bits(0), false, bits(1)},
    {"splitter 4", com_splitter_word_4, bits(20), false, bits(16)},
    {"splitter 8", com_splitter_word_8, bits(64), false, bits(8)},
    {"maker 2", com_maker_word_2, bits(1), false, bits(2)},
    {"maker 4", com_maker_word_4, bits(2), false, bits(4)},
    {"maker 8", com_maker_word_8, bits(4), false, bits(8)},
    {"not keeps 1 bit", com_not_word, bits(1), false, bits(1)},
    {"not caps at 64", com_not_word, bits(100), false, bits(64)},
    {"cc input", com_cc_input, bits(0), false, bits(1)},
    {"add needs 2 bits", com_add, bits(1), false, bits(2)},
    {"retired kind", com_deleted_7, bits(1), false, bits(2)},
    {"static value keeps 0", com_static_value, bits(0), false, bits(0)},
    {"static value keeps negatives", com_static_value, bits(-5), false, bits(-5)},
    {"custom keeps wide sizes", com_custom, bits(1000), false, bits(1000)},
    {"level input 1 pin", com_level_input_1_pin, bits(64), false, bits(1)},
    {"level output 2 pin", com_level_output_2_pin, bits(8), false, bits(2)},
    {"level output counter", com_level_output_counter, bits(9), false, bits(3)},
    {"level input 4 pin", com_level_input_4_pin, bits(1), false, bits(4)},
    {"level output 8 pin", com_level_output_8_pin, bits(1), false, bits(8)},
    {"time", com_time, bits(5), false, bits(64)},
};

TEST(PrototypeWidths, ClampedWordSize) {
    for (const ClampCase& c : CLAMP_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_clamped_word_size(c.kind, c.word_size, c.resolve_auto), c.expected);
    }
    EXPECT_THROW(get_clamped_word_size(NOT_A_KIND, bits(8), false), KeyError);
}

TEST(PrototypeWidths, PinWordSize) {
    const Pin& bit_size = PROTOTYPES[com_static_value].output_pins.at(1);
    EXPECT_EQ(bit_size.label.default_text, "Bit size");
    EXPECT_EQ(bit_size.kind, pin_constant);
    // The setting value overrides the word size: the 12 is taken from {5, 12}, and with no
    // settings the word size of 8 bits stands.
    EXPECT_EQ(proto_word_size(bit_size, bits(8), {5, 12}), bits(12));
    EXPECT_EQ(proto_word_size(bit_size, bits(8), {}), bits(8));
    // Setting values are read bit for bit as signed numbers.
    EXPECT_EQ(proto_word_size(bit_size, bits(8), {std::numeric_limits<uint64_t>::max()}), bits(-1));

    EXPECT_EQ(proto_word_size(PROTOTYPES[com_add].early_input_pins.at(0), bits(16), {}), bits(16));
    EXPECT_EQ(proto_word_size(PROTOTYPES[com_add].early_input_pins.at(2), bits(16), {}), bits(1));
    // A splitter's input holds all of its words, so the word size is multiplied: 2 x 16 = 32, and
    // below it 4 x 16 = 64 and 8 x 8 = 64.
    EXPECT_EQ(proto_word_size(PROTOTYPES[com_splitter_word_2].early_input_pins.at(0), bits(16), {}), bits(32));
    EXPECT_EQ(proto_word_size(PROTOTYPES[com_splitter_word_4].early_input_pins.at(0), bits(16), {}), bits(64));
    const Pin& eight_words = PROTOTYPES[com_splitter_word_8].early_input_pins.at(0);
    EXPECT_EQ(proto_word_size(eight_words, bits(8), {}), bits(64));
    // Eight times a quarter of the largest int64_t does not fit in 64 bits, and the product must
    // raise an error instead of wrapping.
    EXPECT_THROW(proto_word_size(eight_words, bits(std::numeric_limits<int64_t>::max() / 4), {}), OverflowError);
}

// ---- Start-up check ----

class PrototypeCheck : public testing::Test {
protected:
    // The table is large; keep the copy off the stack.
    std::unique_ptr<PrototypeTable> table = std::make_unique<PrototypeTable>(PROTOTYPES);

    // Runs the check on the fixture's copy and returns the error's sentence, or an empty string if
    // the check passes. A fault that goes unnoticed therefore fails the comparison in the calling
    // test, and an error of another type is not caught here.
    std::string failure_sentence() {
        try {
            check_prototypes(*table);
        } catch (const InternalError& error) {
            return error.sentence;
        }
        return "";
    }
};

TEST_F(PrototypeCheck, ShippedCatalogueAndDefaultsPass) {
    EXPECT_NO_THROW(check_prototypes(PROTOTYPES));
    *table = {};
    // A table of default rows is valid too: there are no pins of a wrong kind, and a radius of 0
    // agrees with an empty shape.
    EXPECT_NO_THROW(check_prototypes(*table));
}

// GoogleTest builds a new fixture for each test, so every fault is planted in a fresh copy and
// does not carry over to the next test.
TEST_F(PrototypeCheck, WrongEarlyInputKind) {
    (*table)[com_add].early_input_pins[1].kind = pin_late_input;
    EXPECT_EQ(failure_sentence(), "early input pins must be pin_input or pin_constant: com_add");
}

TEST_F(PrototypeCheck, WrongLateInputKind) {
    (*table)[com_counter].late_input_pins[0].kind = pin_input;
    EXPECT_EQ(failure_sentence(), "late input pins must be pin_late_input: com_counter");
}

TEST_F(PrototypeCheck, WrongOutputKind) {
    (*table)[com_keyboard].output_pins[2].kind = pin_input;
    // The changed pin is the last of three, so the check has to look beyond the first pin of a
    // list.
    EXPECT_EQ(failure_sentence(), "output pins must be pin_output, pin_z_output or pin_constant: com_keyboard");
}

TEST_F(PrototypeCheck, WrongRadiusNamesTheComputedOne) {
    (*table)[com_load_port].max_radius = 16;
    // The stored 16 is one less than the true radius, and the second line of the message gives the
    // computed 17, not the wrong value.
    EXPECT_EQ(failure_sentence(), "max_radius must match the shape: com_load_port\nmax_radius: 17");
}

}  // namespace
}  // namespace korvella
