// ui_values: how a level-defined panel reads the values of its elements each frame. The level's own panel
// reads them from the UI buffer that the running level script writes (a little-endian word per value, a
// string as a length word and its bytes); the hint and solution pages read the values their file gave, and
// their instruction slots read 0. Offsets come from the UI file and lengths from the level script, so every
// read is checked against the buffer here: outside it a word reads 0 and a string "". The buffer is read
// while the simulation thread writes it, one relaxed atomic load per word, so a value may be torn for one
// frame but nothing races. Main thread; keeps nothing.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/level_types.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/fonts.hpp"

namespace korvella {

// Which values a panel shows: the running level's (UI buffer) or its file's.
enum class UiPanelForm : uint8_t { level_ui, solution_pages };

// A size of 22.5 draws at font scale 1 (1 / 22.5 in single precision).
inline constexpr double UI_FONT_SIZE_UNIT = 0.04444444552063942;

// The buffer itself: a word at a byte offset, a string's length word and bytes.
uint64_t read_ui_word(int64_t offset);
std::string read_ui_string(int64_t offset);

// The readers, one per kind of value.
template <typename T>
int64_t sim_ui_get_int(UiPanelForm form, const UiShared<T>& value) {
    if (form == UiPanelForm::solution_pages) return static_cast<int64_t>(value.value);
    return static_cast<int64_t>(read_ui_word(value.offset));
}
bool sim_ui_get_bool(UiPanelForm form, const UiShared<bool>& value);
uint32_t sim_ui_get_uint(UiPanelForm form, const UiShared<uint32_t>& value);
uint64_t sim_ui_get_uint(UiPanelForm form, const UiReadonly<uint64_t>& value);
ImVec2 sim_ui_get_imvec2(UiPanelForm form, const UiShared<Point>& value);
// The point times the UI scale, from the display's horizontal and the panel's vertical centre.
ImVec2 sim_ui_get_pos(UiPanelForm form, const UiShared<Point>& value, double panel_height, ImVec2 display,
                      double scale);
FontFile sim_ui_get_font(UiPanelForm form, const UiShared<UiFont>& value);
double sim_ui_get_font_size(UiPanelForm form, const UiShared<uint32_t>& value);
std::string sim_ui_get_string(UiPanelForm form, const UiShared<std::string>& value);
// Low byte 0 gives 0, 2 gives 1, anything else 0.5.
double sim_ui_get_anchor(UiPanelForm form, const UiShared<UiHorizontalAlignment>& value);
double sim_ui_get_anchor(UiPanelForm form, const UiShared<UiVerticalAlignment>& value);

// One instruction slot as texts: "<address>: ", the first instruction that decodes from the word's eight
// bytes (least significant first) and its description; "???" for both where nothing decodes.
struct UiDisassembly {
    std::string address{};
    std::string instruction{};
    std::string description{};
    bool operator==(const UiDisassembly&) const = default;
};
UiDisassembly get_disassembly(UiPanelForm form, const UiInstruction& instruction, const IsaSpec& spec);

}  // namespace korvella
