/*
 * Answers questions about a finished frame by reading Dear ImGui's window list and the vertices in
 * its draw lists, since the library keeps no record of texts or pictures as such. Two walkers do
 * the groundwork: for_each_quad covers a window and its children and searches for the index
 * pattern of a rectangle, while for_each_list_quad goes through one draw list in steps of six
 * indices, filtered by texture. A character is recognised by the atlas coordinate of its quad's
 * top left corner. The probes read the current context, so call them after a frame and before the
 * next one rebuilds the lists.
 */
#include "gui_probe.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace korvella::test {

namespace {

WindowRect rect_of(const ImGuiWindow& window) {
    return {{window.Pos.x, window.Pos.y}, {window.Size.x, window.Size.y}};
}

// A child's name starts with its parent's name and a slash, so asking for "Hex" takes
// "Hex/rows_1A" but not "Hexagon". Active leaves out windows the library remembers from earlier
// frames, whose draw lists are out of date.
bool is_in_window(const ImGuiWindow& candidate, const std::string& window) {
    const std::string name = candidate.Name;
    return candidate.Active && (name == window || name.starts_with(window + "/"));
}

// A quad of the draw lists: its corner vertices, as the library writes a rectangle (indices b, b+1, b+2, b,
// b+2, b+3).
struct DrawnQuad {
    ImTextureID texture = nullptr;
    ImDrawVert first{};
    ImDrawVert opposite{};
};

void for_each_quad(const std::string& window, const std::function<void(const DrawnQuad&)>& visit) {
    for (ImGuiWindow* candidate : GImGui->Windows) {
        if (!is_in_window(*candidate, window)) continue;
        const ImDrawList& list = *candidate->DrawList;
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            const ImDrawIdx* idx = list.IdxBuffer.Data + cmd.IdxOffset;
            // Moves one index at a time, because triangles of other shapes may put a rectangle off
            // a multiple of six; after a match the extra step of 5 skips the rest of it. Writing
            // the bound as i + 6 keeps the unsigned arithmetic from wrapping for a command with
            // fewer than six indices.
            for (unsigned i = 0; i + 6 <= cmd.ElemCount; ++i) {
                const ImDrawIdx b = idx[i];
                if (idx[i + 1] != b + 1 || idx[i + 2] != b + 2 || idx[i + 3] != b || idx[i + 4] != b + 2 ||
                    idx[i + 5] != b + 3) {
                    continue;
                }
                const ImDrawVert* v = list.VtxBuffer.Data + cmd.VtxOffset + b;
                visit({cmd.TextureId, v[0], v[2]});
                i += 5;
            }
        }
    }
}

WindowRect rect_of(const DrawnQuad& quad) {
    return {{quad.first.pos.x, quad.first.pos.y},
            {quad.opposite.pos.x - quad.first.pos.x, quad.opposite.pos.y - quad.first.pos.y}};
}

// Glyphs of the built-in font by the top-left corner of their picture in the atlas.
std::map<std::pair<float, float>, char> glyphs_by_uv() {
    std::map<std::pair<float, float>, char> glyphs;
    const ImFont& font = *ImGui::GetIO().Fonts->Fonts[0];
    for (const ImFontGlyph& glyph : font.Glyphs) {
        // Blank glyphs such as the space leave no quad and are skipped. The float keys can be
        // compared exactly because the library copies U0 and V0 into the vertices of unclipped
        // text.
        if (glyph.Visible && glyph.Codepoint < 128) glyphs[{glyph.U0, glyph.V0}] = char(glyph.Codepoint);
    }
    return glyphs;
}

// The glyphs drawn, with the window position of each.
std::vector<std::pair<char, ImVec2>> drawn_glyphs(const char* window) {
    const std::map<std::pair<float, float>, char> glyphs = glyphs_by_uv();
    std::vector<std::pair<char, ImVec2>> drawn;
    const ImGuiWindow* owner = ImGui::FindWindowByName(window);
    for_each_quad(window, [&](const DrawnQuad& quad) {
        auto found = glyphs.find({quad.first.uv.x, quad.first.uv.y});
        // Filled shapes sample the atlas's white pixel, which is no glyph's corner. A picture may
        // share a glyph's coordinate by chance, hence the texture check as well.
        if (found == glyphs.end() || quad.texture != ImGui::GetIO().Fonts->TexID) return;
        // Relative to the named window even when one of its children drew the glyph.
        drawn.emplace_back(found->second, ImVec2{quad.first.pos.x - owner->Pos.x, quad.first.pos.y - owner->Pos.y});
    });
    return drawn;
}

// The quads of a window's draw list drawn from the font atlas or from other textures: each quad's first
// vertex is its top left corner, the third its bottom right.
template <typename Visit>
void for_each_list_quad(const ImDrawList& list, bool from_font_atlas, Visit&& visit) {
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if ((command.TextureId == ImGui::GetIO().Fonts->TexID) != from_font_atlas) continue;
        for (unsigned i = 0; i + 6 <= command.ElemCount; i += 6) {
            const auto vertex = [&](unsigned k) {
                return list.VtxBuffer[int(command.VtxOffset + list.IdxBuffer[int(command.IdxOffset + i + k)])];
            };
            visit(vertex(0), vertex(2));
        }
    }
}

// Printable characters by the atlas coordinate of their glyph's top left corner, in every font of the atlas.
std::map<std::pair<float, float>, std::pair<const ImFontGlyph*, char>> printable_glyphs_by_uv() {
    std::map<std::pair<float, float>, std::pair<const ImFontGlyph*, char>> glyphs;
    for (const ImFont* font : ImGui::GetIO().Fonts->Fonts) {
        for (char c = 33; c < 127; ++c) {
            const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
            // emplace keeps the first font's entry when two share a coordinate. The glyph is
            // stored with its character because texts_drawn needs its metrics.
            if (glyph != nullptr) glyphs.emplace(std::pair{glyph->U0, glyph->V0}, std::pair{glyph, c});
        }
    }
    return glyphs;
}

}  // namespace

