/*
 * Builds the board toolbar afresh in every frame and acts on a click at the spot where its button
 * is drawn. A running layout carries the position through the rows: a button draws itself at the
 * current cell and then advances the layout, and new_row does nothing after an empty row. The two
 * button helpers return their clicks, and the small build functions turn these into cycle steps,
 * popups or a change of the one selected tool. Order matters in build_function_icons, because the
 * guidance arrow takes its anchor from the layout between the next and run-fast buttons. Style,
 * colour and font pushes have to be matched by pops within each helper.
 */
#include "presenter/screens/board/function_icons.hpp"

#include "model/campaigns/level_status.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/store/progress_store.hpp"
#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_flags.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/cycle_controls.hpp"
#include "presenter/flows/levels/queries/level_loading.hpp"
#include "presenter/flows/levels/queries/level_queries.hpp"
#include "presenter/gui/fonts.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/input/board_io.hpp"
#include "presenter/screens/board/component_picker/menu_fonts.hpp"
#include "presenter/screens/board/panel_parts/board_pictures.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/services/sound/audio.hpp"
#include "presenter/state/settings/key_combo.hpp"
#include "presenter/state/settings/setting_save_load.hpp"

namespace korvella::function_icons {

namespace {

// Design pixels, multiplied by the UI scale where the guidance tooltip uses it.
constexpr ImVec2 PADDING{10.0f, 5.0f};
// The range from -0.3 to 1.3 is 1.6 pictures wide, so the picture itself fills 1/1.6 of its cell:
// 37.5 of 60 pixels, with a margin of 11.25 on each side. The two corners have to stay symmetric
// around 0.5 to keep it centred.
constexpr ImVec2 UV0{-0.3f, -0.3f};
constexpr ImVec2 UV1{1.3f, 1.3f};
constexpr ImVec4 TOOL_FRAME{1.0f, 0.0f, 0.0f, 1.0f};
// Screen pixels: unlike the roundings, it is not multiplied by the UI scale.
constexpr float TOOL_FRAME_WIDTH = 2.0f;
// In place of a missing wire-head picture.
constexpr uint32_t FALLBACK_SWATCH = 0x808080FF;

// Glyphs as UTF-8; the platform layer maps the code points onto the icon font.
constexpr const char* GLYPH_ZOOM_IN = "\xEE\xA8\xA7";    // U+EA27
constexpr const char* GLYPH_ZOOM_OUT = "\xEE\xA8\xA9";   // U+EA29
constexpr const char* GLYPH_NEXT = "\xEE\xA8\xAE";       // U+EA2E
constexpr const char* GLYPH_RUNNING = "\xEE\xA9\x89";    // U+EA49
constexpr const char* GLYPH_RUN_FAST = "\xEF\x80\x8F";   // U+F00F
constexpr const char* GLYPH_PREV = "\xEE\xA8\xAC";       // U+EA2C
constexpr const char* GLYPH_RESET = "\xEE\xA5\x83";      // U+E943
constexpr const char* GLYPH_MULTI = "\xEE\xA1\x87";      // U+E847
constexpr const char* GLYPH_DELETE = "\xEE\xA0\xB5";     // U+E835
constexpr const char* GLYPH_COMMENT = "\xEE\xA3\xA1";    // U+E8E1
constexpr const char* GLYPH_BIT_SIZE = "\xEE\xA1\x9D";   // U+E85D

// The toolbar's running layout, in button sizes from the origin.
struct Layout {
    // In pixels, while position counts button sizes; cell() brings the two together.
    ImVec2 origin{};
    float button = 0.0f;  // the button size in pixels
    ImVec2 position{};
    float row_height = 0.0f;  // 0: the row is still empty
};

// Pixel position of the next button. With a 60 pixel button, position {1.2, 0.9} lies 72 right of
// the origin and 54 below it.
ImVec2 cell(const Layout& layout) { return layout.origin + layout.position * layout.button; }

// Moves one column on, by 1.2 button sizes. The row takes the height of the last button added, so
// buttons of one row should share a height.
void advance(Layout& layout, float height) {
    layout.position.x += 1.0f + BUTTON_SPACING;
    layout.row_height = height;
}

// Starts the next row below the current one. After the zoom row, 0.7 high, y grows by 0.9; after a
// full-height row, by 1.2. An empty row returns early, so calling this after a hidden row leaves
// no gap and repeated calls do no harm.
void new_row(Layout& layout) {
    if (layout.row_height <= 0.0f) return;
    layout.position.x = 0.0f;
    layout.position.y += BUTTON_SPACING + layout.row_height;
    layout.row_height = 0.0f;
}

// The button inside each child window is always called "##Button", so the child's name has to tell
// the buttons apart. Two buttons with the same glyph would end up in one child window.
std::string child_id(const char* glyph) { return std::string(glyph) + "##" + to_text(font_icon); }

// Loads the key combination anew on each call, so a changed binding shows in the next frame's
// hint. The text needs a {key} placeholder.
std::string hint_with_key(const TranslatableText& text, const KeyComboSetting& setting) {
    return translate(text, {{"key", to_str(load(setting))}});
}

// Shares out the free space around the text by align: 0 is left or top, 0.5 the middle, 1 right or
// bottom. A glyph 20 high in a 60 high button with align 0.2 starts 8 pixels down. The text is
// measured in the current font, so the caller pushes the font first.
void draw_glyph_at(const char* glyph, ImVec2 c0, ImVec2 size, ImVec2 align) {
    const ImVec2 glyph_size = igCalcTextSize(glyph, nullptr, false, -1.0f);
    igSetCursorPos(c0 + (size - glyph_size) * align);
    igTextUnformatted(glyph);
}

// Callers fill this by position, so the order of the fields matters: swapping the two flags would
// still compile but change what each button shows.
struct IconButton {
    const char* glyph = "";
    float height = 1.0f;
    double glyph_scale = 1.0;
    bool disabled = false;
    bool selected = false;  // the tool it switches is on: a red frame
};

// One square icon button in its own child window; true when clicked.
bool icon_button(Layout& layout, PresenterContext& presenter_ctx, const IconButton& button, const std::string& hint,
                 float s) {
    const ImVec2 size = ImVec2{1.0f, button.height} * layout.button;
    // Pushed before the shared styles and popped after them, because the style stacks unwind in
    // reverse order.
    if (button.selected) {
        igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, TOOL_FRAME_WIDTH);
        igPushStyleColor_Vec4(ImGuiCol_Border, TOOL_FRAME);
    }
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    // Keeps ImGui from fading a disabled button; the disabled text colour pushed below marks it
    // instead.
    igPushStyleVar_Float(ImGuiStyleVar_DisabledAlpha, 1.0f);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_UI_BG);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_PRESSED);
    igPushStyleColor_Vec4(ImGuiCol_Text, button.disabled ? COLOR_TEXT_DISABLED : COLOR_TEXT_NORMAL);
    igSetCursorPos(cell(layout));
    // igEndChild has to follow whatever this returns, so the result is not tested.
    igBeginChild_Str(child_id(button.glyph).c_str(), size, 0, 0);
    // Pushed inside the child, since the font scale belongs to the current window.
    push_menu_font(mf_icon, button.glyph_scale, s);
    const ImVec2 c0 = igGetCursorPos();
    if (button.disabled) igBeginDisabled(true);
    const bool clicked = igButton("##Button", size) && !button.disabled;
    // Has to come before the glyph is drawn: the glyph's text becomes the last item and would be
    // the one tested. The flag lets a disabled button still show its hint.
    if (igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) presenter_ctx.board.next_hover_text = hint;
    draw_glyph_at(button.glyph, c0, size, {0.5f, 0.5f});
    if (button.disabled) igEndDisabled();
    pop_menu_font();
    igEndChild();
    // Matches the four style variables and four colours pushed above; the selected frame has its
    // own pops.
    igPopStyleVar(4);
    igPopStyleColor(4);
    if (button.selected) {
        igPopStyleVar();
        igPopStyleColor();
    }
    advance(layout, button.height);
    return clicked;
}

