/*
 * Binds each board popup to its module's hooks and runs them all once per call. The hooks sit in
 * one constant table, where small compile-time adapters give them a common signature. build_popups
 * pairs each popup's state with its table entry and hands both to the generic driver build_popup,
 * which compares is_open with was_open to choose the hooks to call. Keyboard focus is asked for
 * only after the last popup has been built.
 */
#include "presenter/screens/board/popups/popup.hpp"

#include "presenter/screens/board/popups/address_jumper.hpp"
#include "presenter/screens/board/popups/assembler_watchee_linker.hpp"
#include "presenter/screens/board/popups/console/console.hpp"
#include "presenter/screens/board/popups/cycle_editor.hpp"
#include "presenter/screens/board/popups/cycle_speed_editor.hpp"
#include "presenter/screens/board/popups/dialogue/dialogue.hpp"
#include "presenter/screens/board/popups/hex_editor.hpp"
#include "presenter/screens/board/popups/ide/ide.hpp"
#include "presenter/screens/board/popups/instruction_overture/instruction_overture.hpp"
#include "presenter/screens/board/popups/manual/manual.hpp"
#include "presenter/screens/board/popups/punch_card.hpp"
#include "presenter/screens/board/popups/schematic_browser/schematic_browser.hpp"
#include "presenter/screens/board/popups/static_value_editor.hpp"
#include "presenter/screens/board/popups/wire_comment_editor.hpp"
#include "presenter/screens/board/popups/word_size_editor.hpp"

