/*
 * Edits a private buffer and touches the circuit only in the frame in which Enter or the button
 * clears is_open. State remembers which wire the buffer belongs to and what text was put in; build
 * compares the first with the popup's data to refill for another wire, and confirmed_comment uses
 * the second to tell an untouched field from an edited one.
 */
#include "presenter/screens/board/popups/wire_comment_editor.hpp"

#include <optional>

#include "model/core/schematic.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/commands/popup_edits.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"

namespace korvella::wire_comment_editor {

namespace {

// filled_text is read back from the buffer instead of being copied from the comment, so it holds
// the cut version when the comment is too long. The three assignments belong together: build
// trusts wire_id to say whose text is in the buffer.
void fill_buffer(const WireCommentData& data) {
    copy_to_buffer(data.comment, state.buffer.bytes);
    state.wire_id = data.wire_id;
    state.filled_text = text_of(state.buffer);
}

// Deleted wires can stay in the list as tombstones, so an id within range is not enough.
bool is_wire(const Schematic& schematic, int64_t wire_id) {
    return wire_id >= 0 && wire_id < wires_len(schematic) && !is_tombstone(schematic.wires[size_t(wire_id)]);
}

// The comment to store, or none when confirming changes nothing.
std::optional<std::string> confirmed_comment(const WireCommentData& data) {
    const std::string text = text_of(state.buffer);
    // A comment cut to fit the field and confirmed unedited keeps its whole text.
    if (text == state.filled_text && text != data.comment) return std::nullopt;
    // Stripping comes before the comparison, so adding spaces around "clk" changes nothing and
    // yields none. Emptying the field yields an empty string, which differs from "clk" and is
    // returned as a real change.
    std::string comment(strip(text));
    if (comment == data.comment) return std::nullopt;
    return comment;
}

void apply_comment(ModelContext& model_ctx, PresenterContext& presenter_ctx, const WireCommentData& data) {
    std::optional<std::string> comment = confirmed_comment(data);
    // Tests whether there is a value, not whether the text is empty, so an emptied field goes on
    // to replace the old comment.
    if (!comment) return;
    set_wire_comment(model_ctx, data.wire_id, *comment);
    // Saving follows the change so that the saved circuit contains the new comment.
    save(model_ctx, presenter_ctx);
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestStatic);
}

void build_field(PopupArgs<WireCommentData>& args, const WireCommentData& data) {
    auto frame = scoped_field_frame(args.scale);
    auto font = scoped_font(font_regular, 0.9, args.scale);
    if (state.has_just_opened) igSetKeyboardFocusHere(0);
    // Each wire's field is an item of its own, so a field opened over another one starts from its own text.
    igPushID_Str(std::to_string(data.wire_id).c_str());
    ScopeExit pop_id{[] { igPopID(); }};
    const ImVec2 size{FIELD_WIDTH * static_cast<float>(args.scale), 0.0f};
    if (igInputTextEx(FIELD_LABEL, data.comment.c_str(), state.buffer.data(), BUFFER_SIZE, size,
                      ImGuiInputTextFlags_EnterReturnsTrue)) {
        args.popup.is_open = false;
    }
}

void build_content(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<WireCommentData>& args) {
    // The comment and wire id are copied before drawing, and the same pair serves the field's
    // hint, its id and the final write.
    const WireCommentData data = args.popup.data;
    build_title(translate(TEXT_TITLE), args.scale);
    build_field(args, data);
    if (build_ok_button(args.scale)) args.popup.is_open = false;
    if (!args.popup.is_open) apply_comment(model_ctx, presenter_ctx, data);
}

}  // namespace

void on_open(PresenterContext&, PopupArgs<WireCommentData>& args) {
    if (!igIsPopupOpen_Str(POPUP_ID, 0)) {
        igOpenPopup_Str(POPUP_ID, 0);
        state.has_just_opened = true;
    }
    fill_buffer(args.popup.data);
}

void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<WireCommentData>& args) {
    ScopeExit clear_just_opened{[] { state.has_just_opened = false; }};
    // The wire went away while the editor was open: nothing to write to.
    if (!is_wire(model_ctx.schematic, args.popup.data.wire_id)) {
        args.popup.is_open = false;
        return;
    }
    // Covers popup data that now names another wire while the buffer still holds the former one's
    // text. Without the refill, confirming would write that text to the new wire.
    if (args.popup.data.wire_id != state.wire_id) {
        fill_buffer(args.popup.data);
        state.has_just_opened = true;
    }
    build_modal(args, POPUP_ID, [&] { build_content(model_ctx, presenter_ctx, args); });
}

void on_close(PresenterContext&) {}

}  // namespace korvella::wire_comment_editor