// Callers name the fields they set, and designated initialisers must follow the declaration order,
// so a new field has to be placed with that in mind.
struct ControlButton {
    const char* glyph = "";
    double glyph_scale = 1.0;
    bool enabled = true;
    float glyph_align_y = 0.5f;
    std::string label{};  // below the glyph; none when empty
    MenuFont label_font = mf_regular;
    double label_scale = 1.0;
    bool selected = false;
};

// Both stay false for a disabled control.
struct ControlClicks {
    bool left = false;
    bool right = false;
};

// A cycle control or the bit-size tool; a disabled one shows no hint and takes no right click.
ControlClicks control_button(Layout& layout, PresenterContext& presenter_ctx, const ControlButton& button,
                             const std::string& hint, float s) {
    const ImVec2 size = ImVec2{1.0f, 1.0f} * layout.button;
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_UI_BG);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, COLOR_TEXT_HOVERED);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, COLOR_TEXT_PRESSED);
    igPushStyleVar_Float(ImGuiStyleVar_DisabledAlpha, 1.0f);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igSetCursorPos(cell(layout));
    igBeginChild_Str(child_id(button.glyph).c_str(), size, 0, 0);
    const ImVec2 c0 = igGetCursorPos();
    ControlClicks clicks{};
    if (button.enabled) {
        // The frame is pushed around the button alone, so the glyph and label drawn afterwards do
        // not inherit it.
        if (button.selected) {
            igPushStyleVar_Float(ImGuiStyleVar_FrameBorderSize, TOOL_FRAME_WIDTH);
            igPushStyleColor_Vec4(ImGuiCol_Border, TOOL_FRAME);
        }
        clicks.left = igButton("##Button", size);
        if (button.selected) {
            igPopStyleVar();
            igPopStyleColor();
        }
        if (igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) presenter_ctx.board.next_hover_text = hint;
        // Asks about the last item, so it must stay ahead of the glyph and label text. A right
        // click counts when the mouse button goes down, a left click when it is released over the
        // button.
        clicks.right = igIsItemClicked(1);
        push_menu_font(mf_icon, button.glyph_scale, s);
        draw_glyph_at(button.glyph, c0, size, {0.5f, button.glyph_align_y});
        pop_menu_font();
        if (!button.label.empty()) {
            push_menu_font(button.label_font, button.label_scale, s);
            // 0.95 puts the label near the bottom edge; buttons with a label raise their glyph
            // with an align of 0.2 to make room.
            draw_glyph_at(button.label.c_str(), c0, size, {0.5f, 0.95f});
            pop_menu_font();
        }
    } else {
        // A disabled control shows just its glyph in the middle, without the label and without
        // regard to glyph_align_y.
        igPushStyleColor_Vec4(ImGuiCol_Text, COLOR_TEXT_DISABLED);
        push_menu_font(mf_icon, button.glyph_scale, s);
        igBeginDisabled(true);
        igButton("##Button", size);
        draw_glyph_at(button.glyph, c0, size, {0.5f, 0.5f});
        igEndDisabled();
        pop_menu_font();
        igPopStyleColor();
    }
    igEndChild();
    igPopStyleVar(4);
    igPopStyleColor(3);
    advance(layout, 1.0f);
    return clicks;
}

