// common: what the board popups share. `PopupArgs` is what a popup's on_open and build get each frame;
// `build_modal` is the screen-centred modal window of the small editors, `build_title_bar` the title bar
// with a close button of the window popups; the small editors' title, field frame and "Ok" button.
// Every push is undone by a scope guard, so a popup whose build fails still leaves the GUI's stacks as it
// found them. Main thread, inside the frame's GUI pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "model/board/game_state.hpp"
#include "model/core/sizes.hpp"
#include "model/core/translations.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/scope_exit.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/popups.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr uint32_t TITLE_BAR_COLOR_DEFAULT = 0x3D4980FF;
inline constexpr uint32_t CLOSE_BUTTON_COLOR = 0xB93C3CFF;
inline constexpr uint32_t CLOSE_BUTTON_COLOR_HOVERED = 0xFF9393FF;
inline constexpr uint32_t CLOSE_BUTTON_COLOR_ACTIVE = 0xDA4444FF;
inline constexpr const char* CLOSE_ICON_PATH = "dialogue/close.png";
// The icon font's close glyph (U+E823), drawn when the close picture cannot be loaded.
inline constexpr const char* CLOSE_GLYPH = "\xEE\xA0\xA3";

// Design pixels; every length is multiplied by the UI scale.
inline constexpr float TITLE_BAR_HEIGHT = 34.0f;
inline constexpr float TITLE_BAR_ROUNDING = 10.0f;
inline constexpr float CLOSE_BUTTON_SIZE = 30.0f;
inline constexpr float CLOSE_BUTTON_MARGIN = 7.0f;
inline constexpr float FIELD_PADDING = 10.0f;
inline constexpr float OK_BUTTON_PADDING = 20.0f;

// No title bar, no move, no collapse, always auto-resize.
inline constexpr int32_t MODAL_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                              ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize;

inline const TranslatableText TEXT_OK{3133726766209496460, "Ok"};

// Made fresh for every hook call.
template <typename T>
struct PopupArgs {
    Popup<T>& popup;       // the popup closes itself by clearing is_open and reports focus in is_focused
    ImVec2 screen_size{};  // the display size the calling scene read this frame
    double scale = 1.0;    // the calling scene's UI scale
};

template <typename T>
PopupArgs<T> initArgs(Popup<T>& popup, ImVec2 screen_size, double scale) {
    return PopupArgs<T>{popup, screen_size, scale};
}

// Fonts: the font with the window font scale factor × scale / its premultiplied scale.
void push_font(FontFile font, double factor, double scale);
void pop_font();  // the font scale, then the font
inline auto scoped_font(FontFile font, double factor, double scale) {
    push_font(font, factor, scale);
    return ScopeExit{[] { pop_font(); }};
}
ImVec2 text_size(FontFile font, double factor, double scale, const std::string& text);

// Pops, at the end of the scope, of style variables and colours pushed before.
inline auto popping_style_vars(int count) {
    return ScopeExit{[count] { igPopStyleVar(count); }};
}
inline auto popping_style_colors(int count) {
    return ScopeExit{[count] { igPopStyleColor(count); }};
}

// The small editors' pieces: the title, centred, in the bold font; the frame of an input field (rounding,
// border, padding and the field colour) until the scope ends; the centred "Ok" button, true when clicked.
void build_title(const std::string& title, double scale);
void push_field_frame(double scale);
void pop_field_frame();
inline auto scoped_field_frame(double scale) {
    push_field_frame(scale);
    return ScopeExit{[] { pop_field_frame(); }};
}
bool build_ok_button(double scale);
// A bit size as the player typed it, read leniently and clamped to 1 to 64 bits: no wire is wider.
Bits typed_bit_size(std::string_view typed);

// The window popups' placement: centred when the window first shows and again in the first frame with a new
// screen size (the scene records the last one after its popups ran); in between the player may drag it.
void place_centred_window(const PresenterContext& presenter_ctx, ImVec2 screen_size);

// The memory a memory popup shows: the component at the index when it is a RAM whose bytes exist (a size and
// the address the hex editor would start from); null for an index that went stale or a memory not built yet,
// so that no widget is handed a range it must not touch.
const Component* find_shown_memory(const ModelContext& model_ctx, int64_t component_index);

// The modal frame: centred on the screen in every frame, the popup style, no title, sized to its content.
// The content runs only while the GUI shows the modal; then the popup holds the keyboard. A modal that
// the GUI no longer has open (another modal opened over it at the same level) closes its popup, which
// would otherwise hold the keyboard for ever.
void push_modal_style(double scale);
void pop_modal_style();

template <typename T, typename Content>
void build_modal(PopupArgs<T>& args, const char* id, Content&& content) {
    igSetNextWindowPos(args.screen_size * 0.5f, ImGuiCond_Always, {0.5f, 0.5f});
    push_modal_style(args.scale);
    ScopeExit pop_style{[] { pop_modal_style(); }};
    if (!igBeginPopupModal(id, nullptr, MODAL_WINDOW_FLAGS)) {
        if (!igIsPopupOpen_Str(id, 0)) args.popup.is_open = false;
        return;
    }
    ScopeExit end_popup{[] { igEndPopup(); }};
    content();
    args.popup.is_focused = true;
}

// The title bar: a rounded bar with a straight lower edge across the current window and a close button in
// its top right corner, showing "dialogue/close.png" (the icon font's cross when the picture is missing).
// `build_title_bar_frame` draws it and says whether the button was clicked. The window popups' form
// `build_title_bar(args, close)` then runs the close action and plays `button`; the child "##TitleBar3" stays
// open for the caller to end (igEndChild) before its own window, and only when the close action fails is it
// ended here. The dialogue pages' form `build_title_bar(scale, is_open)` ends the child itself, and a click
// clears is_open and plays `button`.
bool build_title_bar_frame(double scale);
void build_title_bar(double scale, bool& is_open);

template <typename T, typename CloseAction>
void build_title_bar(PopupArgs<T>& args, CloseAction&& close) {
    if (!build_title_bar_frame(args.scale)) return;
    try {
        close();
    } catch (...) {
        igEndChild();
        throw;
    }
    play_sound(snd_button);
}

}  // namespace korvella
