/*
 * Encodes one instruction line by trying the candidates of the instruction set in order until one
 * is written. A candidate is matched against the line, each match is laid out branch by branch,
 * its labels are resolved, and the bytes are appended to the machine code. LineAttempt carries the
 * best error through these steps, to be reported if nothing was written. Labels not declared yet
 * get estimates from a look-ahead; such an instruction is kept in state.pending_instructions and
 * encoded again in place once its labels are known, or reported at the end of its file.
 */
#include "model/isa_spec/instruction_lines.hpp"

#include <algorithm>
#include <optional>

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/asm_statements.hpp"
#include "model/isa_spec/bit_layout.hpp"
#include "model/isa_spec/description_text.hpp"
#include "model/isa_spec/instruction_encoding.hpp"
#include "model/isa_spec/instruction_match.hpp"
#include "model/isa_spec/instruction_queries.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/look_ahead.hpp"
#include "model/isa_spec/operand_values.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_INVALID_LINE{3133723413102374088, "Invalid instruction"};
const TranslatableText TEXT_UNDEFINED_LABEL{3133760631582636278, "Undefined label {name}"};
const TranslatableText TEXT_PRIVATE_LABEL{3133759248806788382, "Cannot reference private label {name}"};
const TranslatableText TEXT_RESOLVE_FAILED{3133751460031660101,
                                           "Could not assemble instruction on resolving label {name}: {err}"};

// Sits just under TOP_PRIORITY, which label, assert and size errors take by plain assignment, so
// these replace a layout error.
constexpr int64_t LAYOUT_PRIORITY = TOP_PRIORITY - 1;

struct BestError {
    int64_t priority = INT64_MIN;
    std::string message{};
};

// One instruction line while its candidates are tried.
struct LineAttempt {
    StreamSlice line_start{};  // where a new look-ahead starts reading
    RestorePoint start{};
    bool ends_span = false;  // the line's assumed size is already off the shift
    BestError best{};
};

enum LineStep : uint8_t {
    ls_written,
    ls_next,  // try the next candidate
    ls_stop,  // report the best error now
};

struct Resolution {
    bool ok = false;
    OperandActualization values{};  // ok: oak_resolved or oak_estimated
    std::string error{};            // !ok
};

void offer_match_error(BestError& best, int64_t priority, const std::string& message) {
    // Strictly greater, so among errors of equal priority the one offered first stays.
    if (priority > best.priority) best = {priority, message};
}

// The first layout error beats every matching error, later ones change nothing.
void offer_layout_error(BestError& best, const std::string& message) {
    if (best.priority <= TOP_PRIORITY - 2) best = {LAYOUT_PRIORITY, message};
}

std::string undefined_label(const std::string& name) { return isa_message(TEXT_UNDEFINED_LABEL, {{"name", name}}); }

std::string without_prefix(const std::string& full_name, const std::string& prefix) {
    return full_name.starts_with(prefix) ? full_name.substr(prefix.size()) : full_name;
}

// Offers the declared labels and, while a look-ahead is active, its estimates. Without a
// look-ahead, estimated stays empty, so a label not declared yet can leave the result unsized, and
// look_ahead_for takes over.
OperandActualization actualize(const AssemblyState& state, const SourceFile& file,
                               const std::vector<OperandValue>& values, uint64_t address, uint64_t size,
                               bool ends_span) {
    EstimatedLabels estimated;
    if (look_ahead_active(state)) {
        estimated.labels = &state.look_ahead.estimates;
        // Labels after this line see its real size, not the assumed one.
        estimated.shift = state.look_ahead.address_shift + (ends_span ? static_cast<int64_t>(size) : 0);
    }
    return actualize_operand_values(values, address, file.labels, estimated, state.label_prefix, state.trie);
}

std::optional<std::string> label_failure(const OperandActualization& values) {
    if (values.kind == oak_private_label) return isa_message(TEXT_PRIVATE_LABEL, {{"name", values.private_label}});
    if (values.kind == oak_undefined_label) return undefined_label(values.undefined_label);
    return std::nullopt;
}

