// ide_palette_file: the editor widgets' palette from the built-in defaults and the player's optional
// "ide_palette.txt" in the save folder, kept in the presenter context and handed to the widgets. Read at
// start-up and on the console's reload; every reload starts from the defaults. Main thread only.
//
// The file: lines of key "=" "#RRGGBB" (blanks around either part, CR LF and blank lines allowed, no
// comments). The key is a slot name (see find_palette_slot); slots 0 to 17 keep their defaults. Colours are
// opaque. A bad line is logged and loses only its own entry; a later line for a slot wins.
#pragma once

#include <string>
#include <string_view>

#include "presenter/gui/editor_palette.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr const char* IDE_PALETTE_FILE_NAME = "ide_palette.txt";
inline constexpr int HARDCODED_PALETTE_SLOTS = 18;  // Default to Highlightedlinefill6

// The defaults with the file's lines applied.
EditorPalette parse_ide_palette(std::string_view text);
// Stores the palette in the context and hands it to the widgets.
void apply_ide_palette(PresenterContext& presenter_ctx, const EditorPalette& palette);
// True once the palette is applied, with or without a file. A file that cannot be read is logged and
// changes nothing: false.
bool reload_ide_color_palette(PresenterContext& presenter_ctx);

}  // namespace korvella
