// asm_statements: the readers of the statements that are not instructions
// (data, strings, paddings, the head of a named statement, includes and
// constants). The assembly pass and the look-ahead both use them, so that
// the two read a program alike; what a statement does is each pass's own.
// A reader either declines and leaves the stream where it was, or reads the
// statement and says what it holds or why it fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/isa_spec/asm_types.hpp"

namespace korvella {

struct SourceFile;

enum StatementOutcome : uint8_t {
    so_declined,
    so_failed,
    so_read,
};

struct DataStatement {
    StatementOutcome outcome = so_declined;
    std::string error{};  // so_failed
    uint64_t width = 0;   // in bits, a non-zero multiple of 8
    uint64_t value = 0;
};

struct StringStatement {
    StatementOutcome outcome = so_declined;
    std::string error{};
    std::string bytes{};
};

struct PaddingStatement {
    StatementOutcome outcome = so_declined;
    std::string error{};
    uint64_t target = 0;
};

// An identifier, after an optional "pub"; start is where the statement began.
struct NameHead {
    std::string name{};
    bool is_pub = false;
    RestorePoint start{};
};

struct IncludeStatement {
    StatementOutcome outcome = so_failed;
    std::string error{};
    std::string path{};  // relative to the program folder, with ".asm"
    std::string dir{};
    std::string alias{};
    std::string text{};  // the file's text, once opened
};

struct ConstStatement {
    StatementOutcome outcome = so_failed;
    std::string error{};
    std::string name{};
    ConstantValue value{};
};

DataStatement read_data_statement(const IsaSpec& spec, StreamSlice& s);
StringStatement read_string_statement(StreamSlice& s);
PaddingStatement read_padding_statement(StreamSlice& s);
NameHead read_name_head(const IsaSpec& spec, StreamSlice& s);

// After "include": the path, the alias and the alias rule.
IncludeStatement read_include_statement(const IsaSpec& spec, StreamSlice& s, const std::string& dir);
// The checks that need the open files and the disk, in their order:
// recursion, the file itself, nothing after the line.
void open_include(const IsaSpec& spec, StreamSlice& s, const std::string& base_path,
                  const std::vector<SourceFile>& sources, IncludeStatement& include);
// The file that an opened include reads next.
SourceFile included_file(const IncludeStatement& include);
// After "const": the name, "=" and the value.
ConstStatement read_const_statement(const IsaSpec& spec, StreamSlice& s, const ConstantTable& constants, bool is_pub);

// The first field value of that name, by ascending field kind.
std::optional<ConstantValue> find_field_value(const IsaSpec& spec, std::string_view name, bool is_pub);

// Whether adding bytes to an output of `current` bytes stays within the cap.
bool fits_output(uint64_t current, uint64_t added);

}  // namespace korvella
