/*
 * Matches text against a syntax chunk by chunk and returns either complete readings or exactly one
 * error with a priority; the list is not empty. Field operands are read in a loop, but a pattern
 * operand branches: each match of a candidate starts a new walk over the remaining chunks, so one
 * text can have several readings. The lists values and names act as stacks for the current branch
 * and are copied into a reading when the syntax ends. The stream is rewound between attempts. All
 * branches draw on the same ctx.readings_left, and once it is spent ctx.exhausted ends the whole
 * search.
 */
#include "model/isa_spec/operand_walk.hpp"

#include "model/core/added_texts.hpp"
#include "model/core/errors.hpp"
#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/field_kinds.hpp"
#include "model/isa_spec/instruction_match.hpp"
#include "model/isa_spec/instruction_reader.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/literals.hpp"
#include "model/isa_spec/pattern_text.hpp"
#include "model/isa_spec/whitespace.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_UNKNOWN_CODE{3133784557608492963, "Unknown code found after instruction: "};
const TranslatableText TEXT_UNKNOWN_INSTRUCTION{3133721828993759952, "Unknown instruction"};
// The names in braces are the keys handed to isa_message where the text is used, so the two must
// be changed together.
const TranslatableText TEXT_OPERAND_EXPECTED_SYNTAX{3133719581803133960,
                                                    "Expected '{syntax}' after '{partial_instruction}'"};
const TranslatableText TEXT_EXPECTED_WHITESPACE{3133718981788561705, "Expected whitespace here"};
const TranslatableText TEXT_EXPECTED_LABEL{3133783023561541280, "Was expecting a label name here"};
const TranslatableText TEXT_NOT_A_FIELD{3133779977943868423, "'{field_string}' is not a '{field_type}'"};
const TranslatableText TEXT_MISSING_FIELD{3133766273157704409, "Missing a '{field_type}' operand here"};
const TranslatableText TEXT_OPERAND_SIGNED_RANGE{3133753378617686677, "Value {num} outside of range for {field}"};
const TranslatableText TEXT_OPERAND_UNSIGNED_RANGE{3133712097260550100, "Value {num} outside of range for {field}"};
const TranslatableText TEXT_UNDEFINED_CONSTANT{3133786607635528717, "Undefined constant {field_string}"};
const TranslatableText TEXT_EXPECTED_NUMBER_OR_SYMBOL{3133733085034295813, "Expected either a number or a symbol"};
const TranslatableText TEXT_PATTERN_UNRESOLVED{3133787525828760679,
                                               "Failed to resolve pattern ({err}): {resolved_pattern}"};

using Results = std::vector<InstIncompleteParseResult>;

// How one option of a field operand read the text.
enum OptionOutcome : uint8_t {
    oo_accepted,
    oo_failed,  // the next option is tried
    oo_fatal,   // a literal that cannot be converted ends the operand at once
};

struct OptionRead {
    OptionOutcome outcome = oo_failed;
    OperandValue value{};   // oo_accepted
    OperandName name{};     // oo_accepted
    std::string message{};  // oo_failed, oo_fatal
    bool is_range = false;  // oo_failed
};

// Points into lists owned by the caller of parse_instruction_syntax_part, which must stay alive
// and unchanged during the walk.
struct Shape {
    const std::vector<Syntax>* syntax = nullptr;
    const std::vector<OperandType>* operands = nullptr;
};

OptionRead accepted(OperandValue value, TokenKind kind, std::string text) {
    return {oo_accepted, std::move(value), {kind, std::move(text)}, "", false};
}

OptionRead failed(std::string message, bool is_range = false) {
    return {oo_failed, {}, {}, std::move(message), is_range};
}

OptionRead fatal(std::string message) { return {oo_fatal, {}, {}, std::move(message), false}; }

InstIncompleteParseResult error_result(std::string message, int64_t priority) {
    InstIncompleteParseResult result;
    result.is_err = true;
    result.error = std::move(message);
    result.error_priority = priority;
    return result;
}

