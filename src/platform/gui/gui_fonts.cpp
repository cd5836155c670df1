#include "gui_fonts.hpp"

#include <imgui.h>
#include <stb_truetype.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace korvella {

namespace {

constexpr int32_t PREFERRED_ATLAS_WIDTH = 8192;

// Meanings as the panels give them, onto Font Awesome 4.7's glyphs.
const std::vector<IconRemap> ICON_REMAP = {
    {0xF002, 0xF1B2},  // gate: cube
    {0xF253, 0xF253},  // delay: hourglass
    {0xEA6B, 0xF0E7},  // energy: bolt
    {0xF0C9, 0xF0C9},  // main menu: bars
    {0xE83D, 0xF140},  // level objectives: bullseye
    {0xF15B, 0xF15B},  // switch schematic: file
    {0xEBA5, 0xF02D},  // manual: book
    {0xED0F, 0xF02D},  // manual page: book
    {0xF0E8, 0xF0E8},  // level map: sitemap
    {0xF2DB, 0xF2DB},  // foundry: microchip
    {0xE9DD, 0xF060},  // back: arrow left
    {0xE823, 0xF00D},  // close: times
    {0xED2C, 0xF0EB},  // view hints: light bulb
    {0xEA27, 0xF00E},  // zoom in: magnifier plus
    {0xEA29, 0xF010},  // zoom out: magnifier minus
    {0xEA2E, 0xF051},  // next (cycle, page): step forward
    {0xEA2C, 0xF048},  // previous (cycle, page): step backward
    {0xEA49, 0xF04C},  // shown while running fast: pause
    {0xF00F, 0xF050},  // run fast: fast forward
    {0xE943, 0xF021},  // reset: refresh
    {0xE847, 0xF247},  // multi select: object group
    {0xE835, 0xF014},  // delete tool, delete page, default colour: trash
    {0xE8E1, 0xF075},  // wire comment tool: comment
    {0xE85D, 0xF07E},  // bit size tool: horizontal arrows
    {0xE851, 0xF054},  // panel collapsed: chevron right
    {0xE854, 0xF078},  // panel expanded: chevron down
    {0xE820, 0xF067},  // add page: plus
    {0xE96B, 0xF040},  // edit: pencil
    {0xE816, 0xF09C},  // unlocked: open lock
    {0xE817, 0xF023},  // locked: lock
    {0xF1F8, 0xF1F8},  // delete file: trash
    {0xECFB, 0xF044},  // rename: pencil in a square
    {0xF24D, 0xF24D},  // clone: clone
    {0xE82E, 0xF07C},  // load: open folder
    {0xE8CD, 0xF0C1},  // link: chain
    {0xE881, 0xF1B3},  // sandbox: cubes
    {0xE89F, 0xF0D0},  // infer size automatically: magic wand
    {0xE872, 0xF007},  // online profile: user
    {0xEDD7, 0xF1FC},  // wire colour: paint brush
    {0xE843, 0xF27A},  // wire comments: speech bubble with dots
    {0xE92E, 0xF063},  // vote down: arrow down
    {0xE931, 0xF062},  // vote up: arrow up
};

// Glyph ranges live as long as the fonts that use them.
const ImWchar TEXT_RANGES[] = {
    0x0020, 0x024F,  // Latin, Latin extended
    0x0370, 0x03FF,  // Greek
    0x0400, 0x052F,  // Cyrillic
    0x2000, 0x206F,  // punctuation
    0x20A0, 0x20CF,  // currency
    0x2100, 0x22FF,  // letter-like symbols, arrows, mathematical operators
    0x2500, 0x25FF,  // box drawing, shapes
    0xFFFD, 0xFFFD,  // replacement character
    0,
};
const ImWchar ICON_RANGES[] = {0xF000, 0xF2FF, 0};

// Marks a font built from an icon file, to remap after the build.
struct FontRegistry {
    std::vector<ImFont*> with_icons{};
    bool dirty = true;
    bool editor_font_tried = false;
    ImFont* editor_font = nullptr;
    ImFont* text_font = nullptr;  // the first font loaded whose main file gives text
    std::set<std::string> kept_texts{};
    // Each file added: its place in the atlas's font configurations and the ranges it was added with.
    std::vector<std::pair<int, const ImWchar*>> file_ranges{};
    std::deque<ImVector<ImWchar>> merged_ranges{};  // a deque: the atlas points into its arrays
};

FontRegistry& registry() {
    static FontRegistry fonts;
    return fonts;
}

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool has_icon_glyphs(const std::vector<unsigned char>& data) {
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) return false;
    return stbtt_FindGlyphIndex(&info, 0xF000) != 0 && stbtt_FindGlyphIndex(&info, 'A') == 0;
}

std::string file_name_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

const ImWchar* ranges_of(GlyphSet set) {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    switch (set) {
    case gs_text: return TEXT_RANGES;
    case gs_icons: return ICON_RANGES;
    case gs_japanese: return atlas.GetGlyphRangesJapanese();
    case gs_chinese_simplified: return atlas.GetGlyphRangesChineseSimplifiedCommon();
    case gs_chinese_full: return atlas.GetGlyphRangesChineseFull();
    }
    return TEXT_RANGES;
}

