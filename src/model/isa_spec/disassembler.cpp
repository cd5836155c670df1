/*
 * Turns bytes back into instruction text by trying decoders against them. disassemble_in walks the
 * image, and decode_in makes one attempt: it gathers the bytes in a fixed order, compares the
 * decoder's fixed bits, packs the bytes into words and tries the decoder's paths until one yields
 * text. A path extends the words with computed values, must pass its assertions, and then has its
 * operands worded by build_text. "No match" travels through these steps as an empty optional, and
 * a ModelError is turned into the same answer.
 */
#include "model/isa_spec/disassembler.hpp"

#include <cstdio>

#include "model/core/errors.hpp"
#include "model/isa_spec/description_text.hpp"
#include "model/isa_spec/expression_eval.hpp"
#include "model/isa_spec/field_kinds.hpp"

namespace korvella {

namespace {

enum DecodeForm : uint8_t {
    df_plain,
    df_colored,
};

// Byte 0 is the most significant, whichever order the image keeps.
std::vector<uint8_t> instruction_bytes(const std::vector<uint8_t>& memory, uint64_t offset, uint64_t size,
                                       bool little_endian) {
    // The caller must have checked that offset + size lies inside memory. With offset 4, size 4
    // and little_endian set, bytes[0] comes from memory[7] and bytes[3] from memory[4].
    std::vector<uint8_t> bytes(size);
    for (uint64_t j = 0; j < size; ++j) bytes[j] = memory[little_endian ? offset + size - 1 - j : offset + j];
    return bytes;
}

// The runs' fixed bits, from the most significant bit of byte 0 down.
bool fixed_bits_match(const std::vector<BitField>& runs, const std::vector<uint8_t>& bytes) {
    uint64_t position = 0;
    for (const BitField& run : runs) {
        uint64_t width = uint64_t{run.top} - run.bottom + 1;
        // Runs with any other id are not compared, but their width still counts towards the
        // position of the runs after them.
        if (run.id != bfk_zero && run.id != bfk_one) {
            position += width;
            continue;
        }
        // A run may cross byte borders, so it is compared in pieces. Position 4 with width 8 takes
        // 4 bits under mask 0x0F in one byte, then 4 bits under mask 0xF0 in the next.
        for (uint64_t end = position + width; position < end;) {
            if (position / 8 >= bytes.size()) return false;
            uint64_t left = 8 - position % 8;
            uint64_t take = std::min(left, end - position);
            auto mask = static_cast<uint8_t>(((1u << take) - 1) << (left - take));
            uint8_t expected = run.id == bfk_one ? mask : 0;
            if ((bytes[position / 8] & mask) != expected) return false;
            position += take;
        }
    }
    return true;
}

// Word 0 holds the leading bytes that do not fill a whole word.
std::vector<uint64_t> instruction_words(const std::vector<uint8_t>& bytes, uint32_t bit_length) {
    std::vector<uint64_t> words((bit_length + WORD_BITS - 1) / WORD_BITS, 0);
    // With 12 bytes, first is 4: word 0 gets bytes 0 to 3 and word 1 gets bytes 4 to 11. When the
    // count is a multiple of 8, word 0 is a full word too.
    size_t first = bytes.size() % 8 == 0 ? 8 : bytes.size() % 8;
    size_t word = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == first || (i > first && (i - first) % 8 == 0)) ++word;
        words[word] = (words[word] << 8) | bytes[i];
    }
    return words;
}

// The kinds are alternatives tried in order, and the first that can express the value wins. An
// empty result makes build_text give up the path.
std::optional<std::string> operand_piece(uint64_t value, const std::vector<FieldKind>& kinds,
                                         const FieldTypes& field_types, uint64_t start) {
    for (FieldKind kind : kinds) {
        // A label is shown relative to the instruction's first byte. The wrapped difference read
        // as signed gives backward distances: value 96 with start 100 becomes ".-4". This accepts
        // any value, so kinds listed after a label are not reached.
        if (kind == fk_label) return "." + std::to_string(static_cast<int64_t>(value - start));
        if (is_variable(kind)) {
            auto type = field_types.find(kind);
            if (type == field_types.end()) continue;
            for (const FieldValue& named : type->second.values) {
                if (named.value == value) return named.name;
            }
            continue;
        }
        if (in_range(value, kind, false)) return to_string(value, kind);
    }
    return std::nullopt;
}

