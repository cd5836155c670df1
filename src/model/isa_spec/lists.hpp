// lists: bracketed lists and key: value tables of level files and instruction
// set settings, read into raw slices of their elements (a quoted string with its
// quotes, a bracket group with its brackets, or a bare word). Callers give each
// element its meaning. Unlike the literal readers these raise ParseError.
#pragma once

#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/isa_spec/parse.hpp"

namespace korvella {

// Insertion-ordered; a key met again keeps its place and takes the later value.
struct SliceTable {
    std::vector<std::pair<StreamSlice, StreamSlice>> entries{};
    std::unordered_map<StreamSlice, size_t, SliceHash, SliceEqual> positions{};
};

void put_entry(SliceTable& table, const StreamSlice& key, const StreamSlice& value);
const StreamSlice* find_entry(const SliceTable& table, std::string_view key);

// Reading; the stream must stand on the opening bracket or on the element.
void skip_encapsulation(StreamSlice& s);
ReadResult<StreamSlice> get_list_value(StreamSlice& s);

// Each element reaches the action as soon as it is read, before the separator
// after it, so tokens that the action records stay in text order.
void each_list_value(StreamSlice& s, const std::function<void(const StreamSlice& element)>& action);
void each_table_item(StreamSlice& s, const std::function<void(bool is_value, const StreamSlice& item)>& action);
std::vector<StreamSlice> get_whole_list(StreamSlice& s);
SliceTable get_whole_table(StreamSlice& s);

}  // namespace korvella
