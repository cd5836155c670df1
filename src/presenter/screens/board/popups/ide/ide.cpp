/*
 * Runs the program editor's popup. build first makes sure the component is still a program memory,
 * loads it when its id differs from state.component_id, and then lets build_editor_window draw the
 * main table, the banner and the title bar inside one ImGui window. The helpers choose_banner and
 * current_lines only read: one ranks the errors for the banner, the other turns the memory's load
 * ports into program lines for the code editor to mark.
 */
#include "presenter/screens/board/popups/ide/ide.hpp"

#include <algorithm>

#include "model/board/memory_manager.hpp"
#include "model/core/added_texts.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/controller.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/programs/memory_ports.hpp"
#include "presenter/gui/imgui.hpp"
#include "presenter/screens/board/panel_parts/common.hpp"
#include "presenter/screens/board/popups/ide/loading.hpp"
#include "presenter/screens/board/popups/ide/main_table.hpp"
#include "presenter/screens/board/popups/ide/watcher_list.hpp"
#include "presenter/services/sound/audio.hpp"

namespace korvella::ide {

namespace {

// These three counts must equal the pushes in push_window_style and build_banner; whoever adds or
// removes a push has to change the count with it.
constexpr int WINDOW_STYLE_VARS = 7;
constexpr int WINDOW_STYLE_COLORS = 10;
constexpr int BANNER_STYLE_COLORS = 3;

// A state word of eight bytes read at the offset lies inside the state; the reader would clamp it instead.
bool is_state_offset(int64_t offset) { return offset >= 0 && offset < SIMULATION_STATE_SIZE; }

// A port whose enable can be Z also needs the offset just below enable_pointer. An enable_pointer
// of 0 therefore passes without Z but fails with it, as 0 - 1 is outside the state.
bool has_state_pointers(const PortData& port) {
    if (!is_state_offset(port.data_pointer) || !is_state_offset(port.enable_pointer)) return false;
    return !port.can_enable_be_z || is_state_offset(port.enable_pointer - 1);
}

void push_window_style(ImVec2 screen_size, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, ImVec2{IDE_PADDING, IDE_PADDING} * s);
    igPushStyleVar_Float(ImGuiStyleVar_WindowRounding, IDE_PADDING * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowMinSize, screen_size * IDE_MIN_SHARE);
    igPushStyleVar_Float(ImGuiStyleVar_WindowBorderSize, s);
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowTitleAlign, {0.5f, 0.5f});
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, 5.0f * s);
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, IDE_PADDING * s});
    const ImVec4 clear = igColor(0x00000000);
    igPushStyleColor_Vec4(ImGuiCol_WindowBg, COLOR_POPUP_BG);
    igPushStyleColor_Vec4(ImGuiCol_Border, COLOR_UI_BORDER);
    igPushStyleColor_Vec4(ImGuiCol_TitleBg, igColor(COLOR_IDE_TITLE));
    igPushStyleColor_Vec4(ImGuiCol_TitleBgActive, igColor(COLOR_IDE_TITLE));
    igPushStyleColor_Vec4(ImGuiCol_Button, clear);
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(COLOR_IDE_BUTTON_HOVERED));
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(COLOR_IDE_BUTTON_HOVERED) * 1.2f);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGrip, clear);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripHovered, clear);
    igPushStyleColor_Vec4(ImGuiCol_ResizeGripActive, clear);
    igPushFont(font_bold);
}

// The counterpart of push_window_style: one font, then the colours and variables by their counts.
void pop_window_style() {
    igPopFont();
    igPopStyleColor(WINDOW_STYLE_COLORS);
    igPopStyleVar(WINDOW_STYLE_VARS);
}

// Centred at 0.8 of the screen when it first shows, and again in the first frame after the screen changed size;
// in between the player may move and resize it.
void place_editor_window(const PresenterContext& presenter_ctx, ImVec2 screen_size) {
    // Relies on presenter_ctx.window_size still holding the earlier size at this point; were it
    // updated before, a change of screen size would go unnoticed.
    const bool same_screen =
        presenter_ctx.window_size.x == screen_size.x && presenter_ctx.window_size.y == screen_size.y;
    const int32_t cond = same_screen ? ImGuiCond_Appearing : ImGuiCond_Always;
    igSetNextWindowPos(screen_size * 0.5f, cond, {0.5f, 0.5f});
    igSetNextWindowSize(screen_size * IDE_WINDOW_SHARE, cond);
    // A negative value leaves that axis alone, so the sideways scroll is reset to 0 while the
    // vertical one is kept.
    igSetNextWindowScroll({0.0f, -1.0f});
    igSetScrollX_Float(0.0f);
}

