// component_probes: the add-on instances of one component that show numbers and live state: its constant
// values (word sizes, and the width parameters inside a custom component), its probe faces, the segment
// display's and the screen's face and the marks on the ports joined to a memory. Geometry and fixed values
// only, each at the component's own slots; the stream pass writes the live values there every frame.
#pragma once

#include <cstdint>
#include <span>

#include "model/core/model_types.hpp"
#include "model/core/prototype_list.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/color.hpp"

namespace korvella {

// Plates behind constant values: blue for a value the player cannot change, else a dark veil.
inline constexpr Color FIXED_VALUE_PLATE{0.102f, 0.322f, 0.51f, 1.0f};
inline constexpr Color EDITABLE_VALUE_PLATE{0.0f, 0.0f, 0.0f, 0.34f};
// A component's own value sits at the centre of its 1.1 x 0.65 label box.
inline constexpr Vector2 STATIC_VALUE_CENTRE{0.55f, 0.325f};

inline constexpr float WATCHEE_SCALE = 0.75f;
inline constexpr float BIT_WATCHEE_FACTOR = 2.0f;
inline constexpr float CUSTOM_BIT_WATCHEE_FACTOR = 1.5f;
inline constexpr float STATIC_INDEXER_WATCHEE_SCALE = 0.5f;
inline constexpr uint8_t SEGMENTS_ALL_LIT = 255;

// The probe faces by kind.
enum WatcheeSize : uint8_t {
    ws_none,         // no probe
    ws_bit,          // a bit probe
    ws_word_size,    // the component's word size
    ws_input_0,      // the word size of input 0
    ws_output_0,     // the word size of output 0
    ws_fixed,        // `fixed_size`
};
struct WatcheeRow {
    WatcheeSize size = ws_none;
    Vector2 offset{};
    uint8_t fixed_size = 0;  // ws_fixed
    bool static_indexer = false;  // scale 0.5 and the static-indexer override
};
WatcheeRow watchee_row(ComponentKind kind);

// The word that tells the shaders how numbers show.
void update_state_format(const PresenterContext& presenter_ctx);

void redraw_static_values(UpdateError& error, StaticValueMesh& values, StaticValueBgMesh& plates,
                          const Component& component, const Prototype& prototype, Vector2 p, uint8_t r);
void redraw_static_value(UpdateError& error, StaticValueMesh& values, StaticValueBgMesh& plates,
                         const Component& component, Vector2 p, Vector2 offset, uint8_t r, int64_t number,
                         uint32_t slot);
// The plate colour of the values a component carries.
Color static_value_plate(const Component& component);

void redraw_watchees(UpdateError& error, BitWatcheeMesh& bits, WordWatcheeMesh& words, const Component& component,
                     Vector2 p, uint8_t r);
void redraw_bit_watchee(UpdateError& error, BitWatcheeMesh& mesh, Vector2 anchor, uint8_t rotation, float factor,
                        uint32_t slot);
void redraw_word_watchee(UpdateError& error, WordWatcheeMesh& mesh, Vector2 anchor, uint8_t rotation,
                         int64_t value_size, uint32_t slot, float scale, Vector2 offset);

void redraw_segment_display(UpdateError& error, SegmentDisplayMesh& mesh, const Component& component,
                            bool snapshot);
void redraw_screen(UpdateError& error, ScreenMesh& mesh, const Component& component);
// Entries naming no component of the list are skipped.
void redraw_port_colors(UpdateError& error, BytePortColorMesh& mesh, std::span<const Component> components,
                        const Component& component);

// The slot rule: a write at or past the count adds the instance first.
template <InstancedMeshRecord Mesh>
void reserve_slot(Mesh& mesh, uint32_t slot) {
    if (slot >= get_instance_count(mesh)) increment_instance_count(mesh, 1);
}

}  // namespace korvella
