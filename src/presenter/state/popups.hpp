// popups: the sixteen board popups' state, which outlives every frame of the immediate-mode GUI: a `Popup`
// slot per popup with its data and its open, opened and focused flags; the queries that tell the board
// whether popups or modals show or hold the keyboard; and the state records inside them, among them the
// manual's (its page tree and shown entry), the program editor's (`IdeState`: tabs, watcher names, errors,
// pending recolouring) and the schematic browser's, each with its file browser and text buffers, and the
// buffers of the hub-share and export dialogs. The popups' windows are built elsewhere. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/sizes.hpp"
#include "model/core/solution_copies.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "model/store/sanitized_path.hpp"
#include "presenter/gui/strings.hpp"
#include "presenter/state/manual_node.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

// The slot of one board popup. The popup manager runs on_open when is_open is set and was_open is not
// (then sets was_open), build while is_open, and on_close when is_open went false (then clears was_open).
template <typename T>
struct Popup {
    T data{};
    bool is_open = false;
    bool was_open = false;
    bool is_focused = false;  // set by the popup's own build while it holds the keyboard
    bool operator==(const Popup&) const = default;
};

// Opening an open popup swaps its data without running on_open again.
template <typename T>
void open(Popup<T>& popup, const T& data) {
    popup.data = data;
    popup.is_open = true;
}

// Closing keeps the data.
template <typename T>
void toggle(Popup<T>& popup, const T& data) {
    if (popup.is_open) {
        popup.is_open = false;
        return;
    }
    open(popup, data);
}

// Text buffer capacities, bytes with the closing NUL.
inline constexpr size_t EXPLORER_NAME_CAPACITY = 65;
inline constexpr size_t EXPLORER_OWNER_TEXT_CAPACITY = 1024;
inline constexpr size_t WATCHER_NAME_CAPACITY = 16;
inline constexpr size_t LINK_RAM_FIELD_CAPACITY = 30;
inline constexpr size_t HUB_NAME_CAPACITY = 128;
inline constexpr size_t HUB_DESCRIPTION_CAPACITY = 1024;
inline constexpr size_t EXPORT_FOLDER_CAPACITY = 1024;

// One cached folder of a file explorer, held by shared reference: the browser state holds the top node, every
// other node its parent's `children`; a node goes with its last reference. LeafPath is the owner's leaf kind.
template <SanitizedPath LeafPath>
struct FolderNode {
    SanitizedFolder path{};  // the folder's own name; empty for a top node made fresh
    std::vector<std::shared_ptr<FolderNode>> children{};  // as last listed and filtered, in byte order
    std::vector<LeafPath> leaves{};                       // bare names, in the filter's order
    bool expanded = false;                                // its row is open
    double last_refresh = 0.0;                            // Unix seconds of the last listing; 0: list again
    bool operator==(const FolderNode&) const = default;
};

// What the schematic browser shows of one entry, read from disk. A schematic has last_edit set and
// schematic_count empty, a plain folder schematic_count set; both empty: a schematic that could not be read.
struct SchematicInfo {
    std::string last_edit{};        // time since the circuit file (or plain folder) last changed
    std::string schematic_count{};  // plain folders: schematics below, in decimal
    std::string gate{};             // display texts; empty where the level shows no scores
    std::string delay{};
    int64_t custom_id = 0;
    std::string description{};
    bool visible_in_menu = false;
    std::vector<std::string> used_in_architectures{};  // foundry only: folder names of direct users
    std::vector<std::string> used_in_components{};
    bool operator==(const SchematicInfo&) const = default;
};

// Text of the schematic browser's share-to-hub dialog.
struct HubShareBuffers {
    TextBuffer<HUB_NAME_CAPACITY> name{};
    TextBuffer<HUB_DESCRIPTION_CAPACITY> description{};
    bool has_agreed_to_license = false;
    uint32_t chosen_hub_id = 0;  // the own upload chosen for replacement, by its hub id; 0: a new upload
    bool operator==(const HubShareBuffers&) const = default;
};

