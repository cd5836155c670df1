/*
 * Recovers what a frame drew from the GUI library's own window list and draw lists. Window queries
 * look a window up by name and read its state; the image and text queries walk its quads, which
 * for_each_quad filters by whether they use the font atlas. Text is rebuilt by matching texture
 * coordinates to glyphs and measuring the space between them. A current GUI context is needed
 * throughout.
 */
#include "gui_probe.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <map>
#include <utility>

namespace korvella::test {

namespace {

WindowRect rect_of(const ImGuiWindow& window) {
    return {{window.Pos.x, window.Pos.y}, {window.Size.x, window.Size.y}};
}

// The quads of a window's draw list drawn from the font atlas or from other textures: each quad's first
// vertex is its top left corner, the third its bottom right.
template <typename Visit>
void for_each_quad(const ImDrawList& list, bool from_font_atlas, Visit&& visit) {
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if ((command.TextureId == ImGui::GetIO().Fonts->TexID) != from_font_atlas) continue;
        // A quad is two triangles, six indices in the order 0, 1, 2, 0, 2, 3, so positions 0 and 2
        // are opposite corners. Fewer than six indices left over are skipped.
        for (unsigned i = 0; i + 6 <= command.ElemCount; i += 6) {
            const auto vertex = [&](unsigned k) {
                return list.VtxBuffer[int(command.VtxOffset + list.IdxBuffer[int(command.IdxOffset + i + k)])];
            };
            visit(vertex(0), vertex(2));
        }
    }
}

// Printable characters by the atlas coordinate of their glyph's top left corner, in every font of the atlas.
std::map<std::pair<float, float>, std::pair<const ImFontGlyph*, char>> glyphs_by_uv() {
    std::map<std::pair<float, float>, std::pair<const ImFontGlyph*, char>> glyphs;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        for (char c = 33; c < 127; ++c) {
            // Without the fallback, a character the font lacks gives null instead of the fallback
            // glyph, which would be listed under the wrong character. The space is not in the
            // range because it draws no quad.
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            if (glyph != nullptr) glyphs.emplace(std::pair{glyph->U0, glyph->V0}, std::pair{glyph, c});
        }
    }
    return glyphs;
}

}  // namespace

// A window stays findable after it stops being built, so a result does not show that the last
// frame drew it.
std::optional<WindowRect> window_rect(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr) return std::nullopt;
    return rect_of(*window);
}

// The library names a child "parent/child_" and the child's id in hexadecimal.
std::optional<WindowRect> child_rect(const char* window, const char* child) {
    const std::string prefix = std::string(window) + "/" + child + "_";
    for (ImGuiWindow* candidate : GImGui->Windows) {
        // The Active test passes over children kept from earlier frames.
        if (std::string(candidate->Name).starts_with(prefix) && candidate->Active) return rect_of(*candidate);
    }
    return std::nullopt;
}

bool is_window_drawn(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->Active;
}

void move_window(const char* name, ImVec2 pos) { ImGui::SetWindowPos(name, {pos.x, pos.y}); }

std::optional<ImVec2> image_uv_at(const char* window, ImVec2 point) {
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr) return std::nullopt;
    std::optional<ImVec2> uv;
    for_each_quad(*found->DrawList, false, [&](const ImDrawVert& corner, const ImDrawVert&) {
        // The comparison is exact. When two images start at the point, the one drawn later, on
        // top, wins.
        if (corner.pos.x == point.x && corner.pos.y == point.y) uv = ImVec2{corner.uv.x, corner.uv.y};
    });
    return uv;
}

std::vector<DrawnText> texts_drawn(const char* window) {
    std::vector<DrawnText> texts;
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr) return texts;
    const auto glyphs = glyphs_by_uv();
    float pen_x = 0.0f;  // where the next character of the current text would start
    float advance = 0.0f;
    for_each_quad(*found->DrawList, true, [&](const ImDrawVert& top_left, const ImDrawVert& bottom_right) {
        const auto at = glyphs.find({top_left.uv.x, top_left.uv.y});
        if (at == glyphs.end()) return;  // a filled shape
        const auto [glyph, c] = at->second;
        const float scale = (bottom_right.pos.x - top_left.pos.x) / (glyph->X1 - glyph->X0);
        // Taking off the glyph's own offset gives the pen position and the line's top, so a tall
        // and a low letter on one line get the same y.
        const ImVec2 origin{top_left.pos.x - glyph->X0 * scale, top_left.pos.y - glyph->Y0 * scale};
        const bool same_line =
            !texts.empty() && std::abs(texts.back().pos.y - origin.y) < 0.5f && origin.x >= pen_x - 0.5f * advance;
        // Blanks leave no quad and are counted in advances of the preceding character: with the
        // pen at 100 and an advance of 8, a glyph at 108 follows one blank. A gap of two or more
        // starts a new text.
        const float gap = same_line ? std::round((origin.x - pen_x) / advance) : 0.0f;
        if (!same_line || gap > 1.0f) {
            texts.push_back({origin, ""});
        } else {
            texts.back().text.append(static_cast<size_t>(gap), ' ');
        }
        texts.back().text += c;
        advance = glyph->AdvanceX * scale;
        pen_x = origin.x + advance;
    });
    return texts;
}

}  // namespace korvella::test
