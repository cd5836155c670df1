/*
 * Reads the GUI library's draw data and identifier stack from its internals, and submits a drag
 * payload under the explorer's own type. The colour reads need a rendered frame, whereas the other
 * two need one in progress.
 */
#include "explorer_probe.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include "presenter/screens/board/file_explorer/explorer_state.hpp"

namespace korvella::test {

std::set<uint32_t> drawn_colors(float x0, float y0, float x1, float y1) {
    std::set<uint32_t> colors;
    const ImDrawData* data = ImGui::GetDrawData();
    // The GUI gives null before its first Render and again once a new frame has begun.
    if (data == nullptr) return colors;
    for (int list = 0; list < data->CmdListsCount; ++list) {
        for (const ImDrawVert& vertex : data->CmdLists[list]->VtxBuffer) {
            // Half-open bounds: rectangles that share an edge never both count a vertex.
            if (vertex.pos.x >= x0 && vertex.pos.x < x1 && vertex.pos.y >= y0 && vertex.pos.y < y1) {
                colors.insert(vertex.col);
            }
        }
    }
    return colors;
}

std::set<uint32_t> drawn_colors() { return drawn_colors(-1e9f, -1e9f, 1e9f, 1e9f); }

int id_stack_depth() { return ImGui::GetCurrentWindow()->IDStack.Size; }

void offer_outside_drag(int64_t kind, uintptr_t owner) {
    if (!ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceExtern)) return;
    const RowDragPayload payload{kind, owner};
    ImGui::SetDragDropPayload(DRAG_DROP_TYPE, &payload, sizeof payload);
    ImGui::EndDragDropSource();
}

}  // namespace korvella::test