// Adds one file to the atlas; merged into the previous font unless it is the first file of a font. `added`
// learns what the file gave.
ImFont* add_font_file(const std::string& path, float size_pixels, bool merge, GlyphSet* added = nullptr) {
    std::vector<unsigned char> data = read_file(path);
    if (data.empty()) return nullptr;
    GlyphSet set = has_icon_glyphs(data) ? gs_icons : glyph_set_of(path);
    if (added != nullptr) *added = set;
    ImFontConfig config;
    config.MergeMode = merge;
    config.FontDataOwnedByAtlas = true;
    // Ideographs are many: rasterise them without horizontal oversampling to keep the atlas small.
    config.OversampleH = set == gs_text || set == gs_icons ? 2 : 1;
    config.OversampleV = 1;
    config.PixelSnapH = set != gs_text;
    void* owned = IM_ALLOC(data.size());
    std::copy(data.begin(), data.end(), static_cast<unsigned char*>(owned));
    ImFont* font = ImGui::GetIO().Fonts->AddFontFromMemoryTTF(owned, static_cast<int>(data.size()), size_pixels,
                                                              &config, ranges_of(set));
    if (font == nullptr) return nullptr;
    if (set == gs_icons) registry().with_icons.push_back(font);
    registry().file_ranges.emplace_back(ImGui::GetIO().Fonts->ConfigData.Size - 1, ranges_of(set));
    return font;
}

// Every file is asked for the kept characters besides its own ranges; the build takes those the file has.
void add_kept_glyphs(ImFontAtlas& atlas) {
    FontRegistry& fonts = registry();
    if (fonts.kept_texts.empty()) return;
    fonts.merged_ranges.clear();
    for (const auto& [index, own] : fonts.file_ranges) {
        if (index >= atlas.ConfigData.Size) continue;
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(own);
        for (const std::string& text : fonts.kept_texts) builder.AddText(text.c_str());
        ImVector<ImWchar>& merged = fonts.merged_ranges.emplace_back();
        builder.BuildRanges(&merged);
        atlas.ConfigData[index].GlyphRanges = merged.Data;
    }
}

void apply_icon_remaps() {
    for (ImFont* font : registry().with_icons) {
        for (const IconRemap& remap : ICON_REMAP) {
            if (remap.code_point != remap.glyph) font->AddRemapChar(remap.code_point, remap.glyph);
        }
    }
}

}  // namespace

const std::vector<IconRemap>& icon_remap_table() { return ICON_REMAP; }

GlyphSet glyph_set_of(const std::string& path) {
    std::string name = file_name_of(path);
    if (name.find("JP") != std::string::npos) return gs_japanese;
    if (name.find("TC") != std::string::npos) return gs_chinese_full;
    if (name.find("SC") != std::string::npos) return gs_chinese_simplified;
    return gs_text;
}

bool is_readable_font(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    return file.read(magic, 4) && file.gcount() == 4;
}

ImFont* igLoadFont(const char* path, const char* const* further_files, int32_t further_count, float size_pixels) {
    GlyphSet set = gs_text;
    ImFont* font = add_font_file(path, size_pixels, false, &set);
    if (font == nullptr) return nullptr;
    for (int32_t k = 0; k < further_count; ++k) add_font_file(further_files[k], size_pixels, true);
    FontRegistry& fonts = registry();
    if (fonts.text_font == nullptr && set == gs_text) fonts.text_font = font;
    if (!fonts.editor_font_tried) {
        fonts.editor_font_tried = true;
        fonts.editor_font = add_font_file(folder_of(path) + "/" + EDITOR_FONT_FILE, EDITOR_FONT_PIXELS, false);
    }
    fonts.dirty = true;
    return font;
}

void gui_keep_glyphs(std::string_view text) {
    if (text.empty() || !registry().kept_texts.emplace(text).second) return;
    registry().dirty = true;
}

ImFont* gui_editor_font() { return registry().editor_font; }

ImFont* gui_text_font() { return registry().text_font; }

bool gui_build_font_atlas(int32_t max_texture_size) {
    if (!registry().dirty) return false;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    if (atlas.Fonts.empty()) atlas.AddFontDefault();
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // The board's texts sample the atlas with linear filtering, scaled: a glyph must not pick up its neighbours.
    atlas.TexGlyphPadding = 2;
    // Wide enough that the height stays within the limit too (tall atlases are the CJK ones); a GPU that
    // takes wider textures gets a wider, lower atlas when the first one is too tall.
    atlas.TexDesiredWidth = std::min(max_texture_size, PREFERRED_ATLAS_WIDTH);
    add_kept_glyphs(atlas);
    if (!atlas.Build()) return false;
    if (max_texture_size > PREFERRED_ATLAS_WIDTH && atlas.TexHeight > max_texture_size) {
        atlas.TexDesiredWidth = max_texture_size;
        if (!atlas.Build()) return false;
    }
    apply_icon_remaps();
    registry().dirty = false;
    return true;
}

bool gui_font_atlas_dirty() { return registry().dirty; }

std::array<int32_t, 2> gui_font_atlas_size() {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    return {atlas.TexWidth, atlas.TexHeight};
}

void gui_mark_font_atlas_dirty() { registry().dirty = true; }

void gui_forget_fonts() { registry() = {}; }

}  // namespace korvella
