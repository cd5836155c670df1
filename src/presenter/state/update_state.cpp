/*
 * Folds requests for view work into one pending state by comparing byte values: a request below
 * the current kind is dropped, one at the same kind adds its flag, and one above it starts a fresh
 * state of the higher kind. The holder of the state calls `upgrade` any number of times, then
 * `take` moves the result out and leaves Stream behind. The getters check the kind before handing
 * out a branch field, and the `to_text` functions turn states and requests into log text.
 */
#include "presenter/state/update_state.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"
#include "presenter/state/field_check.hpp"

namespace korvella {

namespace {

// Masks a request down to its kind: 0x15 & 0xF0 = 0x10, which is Dynamic.
constexpr uint8_t KIND_BITS = 0xF0;

uint8_t byte_of(UpdateStateKind kind) { return static_cast<uint8_t>(kind); }

// Sets what a request's low nibble names; requests without a flag set nothing.
void apply_request_flag(UpdateState& state, uint8_t code) {
    // The cases are whole codes, high nibble included, so a flag always lands in the branch of the
    // kind `upgrade` has just settled on. Flags add up, but to_refocus holds one value, so the
    // last refocus request wins; 0x18 replaces an earlier group with RefocusNothing.
    switch (code) {
    case 0x10: state.dynamic.to_change_format = true; return;
    case 0x12: state.dynamic.to_update_selection_content = true; return;
    case 0x13: state.dynamic.to_move_selection = true; return;
    case 0x14: state.dynamic.to_move_clipboard = true; return;
    case 0x15: state.dynamic.to_refocus = RefocusKind::RefocusStatics; return;
    case 0x16: state.dynamic.to_refocus = RefocusKind::RefocusRegisters; return;
    case 0x17: state.dynamic.to_refocus = RefocusKind::RefocusScreen; return;
    case 0x18: state.dynamic.to_refocus = RefocusKind::RefocusNothing; return;
    case 0x20: state.reset_cycle = true; return;
    default: return;
    }
}

// Each item ends in ", " whether or not another follows; `item_suffix` relies on exactly those two
// characters.
std::string dynamic_items(const DynamicUpdate& dynamic) {
    std::string items;
    if (dynamic.to_change_format) items += "to_change_format, ";
    if (dynamic.to_update_selection_content) items += "to_update_selection_content, ";
    if (dynamic.to_move_selection) items += "to_move_selection, ";
    if (dynamic.to_move_clipboard) items += "to_move_clipboard, ";
    if (dynamic.to_refocus) items += "to_refocus(" + to_text(*dynamic.to_refocus) + "), ";
    return items;
}

// ": a, b" from "a, b, "; nothing from "".
std::string item_suffix(const std::string& items) {
    // Without this test a Dynamic state with no flags would print as "Dynamic: ".
    if (items.empty()) return "";
    return ": " + items.substr(0, items.size() - 2);
}

}  // namespace

void upgrade(UpdateState& state, UpdateRequest request) {
    uint8_t code = static_cast<uint8_t>(request);
    uint8_t reached = code & KIND_BITS;
    // Keeps the cast to UpdateStateKind below within the four kinds; a code such as 0x40 fails
    // here.
    KV_CHECK(reached <= byte_of(UpdateStateKind::Preorder), "an update request names a kind of the ladder");
    // Kind bytes have a zero low nibble, so the whole code can be compared: under Static (0x20),
    // 0x18 is dropped while 0x20 to 0x23 pass.
    if (code < byte_of(state.kind)) return;
    // Only a climb gets here with a different kind. It must come before the flag is set, as the
    // fresh state clears all flags: Dynamic with to_move_selection plus RequestResetCycle becomes
    // Static with only reset_cycle.
    if (reached != byte_of(state.kind)) state = UpdateState{static_cast<UpdateStateKind>(reached)};
    apply_request_flag(state, code);
}

UpdateState take(UpdateState& state) {
    UpdateState taken = state;
    // Resetting here means a second take without a new request returns plain Stream.
    state = UpdateState{};
    return taken;
}

const DynamicUpdate& get_dynamic(const UpdateState& state) {
    if (state.kind != UpdateStateKind::Dynamic) fail_field_access("dynamic", "UpdateState", "kind", to_text(state.kind));
    return state.dynamic;
}

DynamicUpdate& get_dynamic(UpdateState& state) {
    // The cast to const picks the checked overload; without it this function would call itself
    // forever. Removing const again is allowed because the caller's state is not const.
    return const_cast<DynamicUpdate&>(get_dynamic(static_cast<const UpdateState&>(state)));
}

bool get_reset_cycle(const UpdateState& state) {
    if (state.kind != UpdateStateKind::Static) {
        fail_field_access("reset_cycle", "UpdateState", "kind", to_text(state.kind));
    }
    return state.reset_cycle;
}

std::string to_text(UpdateStateKind kind) {
    switch (kind) {
    case UpdateStateKind::Stream: return "Stream";
    case UpdateStateKind::Dynamic: return "Dynamic";
    case UpdateStateKind::Static: return "Static";
    case UpdateStateKind::Preorder: return "Preorder";
    }
    return "";
}

std::string to_text(RefocusKind kind) {
    // Indexed by enumerator value, so the order must follow RefocusKind.
    static constexpr std::array<const char*, 4> NAMES{"RefocusNothing", "RefocusStatics", "RefocusRegisters",
                                                      "RefocusScreen"};
    return enum_text(NAMES, static_cast<size_t>(kind));
}

std::string to_text(UpdateRequest request) {
    switch (request) {
    case UpdateRequest::RequestChangeFormat: return "RequestChangeFormat";
    case UpdateRequest::RequestDynamic: return "RequestDynamic";
    case UpdateRequest::RequestUpdateSelectionContent: return "RequestUpdateSelectionContent";
    case UpdateRequest::RequestMoveSelection: return "RequestMoveSelection";
    case UpdateRequest::RequestMoveClipboard: return "RequestMoveClipboard";
    case UpdateRequest::RequestRefocusStatics: return "RequestRefocusStatics";
    case UpdateRequest::RequestRefocusRegisters: return "RequestRefocusRegisters";
    case UpdateRequest::RequestRefocusScreen: return "RequestRefocusScreen";
    case UpdateRequest::RequestRefocusNothing: return "RequestRefocusNothing";
    case UpdateRequest::RequestResetCycle: return "RequestResetCycle";
    case UpdateRequest::RequestStatic: return "RequestStatic";
    case UpdateRequest::RequestStaticFontAtlas: return "RequestStaticFontAtlas";
    case UpdateRequest::RequestStaticDevMode: return "RequestStaticDevMode";
    case UpdateRequest::RequestPreorder: return "RequestPreorder";
    }
    return "";
}

std::string to_text(const UpdateState& state) {
    switch (state.kind) {
    case UpdateStateKind::Stream:
    case UpdateStateKind::Preorder: return to_text(state.kind);
    case UpdateStateKind::Dynamic: return to_text(state.kind) + item_suffix(dynamic_items(state.dynamic));
    // The literal keeps the trailing ", " for `item_suffix` to cut, giving "Static: reset_cycle".
    case UpdateStateKind::Static: return to_text(state.kind) + item_suffix(state.reset_cycle ? "reset_cycle, " : "");
    }
    return to_text(state.kind);
}

}  // namespace korvella
