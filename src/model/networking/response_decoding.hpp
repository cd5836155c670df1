// response_decoding: reads one answer body of the score server (the bytes
// after a frame's length) into a ServerResponse. Bytes after the last field
// are ignored. A body that ends early (or a count its bytes cannot hold)
// throws IndexError, a kind or category out of range or an answer beyond the
// budget RangeError; the caller reports either as a failed answer.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

// The most a decoded answer holds (records, texts and byte lists), as much as the largest body taken: a body
// of many small entries would otherwise make records many times its size.
inline constexpr int64_t MAX_DECODED_ANSWER_BYTES = int64_t{256} * 1024 * 1024;

// The whole answer, `success` true.
ServerResponse deserialize_server_response(const ByteString& body);

// Hub list entries, in their wire order (which is not the record's).
ListItem get_list_item(const ByteString& body, int64_t& pos);
std::vector<ListItem> get_seq_list_item(const ByteString& body, int64_t& pos);

}  // namespace korvella
