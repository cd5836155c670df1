// widget_fixture: frame scripts on a board with the small widgets of components: where a component's widget
// of a kind lies, and a click on it as the frame loop delivers it (the press is seen a frame late, so the
// release is too).
#pragma once

#include <optional>
#include <vector>

#include "model/board/placing.hpp"
#include "presenter/flows/board/widgets/interactables.hpp"
#include "presenter/input/frame_script.hpp"

namespace korvella::input_test {

struct WidgetRect {
    Vector2 min{};
    Vector2 max{};
};

class WidgetBoardTest : public FrameScriptTest {
protected:
    int64_t add_component(NewComponent request) { return board_add_component(model_ctx.schematic, request); }
    Component& component(int64_t id) { return model_ctx.schematic.components[size_t(id)]; }

    // The component's widget of the kind; a test fault when it has none.
    WidgetRect widget(int64_t id, InteractableKind kind) {
        for (const InteractableEntry& entry : component_interactables(component(id), id)) {
            if (entry.value.kind == kind) return {{entry.box[0].a, entry.box[1].a}, {entry.box[0].b, entry.box[1].b}};
        }
        ADD_FAILURE() << "component " << id << " has no widget " << to_text(kind);
        return {};
    }
    static Vector2 centre(const WidgetRect& rect) { return (rect.min + rect.max) / 2.0f; }
    Vector2 widget_centre(int64_t id, InteractableKind kind) { return centre(widget(id, kind)); }

    // The button goes down at `at` and the actions see it in the frame after.
    void press_at(Vector2 at) { run({hover(at), press(at), press(at)}); }
    // Held while the mouse moves to `at`.
    void drag_to(Vector2 at) { run({press(at), press(at)}); }
    // Let go at `at`; the actions see the release in the frame after.
    void release_at(Vector2 at) { run({hover(at), hover(at)}); }
    void click_at(Vector2 at) {
        press_at(at);
        release_at(at);
    }
};

}  // namespace korvella::input_test