// Clicking the selected tool switches it off; the bit-size tool does so silently.
void toggle_tool(PresenterContext& presenter_ctx, ToolbarTool tool) {
    // A reference into the board input, so the assignments below change the shared selection. At
    // most one tool is on: choosing another replaces it.
    std::optional<ToolbarTool>& selected = presenter_ctx.board.board_input.selected_tool;
    if (selected == tool) {
        selected.reset();
        if (tool != tool_bit_size) play_sound(snd_button);
        return;
    }
    selected = tool;
    play_sound(snd_button);
}

bool is_selected(const PresenterContext& presenter_ctx, ToolbarTool tool) {
    // An empty selection equals no tool, so this is false when none is on.
    return presenter_ctx.board.board_input.selected_tool == tool;
}

void build_zoom_row(Layout& layout, PresenterContext& presenter_ctx, ViewModel& camera, Vector2 display, float s) {
    if (icon_button(layout, presenter_ctx, {GLYPH_ZOOM_IN, 0.7f, 0.8}, translate(TEXT_ZOOM_IN), s)) {
        zoom_camera_in(camera, display);
        play_sound(snd_button);
    }
    if (icon_button(layout, presenter_ctx, {GLYPH_ZOOM_OUT, 0.7f, 0.8}, translate(TEXT_ZOOM_OUT), s)) {
        zoom_camera_out(camera, display);
        play_sound(snd_button);
    }
}

