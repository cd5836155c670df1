/*
 * Composes three panel bodies from shared pieces: a manual button, the component's preview, and a
 * note in a child window of its own. The pieces are placed by shares of the panel's W and H rather
 * than one after another, so they keep their places when the panel is resized. The segment display
 * adds its bit numbers after the preview, so that they lie over the picture.
 */
#include "presenter/screens/board/bottom_panel/component_description/display_settings.hpp"

#include "model/core/model_state.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"
#include "presenter/screens/board/bottom_panel/common.hpp"
#include "presenter/screens/board/bottom_panel/component_description/component_preview.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"

namespace korvella {

namespace {

constexpr double NOTE_SCALE = 0.8;
constexpr double SEGMENT_LABEL_SCALE = 0.8;

// A note beside the picture, in a box from x = left 48ths of W, half the panel down, `width` 48ths wide.
void build_note(const TranslatableText& note, double left, double width, const PanelFrame& frame) {
    // For the keyboard's note (left 32, width 13) and W = 960 the box starts at x = 640 and is 260
    // wide.
    igSetCursorPos({float(left * frame.W / 48.0), float(4.0 * frame.H / 8.0)});
    igBeginChild_Str("##Note", {float(width * frame.W / 48.0), float(frame.H / 2.0)}, ImGuiChildFlags_None,
                     ImGuiWindowFlags_None);
    build_markup(to_markup_text(translate(note)), NOTE_SCALE * frame.s, MarkupStyle{}, igGetWindowWidth());
    igEndChild();
}

}  // namespace

void build_screen_settings(PresenterContext& presenter, const PanelFrame& frame) {
    build_manual_button(presenter, MANUAL_PAGE_SCREEN, frame.s, frame.H / 30.0);
    build_component_preview(frame);
}

void build_keyboard_settings(ModelContext& model_ctx, PresenterContext& presenter, const ComponentPanel& state,
                             const PanelFrame& frame) {
    build_manual_button(presenter, MANUAL_PAGE_KEYBOARD, frame.s, frame.H / 30.0);
    // An immutable keyboard offers its mode only in developer mode.
    if (dev_mode || !frame.component.is_immutable) {
        // In developer mode row 0 holds the "Immutable" check box.
        igSetCursorPosY(float(setting_row_y(dev_mode ? -1 : 0, frame.H)));
        build_setting_checkbox(model_ctx, presenter, state, frame, SettingBinding::keyboard_mode);
    }
    build_component_preview(frame);
    build_note(TEXT_KEYBOARD_NOTE, 32.0, 13.0, frame);
}

void build_segment_display_settings(const PanelFrame& frame) {
    build_component_preview(frame);
    // Set before igCalcTextSize, whose result depends on the current font.
    push_font_at(font_bold, SEGMENT_LABEL_SCALE * frame.s);
    for (const SegmentLabel& label : SEGMENT_LABELS) {
        const float width = igCalcTextSize(label.text).x;
        // The table gives right edges, so the text's width is taken off: with W = 1000 and a "0"
        // 10 wide, the text starts at 492.5.
        igSetCursorPos({float(frame.W * label.right) - width, float(frame.H * label.top)});
        igTextUnformatted(label.text);
    }
    pop_font_at();
    build_note(TEXT_SEGMENT_DISPLAY_NOTE, 27.0, 16.0, frame);
}

}  // namespace korvella
