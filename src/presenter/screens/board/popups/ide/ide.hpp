// ide: the program editor popup, in which the player edits the level's instruction set and the programs of
// one program memory. Its window "##Ide" sits in the middle of the screen at 0.8 of it: the popup title bar,
// the main table, and a banner with the error of the instruction set or of the program (or the file that
// could not be saved or read). Every frame the running program's current lines are marked in the code editor, and
// the popup says whether one of its editors has the keyboard. While a signal link is dragged from a watcher
// the window hides and the popup stays open. A memory that goes away or stops being filled by the assembler
// closes the popup before anything is written. Main thread, inside the popup manager's pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/line_info.hpp"
#include "presenter/screens/board/popups/common.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella::ide {

inline constexpr const char* WINDOW_ID = "##Ide";
inline constexpr const char* TABLE_CHILD_ID = "##Table";
inline constexpr uint32_t COLOR_IDE_TITLE = 0x294A7AFF;
inline constexpr uint32_t COLOR_IDE_BUTTON_HOVERED = 0xC54D5EFF;
inline constexpr uint32_t COLOR_BANNER = 0xBC4747FF;
inline constexpr int32_t IDE_WINDOW_FLAGS = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse;
inline constexpr float IDE_WINDOW_SHARE = 0.8f;  // of the screen, when it first shows
inline constexpr float IDE_MIN_SHARE = 0.5f;
// Design pixels, times the UI scale.
inline constexpr float IDE_PADDING = 10.0f;
inline constexpr float IDE_TITLE_ROOM = 34.0f + 10.0f;
inline constexpr float BANNER_HEIGHT = 40.0f;

inline const TranslatableText TEXT_ISA_ERROR_BANNER{3133711967666262990,
                                                    "Instruction set error! Open the instruction set editor to fix it"};
inline const TranslatableText TEXT_LINE_BANNER{3133713400106910274, "Line {nr}: {msg}"};

// Lives for the whole run: the memory for which the editor was last opened.
struct State {
    int64_t component_id = 0;
};
inline State state{};

// The popup hooks.
void on_open(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args);
void build(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args);
void on_close(PresenterContext& presenter_ctx);

// The component is there and its memory is filled by the assembler.
bool is_program_memory(const ModelContext& model_ctx, int64_t component_id);

// The window (hidden while a signal link is pending); the popup's is_open at its end.
bool build_editor_window(ModelContext& model_ctx, PresenterContext& presenter_ctx, PopupArgs<IdeState>& args);

// Current lines: the 1-based line of the program file a load port presents, or -1 for a store port, a port
// that is off, a pointer outside the simulation state or an address outside the assembled program.
int32_t current_line(const PortData& port, const FileLineInformation& program);
std::vector<int32_t> current_lines(const Component& memory, const FileLineInformation& program);

// The banner's choice: what it says and what a click does.
enum BannerAction : uint8_t {
    ba_none = 0,
    ba_switch_view = 1,  // an instruction-set error seen from the program view
    ba_scroll_isa = 2,   // to the error's line in the instruction-set editor
    ba_scroll_code = 3,  // to the error's line in the code editor
};
struct Banner {
    std::string text{};
    BannerAction action = ba_none;
    int64_t line = 0;  // 1-based; the scroll actions
    bool operator==(const Banner&) const = default;
};
// None when there is nothing to report. A failed save comes first (the player's text is not on disk), then why
// the shown editor's file could not be read, then the errors of the instruction set and of the program.
std::optional<Banner> choose_banner(const IdeState& editor);

}  // namespace korvella::ide
