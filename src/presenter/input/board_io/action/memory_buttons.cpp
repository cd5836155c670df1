/*
 * Gives the two memory buttons one press routine and separate effects. While the mouse button is
 * held, press_memory_button renews the pressed mark on each frame it runs; on a release inside the
 * box it returns true and the handler acts. The address jump opens its popup directly. Editing
 * branches on the kind of initial data: an editor opens, or a file is picked, set on the memory
 * and followed by a rebuild request.
 */
#include "presenter/input/board_io/action/memory_buttons.hpp"

#include <array>
#include <cstring>
#include <string>

#include "model/board/memory_manager.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "presenter/flows/board/commands/small_board_commands.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/foundry_inputs.hpp"

namespace korvella {

namespace {

bool is_immutable_component(const ModelContext& model_ctx, int64_t component_id) {
    // A component that is gone counts as not immutable, so the plain button number is used for it.
    const std::optional<Component> component = get_component(model_ctx, component_id);
    return component && component->is_immutable;
}

// Pressed while held; drawn pressed while the mouse is on it. True when the button was let go over it.
bool press_memory_button(const ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id,
                         Vector2 rect_min, Vector2 rect_max, const BoardMouse& mouse, uint8_t button,
                         uint8_t immutable_button) {
    CycledAction<ComponentButton>& mark = presenter_ctx.board.widget_input.button_mark;
    mark.held = true;
    const bool inside = is_inside(rect_min, rect_max, mouse.position);
    if (inside) {
        mark.next =
            ComponentButton{component_id, is_immutable_component(model_ctx, component_id) ? immutable_button : button};
    }
    return mouse.left_released && inside;
}

// The picked path, or nothing when the player cancelled; a failed pick (a path that did not fit among
// them) is refused out loud.
std::optional<std::string> pick_init_file() {
    std::array<char, INIT_FILE_PATH_CAPACITY> buffer{};
    // Without a registered picker the request counts as cancelled and stays silent.
    const int32_t answer = board_input_outputs.pick_file ? board_input_outputs.pick_file(buffer) : FILE_PICK_CANCELLED;
    if (answer == FILE_PICK_CANCELLED) return std::nullopt;
    // A buffer without a NUL would make the string built below read past its end, so it is refused
    // even when the answer is 0.
    if (answer != 0 || std::memchr(buffer.data(), '\0', buffer.size()) == nullptr) {
        play_board_sound(snd_blocked);
        return std::nullopt;
    }
    return std::string(buffer.data());
}

void load_init_file(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id) {
    const std::optional<std::string> path = pick_init_file();
    if (!path) return;
    try {
        set_component_init_file(model_ctx, presenter_ctx, component_id, *path);
    } catch (const FileError& e) {
        // A FileError is logged and answered with a sound, and the return skips the rebuild; other
        // exceptions pass through.
        log(e.what());
        play_board_sound(snd_blocked);
        return;
    }
    upgrade(presenter_ctx.update_state, UpdateRequest::RequestPreorder);
}

void edit_initial_data(ModelContext& model_ctx, PresenterContext& presenter_ctx, int64_t component_id) {
    const std::optional<Component> memory = get_component(model_ctx, component_id);
    // An id that is no longer on the board opens nothing.
    if (!memory) return;
    BoardPopups& popups = presenter_ctx.board.popups;
    switch (get_init_data(*memory)) {
    case ini_assembler: open_program_editor(model_ctx, presenter_ctx, *memory, component_id); return;
    case ini_punch_card: open(popups.punch_card, component_id); return;
    case ini_hex_editor:
    case ini_persistent: open(popups.hex_editor, component_id); return;
    case ini_zeroes:
    case ini_file: load_init_file(model_ctx, presenter_ctx, component_id); return;
    }
    // The cases above all return, so this is reached just for a value outside the listed kinds.
    internal_fault("unknown initial data kind " + std::to_string(static_cast<int>(get_init_data(*memory))));
}

}  // namespace

std::optional<UserAction> handle_jump_to_address(const WidgetBoxAction& action, const ModelContext& model_ctx,
                                                 PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    if (press_memory_button(model_ctx, presenter_ctx, action.component_id, action.rect_min, action.rect_max, mouse,
                            ADDRESS_JUMP_BUTTON, ADDRESS_JUMP_IMMUTABLE_BUTTON)) {
        open(presenter_ctx.board.popups.address_jumper, action.component_id);
    }
    // The action ends with the release wherever the mouse is; until then nullopt keeps it current.
    return mouse.left_released ? std::optional<UserAction>{UserAction{}} : std::nullopt;
}

std::optional<UserAction> handle_edit_buffer(const EditBufferAction& action, ModelContext& model_ctx,
                                             PresenterContext& presenter_ctx, const BoardMouse& mouse) {
    if (press_memory_button(model_ctx, presenter_ctx, action.component_id, action.rect_min, action.rect_max, mouse,
                            BUFFER_EDIT_BUTTON, BUFFER_EDIT_IMMUTABLE_BUTTON)) {
        // Runs inside the release frame: when this leads to the file picker, the frame waits for
        // its answer.
        edit_initial_data(model_ctx, presenter_ctx, action.component_id);
    }
    return mouse.left_released ? std::optional<UserAction>{UserAction{}} : std::nullopt;
}

}  // namespace korvella
