// item_description: the schematic browser's right column: the details of the entry selected in the tree (a
// schematic's picture, scores, menu switch, dependants and description; a folder's picture, last change and
// count; the parent row's picture), read once per selection into the browser's info_cache, and the two
// dialogs that a schematic's buttons open: sharing it on the hub and exporting the board's circuit as
// hardware description. Main thread, inside the schematic browser's window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "model/store/sanitized_path.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/gui/markup/markup.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::schematic_browser {

inline const TranslatableText TEXT_GATE{3133795192766583497, "Gate"};
inline const TranslatableText TEXT_DELAY{3133743118901497406, "Delay"};
inline const TranslatableText TEXT_VISIBLE_IN_MENU{3133734084132835354, "Visible in menu"};
inline const TranslatableText TEXT_USED_IN_ARCHITECTURES_HEADING{3133719184997172542, "Used in architectures"};
inline const TranslatableText TEXT_USED_IN_COMPONENTS_HEADING{3133732645745463577, "Used in components"};
inline const TranslatableText TEXT_TO_PARENT_FOLDER{3133715827374884671, "To parent folder"};
inline const TranslatableText TEXT_SCHEMATICS{0, "Schematics"};

inline constexpr const char* HUB_SHARE_POPUP = "##HubUpload";
inline constexpr const char* VERILOG_EXPORT_POPUP = "##VerilogExport";
inline constexpr float DETAILS_MARGIN = 30.0f;
inline constexpr float PREVIEW_SIDE = 125.0f;
inline constexpr float PREVIEW_MAX_ASPECT = 2.8f;  // wider pictures are drawn 2.8 sides wide
inline constexpr float DETAILS_ROWS_TOP = 200.0f;

// The column, 0.4 of the window wide, at the cursor.
void build_item_description(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                            ImVec2 display_size, double scale);

// A preview picture's drawn size at scale 1: 125 high, unless it is wider than 2.8 : 1, then 350 wide.
ImVec2 preview_size(uint32_t width, uint32_t height);

// Which of "Share" and "Export" a schematic of the loaded level offers.
struct DetailButtons {
    bool share = false;
    bool export_circuit = false;
    bool operator==(const DetailButtons&) const = default;
};
DetailButtons detail_buttons(std::string_view level_id, bool has_server_token);
// "Share", or while an upload runs its progress in percent, at most 100.
std::string share_label(int64_t upload_progress);

// The two dialogs, drawn while open.
void build_hub_share_popup(ModelContext& model_ctx, PresenterContext& presenter_ctx, SchematicFileBrowser& state,
                           ImVec2 display_size, double scale);
void build_verilog_export_popup(ModelContext& model_ctx, SchematicFileBrowser& state, ImVec2 display_size,
                                double scale);

// The hub category of a share from the loaded level: components from the foundry, architectures elsewhere.
HubCategory share_category();
// The upload a share replaces: the chosen id while it is still among the player's own uploads of the
// category in the list as it is now; else 0, a new upload.
uint32_t replaced_hub_id(const HubState& hub, HubCategory category, uint32_t chosen);
// The last component of an export folder, trailing slashes aside.
std::string export_name(std::string_view folder);

// The agreement line's markup style: drawn from the window x `origin_x`, its lines 20 design pixels apart.
MarkupStyle agreement_style(double origin_x, double scale);
// The agreement's link opens the public CC0 deed in the desktop's browser: our own constant address, never
// one from the text, handed over as one argument (no shell).
inline constexpr const char* CC0_DEED_URL = "https://creativecommons.org/publicdomain/zero/1.0/";
void open_licence_page();

}  // namespace korvella::schematic_browser
