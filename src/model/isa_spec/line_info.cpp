/*
 * Recording appends to the last segment: add_line either continues it or closes it and opens
 * another. Once the last line is in, done gives the last segment its real end and builds one
 * gap-free table for the file that was recorded first. get_line_from_byte runs a binary search, so
 * it needs such a table, while get_byte_from_line reads the separate segments and can return
 * several addresses for one line.
 */
#include "model/isa_spec/line_info.hpp"

#include "model/core/errors.hpp"

namespace korvella {

namespace {

bool opens_segment(const CompleteLineInformation& li, const std::string& file_name, int64_t line) {
    if (li.segments.empty()) return true;
    const FileLineInformation& last = li.segments.back();
    return last.file_name != file_name || static_cast<int64_t>(last.l2b.size()) >= line;
}

void open_segment(CompleteLineInformation& li, const std::string& file_name, int64_t start_byte) {
    if (li.segments.empty()) {
        KV_CHECK(start_byte == 0, "Output should start at byte 0");
    } else {
        FileLineInformation& previous = li.segments.back();
        // Until a segment is closed, its end_byte is one past the start of its last recorded line,
        // so the next segment may begin at that same byte if the line wrote nothing.
        KV_CHECK(start_byte >= previous.end_byte - 1, "");
        previous.end_byte = start_byte;
    }
    li.segments.push_back({start_byte, 0, file_name, {}});
}

// Later segments fill only the lines that earlier ones did not reach, and
// never shorten the table.
void merge_segment(FileLineInformation& table, const FileLineInformation& segment) {
    table.end_byte = segment.end_byte;
    size_t known = table.l2b.size();
    if (segment.l2b.size() <= known) return;
    table.l2b.insert(table.l2b.end(), segment.l2b.begin() + static_cast<int64_t>(known), segment.l2b.end());
}

// A line that no segment recorded starts where the next recorded one does.
void fill_gaps_backwards(std::vector<int64_t>& l2b) {
    if (l2b.empty()) return;
    // The last entry is never -1, because every segment ends with a start byte that add_line
    // pushed; {0, -1, 4} becomes {0, 4, 4}.
    int64_t carried = l2b.back();
    for (size_t i = l2b.size(); i-- > 0;) {
        if (l2b[i] == -1) {
            l2b[i] = carried;
        } else {
            carried = l2b[i];
        }
    }
}

void drop_empty_segments(CompleteLineInformation& li) {
    std::erase_if(li.segments, [](const FileLineInformation& s) { return s.start_byte == s.end_byte; });
}

}  // namespace

CompleteLineInformation new_line_info() { return {}; }

void add_line(CompleteLineInformation& li, const std::string& file_name, int64_t start_byte, int64_t line) {
    if (opens_segment(li, file_name, line)) open_segment(li, file_name, start_byte);
    FileLineInformation& segment = li.segments.back();
    KV_CHECK(line > static_cast<int64_t>(segment.l2b.size()), "Duplicate line insertion for " + std::to_string(line));
    KV_CHECK(segment.l2b.empty() || segment.l2b.back() <= start_byte, "Invalid start_byte insertion");
    segment.l2b.resize(static_cast<size_t>(line - 1), -1);
    segment.l2b.push_back(start_byte);
    segment.end_byte = start_byte + 1;
}

FileLineInformation done(CompleteLineInformation& li, int64_t total_length) {
    // A program that recorded no line has an empty table over all its bytes.
    if (li.segments.empty()) return {0, total_length, "", {}};
    li.segments.back().end_byte = total_length;
    FileLineInformation table{0, 0, li.segments.front().file_name, {}};
    for (const FileLineInformation& segment : li.segments) {
        if (segment.file_name == table.file_name) merge_segment(table, segment);
    }
    fill_gaps_backwards(table.l2b);
    // Comes after the merge, so the lines of segments without bytes still reach the table.
    drop_empty_segments(li);
    return table;
}

// Counts the entries at or before the byte, which is the line number since lines start at 1: in
// {0, 2, 2, 6}, byte 3 gives 3, and a byte before the first entry gives 0.
int64_t get_line_from_byte(const FileLineInformation& table, int64_t byte) {
    int64_t result = 0;
    auto count = static_cast<int64_t>(table.l2b.size());
    while (count != 0) {
        int64_t step = count / 2;
        int64_t pos = result + step;
        if (table.l2b[static_cast<size_t>(pos)] <= byte) {
            result = pos + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    return result;
}

std::vector<int64_t> get_byte_from_line(const CompleteLineInformation& li, const FileLocation& location) {
    std::vector<int64_t> bytes;
    if (location.line < 1) return bytes;
    auto index = static_cast<size_t>(location.line - 1);
    for (const FileLineInformation& segment : li.segments) {
        if (segment.file_name != location.file || segment.l2b.size() <= index) continue;
        if (segment.l2b[index] >= 0) bytes.push_back(segment.l2b[index]);
    }
    return bytes;
}

}  // namespace korvella