// A refused step only plays the blocked sound; the code editor is left alone.
void press_next(ModelContext& model_ctx) {
    if (!next_cycle(model_ctx)) {
        play_sound(snd_blocked);
        return;
    }
    widget::igCodeEditorEnsureHighlighedLineVisible();
    play_sound(snd_button);
}

void press_run_fast(ModelContext& model_ctx) {
    if (!run_fast_cycle(model_ctx)) {
        play_sound(snd_blocked);
        return;
    }
    play_sound(snd_button);
    // Set only after the run was accepted, so a blocked press does not change the flag here.
    model_ctx.is_running = true;
}

// A halted simulation counts as not running even while is_running is still set, so the button goes
// back to its run-fast glyph.
bool is_running_fast(const ModelContext& model_ctx) { return model_ctx.is_running && !sim_halted(); }

void build_next(Layout& layout, ModelContext& model_ctx, PresenterContext& presenter_ctx, float s) {
    ControlButton next{.glyph = GLYPH_NEXT, .glyph_scale = 1.4};
    next.enabled = is_next_cycle_control_enabled(model_ctx, presenter_ctx);
    const ControlClicks clicks =
        control_button(layout, presenter_ctx, next, hint_with_key(TEXT_NEXT, SL_NEXT_CYCLE), s);
    if (clicks.left) press_next(model_ctx);
    if (clicks.right) {
        const int64_t cycle = get_cycle();
        // Opens the editor with the current cycle as text, or with an empty field while the cycle
        // is negative.
        open(presenter_ctx.board.popups.cycle_editor, cycle < 0 ? std::string() : std::to_string(cycle));
    }
}

// The glyph shows whether a run is going on and the label shows the clock speed as formatted text.
// The speed editor opens with the plain number instead, which can be edited directly.
void build_run_fast(Layout& layout, ModelContext& model_ctx, PresenterContext& presenter_ctx, float s) {
    ControlButton run{.glyph = is_running_fast(model_ctx) ? GLYPH_RUNNING : GLYPH_RUN_FAST,
                      .glyph_scale = 1.1,
                      .glyph_align_y = 0.2f,
                      .label = get_sim_speed_string(double(get_clock_speed())),
                      .label_font = mf_bold,
                      .label_scale = 0.6 * 1.1};
    run.enabled = is_run_cycle_control_enabled(model_ctx, presenter_ctx);
    const ControlClicks clicks =
        control_button(layout, presenter_ctx, run, hint_with_key(TEXT_RUN_FAST, SL_RUN_CYCLE), s);
    if (clicks.left) press_run_fast(model_ctx);
    if (clicks.right) open(presenter_ctx.board.popups.cycle_speed_editor, std::to_string(get_clock_speed()));
}

