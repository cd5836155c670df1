// campaign_fixture: the model started on a copy of the campaign the build wrote, in a scratch folder, with
// helpers that find a level's fixed pins by label and wire parts to them as a player would.
#pragma once

#include <filesystem>
#include <string>

#include "model/board/board_fixture.hpp"
#include "model/board/component_cells.hpp"
#include "model/board/placing.hpp"
#include "model/core/path.hpp"
#include "model/core/prototype_list.hpp"
#include "model/game/game_fixture.hpp"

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
        NewComponent component{.kind = kind, .position = at};
        if (word_bits > 0) component.word_size = bits(word_bits);
        return board_add_component(board(), component);
    }

    // Input pins are the early ones, then the late ones.
    Point input_pin(int64_t index, size_t pin) {
        const Component& component = board().components.at(size_t(index));
        const Prototype& prototype = get_builtin_prototype(component.kind);
        const size_t early = prototype.early_input_pins.size();
        const Pin& at = pin < early ? prototype.early_input_pins.at(pin) : prototype.late_input_pins.at(pin - early);
        return get_position(component.position, at, component.rotation);
    }
    Point output_pin(int64_t index, size_t pin) {
        const Component& component = board().components.at(size_t(index));
        return get_position(component.position, get_builtin_prototype(component.kind).output_pins.at(pin),
                            component.rotation);
    }

    // A teleport wire from an output pin to an input pin, so that it crosses nothing on its way.
    void wire(int64_t from, size_t output, int64_t to, size_t input, int64_t word_bits = 1) {
        board_test::add_plain_wire(board(), teleport_path(output_pin(from, output), input_pin(to, input)), 0, "",
                                   bits(word_bits));
    }
};

}  // namespace korvella::campaign_test
