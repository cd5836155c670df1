// component_redraw: one placed component becomes instances of its plane's meshes: the body sprite, its
// values and probes, buttons, displays, screen and text label, and on the level map a level gate's texts.
// Every write goes to the component's own slots (its draw_index fields, which the static pass assigns), so a
// moved component is redrawn in place. With an empty component list the call draws a stand-alone preview
// (snapshot mode): all segments lit, no memory-port marks or ordinary probes, no texts on gates and customs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "model/board/game_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/drawing/meshes/component_mesh_factory.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

// Colour overrides of body meshes (component.frag and its on/off and custom kin): 0 drawn as it is, 2 a ghost
// (greyed, faint); the clipboard pass writes 3 (fits: blue tint) and 4 (overlaps: red tint).
inline constexpr uint8_t OVERRIDE_NORMAL = 0;
inline constexpr uint8_t OVERRIDE_GHOST = 2;
// Component groups of ComponentMesh, each its own colour ramp in component.frag.
inline constexpr uint8_t GROUP_DEFAULT = 0;    // slate; also a level gate that shows scores
inline constexpr uint8_t GROUP_ONE_BIT = 1;    // teal: the one-bit kinds
inline constexpr uint8_t GROUP_IMMUTABLE = 2;  // warm grey with stripes; also a level gate whose input is 0
inline constexpr uint8_t GROUP_OPEN_GATE = 3;  // amber: a level gate whose input is not 0, every gate in previews

// Button tints, the row of the sprite's cell in buttons.png (the stream pass uses 1 and 2 for highlights).
inline constexpr uint8_t TINT_ON = 0;   // lit
inline constexpr uint8_t TINT_OFF = 3;  // dim

// Which kinds draw each button sprite: row n is a 128-bit set over kind numbers, kind k in bit k mod 8 of
// byte k div 8.
using KindSet = std::array<uint8_t, 16>;
extern const std::array<KindSet, 12> COMPONENT_BUTTONS;
// The order in which a component's button quads take consecutive slots.
inline constexpr std::array<uint8_t, 11> BUTTON_EMISSION_ORDER = {0, 9, 1, 5, 2, 6, 4, 10, 11, 7, 8};
bool has_kind(const KindSet& set, ComponentKind kind);
// Bit n set when the kind is in row n.
uint32_t button_draw_mode(ComponentKind kind);

// Kinds with a text label: offset from the position before the turn, and the longest text in bytes (where a
// player's label is cut; a fixed component's is shrunk to the body's width instead).
struct LabelRow {
    ComponentKind kind = com_none;
    Vector2 offset{};
    std::optional<size_t> max_bytes{};  // none: no limit
};
std::optional<LabelRow> find_label_row(ComponentKind kind);

inline constexpr int64_t TEXT_ID_INPUT_NR = 0x2b7d2fab1fed52a7;   // "Input {nr}"
inline constexpr int64_t TEXT_ID_OUTPUT_NR = 0x2b7d3e13785a044b;  // "Output {nr}"
inline constexpr uint32_t NO_IO_NUMBER = 0xFFFFFFFF;              // draw_index_io of -1

// The text of a component's label before it is fitted to its row: none for a kind without a label, a switched
// level pin without a number or a component without a label.
std::optional<std::string> component_label_text(const Component& component, uint32_t io_number);

// The longest prefix of at most max_bytes bytes that ends on a whole UTF-8 character.
std::string cut_text_to_bytes(const std::string& text, size_t max_bytes);

// The whole component. `components` is empty in snapshot mode; else `index` is the component's place in it.
void redraw_component(UpdateError& error, const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                      ComponentMeshFactory& factory, const ComponentAddOns& add_ons, int64_t index,
                      const Component& component, std::span<const Component> components);

// Body variants (also the clipboard pass's).
void redraw_common_component(UpdateError& error, ComponentOnOffMesh& mesh, Vector2 p, uint8_t r,
                             uint8_t color_override, uint8_t group, uint32_t slot);
void redraw_common_component(UpdateError& error, ComponentMesh& mesh, Vector2 p, uint8_t r, uint8_t color_override,
                             uint8_t group, uint32_t slot);
void redraw_custom_component(UpdateError& error, ComponentCustomMesh& mesh, LabelMesh& comments,
                             const Prototype& prototype, Vector2 p, uint8_t r, uint8_t color_override, uint32_t slot,
                             uint32_t comment_slot, bool snapshot);

void redraw_component_label(UpdateError& error, LabelMesh& comments, const Component& component, Vector2 p,
                            uint8_t r, uint32_t comment_slot, uint32_t io_number);
void redraw_component_buttons(UpdateError& error, ComponentButtonMesh& mesh, bool recording_keyboard,
                              const Component& component, Vector2 p, uint8_t r);

}  // namespace korvella
