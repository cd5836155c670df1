// response_decoding: reads one answer body of the score server (the bytes
// after a frame's length) into a ServerResponse. Bytes after the last field
// are ignored. A body that ends early throws IndexError, a kind or category
// out of range RangeError; the caller reports either as a failed answer.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

// The whole answer, `success` true.
ServerResponse deserialize_server_response(const ByteString& body);

// Hub list entries, in their wire order (which is not the record's).
ListItem get_list_item(const ByteString& body, int64_t& pos);
std::vector<ListItem> get_seq_list_item(const ByteString& body, int64_t& pos);

}  // namespace korvella
