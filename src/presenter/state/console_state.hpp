// console_state: what the developer and translator console keeps between frames: its log, the input line
// with its history and edit copies, and the translation request under way with the server's answer. One
// record in the presenter context serves both hosts (the main menu and the board's console popup), so both
// show the same log and a wait begun in one finishes in the other. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/networking/networking.hpp"

namespace korvella {

// The input field's storage, its closing NUL included.
inline constexpr size_t CONSOLE_INPUT_BYTES = 200;
// Entries the log keeps; trimmed at the start of the frame after a line was entered.
inline constexpr size_t CONSOLE_LOG_LIMIT = 50;

enum ConsoleLogKind : uint8_t {
    clk_command = 0,  // the echo of an entered line
    clk_success = 1,
    clk_error = 2,    // error and usage replies
    clk_info = 3,     // the usage text; server results that report counts
    clk_pending = 4,  // the reply of a command whose request is under way
};

struct ConsoleLog {
    std::string text{};  // may hold line breaks
    ConsoleLogKind kind = clk_command;
    bool operator==(const ConsoleLog&) const = default;
};

struct ConsoleState {
    std::vector<std::string> history{};  // every non-blank line entered, as typed, oldest first
    // Exactly CONSOLE_INPUT_BYTES bytes, the text then NULs; empty: made again at the start of the next frame.
    std::string input_buffer{};
    // One edit copy per history position plus the new line, once Up or Down was pressed; emptied on Enter.
    std::vector<std::string> history_edits{};
    int64_t history_index = 0;     // the position shown: 0 the oldest line, history.size() the new line
    bool history_changed = false;  // set by the history callback, taken at the start of the next frame
    int32_t input_id = 0;          // raised whenever the input's text is replaced from the history
    int64_t last_dot_second = 0;   // Unix second of the last waiting dot
    bool waiting = false;          // a translation request is under way; the input is disabled
    ServerResponse response{};     // the server's answer for the console; kind req_none while none came
    std::vector<ConsoleLog> logs{};
    bool input_active = false;  // the input field was the active item when the console was built this frame
    // The request under way: its kind (a lost answer ends the wait as a failure of that kind), the second it
    // was sent, and for a fetch the language it asked for, the only file its answer may write.
    ServerRequestKind waiting_for = req_none;
    int64_t wait_started_second = 0;
    std::string requested_language{};
    bool operator==(const ConsoleState&) const = default;
};

}  // namespace korvella
