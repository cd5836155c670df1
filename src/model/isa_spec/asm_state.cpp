/*
 * Keeps the line count, the line table and the error lists of an assembly run. Errors are filed
 * under the line the file stands at, so a statement has to report its error before skip_line moves
 * on, as fail_statement does. Line numbers are 0-based in the state and become 1-based when
 * recorded.
 */
#include "model/isa_spec/asm_state.hpp"

#include <algorithm>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/isa_read.hpp"

namespace korvella {

SourceFile& current_file(AssemblyState& state) {
    if (state.sources.empty()) internal_check_failed(__FILE__, __LINE__, "sources.len > 0", "");
    return state.sources.back();
}

bool in_top_file(const AssemblyState& state) { return state.sources.size() == 1; }

namespace {

// LFs that a statement passed itself, inside a block comment or a string.
int64_t newlines_within(const StreamSlice& s, int64_t from) {
    if (from >= get_index(s)) return 0;
    std::string_view passed = slice_view(get_slice(s, from, get_index(s)));
    return static_cast<int64_t>(std::count(passed.begin(), passed.end(), '\n'));
}

void count_lines(AssemblyState& state, SourceFile& file, int64_t newlines) {
    auto address = static_cast<int64_t>(state.result.machine_code.size());
    for (int64_t i = 0; i < newlines; ++i) {
        ++file.line;
        add_line(state.result.line_info, file.path, address, file.line + 1);
    }
}

}  // namespace

void skip_line(AssemblyState& state, SourceFile& file, bool skip_rest) {
    // Lines a statement spanned are counted, so later lines keep their numbers.
    count_lines(state, file, newlines_within(file.stream, file.counted_to));
    if (skip_rest) skip_rest_of_line(file.stream);
    add_token(file.stream, tk_text);
    count_lines(state, file, skip_blank_lines(state.spec, file.stream));
    // The LFs of the blank lines are already counted; without this the next call would count them
    // again through newlines_within.
    file.counted_to = get_index(file.stream);
}

void error(AssemblyState& state, const std::string& file, int64_t line, std::string message) {
    if (message.empty()) message = isa_message(TEXT_LINE_NOT_ASSEMBLED);
    // The top program is recognised by its path, the first on the stack.
    if (!state.sources.empty() && file == state.sources.front().path) {
        state.result.top_file_errors.push_back({line + 1, message});
    }
    state.result.errors.push_back({{file, line + 1}, std::move(message)});
}

void error(AssemblyState& state, SourceFile& file, std::string message) {
    file.has_error = true;
    error(state, file.path, file.line, std::move(message));
}

void fail_statement(AssemblyState& state, SourceFile& file, std::string message) {
    error(state, file, std::move(message));
    skip_line(state, file, true);
}

void add_top_file_description(AssemblyState& state, std::string message) {
    // Needs an open file, as front() on an empty stack is undefined.
    state.result.top_file_descriptions.push_back({state.sources.front().line + 1, std::move(message)});
}

void add_top_file_error(AssemblyState& state, std::string message) {
    state.result.top_file_errors.push_back({state.sources.front().line + 1, std::move(message)});
}

}  // namespace korvella
