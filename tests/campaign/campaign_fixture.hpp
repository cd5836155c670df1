// campaign_fixture: the model started on a copy of the campaign the build wrote, in a scratch folder, with
// helpers that find a level's fixed pins by label and wire parts to them as a player would.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/board/board_fixture.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/game_fixture.hpp"
#include "support/sim_circuits/circuit_parts.hpp"

namespace korvella::campaign_test {

class BuiltCampaignTest : public game_test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::remove_all(campaign_name);
        std::filesystem::copy(KORVELLA_CAMPAIGN_DIR, campaign_name, std::filesystem::copy_options::recursive);
    }

public:
    Schematic& board() { return model_ctx.schematic; }

    // The component of the board labelled so; fails the test when there is none.
    int64_t labelled(const std::string& label) {
        for (size_t i = 0; i < board().components.size(); ++i) {
            if (board().components[i].kind != com_none && board().components[i].user_label == label) return int64_t(i);
        }
        ADD_FAILURE() << "no component labelled " << label;
        return 0;
    }

    int64_t add(ComponentKind kind, Point at, int64_t word_bits = 0) {
        return sim_circuits::place_part(board(), kind, at, word_bits);
    }

    // Input pins are the early ones, then the late ones.
    Point input_pin(int64_t index, size_t pin) { return sim_circuits::input_pin_at(board(), index, pin); }
    Point output_pin(int64_t index, size_t pin) { return sim_circuits::output_pin_at(board(), index, pin); }

    // A teleport wire from an output pin to an input pin, so that it crosses nothing on its way.
    void wire(int64_t from, size_t output, int64_t to, size_t input, int64_t word_bits = 1) {
        sim_circuits::wire_pins(board(), {from, output}, to, input, word_bits);
    }
};

// A two-input gate of the kind at a point, fed from two output pins.
inline int64_t gate(BuiltCampaignTest& t, ComponentKind kind, Point at, std::pair<int64_t, size_t> a,
                    std::pair<int64_t, size_t> b) {
    return sim_circuits::place_gate(t.board(), kind, at, a, b);
}
inline int64_t inverter(BuiltCampaignTest& t, Point at, std::pair<int64_t, size_t> a) {
    return sim_circuits::place_inverter(t.board(), at, a);
}

// The gate race's gates in the order its script numbers them (0 AND, 1 NAND, 2 OR, 3 NOR, 4 XOR, 5 XNOR), each
// built from the gates outside its family as the race's menu leaves them: De Morgan for the first four, XOR
// and XNOR from two gates of the other families.
struct RaceRound {
    ComponentKind outer = com_none;
    bool invert_inputs = false;
    std::vector<ComponentKind> family{};
};
inline const std::vector<RaceRound> RACE_ROUNDS = {
    {com_nor_bit, true, {com_and_bit, com_and_3_bit, com_nand_bit}},
    {com_or_bit, true, {com_and_bit, com_and_3_bit, com_nand_bit}},
    {com_nand_bit, true, {com_or_bit, com_or_3_bit, com_nor_bit}},
    {com_and_bit, true, {com_or_bit, com_or_3_bit, com_nor_bit}},
    {com_and_bit, false, {com_xor_bit, com_xnor_bit}},
    {com_or_bit, false, {com_xor_bit, com_xnor_bit}},
};

inline void build_race_gate(BuiltCampaignTest& t, int64_t gate_id) {
    const RaceRound& round = RACE_ROUNDS.at(size_t(gate_id));
    const std::pair<int64_t, size_t> a{t.labelled("Input 1"), 0};
    const std::pair<int64_t, size_t> b{t.labelled("Input 2"), 0};
    std::pair<int64_t, size_t> first = a;
    std::pair<int64_t, size_t> second = b;
    if (round.invert_inputs) {
        first = {inverter(t, {-3, -4}, a), 0};
        second = {inverter(t, {-3, 4}, b), 0};
    } else if (gate_id == 4) {
        first = {gate(t, com_or_bit, {-3, -4}, a, b), 0};
        second = {gate(t, com_nand_bit, {-3, 4}, a, b), 0};
    } else {
        first = {gate(t, com_and_bit, {-3, -4}, a, b), 0};
        second = {gate(t, com_nor_bit, {-3, 4}, a, b), 0};
    }
    t.wire(gate(t, round.outer, {3, 0}, first, second), 0, t.labelled("Output"), 0);
}

}  // namespace korvella::campaign_test
