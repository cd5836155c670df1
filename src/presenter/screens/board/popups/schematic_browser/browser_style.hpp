// browser_style: what the schematic browser's columns and dialogs share: window flags, colours, the texts
// both columns show, and the answer buttons of the dialogs. Names of files and folders are the player's: they go into markup through
// `escape_markup`, so that they show as typed. Design pixels are multiplied by the UI scale.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/translations.hpp"
#include "platform/gui/gui_flags.hpp"

namespace korvella::schematic_browser {

// A title drawn into a child of its own that neither scrolls, shows nor takes input.
inline constexpr int32_t TITLE_CHILD_FLAGS =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground |
    ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoNavFocus;

inline constexpr uint32_t DIALOG_BACKGROUND = 0x303036FF;
inline constexpr uint32_t FIELD_BACKGROUND = 0x25252AFF;
inline constexpr uint32_t FIELD_BACKGROUND_HOVERED = 0x505055FF;
inline constexpr float DIALOG_ROUNDING = 10.0f;
inline constexpr float DIALOG_PADDING = 20.0f;
inline constexpr float DIALOG_ITEM_SPACING_X = 10.0f;
inline constexpr float DIALOG_ITEM_SPACING_Y = 20.0f;

inline const TranslatableText TEXT_LAST_EDIT{3133736200352866864, "Last edit"};
inline const TranslatableText TEXT_DESCRIPTION{3133795386916091656, "Description"};
inline const TranslatableText TEXT_SHARE{3133754460367152653, "Share"};
inline const TranslatableText TEXT_EXPORT{3133762604042376934, "Export"};
inline const TranslatableText TEXT_CANCEL{3133723270083417453, "Cancel"};

// The two answers of a dialog `width` wide, on one line: the confirming one (red) centred at 0.35 of the
// width, the cancelling one (blue) at 0.65. Which was clicked.
enum class DialogAnswer : uint8_t { none, confirm, cancel };
DialogAnswer build_answer_buttons(const std::string& confirm_label, const std::string& cancel_label,
                                  bool confirm_enabled, float width, float button_width);

}  // namespace korvella::schematic_browser
