/*
 * Starts from the default palette and overwrites single entries line by line, then hands the
 * finished palette to the context and the editor widgets together. Each line passes three checks
 * in order (shape, slot, colour), and the first that fails logs the line and leaves the palette
 * untouched.
 */
#include "presenter/flows/programs/ide_palette_file.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/store/text_files.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/strings.hpp"

namespace korvella {

namespace {

// The parts are views into the text, which must outlive them. Empty parts are kept: "a==b" gives
// three parts, and an empty text gives one empty part.
std::vector<std::string_view> split_at(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        // For the last part end is npos, and substr cuts the huge count down to the rest of the
        // text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A name of a hardcoded slot is refused just like an unknown name, so the caller logs the same
// message for both.
std::optional<ImEditorPaletteIndex> editable_slot(std::string_view key) {
    std::optional<ImEditorPaletteIndex> slot = find_palette_slot(key);
    if (!slot || static_cast<int>(*slot) < HARDCODED_PALETTE_SLOTS) return std::nullopt;
    return slot;
}

// "#RRGGBB" as an opaque packed colour.
std::optional<uint32_t> palette_color(std::string_view text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    uint32_t rgb = 0;
    const char* digits_end = text.data() + text.size();
    // from_chars stops without an error at the first character that is no hex digit: "#12G456"
    // would read as 0x12. Comparing end with digits_end rejects it.
    auto [end, error] = std::from_chars(text.data() + 1, digits_end, rgb, 16);
    if (error != std::errc{} || end != digits_end) return std::nullopt;
    // The narrowing casts pick out one byte each: 0x336699 gives 0x33, 0x66 and 0x99.
    return igPackedColor32(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                           255);
}

void apply_palette_line(EditorPalette& palette, std::string_view line) {
    const std::vector<std::string_view> parts = split_at(line, '=');
    if (parts.size() != 2) {
        log("Invalid line in ide_palette.txt:", line);
        return;
    }
    const std::optional<ImEditorPaletteIndex> slot = editable_slot(strip(parts[0]));
    if (!slot) {
        log("Invalid index in ide_palette.txt:", line);
        return;
    }
    const std::optional<uint32_t> color = palette_color(strip(parts[1]));
    if (!color) {
        log("Invalid color in ide_palette.txt:", line);
        return;
    }
    palette[static_cast<size_t>(*slot)] = *color;
}

}  // namespace

EditorPalette parse_ide_palette(std::string_view text) {
    EditorPalette palette = default_editor_palette();
    for (std::string_view raw : split_at(text, '\n')) {
        const std::string_view line = strip(raw);
        if (!line.empty()) apply_palette_line(palette, line);
    }
    return palette;
}

void apply_ide_palette(PresenterContext& presenter_ctx, const EditorPalette& palette) {
    presenter_ctx.ide_palette = palette;
    igEditorSetPalette(palette);
}

bool reload_ide_color_palette(PresenterContext& presenter_ctx) {
    std::optional<std::string> text;
    try {
        text = read_text_file(global_save_base_path + "/" + IDE_PALETTE_FILE_NAME);
    } catch (const FileError& error) {
        // The previous palette stands: a file the player cannot fix from the game must not stop it.
        log("Failed to read ide_palette.txt:", error.what());
        return false;
    }
    // Without a file the defaults are applied, so removing the file and reloading takes back its
    // colours.
    apply_ide_palette(presenter_ctx, text ? parse_ide_palette(*text) : default_editor_palette());
    return true;
}

}  // namespace korvella