void build_prev_reset_row(Layout& layout, ModelContext& model_ctx, PresenterContext& presenter_ctx, float s) {
    // The queries answer "enabled" while the field means "disabled", hence the negation.
    const IconButton prev{GLYPH_PREV, 1.0f, 1.4, !is_prev_cycle_control_enabled(model_ctx)};
    if (icon_button(layout, presenter_ctx, prev, translate(TEXT_PREV), s)) {
        widget::igCodeEditorEnsureHighlighedLineVisible();
        run_until_previous_cycle(model_ctx);
        play_sound(snd_button);
    }
    const IconButton reset{GLYPH_RESET, 1.0f, 1.4, !is_reset_cycle_control_enabled(model_ctx)};
    if (icon_button(layout, presenter_ctx, reset, hint_with_key(TEXT_RESET, SL_RESET_CYCLE), s)) {
        reset_simulation_run(model_ctx);
    }
}

void build_tool(Layout& layout, PresenterContext& presenter_ctx, const char* glyph, ToolbarTool tool,
                const TranslatableText& hint, float s) {
    // The selection is read before the click is handled, so the red frame appears or disappears
    // one frame after the click.
    const IconButton button{glyph, 1.0f, 1.2, false, is_selected(presenter_ctx, tool)};
    if (icon_button(layout, presenter_ctx, button, translate(hint), s)) toggle_tool(presenter_ctx, tool);
}

void draw_swatch(uint8_t color_number, ImVec2 size) {
    const Swatch swatch = wire_swatch(color_number);
    const ImVec4 tint{swatch.tint[0], swatch.tint[1], swatch.tint[2], swatch.tint[3]};
    draw_board_picture(board_picture(swatch.picture), size, UV0, UV1, tint, FALLBACK_SWATCH);
}

// The hovered (or held) picker keeps its grid open for the next frame.
void keep_picker_open(PresenterContext& presenter_ctx) {
    // Has to run after build_wire_color_picker clears the flag in the same frame, or the request
    // would be lost.
    is_picking_wire_color = true;
    presenter_ctx.board.next_hover_text = translate(TEXT_WIRE_COLOR);
}

// Lays out colours 10 down to 0 after the current swatch, which already fills the first of the 3
// by 4 cells. Colours 10 and 9 finish the first row, 8, 7, 6 and 5, 4, 3 fill the next two, and 2,
// 1, 0 the last: eleven swatches in twelve cells.
void build_swatch_grid(PresenterContext& presenter_ctx, ImVec2 cell_size) {
    BoardInput& input = presenter_ctx.board.board_input;
    int color = 11;
    int x = 0;
    int y = 0;
    // Tested before the step, so the last pass starts at x 1, y 3, draws colour 0 and leaves x at
    // 2, which ends the loop.
    while (!(x == 2 && y == 3)) {
        --color;
        const std::string id = "##WireColor" + std::to_string(color);
        // x is the column of the swatch about to be drawn. On reaching 3 it wraps to 0 and the
        // igSameLine call is skipped, which lets ImGui start a new line.
        if (++x == 3) {
            x = 0;
            ++y;
        } else {
            igSameLine(0.0f, -1.0f);
        }
        const ImVec2 at = igGetCursorPos();
        draw_swatch(static_cast<uint8_t>(color), cell_size);
        // Puts the button on the same cell as the picture. It is drawn later and so lies on top,
        // with half-transparent hover and pressed colours.
        igSetCursorPos(at);
        if (igButton(id.c_str(), cell_size)) {
            input.selected_wire_color = static_cast<uint8_t>(color);
            // Choosing a colour also switches off the selected tool.
            input.selected_tool.reset();
            // This branch does not ask to keep the grid open, so it closes in the next frame. The
            // branch below does so while a swatch is hovered or held, even if the pointer leaves a
            // held one.
            play_sound(snd_button);
        } else if (igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) || igIsItemActive()) {
            keep_picker_open(presenter_ctx);
        }
    }
}

