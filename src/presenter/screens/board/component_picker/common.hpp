// common: what the component menu's views share: one component tile (`build_component`: preview, remaining
// count, hotkey badge, pick-up and drag-and-drop onto the board), one folder row (`build_category`: its tile,
// short label and badge, and its open contents), the remaining count of an entry and its stored hotkey.
// Preview images come from the texture cache unless a lookup is installed. Main thread, inside the menu's
// GUI window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr ImVec2 ITEM_SIZE{60.0f, 60.0f};
inline constexpr ImVec2 SPACING{5.0f, 5.0f};
inline constexpr size_t FOLDER_LABEL_CODE_POINTS = 6;
// Kept clear on each side of a folder's label, times the UI scale.
inline constexpr float FOLDER_LABEL_MARGIN = 4.0f;

// Which component a tile stands for and whether it may show its hotkey badge (deep tree only).
struct MenuTile {
    ComponentKind kind = com_none;  // com_custom for a custom component
    int64_t custom_id = 0;          // com_custom
    bool with_badge = false;
    bool operator==(const MenuTile&) const = default;
};

// The three kinds of folder row.
enum FolderRowKind : uint8_t { frk_mini, frk_deep_nested, frk_deep_top };

// What every tile and row of one menu build shares.
struct MenuFrame {
    Vector2 screen_size{};
    double scale = 1.0;
    const ViewModel* camera = nullptr;  // the board camera, for the board point under the mouse on a drop
};

// Entries. Remaining count: below zero no limit, zero used up. A built-in entry's budget limits it only when
// it is not negative; its uses may exceed it (a custom component holding several), which leaves zero.
int64_t remaining_count(const ComponentMenuNode& node);
// The hotkey code stored for an entry; `folder_prefix` is the names of the folders above it, each followed by
// "/" (the key of a custom folder's table entry). 0 when none is stored.
int64_t stored_hotkey(const ComponentMenuNode& node, const std::string& folder_prefix);
// The one character shown for a code: A to Z and 0 to 9, "" otherwise.
std::string hotkey_text(int64_t code);
// A folder's label: its first six code points, upper-cased.
std::string folder_label(const std::string& name);

// Preview images: the lookup answers nothing for a picture it cannot load.
using PreviewTextureLookup = std::optional<Texture> (*)(const std::string& path, FilterMode filter, WrapMode wrap);
void set_preview_texture_lookup(PreviewTextureLookup lookup);  // null: the texture cache

// One component tile at the slot left of `pos`; the tile's top-left corner, or `pos` when there is no preview.
Vector2 build_component(const std::vector<size_t>& path, int64_t hotkey, const MenuTile& tile, int64_t count,
                        ModelContext& model_ctx, PresenterContext& presenter_ctx, bool show_tooltip, Vector2 pos,
                        const MenuFrame& frame);

// One folder row; `path` is restored before it returns. The next entry's or row's position.
Vector2 build_category(FolderRowKind row, std::vector<size_t>& path, const std::string& folder_key,
                       const ComponentMenuNode& node, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                       Vector2 pos, const MenuFrame& frame);

// One entry of a folder's contents by its kind: a folder as a row of that kind, a component as a tile (with
// its badge unless the row is a mini one). `parent_key` is the folder key above it followed by "/", or "".
Vector2 build_menu_entry(FolderRowKind row, std::vector<size_t>& path, const std::string& parent_key,
                         const ComponentMenuNode& node, ModelContext& model_ctx, PresenterContext& presenter_ctx,
                         Vector2 pos, const MenuFrame& frame);

}  // namespace korvella
