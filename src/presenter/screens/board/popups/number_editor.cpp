/*
 * Runs a modal with one text field over a buffer the caller owns. Opening fills the buffer and
 * raises has_just_opened; the next build uses that flag to focus the field and then clears it.
 * Enter and the Ok button only clear is_open, and the commit is decided afterwards in one place,
 * from that flag and the buffer.
 */
#include "presenter/screens/board/popups/number_editor.hpp"

#include "platform/gui/gui.hpp"
#include "presenter/gui/strings.hpp"

namespace korvella {

namespace {

// On the field's line, lowered to the text inside the field's frame.
void build_text_before(const std::string& text, float padding) {
    const float y = igGetCursorPosY();
    igSetCursorPosY(y + padding);
    igText("%s", text.c_str());
    igSameLine(0.0f, -1.0f);
    // igSameLine returns to the lowered line of the text, so the old height is restored for the
    // field.
    igSetCursorPosY(y);
}

void build_field(const NumberEditorSpec& spec, std::span<char> buffer, bool has_just_opened,
                 PopupArgs<std::string>& args) {
    const float s = static_cast<float>(args.scale);
    const std::string hint = args.popup.data;
    auto frame = scoped_field_frame(args.scale);
    auto font = scoped_font(font_regular, 0.9, args.scale);
    if (spec.text_before != nullptr) build_text_before(translate(*spec.text_before), FIELD_PADDING * s);
    if (has_just_opened) {
        if (spec.on_first_frame != nullptr) spec.on_first_frame();
        // Focus goes to the next widget submitted, so this has to stay directly before the input
        // field.
        igSetKeyboardFocusHere(0);
    }
    // With EnterReturnsTrue the call reports Enter, not each edit. The hint shows only while the
    // buffer is empty.
    if (igInputTextEx(spec.field_label, hint.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()),
                      {spec.field_width * s, 0.0f},
                      ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_EnterReturnsTrue)) {
        args.popup.is_open = false;
    }
    if (spec.text_after == nullptr) return;
    igSameLine(0.0f, -1.0f);
    igText("%s", translate(*spec.text_after).c_str());
}

}  // namespace

void open_number_editor(const NumberEditorSpec& spec, std::span<char> buffer, bool& has_just_opened,
                        const std::string& text) {
    if (!igIsPopupOpen_Str(spec.popup_id, 0)) {
        igOpenPopup_Str(spec.popup_id, 0);
        has_just_opened = true;
    }
    // Runs even if the popup was already open: the text is then replaced, but the focus is not
    // taken again.
    copy_to_buffer(text, buffer);
}

void build_number_editor(const NumberEditorSpec& spec, std::span<char> buffer, bool& has_just_opened,
                         ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<std::string>& args) {
    ScopeExit clear_just_opened{[&has_just_opened] { has_just_opened = false; }};
    build_modal(args, spec.popup_id, [&] {
        build_field(spec, buffer, has_just_opened, args);
        if (build_ok_button(args.scale)) args.popup.is_open = false;
        // Must follow both the field and the button, so that either one commits in its own frame.
        // The buffer needs at least one byte, and commit, unlike the spec's other pointers, is
        // called without a null test.
        if (!args.popup.is_open && buffer[0] != '\0') spec.commit(model_ctx, presenter_ctx, buffer_to_string(buffer));
    });
}

}  // namespace korvella