// Shows the current colour in one cell and, while open, the grid around it. At scale 1 the child
// window grows from 60 by 60 to 180 by 240 pixels.
void build_wire_color_picker(Layout& layout, PresenterContext& presenter_ctx, float s) {
    const ImVec2 cell_size = ImVec2{1.0f, 1.0f} * layout.button;
    // Read before the flag is cleared, so the whole frame uses one answer. The name also hides the
    // open() function for popups within this function.
    const bool open = is_picking_wire_color;
    const ImVec2 grid = open ? ImVec2{3.0f, 4.0f} : ImVec2{1.0f, 1.0f};
    igSetCursorPos(cell(layout));
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildBorderSize, 0.0f);
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, 10.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 50.0f * s);
    // No spacing between items, so the cells fill the child window exactly and igSameLine adds no
    // gap.
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, COLOR_UI_BG);
    igPushStyleColor_Vec4(ImGuiCol_Button, COLOR_BUTTON_NORMAL);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, with_alpha(COLOR_BUTTON_HOVERED, 0.5f));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, with_alpha(COLOR_BUTTON_PRESSED, 0.5f));
    igBeginChild_Str("##WireColor", grid * cell_size, 0, ImGuiWindowFlags_NoScrollbar);
    // Cleared on every frame and set again only by a hover or a held swatch, so the grid closes by
    // itself once the pointer has left.
    is_picking_wire_color = false;
    const ImVec2 c0 = igGetCursorPos();
    draw_swatch(presenter_ctx.board.board_input.selected_wire_color, cell_size);
    igSetCursorPos(c0);
    // Takes the hover for the current swatch. Its cell is also the item that the grid's first
    // igSameLine continues from.
    igInvisibleButton("##WireColor", cell_size, 0);
    if (igIsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) keep_picker_open(presenter_ctx);
    if (open) build_swatch_grid(presenter_ctx, cell_size);
    igEndChild();
    igPopStyleVar(6);
    igPopStyleColor(4);
    // Counts as one button even while the grid is open, so opening it does not move the rows
    // below.
    advance(layout, 1.0f);
}

// The label is the current word size. A left click switches the tool, a right click opens the size
// editor with the same number.
void build_bit_size(Layout& layout, PresenterContext& presenter_ctx, float s) {
    ControlButton bit_size{.glyph = GLYPH_BIT_SIZE,
                           .glyph_scale = 1.2,
                           .glyph_align_y = 0.2f,
                           .label = std::to_string(get_word_size().amount),
                           .label_font = mf_regular,
                           .label_scale = 1.2,
                           .selected = is_selected(presenter_ctx, tool_bit_size)};
    const ControlClicks clicks = control_button(layout, presenter_ctx, bit_size, translate(TEXT_BIT_SIZE), s);
    if (clicks.left) toggle_tool(presenter_ctx, tool_bit_size);
    if (clicks.right) open(presenter_ctx.board.popups.word_size_editor, std::to_string(get_word_size().amount));
}

}  // namespace

// Developer mode lifts the progress conditions but not the preview one: a developer in a preview
// level gets the zoom and cycle rows, yet no editing tools, wire tools or bit size.
ToolbarVisibility toolbar_visibility(const PresenterContext& presenter_ctx) {
    const Level& level = get_campaign_level(loaded_level);
    ToolbarVisibility shown{};
    shown.developer = dev_mode;
    shown.tools_allowed = is_tools_allowed();
    // Includes tools_allowed, so rows that test this flag need not test both.
    shown.cycle_tools_allowed = shown.tools_allowed && is_cycle_tools_allowed(presenter_ctx);
    shown.not_preview = level.kind != LevelKind::preview_architecture && level.kind != LevelKind::preview_foundry;
    // Outside developer mode, a campaign player must have completed the named level. The bit size
    // below asks only for its level's prerequisites; outside the campaign neither condition
    // applies.
    shown.wire_tools = shown.not_preview &&
                       (shown.developer || (shown.tools_allowed &&
                                            (is_complete(to_text(bl_odd_number_of_signals)) || !is_campaign)));
    shown.bit_size = shown.not_preview &&
                     (shown.developer ||
                      (shown.tools_allowed && (is_prerequisites_met(to_text(bl_rivoruvu_decoder)) || !is_campaign)));
    return shown;
}

