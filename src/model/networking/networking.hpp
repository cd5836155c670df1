// networking: the messages of the score and hub server: the requests the
// game sends, the answers it gets back and their kinds. Plain values; they
// cross between the main thread and the network thread only as copies.
// The byte encodings are in request_encoding and response_decoding.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/serialize.hpp"
#include "model/files/save_monger/schematic_state.hpp"

namespace korvella {

// The kind of a request and, with the same number, of its answer. The number travels as one byte; the gaps
// are numbers that name no kind, and answers may still carry them.
enum ServerRequestKind : uint8_t {
    req_none = 0,
    req_update_level_design = 1,
    req_get_level_sync_states = 2,
    req_validate_schematic = 3,
    req_list_schematics = 4,
    req_download_schematic = 5,
    req_cast_vote = 7,
    req_delete_schematic = 8,
    req_register_stat = 9,
    req_check_translation = 10,
    req_fetch_translation = 11,
    req_upload_translation = 12,
    req_progress = 16,  // answers only: a progress frame of the server
    req_upload_schematic = 22,
    req_download_progress_update = 23,  // answers only, made by the network thread
};
inline constexpr uint8_t LAST_SERVER_REQUEST_KIND = 23;

enum HubCategory : uint8_t { hc_arch = 0, hc_comp = 1, hc_level = 2 };
inline constexpr uint8_t LAST_HUB_CATEGORY = hc_level;

enum StatId : uint16_t { stat_level_enter = 0, stat_level_complete = 1 };

// The player's stored (gate, delay) scores of one level.
struct LevelCosts {
    std::string level_id{};
    std::vector<Cost> costs{};
    bool operator==(const LevelCosts&) const = default;
};

struct CustomComponentSolution {
    int64_t custom_id = 0;
    Schematic schematic{};
    Design design{};
    bool operator==(const CustomComponentSolution&) const = default;
};

// Contents of a memory component's live memory, from `offset` on.
struct LiveBufferData {
    ByteString data{};
    uint64_t offset = 0;
    bool operator==(const LiveBufferData&) const = default;
};

// A solution to validate.
struct ValidationInfo {
    std::string level_name{};
    Schematic schematic{};
    std::vector<CustomComponentSolution> custom_components{};
    std::map<PermanentId, LiveBufferData> live_buffer_data{};  // ordered, so the bytes are the same every time
    bool operator==(const ValidationInfo&) const = default;
};

// One request; a field names the kinds that use it. Kept fields are not sent: the network thread copies
// them into the answer.
struct ServerRequest {
    std::string account_token{};  // a credential: never logged, shown or stored
    ServerRequestKind kind = req_none;
    std::vector<std::string> topo_sorted_levels{};           // req_update_level_design
    std::vector<std::string> topo_sorted_optional_levels{};  // req_update_level_design
    std::vector<std::string> level_sync_completed{};         // req_get_level_sync_states
    std::vector<LevelCosts> validation_level_data{};         // req_validate_schematic
    ValidationInfo validation_info{};                        // req_validate_schematic
    int64_t validation_expected_gate = 0;                    // req_validate_schematic, kept
    int64_t validation_expected_delay = 0;                   // req_validate_schematic, kept
    int64_t validation_expected_cycle = 0;                   // req_validate_schematic, kept
    uint32_t download_hub_id = 0;                            // req_download_schematic
    int8_t vote = 0;                                         // req_cast_vote
    uint32_t vote_schematic_id = 0;                          // req_cast_vote
    uint32_t delete_schematic_id = 0;                        // req_delete_schematic
    StatId stat_id = stat_level_enter;                       // req_register_stat
    std::string stat_arg_s{};                                // req_register_stat
    std::string check_lang_name{};                           // req_check_translation, kept
    std::string fetch_lang_name{};                           // req_fetch_translation, kept
    std::string translate_lang_name{};                       // req_upload_translation, kept
    std::string translate_raw_text{};                        // req_upload_translation
    std::string translate_translated_text{};                 // req_upload_translation
    uint32_t upload_hub_id = 0;                              // req_upload_schematic; 0: new on the hub
    HubCategory upload_schematic_type = hc_arch;             // req_upload_schematic, kept
    std::string upload_schematic_name{};                     // req_upload_schematic, kept, not sent
    std::string upload_name{};                               // req_upload_schematic
    std::string upload_description{};                        // req_upload_schematic, kept
    ByteString upload_image{};                               // req_upload_schematic: PNG bytes
    ByteString upload_package{};                             // req_upload_schematic
    bool operator==(const ServerRequest&) const = default;
};

// One entry of the hub list.
struct ListItem {
    uint32_t id = 0;
    HubCategory category = hc_arch;
    std::string name{};
    bool can_delete = false;
    uint32_t user_id = 0;
    std::string username{};
    std::string description{};
    int64_t votes = 0;
    int8_t vote_cast = 0;
    int64_t download_count = 0;
    ByteString image_data{};  // PNG bytes
    int64_t upload_time = 0;
    uint32_t size = 0;
    bool operator==(const ListItem&) const = default;
};

struct LevelFrontier {
    std::string level_id{};
    std::vector<Score> frontier{};
    bool operator==(const LevelFrontier&) const = default;
};

struct TranslationDiff {
    std::string first{};
    std::string second{};
    std::string third{};
    bool operator==(const TranslationDiff&) const = default;
};

// One answer, for the request of the same kind. `success` false: nothing usable came back; kind req_none
// with success false: no answer is waiting. A field names its kinds and, when it is not read from the
// server's bytes, where it comes from.
struct ServerResponse {
    bool success = false;
    ServerRequestKind kind = req_none;
    std::vector<LevelFrontier> level_frontiers{};   // req_get_level_sync_states
    std::vector<Score> validation_frontier{};       // req_validate_schematic
    uint8_t validation_error_code = 0;              // req_validate_schematic
    std::string validation_level{};                 // req_validate_schematic, from the request
    int64_t validation_expected_gate = 0;           // req_validate_schematic, from the request
    int64_t validation_expected_delay = 0;          // req_validate_schematic, from the request
    int64_t validation_expected_cycle = 0;          // req_validate_schematic, from the request
    std::vector<ListItem> items{};                  // req_list_schematics
    uint32_t download_hub_id = 0;                   // req_download_schematic, from the request
    HubCategory download_schematic_type = hc_arch;  // req_download_schematic
    std::string download_name{};                    // req_download_schematic
    std::string download_description{};             // req_download_schematic
    ByteString download_package{};                  // req_download_schematic
    std::string check_lang_name{};                  // req_check_translation, from the request
    uint32_t check_count_missing = 0;               // req_check_translation
    uint32_t check_count_outdated = 0;              // req_check_translation
    std::vector<TranslationDiff> check_diffs{};     // req_check_translation
    std::string fetch_lang_name{};                  // req_fetch_translation, from the request
    std::string fetch_latest_translation{};         // req_fetch_translation
    std::string translate_lang_name{};              // req_upload_translation, from the request
    uint32_t translate_count_unchanged = 0;         // req_upload_translation
    uint32_t translate_count_updated = 0;           // req_upload_translation
    ServerRequestKind progress_request = req_none;  // req_progress, made by the network thread
    uint8_t progress_percent = 0;                   // req_progress
    uint32_t upload_hub_id = 0;                     // req_upload_schematic: the id the server gave
    HubCategory upload_schematic_type = hc_arch;    // req_upload_schematic, from the request
    std::string upload_schematic_name{};            // req_upload_schematic, from the request
    std::string upload_description{};               // req_upload_schematic, from the request
    int64_t download_progress = 0;                  // req_download_progress_update: 0 to 100
    bool operator==(const ServerResponse&) const = default;
};

// The name of a kind; the empty text for a number that names none.
std::string to_text(ServerRequestKind kind);

// The number of a language in translation requests; 0 for a name LANGUAGE_CODES lacks.
uint8_t language_number(std::string_view english_name);

// The answer fields that come from the request, copied by the kind of the request.
void copy_kept_fields(const ServerRequest& request, ServerResponse& answer);

// The server's view of the player's levels: every completed level in table order, sent even without a token.
ServerRequest level_sync_request(const std::map<std::string, LevelProgress>& progress, const std::string& token);

}  // namespace korvella
