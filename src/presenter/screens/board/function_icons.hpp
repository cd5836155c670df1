// function_icons: the board toolbar at the top left of the board screen, right of the status strip: two
// columns of square buttons for the camera zoom, the cycle controls (next, run fast, previous, reset) and the
// editing tools (multi select, delete, wire comment, bit size), with the wire colour picker and the guidance
// arrow that points at the run button. Hidden rows leave no gap. Hovered buttons write their hint for the hint
// box. The picker's open flag is its only state between frames. Main thread, inside the board screen's root
// window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/state/presenter_context.hpp"
#include "presenter/values/camera.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella::function_icons {

inline constexpr float BUTTON_SIZE = 60.0f;
inline constexpr float BUTTON_SPACING = 0.2f;  // of the button size
inline constexpr double SPEED_HINT_SECONDS = 5.0;

inline const TranslatableText TEXT_ZOOM_IN{3133780451578314373, "Zoom in"};
inline const TranslatableText TEXT_ZOOM_OUT{3133784434122873489, "Zoom out"};
inline const TranslatableText TEXT_NEXT{3133780746616574054, "Next ({key}) (Right click for go to cycle)"};
inline const TranslatableText TEXT_RUN_FAST{3133754853798559740, "Run fast ({key}) (right click: change speed)"};
inline const TranslatableText TEXT_PREV{3133766405942066048, "Prev"};
inline const TranslatableText TEXT_RESET{3133739440928972984, "Reset ({key})"};
inline const TranslatableText TEXT_MULTI_SELECT{3133785147529532131, "Multi select (Hotkey: SHIFT & drag)"};
inline const TranslatableText TEXT_DELETE{3133753448014080434, "Delete (Hotkey: Right click)"};
inline const TranslatableText TEXT_WIRE_COMMENT{3133769987793052607, "Wire comment (Click on wire)"};
inline const TranslatableText TEXT_WIRE_COLOR{3133778287906849040, "Wire color"};
inline const TranslatableText TEXT_BIT_SIZE{3133768617247634978, "Bit size (right click: change size)"};
inline const TranslatableText TEXT_CLICK_TO_RUN{3133742454393978813, "Click this button to run tests"};
inline const TranslatableText TEXT_RAISE_SPEED{3133736396661222670, "Right-click here to increase cycle speed"};

inline constexpr const char* WIRE_HEAD_MASK = "wire/head_mask.png";
inline constexpr const char* WIRE_HEAD_DEFAULT = "wire/head_default.png";

// WIRE_COLORS of the presenter context's palette: red, green, blue; index 0 is never shown by the picker.
inline constexpr std::array<std::array<float, 3>, 11> WIRE_COLORS = {{
    {0.89f, 0.62f, 0.27f},
    {0.86f, 0.89f, 0.27f},
    {0.59f, 0.89f, 0.27f},
    {0.27f, 0.89f, 0.59f},
    {0.27f, 0.89f, 0.89f},
    {0.36f, 0.36f, 0.92f},
    {0.59f, 0.27f, 0.89f},
    {0.89f, 0.27f, 0.79f},
    {0.89f, 0.43f, 0.31f},
    {0.89f, 0.62f, 0.27f},
    {0.48f, 0.48f, 0.48f},
}};

// The picker or one of its swatches was hovered in the previous frame: its grid is open in this one.
inline bool is_picking_wire_color = false;

// What decides which rows show, read once per frame.
struct ToolbarVisibility {
    bool developer = false;
    bool tools_allowed = false;
    bool cycle_tools_allowed = false;  // and tools allowed
    bool not_preview = false;
    bool wire_tools = false;  // wire comment and wire colour
    bool bit_size = false;
    bool operator==(const ToolbarVisibility&) const = default;
};

ToolbarVisibility toolbar_visibility(const PresenterContext& presenter_ctx);

// The guidance message for this frame; empty when none applies.
std::string guidance_message(const ModelContext& model_ctx, const PresenterContext& presenter_ctx);

// The swatch of colour number c: the masked head tinted with WIRE_COLORS[c], or for 0 and 255 the default head.
struct Swatch {
    std::string_view picture = WIRE_HEAD_DEFAULT;
    std::array<float, 4> tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool operator==(const Swatch&) const = default;
};
Swatch wire_swatch(uint8_t color_number);

// Draws the toolbar and does what its buttons were asked; `origin` (root-window coordinates) moves right past a
// toolbar that has tool buttons, so the hint box sits beside it.
void build_function_icons(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2& origin,
                          Vector2 screen_size, double scale);

// The guidance arrow and its message at the anchor (screen coordinates), in a tooltip window.
void build_tooltip(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, Vector2 anchor,
                   Vector2 cell_size, Vector2 screen_size, double scale);

}  // namespace korvella::function_icons