Resolution failed_resolution(std::string message) { return {false, {}, std::move(message)}; }

// Labels that are neither declared nor estimated: the look-ahead reads on.
Resolution look_ahead_for(AssemblyState& state, SourceFile& file, LineAttempt& line,
                          const std::vector<OperandValue>& values, const OperandActualization& unsized,
                          uint64_t address, uint64_t size) {
    // Noted before the set-up, after which the test would no longer tell a new look-ahead from a
    // running one.
    bool fresh = !look_ahead_active(state);
    if (fresh) set_up_look_ahead(state, line.line_start);
    // A copy, because estimate_labels takes the names it could settle off the list; whatever
    // remains is undefined.
    std::vector<std::string> unknown = unsized.unknown_labels;
    estimate_labels(unknown, state.look_ahead, state.trie, state.pattern_cache, state.base_path, state.spec);
    // A new look-ahead counted this line first.
    if (fresh) line.ends_span = take_span_line(state);
    if (!unknown.empty())
        return failed_resolution(undefined_label(without_prefix(unknown.front(), state.label_prefix)));
    OperandActualization again = actualize(state, file, values, address, size, line.ends_span);
    if (std::optional<std::string> failure = label_failure(again)) return failed_resolution(*failure);
    if (again.kind == oak_unsized) {
        return failed_resolution(undefined_label(without_prefix(again.unknown_labels.front(), state.label_prefix)));
    }
    return {true, std::move(again), ""};
}

Resolution resolve_labels(AssemblyState& state, SourceFile& file, LineAttempt& line,
                          const std::vector<OperandValue>& values, uint64_t address, uint64_t size) {
    OperandActualization first = actualize(state, file, values, address, size, line.ends_span);
    if (std::optional<std::string> failure = label_failure(first)) return failed_resolution(*failure);
    if (first.kind == oak_unsized) return look_ahead_for(state, file, line, values, first, address, size);
    return {true, std::move(first), ""};
}

std::string description_of(const InstructionDebranched& form, const std::vector<OperandName>& names) {
    std::vector<DescriptionPiece> pieces;
    size_t field = 0;
    for (const Syntax& chunk : form.syntax) {
        // The names are read in step with the fields; fixed text and blanks use none, and fields
        // beyond the last name are dropped.
        if (chunk.kind != SyntaxKind::sk_field || field >= names.size()) continue;
        const OperandName& name = names[field++];
        pieces.push_back(
            {chunk.text, "[color_weak=#{" + to_text(name.kind) + "}]" + escape_markup(name.text) + "[/color_weak]"});
    }
    return fill_description(form.description, pieces);
}

void finish_line(AssemblyState& state, SourceFile& file, const InstructionDebranched& form,
                 const InstIncompleteParseResult& match) {
    std::string description = description_of(form, match.names);
    // Other readings may have moved the stream since, so position and tokens are set to those of
    // the match that was written.
    set_index(file.stream, match.end_index);
    restore_snapshot(file.stream, match.tokens);
    if (in_top_file(state)) add_top_file_description(state, std::move(description));
    skip_line(state, file, false);
}

enum BranchOutcome : uint8_t {
    bo_written,
    bo_failed,       // the next branch may still be written
    bo_line_failed,  // a label error ends the line
};

