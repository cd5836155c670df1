/*
 * Estimates the addresses of labels further on by reading ahead of the main pass and adding up
 * sizes instead of writing code. set_up_look_ahead copies the main pass's position;
 * estimate_labels then reads line by line, following includes, until each wanted label has an
 * address or the starting file ends. On the way it counts instruction and padding lines in spans.
 * take_span_line and settle_span_line use these to replace assumed sizes by written ones, and
 * reach_estimated_label compares the corrected estimate with the real address and drops the whole
 * look-ahead if they differ.
 */
#include "model/isa_spec/look_ahead.hpp"

#include <optional>

#include "model/core/errors.hpp"
#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/asm_statements.hpp"
#include "model/isa_spec/bit_layout.hpp"
#include "model/isa_spec/instruction_encoding.hpp"
#include "model/isa_spec/instruction_match.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/operand_values.hpp"

namespace korvella {

namespace {

// What one line of the look-ahead did.
enum LookAheadStep : uint8_t {
    las_line,       // a line was read (or skipped)
    las_included,   // an included file was opened
    las_all_found,  // every unknown label is now estimated
};

struct Reading {
    std::vector<std::string>* unknown = nullptr;
    LookAheadState* state = nullptr;
    PatternCache* pattern_cache = nullptr;
    const std::string* base_path = nullptr;
    const IsaSpec* spec = nullptr;
};

SourceFile& reading_file(LookAheadState& state) {
    if (state.sources.empty()) internal_check_failed(__FILE__, __LINE__, "ctx.sources.len > 0", "");
    return state.sources.back();
}

void skip_on(const IsaSpec& spec, StreamSlice& s) { skip_blank_lines(spec, s); }

void skip_rest(const IsaSpec& spec, StreamSlice& s) {
    skip_rest_of_line(s);
    skip_blank_lines(spec, s);
}

LookAheadSpan& open_span(LookAheadState& state) { return state.spans.back(); }

// assumed_size belongs to the span's last line alone, the one whose size depends on addresses; the
// counted lines before it have exact sizes.
void close_span(LookAheadState& state, uint64_t assumed_size) {
    open_span(state).assumed_size = assumed_size;
    open_span(state).closed = true;
    state.spans.push_back({});
}

// The result tells whether the line was a data statement at all. A failed one also gives true,
// after the line is skipped without a size, so read_line does not offer it to the other readers.
// Data and string lines have exact sizes and are not counted in a span.
bool read_data(const Reading& r, StreamSlice& s) {
    DataStatement data = read_data_statement(*r.spec, s);
    if (data.outcome == so_declined) return false;
    if (data.outcome == so_failed) {
        skip_rest(*r.spec, s);
        return true;
    }
    r.state->running_address += data.width / 8;
    skip_on(*r.spec, s);
    return true;
}

bool read_string(const Reading& r, StreamSlice& s) {
    StringStatement text = read_string_statement(s);
    if (text.outcome == so_declined) return false;
    if (text.outcome == so_failed) {
        skip_rest(*r.spec, s);
        return true;
    }
    r.state->running_address += text.bytes.size();
    skip_on(*r.spec, s);
    return true;
}

bool read_padding(const Reading& r, StreamSlice& s) {
    PaddingStatement padding = read_padding_statement(s);
    if (padding.outcome == so_declined) return false;
    if (padding.outcome == so_failed) {
        skip_rest(*r.spec, s);
        return true;
    }
    LookAheadState& state = *r.state;
    ++open_span(state).lines;
    // Padding fills up to a fixed target, so its size depends on the address it starts from. From
    // 10 to target 16 the look-ahead assumes 6; if the main pass arrives at 12 and writes 4, the
    // shift of 2 falls by 2 to 0, and the labels behind stay right.
    if (padding.target < state.running_address) {
        close_span(state, 0);
    } else {
        close_span(state, padding.target - state.running_address);
        state.running_address = padding.target;
    }
    skip_on(*r.spec, s);
    return true;
}

// Its own labels, and in the file it was set up in also those the main pass has.
bool is_declared(const LookAheadState& state, const SourceFile& file, const std::string& name) {
    if (file.labels.contains(std::string_view(name))) return true;
    // The copies made by reading_copy hold no labels, so for the file that both passes share, the
    // main pass's labels are asked too. Files opened by the look-ahead itself lie deeper and have
    // no counterpart there.
    if (state.main_sources == nullptr || state.sources.size() != state.base_depth) return false;
    return (*state.main_sources)[state.base_depth - 1].labels.contains(std::string_view(name));
}

LookAheadStep read_label(const Reading& r, SourceFile& file, const NameHead& head) {
    StreamSlice& s = file.stream;
    if (is_declared(*r.state, file, head.name)) {
        skip_rest(*r.spec, s);
        return las_line;
    }
    matches(s, ':', true, tk_none);
    // This entry marks the name as declared and carries no address. The address goes into
    // estimates under the full name, with the alias path in front, such as lib.start.
    file.labels[head.name] = {head.is_pub, -1};
    std::string full_name = r.state->label_prefix + head.name;
    // Recorded for each new label, wanted or not, so that reach_estimated_label can check the main
    // pass against it there.
    r.state->estimates[full_name] = {head.is_pub, static_cast<int64_t>(r.state->running_address)};
    std::erase(*r.unknown, full_name);
    skip_on(*r.spec, s);
    return r.unknown->empty() ? las_all_found : las_line;
}

LookAheadStep read_include(const Reading& r, SourceFile& file) {
    StreamSlice& s = file.stream;
    IncludeStatement include = read_include_statement(*r.spec, s, file.dir);
    if (include.outcome == so_read) open_include(*r.spec, s, *r.base_path, r.state->sources, include);
    if (include.outcome != so_read) {
        skip_rest(*r.spec, s);
        return las_line;
    }
    LookAheadState& state = *r.state;
    state.label_prefix += include.alias + ".";
    state.sources.push_back(included_file(include));
    return las_included;
}

void read_const(const Reading& r, SourceFile& file, bool is_pub) {
    ConstStatement constant = read_const_statement(*r.spec, file.stream, file.constants, is_pub);
    if (constant.outcome != so_read) {
        skip_rest(*r.spec, file.stream);
        return;
    }
    file.constants[constant.name] = constant.value;
    skip_on(*r.spec, file.stream);
}

// Label and relative operands, those inside its patterns included.
bool uses_addresses(const InstIncompleteParseResult& match) {
    if (is_any_pc_rel(match.values)) return true;
    for (const PatternSubstitution& substitution : match.pattern_substitutions) {
        if (is_any_pc_rel(substitution.values)) return true;
    }
    return false;
}

// An address-dependent line is assumed at its widest branch's size. The
// stretch is closed even without a size, so the main pass adds what it writes.
void assume_widest(const Reading& r, const InstructionUnbranched& instruction, const InstIncompleteParseResult& match) {
    InstructionDebranched widest = debranch_to_widest_branch(instruction);
    std::vector<OperandValue> values = match.values;
    std::vector<PatternSubstitution> substitutions = match.pattern_substitutions;
    IsaRead<InstructionBits> layout =
        get_bit_pattern(widest.bit_pattern, *r.spec, widest, values, substitutions, bpu_instruction);
    uint64_t size = layout.ok ? layout.value.bit_length / 8 : 0;
    close_span(*r.state, size);
    r.state->running_address += size;
}

// Otherwise the first branch that assembles gives the exact size.
bool add_exact_size(const Reading& r, const InstructionUnbranched& instruction,
                    const InstIncompleteParseResult& match) {
    BranchForms forms = debranch_to_each_branch(instruction);
    while (std::optional<InstructionDebranched> form = next_branch_form(forms)) {
        // Fresh copies for each form, so that nothing one attempt leaves in them reaches the next.
        std::vector<OperandValue> values = match.values;
        std::vector<PatternSubstitution> substitutions = match.pattern_substitutions;
        IsaRead<InstructionBits> bits =
            get_bit_pattern(form->bit_pattern, *r.spec, *form, values, substitutions, bpu_instruction);
        if (!bits.ok) continue;
        std::vector<uint64_t> numbers = actualize_fixed_operand_values(values);
        // Assembled only to see whether this form accepts the operand values; the bits are thrown
        // away and the length is kept.
        if (!assemble_instruction(bits.value, numbers, r.state->running_address).ok) continue;
        r.state->running_address += bits.value.bit_length / 8;
        return true;
    }
    return false;
}

bool size_match(const Reading& r, const InstructionUnbranched& instruction, const InstIncompleteParseResult& match) {
    if (!has_pc_rel_virtual(instruction) && !uses_addresses(match)) return add_exact_size(r, instruction, match);
    assume_widest(r, instruction, match);
    return true;
}

void read_instruction(const Reading& r, SourceFile& file) {
    StreamSlice& s = file.stream;
    RestorePoint start = checkpoint(s);
    // Counted even if nothing matches below, to keep step with the lines that take_span_line takes
    // off.
    ++open_span(*r.state).lines;
    MatchContext ctx{r.spec, &file.constants, r.pattern_cache};
    // Instructions are tried in the spec's order, and the first match that size_match accepts
    // wins. An exhausted context ends both loops, and the line is then skipped without a size.
    for (const InstructionUnbranched& instruction : r.spec->instructions) {
        restore(s, start);
        for (const InstIncompleteParseResult& match : parse_instruction(s, instruction, ctx)) {
            if (ctx.exhausted) break;
            if (match.is_err || !size_match(r, instruction, match)) continue;
            set_index(s, match.end_index);
            skip_on(*r.spec, s);
            return;
        }
        if (ctx.exhausted) break;
    }
    restore(s, start);
    skip_rest(*r.spec, s);
}

LookAheadStep read_named(const Reading& r, SourceFile& file) {
    StreamSlice& s = file.stream;
    NameHead head = read_name_head(*r.spec, s);
    // The colon is tested first, so include: and const: declare labels.
    if (!head.name.empty() && peek(s) == ':') return read_label(r, file, head);
    if (head.name == "include") return read_include(r, file);
    if (head.name == "const") {
        read_const(r, file, head.is_pub);
        return las_line;
    }
    restore(s, head.start);
    read_instruction(r, file);
    return las_line;
}

LookAheadStep read_line(const Reading& r, SourceFile& file) {
    StreamSlice& s = file.stream;
    skip_on(*r.spec, s);
    int64_t line_start = get_index(s);
    if (finished(s)) return las_line;
    LookAheadStep step = las_line;
    if (!read_data(r, s) && !read_string(r, s) && !read_padding(r, s)) step = read_named(r, file);
    if (step != las_line) return step;
    // Guarantees progress: a line on which no reader moved the stream would otherwise be read
    // again without end.
    if (get_index(s) <= line_start) skip_rest(*r.spec, s);
    return las_line;
}

// Its public names pass up under its alias; a name the including file
// already has stays as it was.
void end_included_file(LookAheadState& state, LabelPrefixTrie& trie) {
    // The order matters. For the prefix "a.b." the last dot goes first, "a.b" is recorded as read
    // to its end, and then the prefix is cut back to "a." for the including file. With one alias
    // left, it becomes empty.
    state.label_prefix.pop_back();
    add_prefix(trie, state.label_prefix);
    size_t dot = state.label_prefix.rfind('.');
    state.label_prefix.resize(dot == std::string::npos ? 0 : dot + 1);
    SourceFile ended = std::move(state.sources.back());
    state.sources.pop_back();
    SourceFile& including = reading_file(state);
    for (const auto& [name, label] : ended.labels) {
        // The entry stays public, so it is passed up again when the including file ends in its
        // turn, and a name from two levels down arrives with both aliases in front.
        if (label.is_pub) including.labels.try_emplace(ended.alias + "." + name, label);
    }
    for (const auto& [name, constant] : ended.constants) {
        if (constant.is_pub) including.constants.try_emplace(ended.alias + "." + name, constant);
    }
}

}  // namespace

void estimate_labels(std::vector<std::string>& unknown_labels, LookAheadState& look_ahead, LabelPrefixTrie& trie,
                     PatternCache& pattern_cache, const std::string& base_path, const IsaSpec& spec) {
    // Nothing is reset here, so another call reads on where the last one stopped.
    if (look_ahead.spans.empty()) look_ahead.spans.push_back({});
    Reading r{&unknown_labels, &look_ahead, &pattern_cache, &base_path, &spec};
    for (;;) {
        SourceFile& file = reading_file(look_ahead);
        if (finished(file.stream)) {
            // The end of the file the look-ahead was set up in ends the search, even if that file
            // was itself included. Names not found stay in unknown_labels.
            if (look_ahead.sources.size() <= look_ahead.base_depth) return;
            end_included_file(look_ahead, trie);
            continue;
        }
        if (read_line(r, file) == las_all_found) return;
    }
}

namespace {

// Only the stream, names and constants of the current file are read; the
// files around it are kept for their paths.
SourceFile reading_copy(const SourceFile& file) {
    SourceFile copy;
    copy.alias = file.alias;
    copy.stream = file.stream;
    stop_tokenization(copy.stream);
    copy.dir = file.dir;
    copy.path = file.path;
    copy.serial = file.serial;
    return copy;
}

}  // namespace

void set_up_look_ahead(AssemblyState& state, const StreamSlice& line_start) {
    LookAheadState& look_ahead = state.look_ahead;
    look_ahead.sources.clear();
    for (const SourceFile& file : state.sources) look_ahead.sources.push_back(reading_copy(file));
    look_ahead.sources.back().stream = line_start;
    stop_tokenization(look_ahead.sources.back().stream);
    look_ahead.sources.back().constants = state.sources.back().constants;
    // Points into state itself, so state must stay in place while the look-ahead is in use.
    look_ahead.main_sources = &state.sources;
    look_ahead.running_address = state.result.machine_code.size();
    look_ahead.spans.clear();
    look_ahead.estimates.clear();
    look_ahead.address_shift = 0;
    look_ahead.label_prefix = state.label_prefix;
    look_ahead.base_depth = state.sources.size();
}

void reset_look_ahead(AssemblyState& state) {
    state.look_ahead = {};
    if (!state.pending_instructions.empty()) state.resolve_without_estimates = true;
}

// reach_estimated_label removes each estimate as its label is met, so the look-ahead ends by
// itself after the last one.
bool look_ahead_active(const AssemblyState& state) { return !state.look_ahead.estimates.empty(); }

// Takes one instruction or padding line off the first span. True means that this line had an
// assumed size; settle_span_line must then get this result together with the size that was
// written.
bool take_span_line(AssemblyState& state) {
    LookAheadState& look_ahead = state.look_ahead;
    if (!look_ahead_active(state)) return false;
    // Past the lines the look-ahead counted, its estimates no longer line up.
    if (look_ahead.spans.empty() || look_ahead.spans.front().lines == 0) {
        reset_look_ahead(state);
        return false;
    }
    LookAheadSpan& first = look_ahead.spans.front();
    if (first.lines > 1) {
        --first.lines;
        return false;
    }
    // Every closed stretch is corrected by what its last line really got,
    // an assumed size of 0 included; an open one holds exact sizes only.
    bool ends_span = first.closed;
    // Together with the size that settle_span_line adds, the shift changes by written minus
    // assumed: 4 assumed and 2 written give -2, so a label estimated at 20 is expected at 18.
    look_ahead.address_shift -= static_cast<int64_t>(first.assumed_size);
    look_ahead.spans.pop_front();
    return ends_span;
}

void settle_span_line(AssemblyState& state, bool ends_span, uint64_t written_size) {
    if (ends_span) state.look_ahead.address_shift += static_cast<int64_t>(written_size);
}

bool reach_estimated_label(AssemblyState& state, const std::string& full_name, int64_t address) {
    LookAheadState& look_ahead = state.look_ahead;
    auto estimate = look_ahead.estimates.find(full_name);
    if (estimate == look_ahead.estimates.end()) return false;
    int64_t expected = estimate->second.address + look_ahead.address_shift;
    look_ahead.estimates.erase(estimate);
    // One wrong address makes the later estimates doubtful too, so all are dropped. The result is
    // still true, as the label had an estimate.
    if (expected != address) reset_look_ahead(state);
    return true;
}

}  // namespace korvella