// Goes back to q, where the failing chunk began, so that a caller can try something else from a
// known position.
Results fail_at(StreamSlice& s, const RestorePoint& q, std::string message, int64_t priority) {
    restore(s, q);
    return {error_result(std::move(message), priority)};
}

// Uses the position kept in q, because callers build the message before fail_at rewinds the
// stream, which may have moved past whitespace.
std::string line_so_far(const RestorePoint& q) { return to_text(from_line_start_to_here(q.s)); }

const ConstantValue* find_constant(const ConstantTable& constants, const StreamSlice& name) {
    auto found = constants.find(slice_view(name));
    return found == constants.end() ? nullptr : &found->second;
}

// The label option: ".", a signed offset; or a name nothing else defines.
OptionRead read_label_option(StreamSlice& s, const MatchContext& ctx) {
    // The dot settles the choice: if no valid number follows, the result is fatal and no other
    // option is tried.
    if (matches(s, '.', true, tk_number)) {
        ReadResult<StreamSlice> literal = get_signed(s);
        if (!literal.error.empty()) return fatal(literal.error);
        ReadResult<int64_t> offset = parse_signed(literal.value);
        if (!offset.error.empty()) return fatal(offset.error);
        // The offset keeps its sign in the value, but its name is the unsigned text: ".-4" is
        // named "18446744073709551612".
        return accepted(relative(offset.value), tk_number, std::to_string(static_cast<uint64_t>(offset.value)));
    }
    StreamSlice name = get_identifier(s, tk_label);
    // A name that is a constant or a field value is refused, which leaves it to the operand's
    // other options. Whether the label exists is not checked here; only its name is recorded.
    if (len(name) == 0 || is_defined(slice_view(name), *ctx.spec, *ctx.constants)) {
        return failed(isa_message(TEXT_EXPECTED_LABEL));
    }
    return accepted(label_ref(to_text(name)), tk_label, to_text(name));
}

// The longest value name the text begins with; of equal ones the first.
const FieldValue* longest_value_name(StreamSlice& s, const FieldType& type) {
    const FieldValue* best = nullptr;
    for (const FieldValue& value : type.values) {
        // Length has to decide because names may begin alike: with "r1" and "r10" declared in this
        // order, the text "r10" would otherwise match "r1" and leave a "0" behind. The strict
        // comparison keeps the first of equal length.
        if ((best == nullptr || value.name.size() > best->name.size()) && !value.name.empty() &&
            matches(s, value.name, false, tk_none)) {
            best = &value;
        }
    }
    return best;
}

OptionRead read_user_field_option(StreamSlice& s, FieldKind option, const MatchContext& ctx) {
    auto type = ctx.spec->field_types.find(option);
    KV_CHECK(type != ctx.spec->field_types.end(), "(Late detection!): an operand names a field type of its spec");
    RestorePoint before_name = checkpoint(s);
    StreamSlice name = get_identifier(s, tk_const);
    const ConstantValue* constant = find_constant(*ctx.constants, name);
    // The constant must be of exactly this field type; one of another kind falls through to the
    // value names.
    if (constant != nullptr && constant->kind == option) {
        return accepted(fixed(constant->value), tk_const, std::to_string(constant->value));
    }
    // Value names are matched from the start of the identifier, so the stream has to go back. The
    // identifier itself is kept for the error messages below.
    restore(s, before_name);
    if (const FieldValue* value = longest_value_name(s, type->second)) {
        skip(s, static_cast<int64_t>(value->name.size()), tk_field_name);
        return accepted(fixed(value->value), tk_field_name, value->name);
    }
    const std::string& type_name = type->second.name;
    if (len(name) == 0) return failed(isa_message(TEXT_MISSING_FIELD, {{"field_type", type_name}}));
    return failed(isa_message(TEXT_NOT_A_FIELD, {{"field_string", to_text(name)}, {"field_type", type_name}}));
}