BranchOutcome try_branch(AssemblyState& state, SourceFile& file, LineAttempt& line, const InstructionDebranched& form,
                         const InstIncompleteParseResult& match, bool& estimated) {
    // Copies, because match serves each branch of the instruction, and values may be moved into a
    // pending entry below.
    std::vector<OperandValue> values = match.values;
    std::vector<PatternSubstitution> substitutions = match.pattern_substitutions;
    IsaRead<InstructionBits> bits =
        get_bit_pattern(form.bit_pattern, state.spec, form, values, substitutions, bpu_instruction);
    if (!bits.ok) {
        offer_layout_error(line.best, bits.error);
        return bo_failed;
    }
    std::vector<uint8_t>& output = state.result.machine_code;
    uint64_t address = output.size();
    uint64_t size = bits.value.bit_length / 8;
    Resolution resolution = resolve_labels(state, file, line, values, address, size);
    if (!resolution.ok || resolution.values.kind != oak_resolved) estimated = true;
    if (!resolution.ok) {
        // Assigned without comparing priorities, so the last error of this rank is the one
        // reported.
        line.best = {TOP_PRIORITY, resolution.error};
        return bo_line_failed;
    }
    std::vector<uint64_t> numbers = actualized_values(resolution.values);
    IsaRead<std::vector<uint64_t>> words = assemble_instruction(bits.value, numbers, address);
    // Tested before write_bytes, which would grow the output to the size asked for. The failure
    // takes the place of words and so shares the report below.
    if (words.ok && !fits_output(address, size)) {
        words = read_failure<std::vector<uint64_t>>(
            isa_message(TEXT_OUTPUT_TOO_LARGE, {{"max", std::to_string(MAX_MACHINE_CODE_BYTES)}}));
    }
    if (!words.ok) {
        line.best = {TOP_PRIORITY, words.error};
        return bo_failed;
    }
    write_bytes(output, words.value, address, size, state.spec.endianness);
    // The bytes just written rest on estimates. The entry keeps what a second encoding needs:
    // layout, operand values and address, plus the file's serial to find it by.
    if (resolution.values.kind == oak_estimated) {
        state.pending_instructions.push_back({form, std::move(bits.value), std::move(values),
                                              static_cast<int64_t>(address), file.path, file.line, file.serial});
    }
    settle_span_line(state, line.ends_span, size);
    finish_line(state, file, form, match);
    return bo_written;
}

// Writes the first branch that encodes. A branch that fails its layout or an assert leaves the way
// free for the next one, say a longer form of a jump; a label error ends the whole line.
LineStep try_match(AssemblyState& state, SourceFile& file, LineAttempt& line, const InstructionUnbranched& instruction,
                   const InstIncompleteParseResult& match) {
    bool estimated = false;
    BranchForms forms = debranch_to_each_branch(instruction);
    while (std::optional<InstructionDebranched> form = next_branch_form(forms)) {
        switch (try_branch(state, file, line, *form, match, estimated)) {
        case bo_written: return ls_written;
        case bo_line_failed: return ls_stop;
        case bo_failed: break;
        }
    }
    // Once a branch has worked with estimated labels and none was written, further readings and
    // candidates are not tried, and the line fails with its best error.
    return estimated ? ls_stop : ls_next;
}

// Every candidate starts from the line's beginning, whatever the one before it consumed. A
// candidate may match in several readings; the first that gets written wins, and failed readings
// only leave their error in line.best.
LineStep try_instruction(AssemblyState& state, SourceFile& file, LineAttempt& line,
                         const InstructionUnbranched& instruction, MatchContext& ctx) {
    restore(file.stream, line.start);
    std::vector<InstIncompleteParseResult> results = parse_instruction(file.stream, instruction, ctx);
    // Running out of readings replaces any earlier error and ends the line, even if some results
    // were returned.
    if (ctx.exhausted) {
        line.best = {TOP_PRIORITY, readings_exhausted().error};
        return ls_stop;
    }
    for (const InstIncompleteParseResult& result : results) {
        if (result.is_err) {
            offer_match_error(line.best, result.error_priority, result.error);
            continue;
        }
        LineStep step = try_match(state, file, line, instruction, result);
        if (step != ls_next) return step;
    }
    return ls_next;
}

void report_line(AssemblyState& state, SourceFile& file, LineAttempt& line) {
    restore(file.stream, line.start);
    std::string message = line.best.message.empty() ? isa_message(TEXT_INVALID_LINE) : line.best.message;
    fail_statement(state, file, std::move(message));
}

std::string first_label(const std::vector<OperandValue>& values, const LabelTable& labels, bool known) {
    for (const OperandValue& value : values) {
        if (value.kind == ok_label_ref && labels.contains(std::string_view(value.name)) == known) return value.name;
    }
    return "";
}

