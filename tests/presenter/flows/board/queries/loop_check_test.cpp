/*
 * A loop through two built-in components must be recognised from the wires marked as circular, and
 * only while the compile error is a circular dependency. Tests place components, join their pins
 * with marked wires and then ask for the verdict. Pin positions come from the prototypes, so a
 * wire end lands exactly on the pin it is meant to touch.
 */
#include "presenter/flows/board/queries/loop_check.hpp"

#include <gtest/gtest.h>

#include "helper_fixture.hpp"
#include "model/board/component_cells.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {
namespace {

using board_test::place;

class LoopCheck : public test::HelperTest {
protected:
    void SetUp() override {
        HelperTest::SetUp();
        model_ctx.compile_error = circular_dependency;
    }
    // The pointer to member selects which pin list of the prototype to read, so one helper serves
    // early inputs, late inputs and outputs. The id doubles as the index into the components;
    // neither it nor the pin index is checked.
    Point pin(int64_t component_id, const std::vector<Pin> Prototype::*list, size_t index = 0) const {
        const Component& component = model_ctx.schematic.components[size_t(component_id)];
        const Pin& chosen = (get_builtin_prototype(component.kind).*list)[index];
        return get_position(component.position, chosen, component.rotation);
    }
    Point in(int64_t id, const std::vector<Pin> Prototype::*list = &Prototype::early_input_pins) const {
        return pin(id, list);
    }
    Point out(int64_t id) const { return pin(id, &Prototype::output_pins); }
    // A marked wire without segments: only its two ends count.
    void loop_wire(Point from, Point to) {
        add_wire(model_ctx.schematic, Wire{.path = Path{from, to, {}}, .circular_dependency = true});
    }
};

TEST_F(LoopCheck, OneInverterFeedingItselfIsNotEnough) {
    const int64_t inverter = place(model_ctx.schematic, com_not_bit, {0, 0});
    // Both pins lie on the marked wire, but they belong to one component.
    loop_wire(out(inverter), in(inverter));
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx));
}

TEST_F(LoopCheck, TwoInvertersInARing) {
    const int64_t a = place(model_ctx.schematic, com_not_bit, {0, 0});
    const int64_t b = place(model_ctx.schematic, com_not_bit, {0, 6});
    loop_wire(out(a), in(b));
    loop_wire(out(b), in(a));
    EXPECT_TRUE(has_circular_dependency_between_2_components(model_ctx));
    // The wires keep their marks; only the error changes.
    model_ctx.compile_error = no_error;
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx)) << "the flags alone say nothing";
    model_ctx.compile_error = wire_mix;
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx));
}

TEST_F(LoopCheck, ARegisterCountsOnlyThroughEarlyInputs) {
    const int64_t gate = place(model_ctx.schematic, com_not_bit, {0, 0});
    const int64_t reg = place(model_ctx.schematic, com_register_bit, {0, 8});
    // Guards the premise: with an early input the register could count, and the case below would
    // test something else.
    ASSERT_TRUE(get_builtin_prototype(com_register_bit).early_input_pins.empty());
    // The gate has its input and output on marked wires, the register only its output and a late
    // input, which leaves one counting component.
    loop_wire(out(gate), pin(reg, &Prototype::late_input_pins));
    loop_wire(out(reg), in(gate));
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx));
}

TEST_F(LoopCheck, CustomComponentsNeverCount) {
    const int64_t a = add(Component{.kind = com_custom, .position = {0, 0}});
    const int64_t b = add(Component{.kind = com_custom, .position = {5, 0}});
    // The wire joins the two positions directly, as no prototype pins are looked up for custom
    // components.
    loop_wire(model_ctx.schematic.components[size_t(a)].position, model_ctx.schematic.components[size_t(b)].position);
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx));
}

TEST_F(LoopCheck, AWireWithSegmentsCountsEveryCellOnIt) {
    const int64_t a = place(model_ctx.schematic, com_not_bit, {0, 0});
    const int64_t b = place(model_ctx.schematic, com_not_bit, {4, 0});
    // One straight marked wire from a's input to b's output: a's output and b's input lie inside it.
    add_wire(model_ctx.schematic, Wire{.path = board_test::path_through({in(a), out(b)}), .circular_dependency = true});
    EXPECT_TRUE(has_circular_dependency_between_2_components(model_ctx));
    // The ends left are a's input and b's output, so neither component has both an input and an
    // output on the wire.
    model_ctx.schematic.wires[0].path.segments.clear();
    EXPECT_FALSE(has_circular_dependency_between_2_components(model_ctx)) << "without segments only the ends count";
}

}  // namespace
}  // namespace korvella