// Picks at most one message. The speed hint is tested last and overwrites the run hint when both
// apply.
std::string guidance_message(const ModelContext& model_ctx, const PresenterContext& presenter_ctx) {
    std::string message;
    // The run hint waits until there are at least three components and two wires, nothing is being
    // placed and no popup is showing.
    if (is_level(bl_not_gate, loaded_level) && !is_in_level_solution(presenter_ctx) &&
        presenter_ctx.board.placing_component.kind == com_none && get_num_component(model_ctx) > 2 &&
        get_num_wire(model_ctx) > 1 && is_all_hidden(presenter_ctx.board.popups)) {
        message = translate(TEXT_CLICK_TO_RUN);
    }
    // Not offered once the cycle speed has ever been changed, nor in the sandbox or the foundry.
    const bool speed_hint_possible = !get_progress_bool(setting_ever_changed_cycle_speed) &&
                                     !is_level(bl_sandbox, loaded_level) && !is_level(bl_foundry, loaded_level);
    if (speed_hint_possible && model_ctx.is_running && presenter_ctx.run_time >= SPEED_HINT_SECONDS) {
        message = translate(TEXT_RAISE_SPEED);
    }
    return message;
}

Swatch wire_swatch(uint8_t color_number) {
    // Number 0 and any number past the table, such as 11 or 255, give the default head with a
    // white tint. The check also guards the index below; 10 is the last valid one.
    if (color_number == 0 || color_number >= WIRE_COLORS.size()) return {};
    const std::array<float, 3>& rgb = WIRE_COLORS[color_number];
    return {WIRE_HEAD_MASK, {rgb[0], rgb[1], rgb[2], 1.0f}};
}

// With all rows shown, they start at 0, 0.9, 2.1, 3.3, 4.5 and 5.7 button sizes below the origin.
// Visibility is read once at the top, so a click handled in one row cannot change which rows this
// frame shows.
void build_function_icons(ModelContext& model_ctx, PresenterContext& presenter_ctx, ViewModel& camera, Vector2& origin,
                          Vector2 screen_size, double scale) {
    const float s = static_cast<float>(scale);
    const ToolbarVisibility shown = toolbar_visibility(presenter_ctx);
    Layout layout{.origin = {origin.x, origin.y}, .button = BUTTON_SIZE * s};
    if (shown.developer || shown.tools_allowed) build_zoom_row(layout, presenter_ctx, camera, screen_size, s);
    new_row(layout);
    const bool cycle_row = shown.developer || shown.cycle_tools_allowed;
    if (cycle_row) build_next(layout, model_ctx, presenter_ctx, s);
    // One button to the right of the current position. After the next button that is 1.2 + 1 = 2.2
    // button sizes, the right edge of the run-fast button; taken after run fast was built, it
    // would land one column too far.
    const ImVec2 anchor = layout.origin + (layout.position + ImVec2{1.0f, 0.0f}) * layout.button;
    build_tooltip(model_ctx, presenter_ctx, {anchor.x, anchor.y}, {layout.button, layout.button}, screen_size, scale);
    if (cycle_row) build_run_fast(layout, model_ctx, presenter_ctx, s);
    new_row(layout);
    if (cycle_row) build_prev_reset_row(layout, model_ctx, presenter_ctx, s);
    new_row(layout);
    if (shown.not_preview && (shown.developer || shown.tools_allowed)) {
        build_tool(layout, presenter_ctx, GLYPH_MULTI, tool_multi_select, TEXT_MULTI_SELECT, s);
        build_tool(layout, presenter_ctx, GLYPH_DELETE, tool_delete, TEXT_DELETE, s);
    }
    new_row(layout);
    if (shown.wire_tools) {
        build_tool(layout, presenter_ctx, GLYPH_COMMENT, tool_wire_comment, TEXT_WIRE_COMMENT, s);
        // Comes second in its row, so the open grid starts at column 1.2 and spreads right and
        // down, beside the bit-size button rather than over it.
        build_wire_color_picker(layout, presenter_ctx, s);
    }
    new_row(layout);
    if (shown.bit_size) build_bit_size(layout, presenter_ctx, s);
    // Two columns with their spacing: 2.4 button sizes, or 144 pixels at scale 1. The condition is
    // that of the zoom row, so the width is reserved even when some later rows are hidden.
    if (shown.developer || shown.tools_allowed) origin.x += (1.0f + BUTTON_SPACING) * 2.0f * layout.button;
}