namespace korvella {

namespace {

// The hook of a popup that has no use for the model context.
template <typename T, void (*hook)(PresenterContext&, PopupArgs<T>&)>
void without_model(ModelContext&, PresenterContext& presenter_ctx, PopupArgs<T>& args) {
    // The hook is a template argument, so each instantiation is a plain function whose address
    // fits the on_open pointer in PopupHooks; a capturing lambda would not fit.
    hook(presenter_ctx, args);
}

// The file browser's placeholder: it closes itself at once.
void close_file_browser(ModelContext&, PresenterContext&, PopupArgs<int64_t>& args) { args.popup.is_open = false; }

// T has to be written out at each use and must match the popup's data type, as the three hooks are
// checked against it at compile time. Only on_open is adapted; build and on_close already have the
// signatures the table needs.
template <typename T, void (*on_open)(PresenterContext&, PopupArgs<T>&),
          void (*build)(ModelContext&, PresenterContext&, PopupArgs<T>&), void (*on_close)(PresenterContext&)>
constexpr PopupHooks<T> hooks_of(const char* name) {
    return {name, without_model<T, on_open>, build, on_close};
}

// Designated initializers have to follow the order of the fields in BoardPopupHooks, so a new
// popup goes in the same place in both. The ide and schematic_browser entries are written without
// hooks_of because their on_open takes the model context itself. For file_browser, the first pass
// sets was_open and build clears is_open; the second pass clears was_open and finds no on_close to
// call; after that the driver returns at once.
const BoardPopupHooks BOARD_POPUP_HOOKS{
    .address_jumper = hooks_of<int64_t, address_jumper::on_open, address_jumper::build, address_jumper::on_close>(
        "address_jumper"),
    .assembler_watchee_linker =
        hooks_of<AssemblerWatcheeLinkerData, assembler_watchee_linker::on_open, assembler_watchee_linker::build,
                 assembler_watchee_linker::on_close>("assembler_watchee_linker"),
    .console = hooks_of<Vector2, console_popup::on_open, console_popup::build, console_popup::on_close>("console"),
    .dialogue = hooks_of<DialogueData, dialogue::on_open, dialogue::build, dialogue::on_close>("dialogue"),
    .file_browser = {"file_browser", nullptr, close_file_browser, nullptr},
    .ide = {"ide", ide::on_open, ide::build, ide::on_close},
    .instruction_overture =
        hooks_of<InstructionOvertureData, instruction_overture::on_open, instruction_overture::build,
                 instruction_overture::on_close>("instruction_overture"),
    .punch_card = hooks_of<int64_t, punch_card::on_open, punch_card::build, punch_card::on_close>("punch_card"),
    .hex_editor = hooks_of<int64_t, hex_editor::on_open, hex_editor::build, hex_editor::on_close>("hex_editor"),
    .manual = hooks_of<ManualPage, manual::on_open, manual::build, manual::on_close>("manual"),
    .schematic_browser = {"schematic_browser", schematic_browser::on_open, schematic_browser::build,
                          schematic_browser::on_close},
    .static_value_editor = hooks_of<StaticValueData, static_value_editor::on_open, static_value_editor::build,
                                    static_value_editor::on_close>("static_value_editor"),
    .wire_comment_editor = hooks_of<WireCommentData, wire_comment_editor::on_open, wire_comment_editor::build,
                                    wire_comment_editor::on_close>("wire_comment_editor"),
    .cycle_editor =
        hooks_of<std::string, cycle_editor::on_open, cycle_editor::build, cycle_editor::on_close>("cycle_editor"),
    .cycle_speed_editor = hooks_of<std::string, cycle_speed_editor::on_open, cycle_speed_editor::build,
                                   cycle_speed_editor::on_close>("cycle_speed_editor"),
    .word_size_editor = hooks_of<std::string, word_size_editor::on_open, word_size_editor::build,
                                 word_size_editor::on_close>("word_size_editor"),
};

}  // namespace

const BoardPopupHooks& board_popup_hooks() { return BOARD_POPUP_HOOKS; }

bool build_popups(ModelContext& model_ctx, PresenterContext& presenter_ctx, BoardPopups& popups, ImVec2 screen_size,
                  double scale) {
    // The sixth argument selects the overload below, which does the work with whatever table it is
    // given.
    return build_popups(model_ctx, presenter_ctx, popups, screen_size, scale, board_popup_hooks());
}

bool build_popups(ModelContext& model_ctx, PresenterContext& presenter_ctx, BoardPopups& popups, ImVec2 screen_size,
                  double scale, const BoardPopupHooks& hooks) {
    // Generic because each popup holds a different data type; a popup paired with hooks of another
    // type does not compile.
    auto run = [&](auto& popup, const auto& popup_hooks) {
        // A std::exception from a hook is caught inside this call, so the popups after it still
        // run. If on_open throws, was_open is still false and on_close will not follow, so on_open
        // has to release what it took. If build throws, was_open is already true and on_close runs
        // in the next pass.
        build_popup(model_ctx, presenter_ctx, popup, screen_size, scale, popup_hooks);
    };
    // The order also decides when a popup opened by another popup's hook first shows. If the
    // console's hook opens the manual, the manual is built in the same pass; if the manual's hook
    // opens the console, that waits for the next pass. A popup left out here would never get its
    // hooks called.
    run(popups.address_jumper, hooks.address_jumper);
    run(popups.assembler_watchee_linker, hooks.assembler_watchee_linker);
    run(popups.console, hooks.console);
    run(popups.dialogue, hooks.dialogue);
    run(popups.file_browser, hooks.file_browser);
    run(popups.ide, hooks.ide);
    run(popups.instruction_overture, hooks.instruction_overture);
    run(popups.punch_card, hooks.punch_card);
    run(popups.hex_editor, hooks.hex_editor);
    run(popups.manual, hooks.manual);
    run(popups.schematic_browser, hooks.schematic_browser);
    run(popups.static_value_editor, hooks.static_value_editor);
    run(popups.wire_comment_editor, hooks.wire_comment_editor);
    run(popups.cycle_editor, hooks.cycle_editor);
    run(popups.cycle_speed_editor, hooks.cycle_speed_editor);
    run(popups.word_size_editor, hooks.word_size_editor);
    return is_any_focused(popups);
}

}  // namespace korvella
