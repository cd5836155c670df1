/*
 * Checks how a custom component's prototype is derived from its schematic (pins, part counts, gate
 * total, nested ids) and how it is loaded from bytes or from a folder. Most tests draw a fresh id,
 * build a schematic from parts, call reload and read the result back from the shared prototype
 * map. Nested and cyclic setups are written straight into that map instead, so that a test
 * controls what is already stored. The last tests go through the file loaders, where a failed load
 * can still leave a map entry or rename the file.
 */
#include "model/board/custom_prototype.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"

namespace korvella {
namespace {

using board_test::captured_log;
using board_test::custom_part;
using board_test::part;
using board_test::schematic_of;
using Uses = std::map<ComponentKind, int64_t>;

Component labelled(Component component, const std::string& label) {
    component.user_label = label;
    return component;
}

Component word(Component component, int64_t size) {
    component.word_size = bits(size);
    return component;
}

class CustomPrototypeBuild : public board_test::CustomPrototypeTest {
protected:
    // Runs the full derivation with fixed texts, flag and delay; the pin test expects exactly
    // these values back in the prototype.
    bool reload(int64_t custom_id, const Schematic& schematic, const std::string& name = "lib/adder") {
        return reload_custom_prototype(custom_id, schematic, DesignCells{}, "/save/schematics/foundry/lib/adder/", name,
                                       "adds", true, 12);
    }
    // Fills in nothing but the schematic, so pins, uses and used_custom_ids start at their
    // defaults and a test that needs them has to set them itself.
    int64_t store_parts(const std::vector<Component>& parts) {
        int64_t custom_id = fresh_id();
        Prototype prototype{};
        prototype.schematic = schematic_of(parts);
        custom_prototypes_set(custom_id, prototype);
        return custom_id;
    }
};

TEST_F(CustomPrototypeBuild, PinsComeFromTheInputAndOutputParts) {
    int64_t custom_id = fresh_id();
    // Part positions fold into custom cells of 8 by 8 board cells, running from 8n - 7 to 8n on
    // each axis. So x = -7 falls into cell 0, x = 8 into cell 1 and y = 16 into cell 2.
    Schematic schematic = schematic_of({
        word(part(com_cc_input, {-7, 0}), 8),
        word(labelled(part(com_cc_input, {8, 0}, {3}), "carry"), 1),
        word(part(com_cc_output, {0, 16}, {3}), 8),
        word(part(com_cc_output, {0, 24}), 16),
    });
    ASSERT_TRUE(reload(custom_id, schematic));
    Prototype prototype = get_custom_prototype(custom_id);

    ASSERT_EQ(prototype.early_input_pins.size(), 2u);
    ASSERT_EQ(prototype.output_pins.size(), 2u);
    // A part without a label gets the text "Input" or "Output". The style follows the part's third
    // argument, 3 for the labelled input and the first output; without it an input gets 2 and an
    // output 0. Output pins are expected with the kind pin_input as well.
    EXPECT_EQ(prototype.early_input_pins[0], (Pin{pin_input, {0, 0}, bits(8), false, {0, "Input"}, 2, false}));
    EXPECT_EQ(prototype.early_input_pins[1], (Pin{pin_input, {1, 0}, bits(1), false, {0, "carry"}, 3, false}));
    EXPECT_EQ(prototype.output_pins[0], (Pin{pin_input, {0, 2}, bits(8), false, {0, "Output"}, 3, false}));
    EXPECT_EQ(prototype.output_pins[1].style, 0);
    EXPECT_TRUE(prototype.late_input_pins.empty());
    EXPECT_EQ(prototype.name, (TranslatableText{0, "lib/adder"}));
    EXPECT_EQ(prototype.description, (TranslatableText{0, "adds"}));
    EXPECT_EQ(prototype.custom_text, "/save/schematics/foundry/lib/adder/");
    EXPECT_TRUE(prototype.custom_flags[0]);
    EXPECT_EQ(prototype.custom_delay, 12);
    EXPECT_EQ(prototype.schematic, schematic);
}

TEST_F(CustomPrototypeBuild, TwoPinsInOneCustomCellRefuseTheSchematic) {
    // In the first pair x = 1 and x = 8 are the two ends of custom cell 1. In the second, (-7, -7)
    // and (0, 0) are opposite corners of cell (0, 0), so an input clashes with an output just as
    // with another input.
    const std::vector<std::vector<Component>> refused = {
        {part(com_cc_input, {1, 0}), part(com_cc_input, {8, 0})},
        {part(com_cc_input, {-7, -7}), part(com_cc_output, {0, 0})},
    };
    for (const std::vector<Component>& parts : refused) {
        int64_t custom_id = fresh_id();
        EXPECT_FALSE(reload(custom_id, schematic_of(parts)));
        EXPECT_FALSE(in_custom_prototypes(custom_id));
    }
}

TEST_F(CustomPrototypeBuild, NestedComponentsAreListedOnceAndCountedPerInstance) {
    int64_t nested = store_parts({part(com_xor_bit, {}), part(com_xor_bit, {}), part(com_and_bit, {})});
    Prototype with_total = get_custom_prototype(nested);
    // The total is set by hand to 9, which doesn't match the three parts inside, so the sum
    // expected below can only come from the stored value and not from a recount.
    with_total.custom_gate_total = 9;
    custom_prototypes_set(nested, with_total);
    Component probe = part(com_probe_wire_bit, {-3, 9});
    int64_t outer = fresh_id();
    ASSERT_TRUE(reload(outer, schematic_of({custom_part(nested, {-40, 0}), custom_part(nested, {40, 0}),
                                            word(part(com_not_word, {0, 40}), 8), probe})));
    Prototype prototype = get_custom_prototype(outer);
    EXPECT_EQ(prototype.used_custom_ids, std::vector<int64_t>{nested});
    // Two instances double the nested counts: 2 * 2 xor parts and 2 * 1 and part. The custom parts
    // themselves have no entry of their own.
    EXPECT_EQ(prototype.uses, (Uses{{com_xor_bit, 4}, {com_and_bit, 2}, {com_not_word, 1}, {com_probe_wire_bit, 1}}));
    // Both instances add the stored 9 and the 8-bit word part adds 8; the probe adds nothing.
    EXPECT_EQ(prototype.custom_gate_total, 9 + 9 + 8);
    // The lookup key is the custom cell shifted by 15 on both axes: (-3, 9) lies in cell (0, 2),
    // which gives (15, 17).
    EXPECT_EQ(prototype.custom_lookup.at(Point{15, 17}), probe.permanent_id.value);
}

TEST_F(CustomPrototypeBuild, CountingEndsInACycleWithTheCountsStoredBefore) {
    int64_t a = fresh_id();
    int64_t b = fresh_id();
    Prototype first{};
    first.schematic = schematic_of({custom_part(b, {}), part(com_and_bit, {})});
    // This count matches nothing in the schematic, which makes it easy to see where the old counts
    // of a end up.
    first.uses = {{com_not_bit, 5}};
    custom_prototypes_set(a, first);
    Prototype second{};
    second.schematic = schematic_of({custom_part(a, {}), part(com_xor_bit, {})});
    custom_prototypes_set(b, second);

    // The walk enters a, then b, and meets a again as already visited. There it takes the five
    // com_not_bit parts stored earlier instead of descending, so b is finished first and a then
    // adds b's new counts to its own part.
    std::set<int64_t> visited{};
    update_uses(a, visited);
    EXPECT_EQ(get_custom_prototype(b).uses, (Uses{{com_xor_bit, 1}, {com_not_bit, 5}}));
    EXPECT_EQ(get_custom_prototype(a).uses, (Uses{{com_and_bit, 1}, {com_xor_bit, 1}, {com_not_bit, 5}}));
}

TEST_F(CustomPrototypeBuild, AComponentThatContainsItselfIsRefused) {
    int64_t self = fresh_id();
    std::string log = captured_log([&] { EXPECT_FALSE(reload(self, schematic_of({custom_part(self, {})}))); });
    EXPECT_NE(log.find("contains itself"), std::string::npos);

    int64_t outer = fresh_id();
    int64_t inner = store_parts({custom_part(outer, {})});
    Prototype listed = get_custom_prototype(inner);
    // The cycle has to be visible in the stored list of inner, as outer has no schematic in the
    // map yet that a walk could follow back.
    listed.used_custom_ids = {outer};
    custom_prototypes_set(inner, listed);
    EXPECT_FALSE(reload(outer, schematic_of({custom_part(inner, {})})));
    EXPECT_FALSE(in_custom_prototypes(outer));
}

TEST_F(CustomPrototypeBuild, ARefusedFileStillLeavesItsIdInTheMap) {
    int64_t custom_id = fresh_id();
    ByteString file = board_test::schematic_file(
        custom_id, schematic_of({part(com_cc_input, {1, 0}), part(com_cc_input, {8, 0}), custom_part(0, {})}));
    // The two inputs share custom cell 1, so the load fails. Unlike a refused reload, it still
    // reports the id from the file and leaves an entry without pins under it.
    EXPECT_EQ(add_custom_prototype("clash", file, "/x/"), (CustomLoadResult{false, custom_id}));
    EXPECT_TRUE(in_custom_prototypes(custom_id));
    EXPECT_TRUE(get_custom_prototype(custom_id).early_input_pins.empty());
}

TEST_F(CustomPrototypeBuild, LoadingFromAFolder) {
    int64_t custom_id = fresh_id();
    Schematic schematic = schematic_of({part(com_cc_input, {0, 0}), part(com_and_bit, {16, 0})});
    Design design{};
    design[15][15] = 0x70;
    write("adder/circuit.data",
          state_to_binary(custom_id, schematic, design, 0, 33, false, 1, "d", 0, "", ss_never_uploaded, {}));

    EXPECT_EQ(update_custom_prototype(path("adder") + "/", "adder"), (CustomLoadResult{true, custom_id}));
    Prototype prototype = get_custom_prototype(custom_id);
    EXPECT_EQ(prototype.custom_text, path("adder") + "/");
    EXPECT_EQ(prototype.name.default_text, "adder");
    EXPECT_EQ(prototype.description.default_text, "d");
    EXPECT_EQ(prototype.custom_delay, 33);
    EXPECT_FALSE(prototype.custom_flags[0]);
    // The input part at (0, 0) belongs to design cell (15, 15). Its upper bits survive the load
    // and the lowest bit is set, turning 0x70 into 0x71; the stored design is flat with 32 entries
    // per row.
    EXPECT_EQ(prototype.design[15 * 32 + 15], 0x71);
    EXPECT_EQ(prototype.uses, (Uses{{com_cc_input, 1}, {com_and_bit, 1}}));
    EXPECT_EQ(update_custom_prototype(path("nothing") + "/", "nothing"), CustomLoadResult{});
}

struct BadFolderCase {
    const char* name;
    ByteString file;
    std::vector<std::string> files_after;
};

// The cases share one folder and build on each other, so their order matters: the renamed files of
// the first two are still expected in the lists of the last two.
TEST_F(CustomPrototypeBuild, OnlyDamagedFilesAreSetAsideAndNeverOverAnEarlierOne) {
    int64_t far_id = fresh_id();
    const BadFolderCase cases[] = {
        {"damaged", board_test::damaged_file(), {"circuit.data_broken"}},
        {"damaged again", board_test::damaged_file(), {"circuit.data_broken", "circuit.data_broken_1"}},
        {"newer version",
         board_test::newer_version_file(),
         {"circuit.data", "circuit.data_broken", "circuit.data_broken_1"}},
        {"a part off the grid",
         board_test::schematic_file(far_id, schematic_of({part(com_cc_input, {32700, 0})})),
         {"circuit.data", "circuit.data_broken", "circuit.data_broken_1"}},
    };
    for (const BadFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A file that was left in place by the case before is replaced here, so circuit.data never
        // counts twice.
        write("bad/circuit.data", c.file);
        std::string log =
            captured_log([&] { EXPECT_EQ(update_custom_prototype(path("bad") + "/", "bad"), CustomLoadResult{}); });
        EXPECT_EQ(board_test::file_names(path("bad")), c.files_after);
        EXPECT_NE(log.find("Failed to"), std::string::npos);
    }
    EXPECT_EQ(file_get_bytes(path("bad/circuit.data_broken"), ""), board_test::damaged_file());
}

}  // namespace
}  // namespace korvella
