// ide/hover: the program editor's hover help. While the mouse rests on a line of the code editor, a tooltip
// shows what the last assembly said of that line of the program file: its error on a red panel, else its
// description on a grey one, as bold markup. Descriptions name token kinds as colour placeholders
// ("{tk_label}"), which take the editor palette's colours so the help matches the code. Rebuilt every frame
// from the model context's assembly; keeps nothing. Main thread, inside the program editor's main table.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/isa_spec/tokens.hpp"
#include "platform/gui/gui_values.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::ide {

inline constexpr uint32_t COLOR_HOVER_ERROR = 0xBD4848FF;
inline constexpr uint32_t COLOR_HOVER_DESCRIPTION = 0x4F4F4FFF;
inline constexpr double HOVER_WRAP_SHARE = 0.5;  // of the screen width

struct TokenColorPlaceholder {
    TokenKind kind = tk_none;
    ImEditorPaletteIndex color = ImEditorPaletteIndex::Default;
};

// In replacement order.
inline constexpr std::array<TokenColorPlaceholder, 5> TOKEN_COLOR_PLACEHOLDERS{{
    {tk_field_name, ImEditorPaletteIndex::Asmfield},
    {tk_label, ImEditorPaletteIndex::Asmlabel},
    {tk_number, ImEditorPaletteIndex::Number},
    {tk_const, ImEditorPaletteIndex::Number},
    {tk_identifier, ImEditorPaletteIndex::Identifier},
}};

// What the tooltip shows: markup text and its panel's colour (0xRRGGBBAA).
struct HoverMessage {
    std::string text{};
    uint32_t panel_color = COLOR_HOVER_DESCRIPTION;
    bool operator==(const HoverMessage&) const = default;
};

// A packed palette colour (red in the low byte) as the six digits of a markup colour, "RRGGBB".
std::string markup_color_digits(uint32_t packed);
// Every "{tk_…}" placeholder of the table replaced by its palette colour.
std::string replace_token_colors(std::string text, const EditorPalette& palette);
// The message of the 0-based hovered line: an error (its brackets escaped, so they show as text) hides the
// description of the same line; none for a negative line, a line without one, or an empty message.
std::optional<HoverMessage> find_hover_message(const AssemblyResult& assembly, int32_t hovered_line,
                                               const EditorPalette& palette);

// The tooltip of the line under the mouse, at most half the screen wide.
void build_hover_tooltip(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, ImVec2 screen_size,
                         double scale);

}  // namespace korvella::ide
