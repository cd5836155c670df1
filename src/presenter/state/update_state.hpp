// update_state: the pending amount of view work. Anything that changes the board or the view during a
// frame only raises it with `upgrade`; once a frame the frame loop `take`s it and runs the passes it
// names. The ladder only climbs between two takes (Stream, Dynamic, Static, Preorder), so requests of one
// frame merge and none lowers work already asked for. A plain value inside the presenter context.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvella {

// The byte is the amount of work: a larger value means more.
enum class UpdateStateKind : uint8_t {
    Stream = 0x00,    // only the stream pass of every frame
    Dynamic = 0x10,   // the dynamic work of each set flag
    Static = 0x20,    // a full static rebuild with the clipboard pass
    Preorder = 0x30,  // a new build of the circuit, then a static rebuild
};

// Which group of components the dynamic pass brings into focus.
enum class RefocusKind : uint8_t {
    RefocusNothing = 0,
    RefocusStatics = 1,
    RefocusRegisters = 2,
    RefocusScreen = 3,
};

// What `upgrade` is asked for: the high nibble is the kind to reach, the low nibble what to set.
// The unused codes 0x19 to 0x1F and 0x24 to 0x2F act like 0x11 and 0x21 (the kind alone).
enum class UpdateRequest : uint8_t {
    RequestChangeFormat = 0x10,
    RequestDynamic = 0x11,
    RequestUpdateSelectionContent = 0x12,
    RequestMoveSelection = 0x13,
    RequestMoveClipboard = 0x14,
    RequestRefocusStatics = 0x15,
    RequestRefocusRegisters = 0x16,
    RequestRefocusScreen = 0x17,
    RequestRefocusNothing = 0x18,
    RequestResetCycle = 0x20,
    RequestStatic = 0x21,
    RequestStaticFontAtlas = 0x22,
    RequestStaticDevMode = 0x23,
    RequestPreorder = 0x30,
};

// The flags of a Dynamic state, in the order the dynamic pass handles them.
struct DynamicUpdate {
    bool to_change_format = false;
    bool to_update_selection_content = false;
    bool to_move_selection = false;  // the frame loop also drops the short-circuit pins afterwards
    bool to_move_clipboard = false;
    std::optional<RefocusKind> to_refocus{};  // RefocusNothing is present and asks for no group
    bool operator==(const DynamicUpdate&) const = default;
};

// Read the branch fields through get_dynamic and get_reset_cycle, which check the kind.
struct UpdateState {
    UpdateStateKind kind = UpdateStateKind::Stream;
    DynamicUpdate dynamic{};   // Dynamic
    bool reset_cycle = false;  // Static: reset the simulation to cycle 0 and clear the board's messages first
    bool operator==(const UpdateState&) const = default;
};

// The ladder.
void upgrade(UpdateState& state, UpdateRequest request);
// The pending state; a fresh Stream state stays in its place.
UpdateState take(UpdateState& state);

// Checked reads: another kind is an InternalError naming the field, the type and the kind.
const DynamicUpdate& get_dynamic(const UpdateState& state);
DynamicUpdate& get_dynamic(UpdateState& state);
bool get_reset_cycle(const UpdateState& state);

// Names; a value outside the enumeration gives "".
std::string to_text(UpdateStateKind kind);
std::string to_text(RefocusKind kind);
std::string to_text(UpdateRequest request);
// The frame loop's log text: "Dynamic: to_update_selection_content, to_refocus(RefocusScreen)", "Static".
std::string to_text(const UpdateState& state);

}  // namespace korvella