OptionRead range_failure(const TranslatableText& text, const StreamSlice& literal, FieldKind option) {
    return failed(isa_message(text, {{"num", to_text(literal)}, {"field", to_text(option)}}), true);
}

template <class T>
OptionRead number_option(const ReadResult<T>& value, const StreamSlice& literal, FieldKind option,
                         const TranslatableText& range_text) {
    // A literal that cannot be converted is fatal, but one that is merely out of range is an
    // ordinary failure, so a wider option later in the list can still accept it.
    if (!value.error.empty()) return fatal(value.error);
    // Negative numbers are passed on in two's complement: -1 becomes 2^64 - 1 before in_range sees
    // it.
    auto number = static_cast<uint64_t>(value.value);
    if (in_range(number, option, false)) return accepted(fixed(number), tk_number, to_text(literal));
    return range_failure(range_text, literal, option);
}

OptionRead read_immediate_option(StreamSlice& s, FieldKind option, const MatchContext& ctx) {
    RestorePoint start = checkpoint(s);
    if (is_signed_immediate(option)) {
        ReadResult<StreamSlice> literal = get_signed(s);
        if (literal.error.empty()) {
            return number_option(parse_signed(literal.value), literal.value, option, TEXT_OPERAND_SIGNED_RANGE);
        }
    }
    ReadResult<StreamSlice> literal = get_unsigned(s);
    if (literal.error.empty()) {
        return number_option(parse_unsigned(literal.value), literal.value, option, TEXT_OPERAND_UNSIGNED_RANGE);
    }
    // For an unsigned option "-5" is still a number, so it is reported as out of range and not as
    // a missing number or symbol.
    ReadResult<StreamSlice> signed_literal = get_signed(s);
    if (signed_literal.error.empty()) return range_failure(TEXT_OPERAND_UNSIGNED_RANGE, signed_literal.value, option);
    // A sign that no digit followed belongs to the operand: "-NAME" is not NAME.
    restore(s, start);
    StreamSlice name = get_identifier(s, tk_const);
    if (len(name) == 0) return failed(isa_message(TEXT_EXPECTED_NUMBER_OR_SYMBOL));
    const ConstantValue* constant = find_constant(*ctx.constants, name);
    // Unlike in a user field, the constant's kind may differ from the option as long as
    // is_extendable_to allows it; the value is not checked against the range again.
    if (constant != nullptr && is_extendable_to(constant->kind, option)) {
        return accepted(fixed(constant->value), tk_const, std::to_string(constant->value));
    }
    return failed(isa_message(TEXT_UNDEFINED_CONSTANT, {{"field_string", to_text(name)}}));
}

OptionRead read_option(StreamSlice& s, FieldKind option, const MatchContext& ctx) {
    if (option == fk_label) return read_label_option(s, ctx);
    if (is_variable(option)) return read_user_field_option(s, option, ctx);
    return read_immediate_option(s, option, ctx);
}

// The first option that accepts wins; otherwise the first message, or the
// first range message, which ranks one above.
OptionRead read_field_operand(StreamSlice& s, const OperandType& operand, const MatchContext& ctx) {
    const std::vector<FieldKind>& options = operand_options(operand);
    // An operand without options reads no text and still puts a zero on the list, so that later
    // operands keep their positions.
    if (options.empty()) return accepted(fixed(0), tk_none, "");
    RestorePoint start = checkpoint(s);
    OptionRead held;
    bool has_held = false;
    for (FieldKind option : options) {
        restore(s, start);
        OptionRead read = read_option(s, option, ctx);
        // Returns on acceptance and on a fatal literal alike; only an ordinary failure moves on to
        // the next option.
        if (read.outcome != oo_failed) return read;
        // A range message replaces a held message of the other sort but not an earlier range
        // message. If the options fail with a missing symbol, range A and range B, range A is
        // reported.
        if (read.is_range ? !held.is_range || !has_held : !has_held) {
            held = std::move(read);
            has_held = true;
        }
    }
    // The stream is still where the last option left it; walk_chunks rewinds it through fail_at.
    return held;
}

