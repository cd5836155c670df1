/*
 * Lays a grid of clear buttons over the component's captured picture and turns a press, drag and
 * release into a painted rectangle of cells. The gesture lives in presenter.board.drag_rect
 * between frames: a pressed cell creates it, hovered cells or the mouse position move its corner,
 * and the release hands it to paint_design_rect. Within a frame the cells come first, then the
 * corner is corrected if no cell was hovered, and only then is the end of the gesture tested, so
 * the last corner is the one painted. Painting works on a copy of the prototype, which replaces
 * the stored one only if it is accepted.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "model/board/custom_design.hpp"
#include "model/board/custom_prototype_list.hpp"
#include "model/core/globals.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/previews/snapshot.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/foundry/foundry.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/values/asset_paths/io.hpp"

namespace korvella {

namespace {

constexpr float DESIGN_CELL_SIDE = 12.8f;  // times s
// Fully transparent, so the picture underneath shows through cells outside the gesture.
constexpr ImVec4 CLEAR_CELL{0.0f, 0.0f, 0.0f, 0.0f};

// Cell (x, y) has its top left corner at origin + (x, y) * cell, in pixels.
struct DesignGrid {
    ImVec2 origin{};  // cell (0, 0)'s top left corner, window position
    float cell = 0.0f;
};

// Where the picture ended up, in both coordinate systems, kept so the pin labels can be placed on
// it after the cells are drawn.
struct EditorPicture {
    ImVec2 at{};      // window position
    ImVec2 screen{};  // screen position
    ImVec2 size{};
};

// Both corners belong to the rectangle and may lie in any order: anchor (7, 3) with current (4, 5)
// covers x 4 to 7 and y 3 to 5, twelve cells.
bool is_in_drag_rect(const FoundryDragRect& rect, int x, int y) {
    return x >= std::min(rect.anchor.x, rect.current.x) && x <= std::max(rect.anchor.x, rect.current.x) &&
           y >= std::min(rect.anchor.y, rect.current.y) && y <= std::max(rect.anchor.y, rect.current.y);
}

// Design cell (x, y) of a prototype's grid: x is the major index.
size_t design_index(int x, int y) { return size_t(x * DESIGN_CELLS + y); }

// The captured picture laid over the component's own cells; a missing one keeps its place blank.
EditorPicture build_editor_picture(int64_t custom_id, const DesignGrid& grid) {
    const VectorRect rect = get_snapshot_rect(com_custom, custom_id);
    // Position 0 of the rect falls 15.5 cells into the grid, so a rect.min.x of -3.5 puts the
    // picture's left edge 12 cells from the grid's.
    EditorPicture picture{.at = grid.origin + ImVec2{rect.min.x + 15.5f, rect.min.y + 15.5f} * grid.cell};
    igSetCursorPos(picture.at);
    // Read before the picture is drawn, since drawing an item moves the cursor on.
    picture.screen = igGetCursorScreenPos();
    const std::optional<Texture> texture = preview_picture(get_captured_path(custom_id));
    // Sizes are in cells until multiplied by grid.cell; without a texture the snapshot rect
    // supplies the extent.
    const Vector2 units = texture.has_value() ? texture->size : rect.max - rect.min;
    picture.size = ImVec2{units.x, units.y} * grid.cell;
    draw_board_picture(texture, picture.size, {0.0f, 0.0f}, {1.0f, 1.0f}, igColor(0xFFFFFFFF), 0x00000000);
    return picture;
}

// One cell's button; a press on it starts the gesture there, hovering it moves the gesture's corner.
bool build_design_cell(PresenterContext& presenter, const std::optional<FoundryDragRect>& tint, int64_t custom_id,
                       int x, int y, const DesignGrid& grid) {
    const uint8_t code = working_color_code(get_selected_custom_component_color());
    const ImVec4 color = color_of_code(code);
    // The buttons share one label, so the row's ID pushed by the caller and this column's ID
    // together keep them distinct.
    igPushID_Int(x);
    igSetCursorPos(grid.origin + ImVec2{float(x), float(y)} * grid.cell);
    // The tint uses the colour code stored when the gesture began. Colours already painted are not
    // drawn by the cells; they can be seen only in the picture below.
    const ImVec4 base = tint.has_value() && is_in_drag_rect(*tint, x, y) ? color_of_code(tint->color_code) : CLEAR_CELL;
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_Button, base);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, {color.x, color.y, color.z, 0.5f});
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, color);
    igButton("##Button", {grid.cell, grid.cell});
    const bool hovered = igIsItemHovered(ImGuiHoveredFlags_DelayNone);
    std::optional<FoundryDragRect>& drag = presenter.board.drag_rect;
    const Point cell{int16_t(x), int16_t(y)};
    // A held button stays active, so while the mouse remains on the pressed cell the gesture is
    // rewritten each frame as that single cell. Dragging back onto it shrinks the rectangle to one
    // cell again.
    if (hovered && igIsItemActive()) {
        drag = FoundryDragRect{custom_id, code, cell, cell};
    } else if (hovered && drag.has_value()) {
        drag->current = cell;
    }
    igPopStyleColor(3);
    igPopStyleVar();
    igPopID();
    return hovered;
}

// Pin cells get no button: a gesture never starts on them.
bool build_design_cells(PresenterContext& presenter, const Prototype& prototype, int64_t custom_id,
                        const DesignGrid& grid) {
    // A copy taken before the loop: the cells change the gesture while they are built, and all of
    // them should be tinted by the same rectangle.
    const std::optional<FoundryDragRect> tint = presenter.board.drag_rect;
    bool any_hovered = false;
    for (int y = 0; y < DESIGN_CELLS; ++y) {
        igPushID_Int(y);
        for (int x = 0; x < DESIGN_CELLS; ++x) {
            // The low half of a design byte is the cell's kind, the high half its colour code.
            const uint8_t kind = prototype.design[design_index(x, y)] & 0x0F;
            // Skipped before any ID is pushed, so nothing needs popping. A rectangle dragged
            // across a pin cell still colours it, as painting does not look at the kind.
            if (kind == DESIGN_ID_INPUT || kind == DESIGN_ID_OUTPUT) continue;
            any_hovered |= build_design_cell(presenter, tint, custom_id, x, y, grid);
        }
        igPopID();
    }
    return any_hovered;
}

// Off the cells the gesture follows the mouse, held at the grid's edges.
void follow_mouse_off_cells(FoundryDragRect& drag, const DesignGrid& grid) {
    // Moves the cursor to the grid's corner only to learn its screen position, which makes m the
    // mouse offset from cell (0, 0) in pixels. By default ImGui reports no hover on other items
    // while one is held, so this also serves drags over cells beyond the pressed one.
    igSetCursorPos(grid.origin);
    const ImVec2 m = igGetMousePos() - igGetCursorScreenPos();
    // With cells of 12.8 pixels an offset of 40 is 3.125 and gives cell 3; a negative offset gives
    // 0, and one past the far edge gives DESIGN_CELLS - 1.
    auto to_cell = [&](float v) { return int16_t(std::clamp(int(std::trunc(v / grid.cell)), 0, DESIGN_CELLS - 1)); };
    drag.current = {to_cell(m.x), to_cell(m.y)};
}

void end_drag_gesture(PresenterContext& presenter) {
    std::optional<FoundryDragRect>& drag = presenter.board.drag_rect;
    // The right button cancels. It is tested first, so a release in the same frame finds no
    // gesture and paints nothing.
    if (igIsMouseClicked_InputFlags(1)) drag.reset();
    if (!drag.has_value() || !igIsMouseReleased_ID(0)) return;
    paint_design_rect(presenter, *drag);
    // Dropped whether or not the painting was stored, so a refused rectangle is not tried again.
    drag.reset();
}

}  // namespace

bool paint_design_rect(PresenterContext& presenter, const FoundryDragRect& rect) {
    if (rect.custom_id == 0 || !in_custom_prototypes(rect.custom_id)) return false;
    Prototype prototype = get_custom_prototype(rect.custom_id);
    for (int x = std::min(rect.anchor.x, rect.current.x); x <= std::max(rect.anchor.x, rect.current.x); ++x) {
        for (int y = std::min(rect.anchor.y, rect.current.y); y <= std::max(rect.anchor.y, rect.current.y); ++y) {
            uint8_t& cell = prototype.design[design_index(x, y)];
            // Only the high half is replaced: code 3 on a cell of 0x52 gives 0x32. Code 0 takes
            // the cell back to the default colour and keeps its kind.
            cell = uint8_t(rect.color_code << 4 | (cell & 0x0F));
        }
    }
    // A non-empty answer is the reason for a refusal; it is logged and no update is requested.
    const std::string refused = custom_prototypes_set(rect.custom_id, prototype);
    if (!refused.empty()) {
        log("Failed to store the painted component", refused);
        return false;
    }
    upgrade(presenter.update_state, UpdateRequest::RequestPreorder);
    return true;
}

void build_editor(ModelContext& model_ctx, PresenterContext& presenter, ImVec2 D, double s) {
    std::optional<FoundryDragRect>& drag = presenter.board.drag_rect;
    const int64_t id = get_schematic_custom_id(model_ctx);
    // The map refuses id 0, and an absent id has no grid to paint.
    if (id == 0 || !in_custom_prototypes(id)) {
        drag.reset();
        return;
    }
    // A gesture begun on another component must not be painted into this one, whose grid differs.
    if (drag.has_value() && drag->custom_id != id) drag.reset();
    push_font_at(font_bold, 0.8 * s);
    const Prototype prototype = get_custom_prototype(id);
    const DesignGrid grid{{0.4f * D.x, 30.0f * float(s)}, DESIGN_CELL_SIDE * float(s)};
    const EditorPicture picture = build_editor_picture(id, grid);
    const bool any_hovered = build_design_cells(presenter, prototype, id, grid);
    // Has to run after all cells have reported and before the gesture may end, or a release off
    // the cells would paint an outdated corner.
    if (!any_hovered && drag.has_value()) follow_mouse_off_cells(*drag, grid);
    end_drag_gesture(presenter);
    draw_pin_labels(id, picture.at, picture.screen, picture.size, s);
    pop_font_at();
}

}  // namespace korvella