std::string hex_color(uint32_t color) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", color & 0xFFFFFF);
    return text;
}

// Escapes "[" alone, unlike escape_markup, so backslashes in a decoder's own texts pass through as
// they are.
std::string escape_brackets(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '[') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

// The optional kind adds a space only between parts, not at the start of the text or after another
// space. The required kind adds one in every case.
void append_space(std::string& text, SyntaxKind kind) {
    if (kind == SyntaxKind::sk_at_least_one_space || (!text.empty() && text.back() != ' ')) text.push_back(' ');
}

// What stays the same while decode_in tries one path after another. The pointers borrow
// decode_in's arguments and must not outlive that call.
struct PathInput {
    const InstructionDecoder* decoder = nullptr;
    const FieldTypes* field_types = nullptr;
    uint64_t start = 0;
    DecodeForm form = df_plain;
};

// Only sk_field chunks advance the field counter, so the n-th field of the syntax is paired with
// the n-th operand of the path, however much fixed text and spacing lies between.
std::optional<DecodedInstruction> build_text(const PathInput& in, const InstructionDecodingPath& path,
                                             const std::vector<uint64_t>& values) {
    DecodedInstruction decoded;
    std::vector<DescriptionPiece> pieces;
    size_t field = 0;
    for (const Syntax& chunk : in.decoder->syntax) {
        switch (chunk.kind) {
        case SyntaxKind::sk_fixed:
            decoded.text += in.form == df_colored ? escape_brackets(chunk.text) : chunk.text;
            break;
        case SyntaxKind::sk_any_number_of_spaces:
        case SyntaxKind::sk_at_least_one_space: append_space(decoded.text, chunk.kind); break;
        case SyntaxKind::sk_pattern: internal_fault("(Late detection!): a decoder has no pattern operands");
        case SyntaxKind::sk_field: {
            KV_CHECK(field < path.operands.size(), "a decoding operand for every field");
            const DecodingOperand& operand = path.operands[field];
            KV_CHECK(operand.exp < values.size(), "a decoding operand reads a value of the path");
            std::optional<std::string> piece =
                operand_piece(values[operand.exp], operand.options, *in.field_types, in.start);
            // A value that no kind can express rejects this path only; decode_in goes on to the
            // next.
            if (!piece) return std::nullopt;
            std::string marked = escape_markup(*piece);
            if (in.form == df_colored) {
                // Colours repeat after six fields: field 6 gets COLORS[0] again.
                marked = "[color_weak=#" + hex_color(COLORS[field % COLORS.size()]) + "]" + marked + "[/color_weak]";
            }
            decoded.text += in.form == df_colored ? marked : *piece;
            // The description is markup in both forms, so it takes the escaped text even where
            // decoded.text took the raw one.
            pieces.push_back({chunk.text, marked});
            ++field;
            break;
        }
        }
    }
    decoded.size = in.decoder->bit_length / 8;
    decoded.description = fill_description(escape_brackets(in.decoder->description), pieces);
    return decoded;
}

// The values arrive as a copy because each path appends its own results, and the next path must
// start from the instruction words alone.
std::optional<DecodedInstruction> try_path(const PathInput& in, const InstructionDecodingPath& path,
                                           std::vector<uint64_t> values) {
    uint64_t size = in.decoder->bit_length / 8;
    for (const OperandTypeVirtual& entry : path.exprs) {
        // An expression can read the words and the results of the expressions before it, so the
        // order of path.exprs matters.
        ReadResult<uint64_t> value = eval(entry.expr, values, in.start, size);
        if (!value.error.empty()) return std::nullopt;
        values.push_back(value.value);
    }
    for (const Assertion& check : path.asserts) {
        ReadResult<uint64_t> holds = eval(check.exp, values, in.start, size);
        // An assertion that cannot be evaluated counts as one that does not hold.
        if (!holds.error.empty() || holds.value == 0) return std::nullopt;
    }
    return build_text(in, path, values);
}

