// line_info: ties assembled bytes to source lines. While a program is
// assembled, each source line's first output byte is recorded in segments, one
// per stretch of output from one file; afterwards the table of the top file
// maps a code address to its line, and a file's line maps to its addresses.
// Built on the build worker, read by the program editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvella {

// One segment, or the merged table of the top file.
struct FileLineInformation {
    int64_t start_byte = 0;
    int64_t end_byte = 0;  // exclusive
    std::string file_name{};
    std::vector<int64_t> l2b{};  // line n starts at l2b[n - 1]; -1: not recorded here
    bool operator==(const FileLineInformation&) const = default;
};

struct CompleteLineInformation {
    std::vector<FileLineInformation> segments{};  // in output order
    bool operator==(const CompleteLineInformation&) const = default;
};

struct FileLocation {
    std::string file{};
    int64_t line = 0;  // from 1
    bool operator==(const FileLocation&) const = default;
};

// Recording; the caller's contract (first line at byte 0, lines from 1, start
// bytes never going back) is checked as our own invariant.
CompleteLineInformation new_line_info();
void add_line(CompleteLineInformation& li, const std::string& file_name, int64_t start_byte, int64_t line);
// Closes the last segment at the total length, merges the first file's
// segments into one table without gaps and drops empty segments.
FileLineInformation done(CompleteLineInformation& li, int64_t total_length);

// Queries; 0 and the empty list mean "nothing".
int64_t get_line_from_byte(const FileLineInformation& table, int64_t byte);
std::vector<int64_t> get_byte_from_line(const CompleteLineInformation& li, const FileLocation& location);

}  // namespace korvella