void build_table_child(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(0x00000000));
    ScopeExit pop_style{[] {
        igPopStyleColor(1);
        igPopStyleVar(1);
    }};
    // The width leaves a padding on both sides; the height leaves room below for the banner and
    // one padding.
    const ImVec2 size{igGetWindowWidth() - 2.0f * IDE_PADDING * s,
                      igGetContentRegionAvail().y - IDE_PADDING * s - BANNER_HEIGHT * s};
    igBeginChild_Str(TABLE_CHILD_ID, size, ImGuiChildFlags_AlwaysUseWindowPadding, ImGuiWindowFlags_None);
    // igEndChild has to follow igBeginChild whatever that returned, so its result is not looked
    // at. Being declared last, this runs before the styles are popped.
    ScopeExit end_child{[] { igEndChild(); }};
    build_main_table(model_ctx, presenter_ctx, args.popup.data, args.screen_size, args.scale);
}

void run_banner_action(const Banner& banner, IdeState& editor) {
    const int32_t line = static_cast<int32_t>(std::max<int64_t>(banner.line - 1, 0));
    switch (banner.action) {
    case ba_none: return;
    // choose_banner offers this action only from the program view, where spec_tab_shown is false,
    // so a click asks for the instruction set tab.
    case ba_switch_view: editor.spec_tab_selected = !editor.spec_tab_shown; return;
    case ba_scroll_isa: igIsaEditorScrollToLine(line); return;
    case ba_scroll_code: igCodeEditorScrollToLine(line); return;
    }
}

void build_banner(IdeState& editor, float s) {
    igPushStyleColor_Vec4(ImGuiCol_Button, igColor(COLOR_BANNER));
    igPushStyleColor_Vec4(ImGuiCol_ButtonHovered, igColor(COLOR_BANNER) * 1.1f);
    igPushStyleColor_Vec4(ImGuiCol_ButtonActive, igColor(COLOR_BANNER) * 1.2f);
    igPushFont(font_bold);
    igPushFontScale(s / igGetFontPremultipliedScale(font_regular));
    ScopeExit pop_style{[] {
        igPopFontScale();
        igPopFont();
        igPopStyleColor(BANNER_STYLE_COLORS);
    }};
    const ImVec2 size{igGetWindowWidth() - 2.0f * IDE_PADDING * s, BANNER_HEIGHT * s};
    const std::optional<Banner> banner = choose_banner(editor);
    if (!banner) {
        // Takes up exactly the button's room, so the layout stays the same when a banner comes or
        // goes.
        igDummy(size);
        return;
    }
    if (igButton(banner->text.c_str(), size)) run_banner_action(*banner, editor);
}

// The current lines go to the code editor whichever view is shown; an empty list clears the marks.
void mark_current_lines(const ModelContext& model_ctx, int64_t component_id) {
    const std::optional<Component> memory = get_component(model_ctx, component_id);
    igCodeEditorSetHighlightedLines(memory ? current_lines(*memory, model_ctx.last_assembly_result.top_file_line_info)
                                           : std::vector<int32_t>{});
}

}  // namespace

bool is_program_memory(const ModelContext& model_ctx, int64_t component_id) {
    const std::optional<Component> component = get_component(model_ctx, component_id);
    // The order matters: the component is dereferenced only once it is known to be there, and
    // com_none is ruled out before its init data is asked for.
    return component && component->kind != com_none && get_init_data(*component) == ini_assembler;
}

void on_open(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args) {
    // An opening for anything but a program memory is dropped quietly: the popup closes and
    // nothing is loaded.
    if (!is_program_memory(model_ctx, args.popup.data.component_id)) {
        args.popup.is_open = false;
        return;
    }
    // Remembered first, so the build of the same frame does not open the editor a second time.
    state.component_id = args.popup.data.component_id;
    loading::on_open(model_ctx, presenter_ctx, args.popup.data);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args) {
    // Before anything is drawn or written: an undo or a reload may have taken the memory away.
    if (!is_program_memory(model_ctx, args.popup.data.component_id)) {
        args.popup.is_open = false;
        return;
    }
    // Covers a popup whose component changed while it stayed open. The check above has just passed
    // for this id, so on_open goes on to load it.
    if (args.popup.data.component_id != state.component_id) on_open(model_ctx, presenter_ctx, args);
    if (!build_editor_window(model_ctx, presenter_ctx, args)) args.popup.is_open = false;
}

void on_close(PresenterContext& presenter_ctx) { loading::on_close(presenter_ctx); }