// Encodes a pending instruction again with its exact labels, in its own bytes.
void rewrite_pending(AssemblyState& state, SourceFile& file, const PendingInstruction& entry,
                     const std::string& label) {
    // No estimates are passed, so the entry resolves exactly or not at all; callers must have
    // tested can_be_actualized first.
    OperandActualization values = actualize_operand_values(entry.values, static_cast<uint64_t>(entry.address),
                                                           file.labels, {}, state.label_prefix, state.trie);
    KV_CHECK(values.kind == oak_resolved, "a pending instruction resolves once its labels are declared");
    IsaRead<std::vector<uint64_t>> words =
        assemble_instruction(entry.encoding, values.resolved_values, static_cast<uint64_t>(entry.address));
    // An assert that held for the estimate can fail for the exact address, for example a jump
    // range. The estimated bytes then stay in the output, and the error goes to the line of the
    // instruction.
    if (!words.ok) {
        file.has_error = true;
        error(state, entry.file, entry.line, isa_message(TEXT_RESOLVE_FAILED, {{"name", label}, {"err", words.error}}));
        return;
    }
    // The stored encoding has the same length as before, so no later instruction moves.
    write_bytes(state.result.machine_code, words.value, static_cast<uint64_t>(entry.address),
                entry.encoding.bit_length / 8, state.spec.endianness);
}

std::vector<PendingInstruction> take_pending_of(AssemblyState& state, const SourceFile& file, bool resolvable_only) {
    std::vector<PendingInstruction> taken;
    std::vector<PendingInstruction>& pending = state.pending_instructions;
    // Counts down because a taken entry's slot is filled from the back. Of A, B, C, taking B puts
    // C in slot 1, which was already looked at, and the walk goes on with A. The order of entries
    // is not kept.
    for (size_t i = pending.size(); i-- > 0;) {
        if (pending[i].file_serial != file.serial) continue;
        if (resolvable_only && !can_be_actualized(pending[i].values, file.labels)) continue;
        taken.push_back(std::move(pending[i]));
        pending[i] = std::move(pending.back());
        pending.pop_back();
    }
    if (pending.empty()) state.resolve_without_estimates = false;
    return taken;
}

}  // namespace

void handle_instruction_line(AssemblyState& state, SourceFile& file) {
    LineAttempt line{file.stream, checkpoint(file.stream), false, {}};
    // Asked once, before any candidate, since the answer holds for the whole line and shifts its
    // estimates.
    line.ends_span = take_span_line(state);
    MatchContext ctx{&state.spec, &file.constants, &state.pattern_cache, line.start.token_count};
    for (const InstructionUnbranched& instruction : state.spec.instructions) {
        LineStep step = try_instruction(state, file, line, instruction, ctx);
        if (step == ls_written) return;
        if (step == ls_stop) break;
    }
    report_line(state, file, line);
}

// Rewrites the file's entries whose labels are now all declared; those still waiting for another
// label stay pending. With an empty name each entry is reported under its first declared label.
void resolve_pending_instructions(AssemblyState& state, SourceFile& file, const std::string& name) {
    for (const PendingInstruction& entry : take_pending_of(state, file, true)) {
        rewrite_pending(state, file, entry, name.empty() ? first_label(entry.values, file.labels, true) : name);
    }
}

// Afterwards no entry with this file's serial is left, which is needed before the file and its
// label table go away.
void finish_pending_instructions(AssemblyState& state, SourceFile& file) {
    std::vector<PendingInstruction> waiting = take_pending_of(state, file, false);
    // Puts the errors in address order, which take_pending_of does not keep.
    std::sort(waiting.begin(), waiting.end(),
              [](const PendingInstruction& a, const PendingInstruction& b) { return a.address < b.address; });
    for (const PendingInstruction& entry : waiting) {
        if (can_be_actualized(entry.values, file.labels)) {
            rewrite_pending(state, file, entry, first_label(entry.values, file.labels, true));
            continue;
        }
        file.has_error = true;
        error(state, entry.file, entry.line, undefined_label(first_label(entry.values, file.labels, false)));
    }
}

}  // namespace korvella