std::vector<WindowRect> drawn_images(const char* window, uint32_t texture) {
    std::vector<WindowRect> rects;
    for_each_quad(window, [&](const DrawnQuad& quad) {
        const bool whole = quad.first.uv.x == 0.0f && quad.first.uv.y == 0.0f && quad.opposite.uv.x == 1.0f &&
                           quad.opposite.uv.y == 1.0f;
        if (whole && quad.texture == reinterpret_cast<ImTextureID>(uintptr_t(texture))) rects.push_back(rect_of(quad));
    });
    return rects;
}

std::vector<WindowRect> drawn_rects(const char* window, uint32_t rrggbbaa) {
    // Splits the colour into the channels that IM_COL32 packs in the library's own byte order:
    // 0x11223344 gives red 0x11, green 0x22, blue 0x33 and alpha 0x44.
    const ImU32 packed = IM_COL32(rrggbbaa >> 24, (rrggbbaa >> 16) & 0xFF, (rrggbbaa >> 8) & 0xFF, rrggbbaa & 0xFF);
    std::vector<WindowRect> rects;
    for_each_quad(window, [&](const DrawnQuad& quad) {
        if (quad.first.col == packed && quad.opposite.col == packed) rects.push_back(rect_of(quad));
    });
    return rects;
}

std::string drawn_text(const char* window) {
    std::string text;
    for (const auto& [glyph, pos] : drawn_glyphs(window)) text.push_back(glyph);
    return text;
}

std::optional<ImVec2> first_text_pos(const char* window) {
    const std::vector<std::pair<char, ImVec2>> glyphs = drawn_glyphs(window);
    if (glyphs.empty()) return std::nullopt;
    return glyphs.front().second;
}

std::optional<ImVec2> text_pos(const char* window, const std::string& text) {
    const std::vector<std::pair<char, ImVec2>> glyphs = drawn_glyphs(window);
    std::string drawn;
    for (const auto& [glyph, pos] : glyphs) drawn.push_back(glyph);
    // drawn has one character per glyph, so an offset in the string is also an index into glyphs:
    // with "ABCA" drawn, "CA" is found at 2 and glyphs[2] is the C.
    const size_t found = drawn.find(text);
    if (found == std::string::npos) return std::nullopt;
    return glyphs[found].second;
}

std::optional<WindowRect> window_rect(const char* name) {
    // Active is not looked at, so a window that has closed can still answer with its last place;
    // window_drawn tells the two apart.
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    if (window == nullptr) return std::nullopt;
    return rect_of(*window);
}

bool window_drawn(const char* name) {
    ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window != nullptr && window->Active;
}

// The library names a child "parent/child_" and the child's id in hexadecimal.
std::string child_name(const char* window, const char* child) {
    const std::string prefix = std::string(window) + "/" + child + "_";
    for (ImGuiWindow* candidate : GImGui->Windows) {
        if (std::string(candidate->Name).starts_with(prefix) && candidate->Active) return candidate->Name;
    }
    return "";
}

std::optional<WindowRect> child_rect(const char* window, const char* child) {
    const std::string name = child_name(window, child);
    if (name.empty()) return std::nullopt;
    return rect_of(*ImGui::FindWindowByName(name.c_str()));
}

void move_window(const char* name, ImVec2 pos) { ImGui::SetWindowPos(name, {pos.x, pos.y}); }

void resize_window(const char* name, ImVec2 size) { ImGui::SetWindowSize(name, {size.x, size.y}); }

std::optional<ImVec2> image_uv_at(const char* window, ImVec2 point) {
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr) return std::nullopt;
    std::optional<ImVec2> uv;
    for_each_list_quad(*found->DrawList, false, [&](const ImDrawVert& corner, const ImDrawVert&) {
        // The corner must match exactly. A later image at the same point replaces an earlier one,
        // so the answer is the one drawn on top.
        if (corner.pos.x == point.x && corner.pos.y == point.y) uv = ImVec2{corner.uv.x, corner.uv.y};
    });
    return uv;
}

std::vector<DrawnText> texts_drawn(const char* window) {
    std::vector<DrawnText> texts;
    ImGuiWindow* found = ImGui::FindWindowByName(window);
    if (found == nullptr) return texts;
    const auto glyphs = printable_glyphs_by_uv();
    float pen_x = 0.0f;  // where the next character of the current text would start
    float advance = 0.0f;
    for_each_list_quad(*found->DrawList, true, [&](const ImDrawVert& top_left, const ImDrawVert& bottom_right) {
        const auto at = glyphs.find({top_left.uv.x, top_left.uv.y});
        if (at == glyphs.end()) return;  // a filled shape
        const auto [glyph, c] = at->second;
        const float scale = (bottom_right.pos.x - top_left.pos.x) / (glyph->X1 - glyph->X0);
        // Taking the glyph's own offset away gives the pen position, so that a tall letter and a
        // low comma on one line have the same y.
        const ImVec2 origin{top_left.pos.x - glyph->X0 * scale, top_left.pos.y - glyph->Y0 * scale};
        const bool same_line =
            !texts.empty() && std::abs(texts.back().pos.y - origin.y) < 0.5f && origin.x >= pen_x - 0.5f * advance;
        // Measured in widths of the previous character, which suits a monospaced font: with the
        // pen at 107 and an advance of 7, an origin at 114 means one blank, and 121 means two,
        // which starts a new text. The first character takes the 0 branch, so the initial advance
        // of 0 is no divisor.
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