// The schematic browser's hardware-description export dialog.
struct VerilogExportBuffers {
    TextBuffer<EXPORT_FOLDER_CAPACITY> path{};  // the export folder
    bool use_wor = false;                       // wired-or nets
    std::string error{};                        // what the last export answered, shown until it closes
    bool operator==(const VerilogExportBuffers&) const = default;
};

// The state of one file explorer; LeafPath is its owner's kind of leaf: program files or schematic folders.
// Every path in it is relative to `root`. The explorer's fields come first, the owners' after them.
template <SanitizedPath LeafPath>
struct FileBrowserState {
    std::shared_ptr<FolderNode<LeafPath>> tree{};  // the shown folder's node, top of the drawn tree
    SanitizedFolder root{};
    SanitizedFolder current_folder{};  // the shown folder; empty: root itself
    std::string selected_path{};       // the selected row; ".." or "..##DirUp" for the parent row
    std::string drop_target{};         // what counted as hovered in the previous frame
    std::string next_drop_target{};    // the claim collected this frame; "?": none
    LeafPath highlighted{};            // the leaf last chosen
    bool root_editable = false;        // the top level of root may be edited
    TextBuffer<EXPLORER_NAME_CAPACITY> new_folder_name{};
    TextBuffer<EXPLORER_NAME_CAPACITY> new_file_name{};
    TextBuffer<EXPLORER_NAME_CAPACITY> rename_text{};
    LeafPath action_leaf{};                // dragged, or awaiting the owner's delete confirmation
    SanitizedFolder action_folder{};       // likewise
    std::optional<std::string> renaming{};  // the row whose rename field is open
    TextBuffer<EXPLORER_OWNER_TEXT_CAPACITY> owner_text{};
    std::unordered_map<std::string, SchematicInfo> info_cache{};  // by path text; filled on demand
    std::optional<HubShareBuffers> hub_share{};            // made on first use
    std::optional<VerilogExportBuffers> verilog_export{};  // made on first use
    bool operator==(const FileBrowserState&) const = default;
};

using ProgramFileBrowser = FileBrowserState<AsmRelativePath>;
using SchematicFileBrowser = FileBrowserState<SanitizedFolder>;

// Slot data.
inline constexpr double MANUAL_BROWSER_WIDTH = 300.0;  // design pixels

// The manual's selection and its tree. An empty `title` means the entry is chosen but not read yet.
struct ManualPage {
    SanitizedFolder entry{};     // the entry shown, such as "Circuits/Short circuit"
    double browser_width = 0.0;  // of the entry browser, design pixels; grows while the manual is open
    std::shared_ptr<ManualNode> root{};  // loaded when the manual opens; null until then
    std::string title{};                 // of the entry shown
    std::string content{};               // its text
    bool operator==(const ManualPage&) const = default;
};

struct WireCommentData {
    int64_t wire_id = 0;   // in the schematic's wire list
    std::string comment{};  // the wire's comment at opening
    bool operator==(const WireCommentData&) const = default;
};

// One constant value on the board: a component and a part inside it (NO_ID for the component itself).
struct StaticValueRef {
    int64_t component_index = 0;
    PermanentId part_id{};
    bool operator==(const StaticValueRef&) const = default;
};

struct StaticValueData {
    StaticValueRef value_ref{};
    bool is_auto = false;  // the size is inferred; the opener sets it exactly when text is empty
    std::string text{};    // the size in bits at opening, "" for an automatic one
    Vector2 position{};    // the centre of the value's box, board units
    bool operator==(const StaticValueData&) const = default;
};

// The register watcher list's modes (IdeState::watcher_edit_state).
inline constexpr uint8_t WATCHERS_LOCKED = 0;
inline constexpr uint8_t WATCHERS_EDITING = 1;
inline constexpr uint8_t WATCHERS_CHANGED = 2;  // editing, with renames or deletions not yet applied

// The program editor's secondary tabs (IdeState::secondary_tab_*).
inline constexpr uint8_t SECONDARY_TAB_FILES = 0;
inline constexpr uint8_t SECONDARY_TAB_REGISTERS = 1;

// What removing a folder of the program-file browser deletes, counted at every depth when its delete
// confirmation opens: real folders, the program files the browser lists, and every other entry.
struct ProgramFolderCounts {
    int64_t folders = 0;
    int64_t programs = 0;
    int64_t others = 0;
    bool operator==(const ProgramFolderCounts&) const = default;
};