std::optional<DecodedInstruction> decode_in(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                            uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                            bool little_endian, DecodeForm form) {
    uint64_t size = decoder.bit_length / 8;
    // Testing offset first keeps the subtraction from wrapping, and comparing the remaining bytes
    // avoids an overflow in offset + size. Refusing size 0 guarantees that disassemble_in moves
    // forward after a match. A 12-bit decoder is refused because it does not fill whole bytes.
    if (size == 0 || decoder.bit_length % 8 != 0 || offset >= memory.size() || memory.size() - offset < size) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes = instruction_bytes(memory, offset, size, little_endian);
    if (!fixed_bits_match(decoder.bits, bytes)) return std::nullopt;
    std::vector<uint64_t> words = instruction_words(bytes, decoder.bit_length);
    PathInput in{&decoder, &field_types, address + offset, form};
    for (const InstructionDecodingPath& path : decoder.paths) {
        if (std::optional<DecodedInstruction> decoded = try_path(in, path, words)) return decoded;
    }
    return std::nullopt;
}

// A decoder that contradicts itself decodes nothing; the frame goes on.
std::optional<DecodedInstruction> decode_safely(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                                uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                                bool little_endian, DecodeForm form) {
    try {
        return decode_in(decoder, memory, offset, address, field_types, little_endian, form);
    } catch (const ModelError&) {
        return std::nullopt;
    }
}

DisassemblyLine byte_line(const ByteFormatter& formatter, const std::vector<uint8_t>& memory, size_t p) {
    auto [text, description] = formatter(memory[p]);
    return {static_cast<int64_t>(p), static_cast<int64_t>(p + 1), std::move(text), std::move(description)};
}

std::vector<DisassemblyLine> disassemble_in(const std::vector<uint8_t>& memory, const IsaSpec& spec, uint64_t address,
                                            const ByteFormatter& formatter, bool little_endian, DecodeForm form) {
    std::vector<DisassemblyLine> lines;
    if (!spec.instruction_decoders) {
        lines.reserve(memory.size());
        for (size_t p = 0; p < memory.size(); ++p) lines.push_back(byte_line(formatter, memory, p));
        return lines;
    }
    // After a 4-byte match at 0 the next attempt is at 4. If nothing matches there, that byte gets
    // the line from 4 to 5 and decoding is tried again at 5.
    for (size_t p = 0; p < memory.size();) {
        std::optional<DecodedInstruction> decoded;
        for (const InstructionDecoder& decoder : *spec.instruction_decoders) {
            decoded = decode_safely(decoder, memory, p, address, spec.field_types, little_endian, form);
            if (decoded) break;
        }
        if (!decoded) {
            lines.push_back(byte_line(formatter, memory, p++));
            continue;
        }
        // This cannot pass the end of memory, because decode_in has compared the size with the
        // bytes that remain.
        size_t end = p + decoded->size;
        lines.push_back({static_cast<int64_t>(p), static_cast<int64_t>(end), std::move(decoded->text),
                         std::move(decoded->description)});
        p = end;
    }
    return lines;
}

}  // namespace

std::pair<std::string, std::string> default_byte_formatter(uint8_t byte) { return {"U8 " + std::to_string(byte), ""}; }

std::optional<DecodedInstruction> decode(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                         uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                         bool little_endian) {
    return decode_safely(decoder, memory, offset, address, field_types, little_endian, df_plain);
}

std::optional<DecodedInstruction> decode_colored(const InstructionDecoder& decoder, const std::vector<uint8_t>& memory,
                                                 uint64_t offset, uint64_t address, const FieldTypes& field_types,
                                                 bool little_endian) {
    return decode_safely(decoder, memory, offset, address, field_types, little_endian, df_colored);
}

std::vector<DisassemblyLine> disassemble(const std::vector<uint8_t>& memory, const IsaSpec& spec, uint64_t address,
                                         const ByteFormatter& formatter, bool little_endian) {
    return disassemble_in(memory, spec, address, formatter, little_endian, df_plain);
}

std::vector<DisassemblyLine> disassemble_colored(const std::vector<uint8_t>& memory, const IsaSpec& spec,
                                                 uint64_t address, const ByteFormatter& formatter, bool little_endian) {
    return disassemble_in(memory, spec, address, formatter, little_endian, df_colored);
}

}  // namespace korvella
