/*
 * Shows a modal field for an offset expression and, once confirmed, moves the byte view of the
 * component whose index the popup carries. build checks that index against the schematic on each
 * call before anything is drawn, so the content can rely on a memory being there. Enter and the
 * button do no work themselves: both clear is_open, and the end of build_content reads that flag
 * and jumps. The typed text sits in the shared state, which on_open empties.
 */
#include "presenter/screens/board/popups/address_jumper.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "platform/gui/gui.hpp"
#include "presenter/flows/board/queries/buffer_offsets.hpp"

namespace korvella::address_jumper {

namespace {

bool is_memory(const Schematic& schematic, int64_t component_index) {
    // Both bounds are tested before the element is read, so -1 or an index equal to the size gives
    // false.
    return component_index >= 0 && component_index < static_cast<int64_t>(schematic.components.size()) &&
           MEMORY_COMPONENTS.contains(schematic.components[static_cast<size_t>(component_index)].kind);
}

// The value of the typed expression; none when its evaluation fails (an arithmetic overflow).
std::optional<uint64_t> typed_offset() {
    const std::string typed = text_of(state.buffer);
    try {
        return state.evaluate_offset(typed);
    } catch (const ModelError& error) {
        log("Failed to evaluate the address:", error.what());
        return std::nullopt;
    }
}

void jump(ModelContext& model_ctx, int64_t component_index) {
    std::optional<uint64_t> offset = typed_offset();
    if (!offset) return;
    set_buffer_offset(model_ctx, component_index, static_cast<int64_t>(*offset));
}

void build_field(PopupArgs<int64_t>& args) {
    const float s = static_cast<float>(args.scale);
    auto font = scoped_font(font_regular, 0.9, args.scale);
    auto frame = scoped_field_frame(args.scale);
    const std::string hint = translate(TEXT_HINT);
    // The hint sets the width when it needs more than the minimum: at s = 2 the minimum is 480,
    // and a hint 500 wide gives 500 + 40 = 540.
    const float width = std::max(MIN_FIELD_WIDTH * s, 2.0f * FIELD_PADDING * s + igCalcTextSize(hint.c_str()).x);
    if (igInputTextEx(FIELD_LABEL, hint.c_str(), state.buffer.data(), BUFFER_SIZE, {width, 0.0f},
                      ImGuiInputTextFlags_EnterReturnsTrue)) {
        args.popup.is_open = false;
    }
}

void build_content(ModelContext& model_ctx, PopupArgs<int64_t>& args) {
    const int64_t component_index = args.popup.data;
    build_title(translate(TEXT_TITLE), args.scale);
    build_field(args);
    if (build_ok_button(args.scale)) args.popup.is_open = false;
    // Placed after the field and the button, so that either one leads to a single jump in the
    // frame that closes the popup.
    if (!args.popup.is_open) jump(model_ctx, component_index);
}

}  // namespace

void on_open(PresenterContext&, PopupArgs<int64_t>&) {
    if (!igIsPopupOpen_Str(POPUP_ID, 0)) igOpenPopup_Str(POPUP_ID, 0);
    state.buffer.bytes[0] = '\0';
}

void build(ModelContext& model_ctx, PresenterContext&, PopupArgs<int64_t>& args) {
    // The memory went away while the jumper was open: nothing to scroll.
    if (!is_memory(model_ctx.schematic, args.popup.data)) {
        args.popup.is_open = false;
        return;
    }
    build_modal(args, POPUP_ID, [&] { build_content(model_ctx, args); });
}

void on_close(PresenterContext&) {}

}  // namespace korvella::address_jumper