// The program editor's record. The loaded files survive a swap of the data (open below). Each frame the
// window copies the *_selected tab flags into the *_shown ones and draws from those, so a click shows from
// the next frame on.
struct IdeState {
    int64_t component_id = 0;          // the memory component being programmed
    bool immutable_component = false;  // its is_immutable at opening: its program is shown, not edited
    ProgramFileBrowser program_browser{};
    uint8_t watcher_edit_state = WATCHERS_LOCKED;
    std::vector<TextBuffer<WATCHER_NAME_CAPACITY>> watcher_name_buffers{};  // buffer i for watcher i
    std::vector<AsmRelativePath> open_tabs{};                               // kept across level loads
    int64_t selected_tab = 0;                                               // likewise
    uint8_t secondary_tab_shown = SECONDARY_TAB_FILES;
    uint8_t secondary_tab_selected = SECONDARY_TAB_FILES;
    bool spec_tab_shown = false;
    bool spec_tab_selected = false;              // asked for by a click or by an instruction-set error
    std::optional<LineMessage> spec_error{};     // while set, program tabs are disabled and program errors hidden
    std::optional<LineMessage> program_error{};  // the first error located in the shown program
    bool spec_highlight_pending = false;         // recolour once the saved instruction set's parse is in
    bool program_highlight_pending = false;      // recolour once no parse or assembly is outstanding
    AsmRelativePath loaded_path{};               // the program file shown, below its program root
    double loaded_state = 0.0;                   // kept with loaded_path
    IsaSpecPath isa_spec_path{};                 // where the edited instruction set is written
    // Why the instruction set or the shown program could not be read (the file layer's error, translated
    // around), empty when it was read. While set, its editor is read-only and nothing is written to its file.
    std::string spec_load_error{};
    std::string program_load_error{};
    ProgramFolderCounts delete_folder_counts{};  // of the folder awaiting the browser's delete confirmation
    std::optional<std::string> save_error{};     // the file the last failed write named; the banner shows it
    // The watcher list's mode while a signal link hides the window; the list opens again once the link ends.
    std::optional<uint8_t> pending_watcher_mode{};
    bool operator==(const IdeState&) const = default;
};

// The "Link RAM" modal: linking a run of a RAM's registers.
struct AssemblerWatcheeLinkerData {
    TextBuffer<LINK_RAM_FIELD_CAPACITY> name_prefix{};
    TextBuffer<LINK_RAM_FIELD_CAPACITY> count{};  // read by the link action once the modal has closed
    int64_t size_index = 0;
    Bits word_size{};
    // Set by the modal's Ok only; the opener starts it false, so Escape or the close button link nothing.
    bool confirmed = false;
    bool operator==(const AssemblerWatcheeLinkerData&) const = default;
};

// The instruction explainer's byte and what the level has taught about it.
struct InstructionOvertureData {
    bool modes_known = false;
    bool immediate_known = false;
    bool conditions_known = false;
    uint8_t instruction = 0;
    bool operator==(const InstructionOvertureData&) const = default;
};

// The popup shows the last entry first and works towards the front.
struct DialogueData {
    std::vector<DialogueEntry> entries{};
    bool completed = false;  // the level was completed on load or just now
    std::optional<PotentialSave> save_result{};  // the level-complete page's first save, once made
    bool operator==(const DialogueData&) const = default;
};

struct SchematicBrowserData {
    SchematicFileBrowser file_browser{};
    bool operator==(const SchematicBrowserData&) const = default;
};

// The sixteen slots in record order. Seven are modal: wire_comment_editor to address_jumper and
// assembler_watchee_linker.
struct BoardPopups {
    Popup<ManualPage> manual{};
    Popup<InstructionOvertureData> instruction_overture{};  // counted by none of the queries
    Popup<WireCommentData> wire_comment_editor{};
    Popup<std::string> cycle_editor{};
    Popup<std::string> cycle_speed_editor{};
    Popup<std::string> word_size_editor{};
    Popup<StaticValueData> static_value_editor{};
    Popup<int64_t> address_jumper{};  // component id
    Popup<IdeState> ide{};
    Popup<AssemblerWatcheeLinkerData> assembler_watchee_linker{};
    Popup<int64_t> punch_card{};    // component id
    Popup<int64_t> hex_editor{};    // component id
    Popup<int64_t> file_browser{};  // its build closes it again at once
    Popup<DialogueData> dialogue{};
    Popup<SchematicBrowserData> schematic_browser{};
    Popup<Vector2> console{};  // the console window's size at the end of its last build
    bool operator==(const BoardPopups&) const = default;
};

