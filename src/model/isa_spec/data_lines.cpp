/*
 * Assembles the lines that are not instructions: data, string and padding statements append bytes
 * to the machine code, and labels record its current size as their address. The three statement
 * handlers return false only when their reader declines the line; true means the line was dealt
 * with, even if it failed. Size limits are checked before the output grows, so a failed statement
 * adds no bytes.
 */
#include "model/isa_spec/data_lines.hpp"

#include "model/core/added_texts.hpp"
#include "model/isa_spec/asm_scan.hpp"
#include "model/isa_spec/asm_statements.hpp"
#include "model/isa_spec/instruction_lines.hpp"
#include "model/isa_spec/isa_read.hpp"
#include "model/isa_spec/look_ahead.hpp"

namespace korvella {

namespace {

const TranslatableText TEXT_PAD_BACKWARDS{3133751466436379956,
                                          "Can only pad forward, current address is at: {address}"};
const TranslatableText TEXT_DATA_LABEL_DECLARED{3133739195841380612, "Label {name} is already declared"};

std::string output_too_large() {
    return isa_message(TEXT_OUTPUT_TOO_LARGE, {{"max", std::to_string(MAX_MACHINE_CODE_BYTES)}});
}

// The value's low bytes, zero-extended past 64 bits, in the instruction set's byte order.
void append_number(std::vector<uint8_t>& output, uint64_t value, uint64_t byte_count, Endianness endianness) {
    size_t start = output.size();
    // Fills with zeros first, so bytes beyond the value's eight need no further work.
    output.resize(start + byte_count, 0);
    // Stops at 8 because shifting a 64-bit value by 64 or more is undefined.
    for (uint64_t i = 0; i < byte_count && i < 8; ++i) {
        // For 0x1234 in 4 bytes, little-endian gives 34 12 00 00; otherwise the index counts from
        // the far end and gives 00 00 12 34. With 1 byte only 34 remains.
        uint64_t at = endianness == end_little ? i : byte_count - 1 - i;
        output[start + at] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

bool handle_data_line(AssemblyState& state, SourceFile& file) {
    DataStatement data = read_data_statement(state.spec, file.stream);
    if (data.outcome == so_declined) return false;
    if (data.outcome == so_failed) {
        fail_statement(state, file, data.error);
        return true;
    }
    std::vector<uint8_t>& output = state.result.machine_code;
    if (!fits_output(output.size(), data.width / 8)) {
        fail_statement(state, file, output_too_large());
        return true;
    }
    append_number(output, data.value, data.width / 8, state.spec.endianness);
    skip_line(state, file, false);
    return true;
}

bool handle_string_line(AssemblyState& state, SourceFile& file) {
    StringStatement text = read_string_statement(file.stream);
    if (text.outcome == so_declined) return false;
    std::vector<uint8_t>& output = state.result.machine_code;
    // Turns an oversized string into a failed statement, so both kinds of failure leave through
    // the branch below.
    if (text.outcome == so_read && !fits_output(output.size(), text.bytes.size()))
        text = {so_failed, output_too_large(), ""};
    if (text.outcome == so_failed) {
        fail_statement(state, file, text.error);
        return true;
    }
    output.insert(output.end(), text.bytes.begin(), text.bytes.end());
    skip_line(state, file, false);
    return true;
}

bool handle_padding_line(AssemblyState& state, SourceFile& file) {
    PaddingStatement padding = read_padding_statement(file.stream);
    if (padding.outcome == so_declined) return false;
    if (padding.outcome == so_failed) {
        fail_statement(state, file, padding.error);
        return true;
    }
    // The look-ahead counted this line once its target was read, whatever follows.
    bool ends_span = take_span_line(state);
    std::vector<uint8_t>& output = state.result.machine_code;
    // Kept from before the resize, since the padding length is worked out from it afterwards.
    uint64_t current = output.size();
    // The target is an address, not a count. This test must precede the subtractions, which are
    // unsigned and would wrap; a target equal to the current address is fine and adds nothing.
    if (padding.target < current) {
        settle_span_line(state, ends_span, 0);
        fail_statement(state, file, isa_message(TEXT_PAD_BACKWARDS, {{"address", std::to_string(current)}}));
        return true;
    }
    if (!fits_output(current, padding.target - current)) {
        settle_span_line(state, ends_span, 0);
        fail_statement(state, file, output_too_large());
        return true;
    }
    output.resize(padding.target, 0);
    // Each way out after take_span_line settles the line: failures with 0, success with the bytes
    // added. From 10 to 16 that is 6.
    settle_span_line(state, ends_span, padding.target - current);
    skip_line(state, file, false);
    return true;
}

void handle_label_line(AssemblyState& state, SourceFile& file, const std::string& name, bool is_pub) {
    matches(file.stream, ':', true, tk_label);
    // Checked before storing, so a duplicate leaves the first address in place.
    if (file.labels.contains(std::string_view(name))) {
        fail_statement(state, file, isa_message(TEXT_DATA_LABEL_DECLARED, {{"name", name}}));
        return;
    }
    skip_whitespaces(state.spec, file.stream);
    auto address = static_cast<int64_t>(state.result.machine_code.size());
    // Stored before the pending instructions are resolved, so the new address is already in the
    // file's table by then.
    file.labels[name] = {is_pub, address};
    bool estimated = reach_estimated_label(state, state.label_prefix + name, address);
    if (estimated || state.resolve_without_estimates) resolve_pending_instructions(state, file, name);
    skip_line(state, file, false);
}

}  // namespace korvella
