/*
 * Runs the assembly pass over a stack of open source files, always reading from the current one.
 * Each statement goes to the line handlers in a fixed order, and an opened include ends the inner
 * loop so that the outer one starts on the new file. When a file ends, it is closed and the outer
 * loop goes on with the file below it, until the top program is finished. Code, line information
 * and errors gather in the one AssemblyState.
 */
#include "model/isa_spec/assembler.hpp"

#include "model/isa_spec/asm_state.hpp"
#include "model/isa_spec/asm_statements.hpp"
#include "model/isa_spec/data_lines.hpp"
#include "model/isa_spec/include_files.hpp"
#include "model/isa_spec/include_lines.hpp"
#include "model/isa_spec/instruction_lines.hpp"
#include "model/isa_spec/isa_read.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_NOT_UNDERSTOOD{3133735210741057769, "Can't understand this line"};

enum StatementEnd : uint8_t {
    se_done,
    se_included,  // a file was opened and is now the current one
};

StatementEnd handle_named_statement(AssemblyState& state, SourceFile& file) {
    NameHead head = read_name_head(state.spec, file.stream);
    // The colon is tested before the keywords, so "const:" defines a label named const.
    if (!head.name.empty() && peek(file.stream) == ':') {
        handle_label_line(state, file, head.name, head.is_pub);
    } else if (head.name == "include") {
        if (handle_include_line(state, file)) return se_included;
    } else if (head.name == "const") {
        handle_const_line(state, file, head.is_pub);
    } else {
        // The instruction reader needs the whole line, so the name already read is given back
        // first.
        restore(file.stream, head.start);
        handle_instruction_line(state, file);
    }
    return se_done;
}

StatementEnd handle_statement(AssemblyState& state, SourceFile& file) {
    if (handle_data_line(state, file) || handle_string_line(state, file) || handle_padding_line(state, file)) {
        return se_done;
    }
    return handle_named_statement(state, file);
}

// Statements until the file ends or opens another.
StatementEnd run_statements(AssemblyState& state) {
    for (;;) {
        SourceFile& file = current_file(state);
        if (finished(file.stream)) return se_done;
        int64_t line_start = get_index(file.stream);
        // A new file is current after an include, so this returns without touching file again.
        if (handle_statement(state, file) == se_included) return se_included;
        skip_line(state, file, false);
        // Neither the handler nor skip_line moved the stream. Without the error and the forced
        // skip, the loop would meet the same text forever.
        if (get_index(file.stream) > line_start) continue;
        error(state, file, isa_message(TEXT_NOT_UNDERSTOOD));
        skip_line(state, file, true);
    }
}

void run_sources(AssemblyState& state) {
    for (;;) {
        SourceFile& file = current_file(state);
        // This runs on entering a file and again on coming back to its includer, so the code that
        // follows is booked to the right path and line.
        add_line(state.result.line_info, file.path, static_cast<int64_t>(state.result.machine_code.size()),
                 file.line + 1);
        skip_line(state, file, false);
        if (run_statements(state) == se_included) continue;
        if (state.sources.size() == 1) return;
        end_included_file(state);
    }
}

SourceFile top_program(const std::string& path, const std::string& source) {
    SourceFile top;
    top.path = normalize_program_path(path);
    top.dir = folder_of(top.path);
    top.stream = new_stream_slice(source, true);
    return top;
}

}  // namespace

AssemblyResult assemble(const std::string& base_path, const std::string& path, const IsaSpec& spec,
                        const std::string& source) {
    AssemblyState state;
    state.spec = spec;
    state.base_path = base_path;
    state.pattern_cache.emplace("", InstructionDebranched{});
    state.sources.push_back(top_program(path, source));
    state.result.line_info = new_line_info();
    run_sources(state);
    SourceFile& top = current_file(state);
    // Pending instructions are finished before the line information is closed with the final code
    // size.
    finish_pending_instructions(state, top);
    state.result.top_file_line_info =
        done(state.result.line_info, static_cast<int64_t>(state.result.machine_code.size()));
    state.result.tokens = collect_token_strings(top.stream);
    return std::move(state.result);
}

}  // namespace korvella