Results end_of_syntax(StreamSlice& s, size_t k, const MatchContext& ctx, const std::vector<OperandValue>& values,
                      const std::vector<OperandName>& names, MatchUse use) {
    RestorePoint q = checkpoint(s);
    // Only a whole line must end here. In any other use the remaining text is left alone, and
    // end_index tells the caller where to go on.
    if (use == mu_line) {
        skip_whitespaces(*ctx.spec, s);
        if (!at_line_end(s)) {
            return fail_at(s, q, isa_message(TEXT_UNKNOWN_CODE) + line_so_far(q), operand_priority(k));
        }
    }
    InstIncompleteParseResult reading;
    reading.end_index = get_index(s);
    // Copies are needed, because walk cuts both lists back as soon as it returns.
    reading.values = values;
    reading.names = names;
    reading.tokens = snapshot_tokens(s, ctx.token_base);
    return {reading};
}

// The candidates of a pattern operand, read once per key and run.
IsaRead<std::vector<const InstructionDebranched*>> pattern_candidates(const OperandType& operand, MatchContext& ctx) {
    using Candidates = std::vector<const InstructionDebranched*>;
    Candidates candidates;
    PatternCache& cache = *ctx.pattern_cache;
    for (const OperandTypePattern& alternative : operand_patterns(operand)) {
        std::string key = pattern_key(alternative);
        auto found = cache.find(key);
        // NO_PATTERN is not an index into the spec's patterns, so it must get its default entry
        // before the lookup below.
        if (found == cache.end() && alternative.index == NO_PATTERN)
            found = cache.emplace(key, InstructionDebranched{}).first;
        if (found == cache.end()) {
            KV_CHECK(alternative.index < ctx.spec->patterns.size(), "(Late detection!): an invoked pattern exists");
            std::string body = resolve(ctx.spec->patterns[alternative.index].pattern, alternative.args);
            StreamSlice body_stream = new_stream_slice(body, false);
            IsaRead<InstructionDebranched> read = get_instruction(body_stream, *ctx.spec, alternative.index);
            // One unreadable alternative fails the whole operand, even if others were read. The
            // failure is not cached, so a later attempt reads it again.
            if (!read.ok) {
                return read_failure<Candidates>(
                    isa_message(TEXT_PATTERN_UNRESOLVED, {{"err", read.error}, {"resolved_pattern", body}}));
            }
            found = cache.emplace(key, std::move(read.value)).first;
        }
        // Keeps a pointer into the cache while later alternatives may still add entries, so
        // PatternCache must be a container whose elements do not move on insertion.
        candidates.push_back(&found->second);
    }
    return {true, "", std::move(candidates)};
}

Results walk(StreamSlice& s, const Shape& shape, size_t chunk, size_t k, MatchContext& ctx,
             std::vector<OperandValue>& values, std::vector<OperandName>& names, MatchUse use);

