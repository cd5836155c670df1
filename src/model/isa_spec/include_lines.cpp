/*
 * Opens and closes included files on the stack state.sources, whose last entry is the current
 * file. Opening extends state.label_prefix by the alias and closing takes that part off again, so
 * prefix and stack must change together. At the end of a file its pending instructions are settled
 * first, then its public names are copied out, which may in turn settle instructions waiting in
 * the including file.
 */
#include "model/isa_spec/include_lines.hpp"

#include "model/isa_spec/asm_statements.hpp"
#include "model/isa_spec/instruction_lines.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/look_ahead.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_FAIL_TO_PARSE{3133715728875852508, "Fail to parse {file}"};
const TranslatableText TEXT_INCLUDE_LABEL_DECLARED{3133739195841380612, "Label {name} is already declared"};
const TranslatableText TEXT_INCLUDE_CONSTANT_DECLARED{3133742442531119863, "{constant_name} is already declared"};

void pop_label_prefix(AssemblyState& state) {
    state.label_prefix.pop_back();
    // Here the prefix has lost its final dot: "a.b." enters the trie as "a.b" and is then cut to
    // "a."; "a." ends up empty.
    if (!look_ahead_active(state)) add_prefix(state.trie, state.label_prefix);
    size_t dot = state.label_prefix.rfind('.');
    state.label_prefix.resize(dot == std::string::npos ? 0 : dot + 1);
}

// A qualified name that the including file already has is reported, never replaced.
bool pass_public_names(AssemblyState& state, const SourceFile& ended, SourceFile& including) {
    // Only new labels count as added, since pending instructions wait for labels, not for
    // constants.
    bool added = false;
    for (const auto& [name, label] : ended.labels) {
        if (!label.is_pub) continue;
        std::string qualified = ended.alias + "." + name;
        if (including.labels.try_emplace(qualified, label).second) {
            added = true;
            continue;
        }
        error(state, including, isa_message(TEXT_INCLUDE_LABEL_DECLARED, {{"name", qualified}}));
    }
    for (const auto& [name, constant] : ended.constants) {
        if (!constant.is_pub) continue;
        std::string qualified = ended.alias + "." + name;
        if (including.constants.try_emplace(qualified, constant).second) continue;
        error(state, including, isa_message(TEXT_INCLUDE_CONSTANT_DECLARED, {{"constant_name", qualified}}));
    }
    return added;
}

}  // namespace

bool handle_include_line(AssemblyState& state, SourceFile& file) {
    IncludeStatement include = read_include_statement(state.spec, file.stream, file.dir);
    if (include.outcome == so_read) open_include(state.spec, file.stream, state.base_path, state.sources, include);
    // Covers both steps, since open_include can turn a statement that was read into a failed one.
    if (include.outcome != so_read) {
        fail_statement(state, file, include.error);
        return false;
    }
    state.label_prefix += include.alias + ".";
    SourceFile opened = included_file(include);
    // Each opening gets its own number, so a file included twice keeps its pending instructions
    // apart.
    opened.serial = ++state.next_serial;
    state.sources.push_back(std::move(opened));
    return true;
}

void handle_const_line(AssemblyState& state, SourceFile& file, bool is_pub) {
    ConstStatement constant = read_const_statement(state.spec, file.stream, file.constants, is_pub);
    if (constant.outcome != so_read) {
        fail_statement(state, file, constant.error);
        return;
    }
    file.constants[constant.name] = constant.value;
    skip_line(state, file, false);
}

void end_included_file(AssemblyState& state) {
    // Needs the file still on the stack and the prefix still whole, as labels are resolved with
    // both.
    finish_pending_instructions(state, current_file(state));
    pop_label_prefix(state);
    // A look-ahead set up inside the ended file cannot go on from there.
    if (look_ahead_active(state) && state.look_ahead.base_depth >= state.sources.size()) reset_look_ahead(state);
    SourceFile ended = std::move(state.sources.back());
    state.sources.pop_back();
    SourceFile& including = current_file(state);
    bool added = pass_public_names(state, ended, including);
    if (ended.has_error) add_top_file_error(state, isa_message(TEXT_FAIL_TO_PARSE, {{"file", ended.path}}));
    // No single label is given, as several may have arrived; each rewritten instruction then
    // reports under its own first known label.
    if (added) resolve_pending_instructions(state, including, "");
    skip_line(state, including, false);
}

}  // namespace korvella