// The manual's open keeps the tree it has (with its open folders) and takes the rest; its toggle takes the
// whole data, so a manual opened that way reloads its tree with every folder closed.
void open(Popup<ManualPage>& popup, const ManualPage& data);
void toggle(Popup<ManualPage>& popup, const ManualPage& data);
// The program editor's open keeps loaded_path, loaded_state and isa_spec_path across the swap of the data.
void open(Popup<IdeState>& popup, const IdeState& data);
// Reloads an open program editor for new data: as open, and on_open runs again next frame. A closed editor
// stays as it is.
void reopen(Popup<IdeState>& popup, const IdeState& data);

// Queries.
bool is_all_modals_hidden(const BoardPopups& popups);
bool is_all_hidden(const BoardPopups& popups);
bool is_any_focused(const BoardPopups& popups);
// Closes the seven modals only. The Link RAM count is emptied, so a modal dismissed this way links nothing.
void hide_all_modals(BoardPopups& popups);

// File browsers.
template <SanitizedPath LeafPath>
void set_selected_path(FileBrowserState<LeafPath>& state, const std::string& path) {
    state.selected_path = path;
    state.info_cache.clear();
}

template <SanitizedPath LeafPath>
std::string selected_path(const FileBrowserState<LeafPath>& state) {
    return state.selected_path;
}

// Empties the explorer's four buffers; both browsers call it at every opening.
template <SanitizedPath LeafPath>
void init_buffers(FileBrowserState<LeafPath>& state) {
    state.new_folder_name = {};
    state.new_file_name = {};
    state.rename_text = {};
    state.owner_text = {};
}

// Grows the watcher name buffers to one per watcher; the buffers already there keep what the player typed.
void init_buffers(IdeState& editor, size_t watcher_count);

// The dialogs' buffers, made on first use: the hub dialog's licence flag and the export dialog's wired-or
// flag from the stored settings, the export folder from the save folder of schematics and the loaded level.
HubShareBuffers new_hub_share_buffers();
VerilogExportBuffers new_verilog_export_buffers();

template <SanitizedPath LeafPath>
HubShareBuffers& hub_share_buffers(FileBrowserState<LeafPath>& state) {
    if (!state.hub_share) state.hub_share = new_hub_share_buffers();
    return *state.hub_share;
}

template <SanitizedPath LeafPath>
VerilogExportBuffers& verilog_export_buffers(FileBrowserState<LeafPath>& state) {
    if (!state.verilog_export) state.verilog_export = new_verilog_export_buffers();
    return *state.verilog_export;
}

// In-place accessors for the GUI's fields.
template <SanitizedPath LeafPath>
TextBuffer<HUB_NAME_CAPACITY>& hub_name(FileBrowserState<LeafPath>& state) {
    return hub_share_buffers(state).name;
}

template <SanitizedPath LeafPath>
TextBuffer<HUB_DESCRIPTION_CAPACITY>& hub_description(FileBrowserState<LeafPath>& state) {
    return hub_share_buffers(state).description;
}

template <SanitizedPath LeafPath>
bool& hub_has_agreed_to_license(FileBrowserState<LeafPath>& state) {
    return hub_share_buffers(state).has_agreed_to_license;
}

template <SanitizedPath LeafPath>
TextBuffer<EXPORT_FOLDER_CAPACITY>& verilog_path(FileBrowserState<LeafPath>& state) {
    return verilog_export_buffers(state).path;
}

template <SanitizedPath LeafPath>
bool& verilog_to_use_wor(FileBrowserState<LeafPath>& state) {
    return verilog_export_buffers(state).use_wor;
}

}  // namespace korvella
