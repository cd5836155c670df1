#include "presenter/state/popups.hpp"

#include <utility>

#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"

namespace korvella {

namespace {

bool is_open_and_focused(const auto& popup) { return popup.is_open && popup.is_focused; }

}  // namespace

void open(Popup<ManualPage>& popup, const ManualPage& data) {
    std::shared_ptr<ManualNode> root = std::move(popup.data.root);
    popup.data = data;
    popup.data.root = std::move(root);
    popup.is_open = true;
}

void toggle(Popup<ManualPage>& popup, const ManualPage& data) {
    if (!popup.is_open) popup.data = data;
    popup.is_open = !popup.is_open;
}

void open(Popup<IdeState>& popup, const IdeState& data) {
    AsmRelativePath loaded_path = std::move(popup.data.loaded_path);
    double loaded_state = popup.data.loaded_state;
    IsaSpecPath isa_spec_path = std::move(popup.data.isa_spec_path);
    popup.data = data;
    popup.is_open = true;
    popup.data.loaded_path = std::move(loaded_path);
    popup.data.loaded_state = loaded_state;
    popup.data.isa_spec_path = std::move(isa_spec_path);
}

void reopen(Popup<IdeState>& popup, const IdeState& data) {
    if (!popup.is_open) return;
    open(popup, data);
    popup.was_open = false;  // the manager runs on_open next frame: the editor reloads for the new component
}

bool is_all_modals_hidden(const BoardPopups& popups) {
    return !popups.wire_comment_editor.is_open && !popups.cycle_editor.is_open &&
           !popups.cycle_speed_editor.is_open && !popups.word_size_editor.is_open &&
           !popups.static_value_editor.is_open && !popups.address_jumper.is_open &&
           !popups.assembler_watchee_linker.is_open;
}

bool is_all_hidden(const BoardPopups& popups) {
    return is_all_modals_hidden(popups) && !popups.manual.is_open && !popups.ide.is_open &&
           !popups.punch_card.is_open && !popups.hex_editor.is_open && !popups.file_browser.is_open &&
           !popups.dialogue.is_open && !popups.schematic_browser.is_open && !popups.console.is_open;
}

// The small modals take the keyboard as soon as they are open; the Link RAM modal and the windows with
// editors of their own only once their build says so.
bool is_any_focused(const BoardPopups& popups) {
    return popups.wire_comment_editor.is_open || popups.cycle_editor.is_open || popups.cycle_speed_editor.is_open ||
           popups.word_size_editor.is_open || popups.static_value_editor.is_open || popups.address_jumper.is_open ||
           is_open_and_focused(popups.manual) || is_open_and_focused(popups.assembler_watchee_linker) ||
           is_open_and_focused(popups.ide) || is_open_and_focused(popups.punch_card) ||
           is_open_and_focused(popups.hex_editor) || is_open_and_focused(popups.file_browser) ||
           is_open_and_focused(popups.schematic_browser);
}

void hide_all_modals(BoardPopups& popups) {
    popups.wire_comment_editor.is_open = false;
    popups.cycle_editor.is_open = false;
    popups.cycle_speed_editor.is_open = false;
    popups.word_size_editor.is_open = false;
    popups.static_value_editor.is_open = false;
    popups.address_jumper.is_open = false;
    popups.assembler_watchee_linker.is_open = false;
    // Emptied, never shrunk: the GUI may still be handed the buffer with its full capacity.
    popups.assembler_watchee_linker.data.count = {};
}

// The "Link RAM" popup makes lists of any length, so a fixed number of buffers would leave watchers unnamed.
void init_buffers(IdeState& editor, size_t watcher_count) {
    if (editor.watcher_name_buffers.size() < watcher_count) editor.watcher_name_buffers.resize(watcher_count);
}

HubShareBuffers new_hub_share_buffers() {
    return HubShareBuffers{{}, {}, get_progress_bool(setting_hub_license_checkbox)};
}

VerilogExportBuffers new_verilog_export_buffers() {
    return VerilogExportBuffers{make_text_buffer<EXPORT_FOLDER_CAPACITY>(global_save_schematic_path + loaded_level + "/"),
                                get_progress_bool(setting_verilog_use_wor)};
}

}  // namespace korvella
