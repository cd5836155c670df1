/*
 * Turns the progress of the levels into lines of text and reads such lines back. On the way out,
 * the global `level_progress` becomes one text that replaces the file whole. On the way in, the
 * text is cut at line ends, the number of fields on a line decides its form, and the scores found
 * are reduced to a frontier with the best one noted beside it. Both ways use the same path, so the
 * save folder has to be set before either runs. Damage is kept local: a bad score costs that
 * score, a bad line costs that line.
 */
#include "model/game/utilities/level_records.hpp"

#include <algorithm>
#include <limits>

#include "model/board/board_files.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace {

// Serves as the sort key of an overflowing product and as the starting value of the search for the
// best; parse_uint refuses it as input.
constexpr int64_t LARGEST = std::numeric_limits<int64_t>::max();

// Ids and folders are confined folder names, which hold no double quote; the escape is kept for the form's sake.
std::string escape_quotes(const std::string& text) {
    std::string escaped{};
    for (char c : text) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// Gives four fields, for example "adder",true,"first",4&2&1| with the id and the schematic quoted.
// The best score is not written, since the reader works it out again from the scores.
std::string level_line(const std::string& id, const LevelProgress& progress) {
    std::string line = "\"" + escape_quotes(id) + "\"," + (progress.completed ? "true" : "false") + ",\"" +
                       escape_quotes(progress.selected_schematic) + "\",";
    for (const Score& score : progress.scores) {
        // parse_uint takes no minus sign, so a score with a negative gate could not be read back.
        if (score.gate < 0) continue;
        line += std::to_string(score.gate) + "&" + std::to_string(score.delay) + "&" + std::to_string(score.cycle) + "|";
    }
    // Without scores the line ends in the comma before the empty fourth field, so it still counts
    // as four fields when read.
    return line + "\n";
}

// A text with n separators gives n + 1 pieces, empty ones included: "4&2&1|" split at the bar
// gives "4&2&1" and "". The pieces are views into the text, which must outlive them.
std::vector<std::string_view> split_at(std::string_view text, char separator) {
    std::vector<std::string_view> pieces{};
    for (size_t start = 0;;) {
        size_t stop = text.find(separator, start);
        pieces.push_back(text.substr(start, stop == std::string_view::npos ? std::string_view::npos : stop - start));
        if (stop == std::string_view::npos) return pieces;
        start = stop + 1;
    }
}

// One unreadable part drops the whole score, while an empty part counts as 0.
std::optional<Score> parse_score(std::string_view gate, std::string_view delay, std::string_view cycle) {
    std::optional<int64_t> g = parse_uint(gate);
    std::optional<int64_t> d = parse_uint(delay);
    std::optional<int64_t> c = parse_uint(cycle);
    if (!g || !d || !c) return std::nullopt;
    return Score{*g, *d, *c};
}

// gate × delay × cycle, multiplied in that order; nothing past the largest 64-bit value.
std::optional<int64_t> score_product(const Score& score) {
    int64_t gate_delay = 0;
    int64_t product = 0;
    if (__builtin_mul_overflow(score.gate, score.delay, &gate_delay)) return std::nullopt;
    if (__builtin_mul_overflow(gate_delay, score.cycle, &product)) return std::nullopt;
    return product;
}

// A gate of 0 passes the product test whatever delay × cycle is, so the sort key saturates.
int64_t delay_cycle_key(const Score& score) {
    int64_t product = 0;
    return __builtin_mul_overflow(score.delay, score.cycle, &product) ? LARGEST : product;
}

// Sorted by gate, then delay × cycle; each kept score has a smaller delay than the one kept before it.
std::vector<Score> score_frontier(std::vector<Score> scores) {
    // Gate, delay and cycle of 2/5/1, 2/3/2, 4/3/1 and 6/1/9 have the keys 5, 6, 3 and 9 and sort
    // in that order. The third is then dropped because its delay of 3 is not below the 3 kept
    // before it. The stable sort leaves full ties in file order.
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) {
        if (a.gate != b.gate) return a.gate < b.gate;
        return delay_cycle_key(a) < delay_cycle_key(b);
    });
    std::vector<Score> kept{};
    for (const Score& score : scores) {
        // The strict comparison also drops repeated scores.
        if (kept.empty() || score.delay < kept.back().delay) kept.push_back(score);
    }
    return kept;
}

void set_best(LevelProgress& progress, const Score& best) {
    progress.best_gate = best.gate;
    progress.best_delay = best.delay;
    progress.best_cycle = best.cycle;
}