// Every way a candidate matched, each followed by the rest of the syntax.
Results read_pattern_operand(StreamSlice& s, const Shape& shape, size_t chunk, size_t k, MatchContext& ctx,
                             std::vector<OperandValue>& values, std::vector<OperandName>& names, MatchUse use,
                             const RestorePoint& q) {
    const OperandType& operand = (*shape.operands)[k];
    if (operand.kind != otk_pattern) {
        internal_check_failed(__FILE__, __LINE__, "inst.operands[operand_index].kind == otk_pattern",
                              "a pattern chunk names a pattern operand");
    }
    IsaRead<std::vector<const InstructionDebranched*>> candidates = pattern_candidates(operand, ctx);
    if (!candidates.ok) {
        int64_t n = static_cast<int64_t>(shape.operands->size());
        // Since k is below n, 2n - k is above n, and this error outranks every operand error of
        // the same syntax. With n = 3 and k = 1 it gets 5 * 256 plus the base, while text left
        // over after all three operands gets 3 * 256 plus the base.
        int64_t priority = ((2 * n - static_cast<int64_t>(k)) << 8) + OPERAND_PRIORITY_BASE;
        return fail_at(s, q, candidates.error, priority);
    }
    RestorePoint t = checkpoint(s);
    Results readings;
    // Priority 0 is the floor that real errors replace. Errors count only until a first reading is
    // found.
    InstIncompleteParseResult best = error_result("", 0);
    for (const InstructionDebranched* candidate : candidates.value) {
        for (InstParseResult& match : parse_instruction(s, *candidate, ctx)) {
            if (ctx.exhausted) break;
            if (match.is_err) {
                restore(s, t);
                if (readings.empty() && best.error_priority < match.error_priority) {
                    // The match's priority is relative to the pattern's own text, so k is added to
                    // make it comparable with errors from the operands after it.
                    best = error_result(match.error, add_priority(match.error_priority, static_cast<int64_t>(k)));
                }
                continue;
            }
            // Counts each match of a pattern operand, not each finished reading, because every
            // match costs another walk. With 1 left, the first match brings the count to 0 and is
            // followed up; the second brings it to -1 and ends the search.
            if (--ctx.readings_left < 0) {
                ctx.exhausted = true;
                break;
            }
            // parse_instruction has returned all its matches at once, so the stream does not stand
            // at this one. Both its end position and its tokens must be put back before the rest
            // is read.
            set_index(s, match.end_index);
            restore_snapshot(s, match.tokens);
            Results rest = walk(s, shape, chunk + 1, k + 1, ctx, values, names, use);
            restore(s, t);
            // Looking at the front is enough, since a list holds either one error or only
            // readings.
            if (rest.front().is_err) {
                // On equal priority the error from the later chunks wins, whereas a candidate's
                // own error above must be strictly higher to replace the held one.
                if (readings.empty() && best.error_priority <= rest.front().error_priority) best = rest.front();
                continue;
            }
            for (InstIncompleteParseResult& reading : rest) {
                // Added after the inner walk has returned, so the substitutions stand in reverse:
                // with patterns at operands 0 and 2, the entry for 2 comes first. Go by the stored
                // operand index and not by the position. The match is copied, as several readings
                // can share it.
                reading.pattern_substitutions.push_back({static_cast<uint8_t>(k), match.bits, match.operands});
                readings.push_back(std::move(reading));
            }
        }
        if (ctx.exhausted) break;
    }
    // Running out discards the readings already found, because the list would be incomplete.
    if (ctx.exhausted) return fail_at(s, t, readings_exhausted().error, TOP_PRIORITY);
    if (readings.empty()) return {best};
    return readings;
}

Results walk_chunks(StreamSlice& s, const Shape& shape, size_t chunk, size_t k, MatchContext& ctx,
                    std::vector<OperandValue>& values, std::vector<OperandName>& names, MatchUse use) {
    const std::vector<Syntax>& syntax = *shape.syntax;
    for (; chunk < syntax.size(); ++chunk) {
        // Taken anew for each chunk, so an error points at the chunk that failed and not at the
        // start of the line.
        RestorePoint q = checkpoint(s);
        const Syntax& part = syntax[chunk];
        switch (part.kind) {
        case SyntaxKind::sk_fixed:
            if (matches(s, part.text, true, tk_mnenomic)) break;
            // Before the first operand a mismatch means that the text is some other instruction,
            // so no expected syntax is named.
            if (k == 0) return fail_at(s, q, isa_message(TEXT_UNKNOWN_INSTRUCTION), operand_priority(k));
            return fail_at(s, q,
                           isa_message(TEXT_OPERAND_EXPECTED_SYNTAX,
                                       {{"syntax", part.text}, {"partial_instruction", line_so_far(q)}}),
                           operand_priority(k));
        case SyntaxKind::sk_any_number_of_spaces: skip_whitespaces(*ctx.spec, s); break;
        case SyntaxKind::sk_at_least_one_space:
            skip_whitespaces(*ctx.spec, s);
            // skip_whitespaces may move over nothing, so only a changed position proves that there
            // was a space.
            if (get_index(s) != get_index(q.s)) break;
            return fail_at(s, q, isa_message(TEXT_EXPECTED_WHITESPACE), operand_priority(k));
        case SyntaxKind::sk_field: {
            KV_CHECK(k < shape.operands->size(), "(Late detection!): every operand chunk has its operand");
            OptionRead read = read_field_operand(s, (*shape.operands)[k], ctx);
            if (read.outcome != oo_accepted) {
                // The extra 1 lifts a range error above other errors at the same operand, yet
                // keeps it below those of the next: at operand 1 it is 257 plus the base, against
                // 512 plus the base at operand 2.
                return fail_at(s, q, std::move(read.message), operand_priority(k) + (read.is_range ? 1 : 0));
            }
            values.push_back(std::move(read.value));
            names.push_back(std::move(read.name));
            ++k;
            break;
        }
        case SyntaxKind::sk_pattern:
            KV_CHECK(k < shape.operands->size(), "(Late detection!): every operand chunk has its operand");
            // Leaves the loop for good, since the remaining chunks are walked once for each match
            // in there.
            return read_pattern_operand(s, shape, chunk, k, ctx, values, names, use, q);
        }
    }
    return end_of_syntax(s, k, ctx, values, names, use);
}

