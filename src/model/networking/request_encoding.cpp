/*
 * Writes a request as one frame and swaps the token of a frame already written.
 * serialize_server_request reserves the length, appends the kind, the token and the body that
 * add_request_body picks by kind, then fills the length in once the size is known. The token sits
 * at a fixed place before the body, so with_account_token can replace it without understanding
 * what follows. The order of the add_ calls is the wire format: moving one changes what the server
 * reads.
 */
#include "model/networking/request_encoding.hpp"

#include <string>

#include "model/core/errors.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/networking/level_design_dir.hpp"

namespace korvella {

namespace {

// Where the token's u16 length sits: after the frame length and the kind byte.
constexpr size_t TOKEN_LENGTH_AT = FRAME_LENGTH_BYTES + 1;

void add_string_list(ByteString& out, const std::vector<std::string>& list, const char* what) {
    add_count(out, list.size(), what);
    for (const std::string& text : list) add_string(out, text);
}

// Translation texts take this form because add_string writes a u16 length, which ends at 65,535
// bytes.
void add_text_as_long_bytes(ByteString& out, std::string_view text) {
    add_long_seq_u8(out, ByteString(text.begin(), text.end()));
}

// Each cost goes out as gate then delay, without a cycle. The casts keep the bit pattern, so -1 is
// sent as eight 0xFF bytes.
void add_level_costs(ByteString& out, const std::vector<LevelCosts>& levels) {
    add_count(out, levels.size(), "level score list");
    for (const LevelCosts& level : levels) {
        add_string(out, level.level_id);
        add_count(out, level.costs.size(), "score list");
        for (const Cost& cost : level.costs) {
            add_u64(out, static_cast<uint64_t>(cost.gate));
            add_u64(out, static_cast<uint64_t>(cost.delay));
        }
    }
}

// Each kind that can be sent returns from its case. The two answer-only kinds, and a value that
// matches no case, reach internal_fault at the end. There is no default label, so a compiler that
// checks enum switches can point out a kind added later.
void add_request_body(ByteString& out, const ServerRequest& request) {
    switch (request.kind) {
    case req_none:
    case req_list_schematics: return;
    case req_update_level_design:
        // Reads the folder from disk at this moment, so the bytes depend on its contents as well
        // as on `request`.
        serialize_level_design_dir(std::string(LEVEL_DESIGN_FOLDER), out);
        add_string_list(out, request.topo_sorted_levels, "level list");
        add_string_list(out, request.topo_sorted_optional_levels, "optional level list");
        return;
    case req_get_level_sync_states: add_string_list(out, request.level_sync_completed, "level list"); return;
    case req_validate_schematic:
        // The expected score stays behind: the answer gets it from the request.
        add_level_costs(out, request.validation_level_data);
        add_validation_info(out, request.validation_info);
        return;
    case req_download_schematic: add_u32(out, request.download_hub_id); return;
    case req_cast_vote:
        add_i8(out, request.vote);
        add_u32(out, request.vote_schematic_id);
        return;
    case req_delete_schematic: add_u32(out, request.delete_schematic_id); return;
    case req_register_stat:
        add_u16(out, request.stat_id);
        add_string(out, request.stat_arg_s);
        return;
    case req_check_translation: add_u8(out, language_number(request.check_lang_name)); return;
    case req_fetch_translation: add_u8(out, language_number(request.fetch_lang_name)); return;
    case req_upload_translation:
        add_u8(out, language_number(request.translate_lang_name));
        add_text_as_long_bytes(out, request.translate_raw_text);
        add_text_as_long_bytes(out, request.translate_translated_text);
        return;
    case req_upload_schematic:
        add_u32(out, request.upload_hub_id);
        add_u8(out, request.upload_schematic_type);
        add_string(out, request.upload_name);
        add_string(out, request.upload_description);
        add_long_seq_u8(out, request.upload_image);
        add_long_seq_u8(out, request.upload_package);
        return;
    case req_progress:
    case req_download_progress_update: break;
    }
    internal_fault("a request of kind " + std::to_string(request.kind) + " (" + to_text(request.kind) +
                   ") cannot be sent");
}

// Stores the size without the length field itself, lowest byte first: a frame of 310 bytes holds
// 302, written as 2E 01 and six zero bytes. The frame must already have its eight leading bytes,
// or the subtraction wraps.
void put_frame_length(ByteString& frame) {
    uint64_t length = frame.size() - FRAME_LENGTH_BYTES;
    for (size_t i = 0; i < FRAME_LENGTH_BYTES; ++i) frame[i] = static_cast<uint8_t>(length >> (8 * i));
}

uint64_t stored_frame_length(const ByteString& frame) {
    int64_t pos = 0;
    return get_u64(frame, pos);
}

}  // namespace

ByteString serialize_server_request(const ServerRequest& request) {
    return serialize_server_request(request, request.account_token);
}

ByteString serialize_server_request(const ServerRequest& request, std::string_view account_token) {
    // Eight zero bytes hold the place of the length, which is unknown until the body is written.
    ByteString out(FRAME_LENGTH_BYTES, 0);
    add_u8(out, request.kind);
    add_string(out, account_token);
    add_request_body(out, request);
    put_frame_length(out);
    return out;
}

// Takes a frame with the token "abc" and 4 body bytes: 18 bytes, stored length 10. The body starts
// at 8 + 1 + 2 + 3 = 14, so an empty token gives 9 + 2 + 4 = 15 bytes and the length 7. Putting in
// the token that is already there returns equal bytes, which is how read_bare_proof sees whether a
// file needs rewriting. The kind and the body are copied unchecked.
ByteString with_account_token(const ByteString& encoded, std::string_view account_token) {
    // The size is tested first because reading the stored length and the token length needs these
    // 11 bytes.
    if (encoded.size() < TOKEN_LENGTH_AT + 2 || stored_frame_length(encoded) != encoded.size() - FRAME_LENGTH_BYTES) {
        throw RangeError("not an encoded request: its length does not match its " + std::to_string(encoded.size()) +
                         " bytes");
    }
    int64_t pos = TOKEN_LENGTH_AT;
    size_t body_at = TOKEN_LENGTH_AT + 2 + get_u16(encoded, pos);
    // The frame length can be right while the token length is not; without this test the insert
    // below would start past the end.
    if (body_at > encoded.size()) throw RangeError("not an encoded request: its token runs past the end");
    // This copies the old frame length along with the kind byte; put_frame_length overwrites it
    // once the new size is known.
    ByteString out(encoded.begin(), encoded.begin() + TOKEN_LENGTH_AT);
    add_string(out, account_token);
    out.insert(out.end(), encoded.begin() + static_cast<std::ptrdiff_t>(body_at), encoded.end());
    put_frame_length(out);
    return out;
}

void add_validation_info(ByteString& out, const ValidationInfo& info) {
    add_string(out, info.level_name);
    // The level's own schematic goes out under id 0 with an empty design; only the custom
    // components carry an id and a design of their own.
    add_schematic(out, 0, info.schematic, Design{});
    add_count(out, info.custom_components.size(), "custom component list");
    for (const CustomComponentSolution& custom : info.custom_components) {
        add_schematic(out, custom.custom_id, custom.schematic, custom.design);
    }
    add_count(out, info.live_buffer_data.size(), "memory contents list");
    for (const auto& [permanent_id, buffer] : info.live_buffer_data) {
        add_i64(out, get_value(permanent_id));
        add_long_seq_u8(out, buffer.data);
        add_u64(out, buffer.offset);
    }
}

void add_schematic(ByteString& out, int64_t custom_id, const Schematic& schematic, const Design& design) {
    // A default state fills the header fields, so the frame depends only on the id, schematic and
    // design passed in.
    const SchematicState defaults{};
    add_long_seq_u8(
        out, state_to_binary(custom_id, schematic, design, defaults.gate, defaults.delay, defaults.menu_visible,
                             defaults.clock_speed, defaults.description, defaults.hub_id, defaults.hub_description,
                             defaults.sync_state, defaults.reserved_bytes));
}

}  // namespace korvella