void build_tooltip(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, Vector2 anchor,
                   Vector2 cell_size, Vector2, double scale) {
    const std::string message = guidance_message(model_ctx, presenter_ctx);
    // Leaves before anything is pushed, so the pops at the end need no condition.
    if (message.empty()) return;
    const float s = static_cast<float>(scale);
    const ImVec2 padding = PADDING * s;
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, padding);
    // Border and background are made invisible, because the arrow and the box are drawn by hand
    // below.
    igPushStyleVar_Float(ImGuiStyleVar_PopupBorderSize, 0.0f);
    igPushStyleColor_Vec4(ImGuiCol_PopupBg, {0.0f, 0.0f, 0.0f, 0.0f});
    push_menu_font(mf_regular, 1.5, scale);
    // Measured before the window exists, which is why the font is already pushed here.
    const float line = igGetTextLineHeight();
    // Centres the text line on the cell: the window's padding is taken off because its content
    // starts that much lower. For a 60 high cell and a 24 high line, the text starts 18 below the
    // anchor and the window 13. Without a set position, a tooltip would follow the mouse.
    igSetNextWindowPos({anchor.x + padding.x, anchor.y + 0.5f * (cell_size.y - line) - padding.y}, ImGuiCond_Always,
                       {0.0f, 0.0f});
    igBeginTooltip();
    // The font scale belongs to a window: the tooltip takes its own.
    push_menu_font_scale(mf_regular, 1.5, scale);
    const ImVec2 box = igCalcTextSize(message.c_str(), nullptr, false, -1.0f) + padding * 2.0f;
    const float h = box.y;
    const float w = 20.0f * s;
    const float l = 50.0f * s;
    // The cursor starts inside the padding, so taking that off gives the window's corner, the
    // origin of all shapes below.
    const ImVec2 o = igGetCursorScreenPos() - padding;
    ImDrawList* list = igGetWindowDrawList();
    // The arrow head points left, its tip halfway down the box height.
    ImDrawList_AddTriangleFilled(list, o + ImVec2{0.0f, 0.5f * h}, o + ImVec2{w, 0.15f * h}, o + ImVec2{w, 0.85f * h},
                                 igPackedColor32(255, 255, 255, 255));
    // The shaft starts at three quarters of the head's width, so the two overlap by 5 pixels at
    // scale 1 and no seam shows.
    ImDrawList_AddRectFilled(list, o + ImVec2{0.75f * w, 0.3f * h}, o + ImVec2{l, 0.7f * h},
                             igPackedColor32(255, 255, 255, 255));
    const ImVec2 box_corner = o + ImVec2{padding.x + l, 0.0f};
    ImDrawList_AddRectFilled(list, box_corner, box_corner + box, 0xFF000000u, 10.0f * s);
    // Draw-list shapes take no room in the layout. The dummy reserves the arrow's width, so the
    // text starts to its right and the tooltip sizes itself around both.
    igDummy({padding.x + l, 0.0f});
    igSameLine(0.0f, -1.0f);
    // Drawn after the black box, so it lies on top of it.
    igTextUnformatted(message.c_str());
    // Has to come before igEndTooltip, since the scale was set on the tooltip's window; the font
    // pushed before the window is popped after it.
    pop_menu_font_scale();
    igEndTooltip();
    igPopStyleVar(2);
    igPopStyleColor();
    pop_menu_font();
}

}  // namespace korvella::function_icons
