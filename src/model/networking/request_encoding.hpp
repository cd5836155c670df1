// request_encoding: the bytes of a request to the score server: an 8-byte
// length, the kind byte, the account token and the body of the kind, all
// in the byte codec. Plain functions of their inputs; the folder tree of a
// level-design request is the only one that reads files.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/core/serialize.hpp"
#include "model/networking/networking.hpp"

namespace korvella {

// The largest request the network thread sends, its length included.
inline constexpr uint64_t MAX_REQUEST_BYTES = 104'857'600;
// The length before every request and answer.
inline constexpr size_t FRAME_LENGTH_BYTES = 8;
// The folder a level-design request packs, relative to the working folder.
inline constexpr std::string_view LEVEL_DESIGN_FOLDER = "campaign";

// Whole requests. RangeError for a list or text longer than its count can hold (nothing is sent then),
// FileError when the level-design folder cannot be packed, InternalError for an answer-only kind.
ByteString serialize_server_request(const ServerRequest& request);
// The same with another token than the request's, so a token never has to be copied into a request.
ByteString serialize_server_request(const ServerRequest& request, std::string_view account_token);
// An encoded request with its token replaced and its length recomputed; RangeError when the bytes are
// no request (too short, or a length or token length that disagrees with them).
ByteString with_account_token(const ByteString& encoded, std::string_view account_token);

// Parts of the validation body.
void add_validation_info(ByteString& out, const ValidationInfo& info);
// Long bytes holding a version-15 schematic file with the writer's defaults in its other header fields.
void add_schematic(ByteString& out, int64_t custom_id, const Schematic& schematic, const Design& design);

}  // namespace korvella
