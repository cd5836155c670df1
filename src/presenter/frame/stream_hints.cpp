/*
 * Compares the hint on screen with the hovered object and, when they differ, rebuilds both fading
 * meshes from nothing. next_hint_step decides without touching a mesh; redraw_hints carries the
 * decision out, records it in hover.shown and draws either a wire's text or a component's pin
 * names. Because hover.shown feeds the next comparison, an unchanged hint costs no mesh work in
 * later frames.
 */
#include "stream_hints.hpp"

#include <array>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/translations.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

constexpr float HINT_TEXT_SCALE = 1.1f;
// Indexed by quarter turns, like PIN_LABEL_OFFSETS, so both tables must keep the same order: entry
// 0 anchors a text at its start and moves it 0.7 along x, entry 2 anchors it at its end and moves
// it back 0.6.
constexpr std::array<Vector2, 4> HINT_ANCHORS = {{{0.0f, 0.5f}, {0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}}};
constexpr std::array<Vector2, 4> PIN_LABEL_OFFSETS = {{{0.7f, -0.1f}, {0.0f, 0.6f}, {-0.6f, -0.1f}, {0.0f, -0.7f}}};
constexpr Vector2 WIRE_HINT_OFFSET{0.0f, -0.6f};

void draw_hint_text(FadingRoundedRectMesh& background_mesh, FadingLabelMesh& label_mesh, std::string_view text,
                    const Transform2D& transform, Vector2 anchor) {
    // The text goes first because the plate is sized from the extent it returns.
    TextExtent extent = set_text(label_mesh, text, transform, anchor, label_mesh.instance_count);
    add_hint_box(background_mesh, extent.start, extent.end);
}

void draw_pin_names(const Component& component, FadingRoundedRectMesh& background_mesh,
                    FadingLabelMesh& label_mesh) {
    const Prototype prototype = get_prototype(component);
    const uint8_t r = component.rotation & 3;
    const uint8_t t = (r & 1) ? 3 : 0;  // names on a sideways component read vertically
    for (const std::vector<Pin>* pins : {&prototype.early_input_pins, &prototype.late_input_pins, &prototype.output_pins}) {
        for (const Pin& pin : *pins) {
            const std::string text = translate(to_raw(pin.label));
            if (text.empty()) continue;
            const uint8_t side = pin.style;  // the side the pin faces, in quarter turns
            const Vector2 place = vec2(component.position + rotate(pin.position, r)) + PIN_LABEL_OFFSETS[(side + r) & 3];
            // Subtracting t turns the side into the text's own frame. A pin of style 0 at rotation
            // 1 takes offset 1, (0, 0.6); t is 3, so the text turns 12 steps and anchor (0 + 1 -
            // 3) & 3 = 2 is used.
            draw_hint_text(background_mesh, label_mesh, text, initTransform2D(t * 4, place, {HINT_TEXT_SCALE, HINT_TEXT_SCALE}),
                           HINT_ANCHORS[(side + r - t) & 3]);
        }
    }
}

}  // namespace

HintStep next_hint_step(const HoverHint& hover, double now, double start_time) {
    if (hover.shown == hover.hovered) return {};
    HintStep step{true, hover.hovered, std::nullopt};
    // When the same object only has new content, fade_start stays empty, so the text is replaced
    // without the fade starting over.
    if (!is_same_hint_object(hover.shown, hover.hovered)) {
        if (now > hover.changed_time + HINT_REST_SECONDS) {
            step.fade_start = now - start_time;
        } else {
            // Not rested yet: the old hint is cleared and nothing takes its place. With
            // changed_time 10.0, a frame at 10.5 ends here, while one at 11.2 shows the hint.
            step.next.reset();
            step.fade_start = 0.0;
        }
    }
    return step;
}

void redraw_hints(const std::vector<Component>& components, HoverHint& hover, double now, double start_time,
                  FadingRoundedRectMesh& background_mesh, FadingLabelMesh& label_mesh) {
    HintStep step = next_hint_step(hover, now, start_time);
    if (!step.redraw) return;
    clear_all_instance(background_mesh);
    clear_all_instance(label_mesh);
    if (step.fade_start) {
        set_time_start_fade(label_mesh, *step.fade_start);
        set_time_start_fade(background_mesh, static_cast<float>(*step.fade_start));
    }
    // Stored before the early returns below, so a component id outside the list also counts as
    // shown and is not tried again each frame.
    hover.shown = step.next;
    if (!step.next) return;
    const HintObject& hint = *step.next;
    if (!hint.is_component) {
        draw_hint_text(background_mesh, label_mesh, hint.text,
                       initTransform2D(0, hint.position + WIRE_HINT_OFFSET, {HINT_TEXT_SCALE, HINT_TEXT_SCALE}),
                       HINT_ANCHORS[3]);
        return;
    }
    if (hint.component_id < 0 || hint.component_id >= static_cast<int64_t>(components.size())) return;
    draw_pin_names(components[static_cast<size_t>(hint.component_id)], background_mesh, label_mesh);
}

}  // namespace korvella