bool build_editor_window(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args) {
    IdeState& editor = args.popup.data;
    bool& is_open = args.popup.is_open;
    // While a watcher link is being picked on the board the editor is not drawn and gives up the
    // focus, but it stays open. The watcher mode is put aside so that the list can be taken up
    // again afterwards.
    if (presenter_ctx.board.watcher_link.pending_link) {
        editor.pending_watcher_mode = editor.watcher_edit_state;
        args.popup.is_focused = false;
        return is_open;
    }
    // The first frame after the link is settled. The reset follows on_open, so the list still sees
    // the stored mode and is reopened just once.
    if (editor.pending_watcher_mode) {
        watcher_list::on_open(model_ctx, presenter_ctx, editor);
        editor.pending_watcher_mode.reset();
    }
    mark_current_lines(model_ctx, editor.component_id);
    const float s = static_cast<float>(args.scale);
    place_editor_window(presenter_ctx, args.screen_size);
    push_window_style(args.screen_size, s);
    // Set up outside the window's own block, so the styles outlast igEnd and are popped on leaving
    // the function.
    ScopeExit pop_style{[] { pop_window_style(); }};
    // is_open is a reference that the title bar is given to change; this copy lets the end of the
    // function tell a window closed in this frame from one that was closed before.
    const bool was_open = is_open;
    // With a null pointer ImGui adds no close button of its own; closing goes through
    // build_title_bar.
    igBegin(WINDOW_ID, nullptr, IDE_WINDOW_FLAGS);
    {
        // igEnd must be called even when igBegin reports a collapsed or hidden window.
        ScopeExit end_window{[] { igEnd(); }};
        igSetScrollX_Float(0.0f);
        igSetCursorPosY(igGetCursorPosY() + IDE_TITLE_ROOM * s);
        build_table_child(model_ctx, presenter_ctx, args, s);
        build_banner(editor, s);
        build_title_bar(args.scale, is_open);
        // Asked after the table has been built, and of the editor whose tab is showing, so the
        // focus follows the visible view.
        args.popup.is_focused = editor.spec_tab_shown ? igIsaEditorIsActive() : igCodeEditorIsActive();
    }
    if (was_open && !is_open) play_sound(snd_button);
    return is_open;
}

int32_t current_line(const PortData& port, const FileLineInformation& program) {
    // The offsets are checked before is_port_enabled and the read below use them. A port that does
    // not load, or is not enabled now, has no current line.
    if (!port.is_load || !has_state_pointers(port) || !is_port_enabled(port)) return -1;
    const uint64_t address = sim_state_read_bits(port.data_pointer, port.address_size.amount);
    // The end is exclusive: a program with start_byte 16 and end_byte 24 covers addresses 16 to
    // 23, and 24 gives -1.
    if (program.start_byte < 0 || address < uint64_t(program.start_byte) || address >= uint64_t(program.end_byte)) {
        return -1;
    }
    const int64_t line = get_line_from_byte(program, int64_t(address));
    // Lines count from 1 here, so 0 means none was found; a line too large for int32_t is answered
    // with -1 rather than cut off.
    return line >= 1 && line <= INT32_MAX ? static_cast<int32_t>(line) : -1;
}

// Keeps one entry per connected port, in port order; a port without a current line holds its place
// with -1.
std::vector<int32_t> current_lines(const Component& memory, const FileLineInformation& program) {
    std::vector<int32_t> lines;
    for (const PortData& port : memory.connected_port_data) lines.push_back(current_line(port, program));
    return lines;
}

// The first match wins: a failed save, then the load error of the view on show, then parse and
// assembly errors. An error that follows from an earlier problem thus does not cover it up.
std::optional<Banner> choose_banner(const IdeState& editor) {
    if (editor.save_error) {
        return Banner{translate(TEXT_COULD_NOT_SAVE, {{"file", *editor.save_error}}), ba_none, 0};
    }
    const std::string& load_error = editor.spec_tab_shown ? editor.spec_load_error : editor.program_load_error;
    if (!load_error.empty()) return Banner{load_error, ba_none, 0};
    // The line is a separate argument because the program view passes a negated one instead of the
    // message's own.
    const auto line_text = [](const LineMessage& message, int64_t line) {
        return translate(TEXT_LINE_BANNER, {{"nr", std::to_string(line)}, {"msg", message.message}});
    };
    if (editor.spec_tab_shown) {
        if (!editor.spec_error) return std::nullopt;
        return Banner{line_text(*editor.spec_error, editor.spec_error->line), ba_scroll_isa, editor.spec_error->line};
    }
    // An instruction set error comes before program_error, so the program's own error shows only
    // once the instruction set is in order.
    if (editor.spec_error) {
        // Seen from the program view: a negative line asks the player over to the instruction set.
        const int64_t negated = -editor.spec_error->line;
        const std::string text = negated < 0 ? translate(TEXT_ISA_ERROR_BANNER, {{"msg", editor.spec_error->message}})
                                             : line_text(*editor.spec_error, negated);
        return Banner{text, ba_switch_view, editor.spec_error->line};
    }
    if (editor.program_error) {
        return Banner{line_text(*editor.program_error, editor.program_error->line), ba_scroll_code,
                      editor.program_error->line};
    }
    return std::nullopt;
}

}  // namespace korvella::ide