// The field operands this call reads are taken off the lists again on return.
Results walk(StreamSlice& s, const Shape& shape, size_t chunk, size_t k, MatchContext& ctx,
             std::vector<OperandValue>& values, std::vector<OperandName>& names, MatchUse use) {
    size_t value_count = values.size();
    size_t name_count = names.size();
    Results results = walk_chunks(s, shape, chunk, k, ctx, values, names, use);
    // Without this, the operands of one branch would still be on the lists when
    // read_pattern_operand tries the next match.
    values.resize(value_count);
    names.resize(name_count);
    return results;
}

}  // namespace

// The caller may start in the middle of a syntax, with chunk_index and operand_index belonging
// together. Operands already in values and names become part of each reading, and both lists have
// their old length again on return.
std::vector<InstIncompleteParseResult> parse_instruction_syntax_part(StreamSlice& s, const std::vector<Syntax>& syntax,
                                                                     const std::vector<OperandType>& operands,
                                                                     size_t chunk_index, size_t operand_index,
                                                                     MatchContext& ctx,
                                                                     std::vector<OperandValue>& values,
                                                                     std::vector<OperandName>& names, MatchUse use) {
    if (ctx.exhausted) return {readings_exhausted()};
    return walk(s, Shape{&syntax, &operands}, chunk_index, operand_index, ctx, values, names, use);
}

// The shift leaves 256 steps between neighbouring operands, so an error further along the text
// outranks an earlier one even with small additions.
int64_t operand_priority(size_t operand_index) {
    return (static_cast<int64_t>(operand_index) << 8) + OPERAND_PRIORITY_BASE;
}

bool is_defined(std::string_view name, const IsaSpec& spec, const ConstantTable& constants) {
    if (constants.contains(name)) return true;
    // Searches the values of every field type, not only those the operand allows, and compares
    // whole names.
    for (const auto& [kind, type] : spec.field_types) {
        for (const FieldValue& value : type.values) {
            if (value.name == name) return true;
        }
    }
    return false;
}

std::string pattern_key(const OperandTypePattern& pattern) {
    if (pattern.index == NO_PATTERN) return "";
    std::string key = std::to_string(pattern.index);
    for (const std::string& arg : pattern.args) {
        // The separator keeps argument lists apart that would otherwise join to the same text:
        // "ab", "c" and "a", "bc" get different keys.
        key.push_back('\0');
        key += arg;
    }
    if (pattern.args.empty()) key.push_back('\0');
    return key;
}

InstIncompleteParseResult readings_exhausted() {
    return error_result(isa_message(TEXT_TOO_MANY_READINGS, {{"max", std::to_string(MAX_READINGS_PER_LINE)}}),
                        TOP_PRIORITY);
}

}  // namespace korvella
