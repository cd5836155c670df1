/*
 * Reads the label table into pairs, drops those lacking a label or a text, and stores the rest in
 * the level as the last step, so a parse error part way leaves the level untouched.
 */
#include "model/campaigns/level_labels.hpp"

#include "model/core/globals.hpp"
#include "model/isa_spec/lists.hpp"
#include "model/isa_spec/strings.hpp"

namespace korvella {

namespace {

using Labels = std::vector<std::pair<std::string, std::string>>;

Labels read_labels(std::string_view text) {
    StreamSlice s = new_stream_slice(text, false);
    Labels labels;
    each_table_item(s, [&](bool is_value, const StreamSlice& item) {
        std::string label = unwrap(parse_string(item));
        // A key opens a pair and its value completes it, so the key must come first.
        if (!is_value) labels.emplace_back(std::move(label), "");
        else labels.back().second = std::move(label);
    });
    return labels;
}

// Scans from the back, moving the last pair into each gap.
void drop_empty_pairs(Labels& labels) {
    for (size_t i = labels.size(); i-- > 0;) {
        if (!labels[i].first.empty() && !labels[i].second.empty()) continue;
        // The pair moved in was already checked, but order changes: A, empty, C, D becomes A, D,
        // C.
        if (i + 1 != labels.size()) labels[i] = std::move(labels.back());
        labels.pop_back();
    }
}

}  // namespace

void parse_level_localized_labels(Level& level, const std::string& name, std::string_view text) {
    try {
        Labels labels = read_labels(text);
        drop_empty_pairs(labels);
        level.localized_labels = std::move(labels);
    } catch (const ParseError& error) {
        log(name);
        log(error.what());
    }
}

}  // namespace korvella
