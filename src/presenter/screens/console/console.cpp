/*
 * Draws one frame of the console from ConsoleState, which lives on between frames. build_console
 * first settles what happened since the last frame (an input buffer to make again, a server
 * answer, a recalled history line), then draws the log, then the input below it. An empty
 * input_buffer is the signal from one frame to the next: enter_console_line clears it, and the
 * following frame makes it again, trims the log, scrolls down and focuses the field.
 * history_callback runs inside the input widget and changes only the state, so the recalled text
 * reaches the field a frame later.
 */
#include "presenter/screens/console/console.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "presenter/gui/imgui.hpp"
#include "presenter/gui/imgui_base.hpp"
#include "presenter/gui/scope_exit.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/screens/console/console_commands.hpp"
#include "presenter/screens/console/console_translation.hpp"

namespace korvella {

namespace {

constexpr uint32_t CONSOLE_BACKGROUND = 0x232323FF;
constexpr uint32_t CONSOLE_INPUT_BACKGROUND = 0x2C2A32FF;
constexpr float CONSOLE_ROUNDING = 10.0f;
constexpr float CONSOLE_PADDING_X = 5.0f;

// Text colours by ConsoleLogKind.
constexpr std::array<uint32_t, 5> CONSOLE_LOG_COLORS = {0xFFFFFFFF, 0x8AFF70FF, 0xAE5461FF, 0xFECF08FF, 0xFECF08FF};

// What the start of a frame found, for the focus and the scroll further down.
struct ConsoleFrameStart {
    // True in the frame after an Enter, which leaves the buffer empty.
    bool recreated = false;
    bool history_recalled = false;
    bool was_waiting = false;
};

// A 200-byte input buffer holding the text, cut at the last whole character that fits.
std::string console_input_of(std::string_view text) {
    // The result has its full size even for a blank text, so a stored edit is never an empty
    // string; history_callback tells visited places from unvisited ones by this.
    std::string buffer(CONSOLE_INPUT_BYTES, '\0');
    copy_to_buffer(text, std::span<char>(buffer));
    return buffer;
}

// Has to run before anything is drawn: the log shows the answer taken here, and the input widget
// writes into the buffer made here.
ConsoleFrameStart start_console_frame(PresenterContext& presenter_ctx) {
    ConsoleState& console = presenter_ctx.console;
    ConsoleFrameStart start{};
    if (console.input_buffer.empty()) {
        console.input_buffer.assign(CONSOLE_INPUT_BYTES, '\0');
        // Trimmed only when the buffer is made again, so the log can stand above the limit until
        // then. With 3 entries too many, the oldest 3 go.
        if (console.logs.size() > CONSOLE_LOG_LIMIT) {
            console.logs.erase(console.logs.begin(), console.logs.end() - std::ptrdiff_t(CONSOLE_LOG_LIMIT));
        }
        start.recreated = true;
    }
    // Read before the answer is taken, because that can end the wait; build_console_input compares
    // the two to give the field its focus back.
    start.was_waiting = console.waiting;
    if (console.waiting) take_console_answer(presenter_ctx);
    if (console.history_changed) {
        console.history_changed = false;
        const auto index = static_cast<size_t>(console.history_index);
        // An Enter clears the edits, so a recall still pending at that point is dropped.
        if (index < console.history_edits.size()) {
            console.input_buffer = console_input_of(console.history_edits[index]);
            start.history_recalled = true;
            // An active ImGui text field keeps its own copy of the text and would not show the new
            // buffer. A new id makes it a new field, which then needs the focus again.
            ++console.input_id;
        }
    }
    return start;
}

// Lines end at "\r\n", "\n" or "\r"; a text ending in a break ends in an empty line.
template <typename Visit>
void for_each_console_line(std::string_view text, Visit&& visit) {
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        // In "a\r\nb" the break is found at 1 and start becomes 3, so the pair ends one line
        // instead of two. After a final break start equals the text's size, where substr still
        // gives an empty line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

// Drawn unformatted: a "%" in a typed line or a server's text is just a character.
void draw_console_log(const ConsoleState& console) {
    bool any_line = false;
    for (const ConsoleLog& entry : console.logs) {
        for_each_console_line(entry.text, [&](std::string_view line) {
            // Two blank lines set a command's echo apart from what stands above it; the first line
            // of the log gets none.
            if (any_line && entry.kind == clk_command) {
                igNewLine();
                igNewLine();
            }
            igPushStyleColor_Vec4(ImGuiCol_Text, igColor(CONSOLE_LOG_COLORS.at(entry.kind)));
            igPushTextWrapPos(0.0f);
            igTextUnformatted(line.data(), line.data() + line.size());
            igPopTextWrapPos();
            igPopStyleColor(1);
            any_line = true;
        });
    }
}

void push_console_font(double scale) {
    igPushFont(font_regular);
    // The scale already built into the font is divided out. Text does not shrink below scale 1: at
    // 0.5 it is as large as at 1, while the paddings and roundings do get smaller.
    igPushFontScale(std::max(1.0, scale) / igGetFontPremultipliedScale(font_regular));
}

void pop_console_font() {
    igPopFontScale();
    igPopFont();
}

void build_console_history(const ConsoleState& console, const ConsoleFrameStart& start, bool has_just_opened,
                           Vector2 size, float s) {
    igPushStyleVar_Vec2(ImGuiStyleVar_WindowPadding, {CONSOLE_PADDING_X * s, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_TabRounding, CONSOLE_ROUNDING * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(0x00000000));
    ScopeExit pop_style{[] {
        igPopStyleColor(1);
        igPopStyleVar(2);
    }};
    // build_console has set the item spacing to 0, so this is the bare line height, kept free for
    // the input.
    const float line = igGetTextLineHeightWithSpacing();
    igBeginChild_Str("##History", {size.x, size.y - line}, ImGuiChildFlags_AlwaysUseWindowPadding, 0);
    // The scope exits run in reverse order: the font is popped inside the child, and the styles,
    // pushed before the child began, after it has ended. ImGui wants EndChild whatever BeginChild
    // returned.
    ScopeExit end_child{[] { igEndChild(); }};
    push_console_font(s);
    ScopeExit pop_font{[] { pop_console_font(); }};
    draw_console_log(console);
    if (start.recreated && !has_just_opened) {
        igNewLine();
        // Scrolls to the blank line just added, below the last entry. As this happens only in the
        // frame that made the buffer again, the player can scroll freely afterwards.
        igSetScrollHereY(0.5f);
    }
}

void build_console_input(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open,
                         const ConsoleFrameStart& start, bool has_just_opened, Vector2 size, double scale) {
    ConsoleState& console = presenter_ctx.console;
    const float s = static_cast<float>(scale);
    igPushStyleVar_Float(ImGuiStyleVar_FrameRounding, CONSOLE_ROUNDING * s);
    igPushStyleColor_Vec4(ImGuiCol_FrameBg, igColor(CONSOLE_INPUT_BACKGROUND));
    push_console_font(scale);
    ScopeExit pop_style{[] {
        pop_console_font();
        igPopStyleColor(1);
        igPopStyleVar(1);
    }};
    const bool wait_ended = start.was_waiting && !console.waiting;
    // Applies to the next widget, so it has to come before the input.
    if (start.history_recalled || start.recreated || has_just_opened || wait_ended) igSetKeyboardFocusHere(0);
    igPushID_Int(console.input_id);
    ScopeExit pop_id{[] { igPopID(); }};
    // Kept in a local because enter_console_line below can start a wait: the begin and the end of
    // the disabled block must go by the same value. Blocking input during a wait also keeps the
    // waiting entry last in the log, where the dots and the answer are written.
    const bool disabled = console.waiting;
    if (disabled) igBeginDisabled(true);
    ScopeExit end_disabled{[disabled] {
        if (disabled) igEndDisabled();
    }};
    const std::string hint = translate(TEXT_CONSOLE_HINT);
    const bool entered = igInputTextEx("##console_input", hint.c_str(), console.input_buffer.data(),
                                       static_cast<int32_t>(console.input_buffer.size()), {size.x, 0.0f},
                                       ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory,
                                       history_callback, &console);
    console.input_active = igIsItemActive();
    // Comes last, as it clears the buffer that the widget was working on.
    if (entered) enter_console_line(model_ctx, presenter_ctx, open);
}

}  // namespace

void build_console(ModelContext& model_ctx, PresenterContext& presenter_ctx, bool& open, bool has_just_opened,
                   Vector2 size, Vector2, double scale) {
    const float s = static_cast<float>(scale);
    const ConsoleFrameStart start = start_console_frame(presenter_ctx);
    // Without vertical frame padding the input is no taller than its text line.
    igPushStyleVar_Vec2(ImGuiStyleVar_FramePadding, {CONSOLE_PADDING_X * s, 0.0f});
    igPushStyleVar_Vec2(ImGuiStyleVar_ItemSpacing, {0.0f, 0.0f});
    igPushStyleVar_Float(ImGuiStyleVar_ChildRounding, CONSOLE_ROUNDING * s);
    igPushStyleColor_Vec4(ImGuiCol_ChildBg, igColor(CONSOLE_BACKGROUND));
    ScopeExit pop_style{[] {
        igPopStyleColor(1);
        igPopStyleVar(3);
    }};
    igBeginChild_Str("##Console", {size.x, 0.0f}, ImGuiChildFlags_AutoResizeY, 0);
    ScopeExit end_child{[] { igEndChild(); }};
    build_console_history(presenter_ctx.console, start, has_just_opened, size, s);
    build_console_input(model_ctx, presenter_ctx, open, start, has_just_opened, size, scale);
}

int history_callback(GuiInputTextCallbackData& data) {
    ConsoleState& console = *static_cast<ConsoleState*>(data.UserData);
    const auto length = static_cast<int64_t>(console.history.size());
    // One place for each history line and one more for the line being typed. With "a" and "b" in
    // the history there are 3 places and the index starts at 2; Up stores the field in place 2 and
    // moves to place 1, "b". Each Enter clears the edits, so their number fits the history again.
    if (console.history_edits.empty()) console.history_edits.assign(size_t(length) + 1, std::string{});
    const auto store_edit = [&] {
        console.history_edits.at(size_t(console.history_index)) = console_input_of(data.text);
    };
    if (data.EventKey == ImGuiKey::UpArrow) {
        if (console.history_index > 0) {
            store_edit();
            --console.history_index;
            console.history_changed = true;
        }
    } else if (console.history_index < length) {
        // Reached for Down. The last place, at index length, is the new line, and there is nowhere
        // to go beyond it.
        store_edit();
        ++console.history_index;
        console.history_changed = true;
    }
    const auto index = size_t(console.history_index);
    std::string& edit = console.history_edits.at(index);
    // Fills a place from the history on the first visit only, so a line changed and left earlier
    // comes back as it was changed.
    if (console.history_changed && edit.empty() && index < console.history.size()) {
        edit = console_input_of(console.history[index]);
    }
    return 0;
}

}  // namespace korvella