// Pieces "gate&delay&cycle" between vertical bars; the best is the smallest product among all read pieces.
void read_current_scores(std::string_view field, LevelProgress& progress) {
    std::optional<Score> best{};
    int64_t best_product = LARGEST;
    std::vector<Score> scores{};
    for (std::string_view piece : split_at(field, '|')) {
        std::vector<std::string_view> parts = split_at(piece, '&');
        // The bar after the last score leaves an empty piece, which ends here along with malformed
        // ones.
        if (parts.size() != 3) continue;
        std::optional<Score> score = parse_score(parts[0], parts[1], parts[2]);
        if (!score) continue;
        std::optional<int64_t> product = score_product(*score);
        // An overflowing product keeps the score out of the frontier as well, not just out of the
        // search for the best.
        if (!product) continue;
        // The test for no best yet lets in a first product equal to LARGEST, which the comparison
        // alone would refuse. On a tie the earlier piece stays.
        if (!best || *product < best_product) {
            best = score;
            best_product = *product;
        }
        scores.push_back(*score);
    }
    // With no readable score the best values keep what a new LevelProgress holds.
    if (best) set_best(progress, *best);
    progress.scores = score_frontier(std::move(scores));
}

// The save folder is set once at start-up, before any progress is read or written.
std::string level_records_path() {
    KV_CHECK(!global_save_base_path.empty(), "the save folder is known");
    return global_save_base_path + "/" + LEVEL_RECORDS_FILE;
}

}  // namespace

std::string level_data_text(const std::map<std::string, LevelProgress>& progress) {
    std::string text{};
    for (const auto& [id, entry] : progress) {
        if (id != MAP_LEVEL_ID) text += level_line(id, entry);
    }
    return text;
}

void save_level_data() {
    const std::string path = level_records_path();
    try {
        write_file_atomically(path, level_data_text(level_progress));
    } catch (const FileError& error) {
        // Only a FileError ends here as a log line; the caller is not told that the save failed,
        // and other exceptions pass through.
        log("Failed to save the level records:", error.what());
    }
}

std::optional<int64_t> parse_uint(std::string_view text) {
    // This makes "4&&1" read as gate 4, delay 0, cycle 1.
    if (text.empty()) return 0;
    if (text.front() == '+') text.remove_prefix(1);
    // Tested again after the sign, so a lone "+" or a leading underscore is refused.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int64_t value = 0;
    bool after_digit = false;
    for (char c : text) {
        // "1_000" reads as 1000. In "1__0" the second underscore follows no digit, falls through
        // to the digit test and is refused.
        if (c == '_' && after_digit) {
            after_digit = false;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        // Both steps are checked before the value is used again, so a number too long for 64 bits
        // gives nothing rather than a wrapped value.
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, c - '0', &value)) {
            return std::nullopt;
        }
        after_digit = true;
    }
    if (value == LARGEST) return std::nullopt;
    return value;
}

std::vector<std::string> split_level_fields(std::string_view line) {
    // Starts with one field, so an empty line gives one empty field and a line with n unquoted
    // commas gives n + 1.
    std::vector<std::string> fields{""};
    bool quoted = false;
    for (char c : line) {
        if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// The field count alone picks the form: 4 is the current one; 6, 9 and 10 are older ones with
// gate, delay and cycle in separate fields. A new form needs a count of its own.
std::optional<std::pair<std::string, LevelProgress>> parse_level_line(std::string_view line) {
    std::vector<std::string> fields = split_level_fields(line);
    const size_t count = fields.size();
    if (count < 2) return std::nullopt;
    LevelProgress progress{};
    // Anything but the exact word "true" reads as not completed.
    progress.completed = fields[1] == "true";
    if (count == 4) {
        progress.selected_schematic = fields[2];
        // Unreadable scores are skipped inside, so a line of four fields is accepted even when
        // none of its scores can be read.
        read_current_scores(fields[3], progress);
        return std::pair{fields[0], progress};
    }
    if (count != 6 && count != 9 && count != 10) return std::nullopt;
    std::optional<Score> score = parse_score(fields[2], fields[3], fields[4]);
    if (!score) return std::nullopt;
    set_best(progress, *score);
    // An older line carries a single score, which is both the best and the whole frontier.
    progress.scores = {*score};
    progress.selected_schematic = count == 6 ? fields[5] : fields[8];
    return std::pair{fields[0], progress};
}

size_t read_level_data(std::string_view text, std::map<std::string, LevelProgress>& progress) {
    size_t skipped = 0;
    for (std::string_view line : split_at(text, '\n')) {
        if (auto entry = parse_level_line(line)) {
            // Replaces the entry whole, without merging scores; entries for ids the text does not
            // name stay as they were.
            progress[entry->first] = std::move(entry->second);
        } else if (!line.empty()) {
            // The newline that ends the last record leaves an empty piece, which is not counted as
            // skipped.
            ++skipped;
        }
    }
    return skipped;
}

// The records are written again from what was read as soon as a level opens, so a file with lines that could
// not be read is copied aside first: the lost levels can still be found there.
void load_level_data() {
    const std::string path = level_records_path();
    std::optional<std::string> text = read_text_file(path);
    // The second test does the reading, so the readable lines are already in `level_progress` when
    // the copy is made.
    if (!text || read_level_data(*text, level_progress) == 0) return;
    const ByteString bytes(text->begin(), text->end());
    if (std::optional<std::string> copy = create_free_copy(global_save_base_path, LEVEL_RECORDS_BROKEN_COPY, "", bytes)) {
        log("Some lines of " + path + " could not be read; the file was kept as " + *copy);
    }
}

}  // namespace korvella
