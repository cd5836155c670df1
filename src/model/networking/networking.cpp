/*
 * Helpers around the message types: names for kinds, numbers for languages, the request fields an
 * answer carries back, and the request that reports completed levels. They share no state and can
 * be called in any order.
 */
#include "model/networking/networking.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/store/language_files.hpp"

namespace korvella {

namespace {

// The position is the kind's number, so the empty texts at 6, 13 to 15 and 17 to 21 hold the later
// names in place. A new kind must replace the text at its own number, or extend the table together
// with LAST_SERVER_REQUEST_KIND.
constexpr std::array<const char*, LAST_SERVER_REQUEST_KIND + 1> KIND_NAMES = {
    "req_none",
    "req_update_level_design",
    "req_get_level_sync_states",
    "req_validate_schematic",
    "req_list_schematics",
    "req_download_schematic",
    "",
    "req_cast_vote",
    "req_delete_schematic",
    "req_register_stat",
    "req_check_translation",
    "req_fetch_translation",
    "req_upload_translation",
    "",
    "",
    "",
    "req_progress",
    "",
    "",
    "",
    "",
    "",
    "req_upload_schematic",
    "req_download_progress_update",
};

}  // namespace

std::string to_text(ServerRequestKind kind) { return enum_text(KIND_NAMES, kind); }

uint8_t language_number(std::string_view english_name) {
    std::optional<LanguageCode> language = find_language(english_name);
    return language ? language->number : 0;
}

void copy_kept_fields(const ServerRequest& request, ServerResponse& answer) {
    // Lists every kind and has no default, so a compiler can warn when a new kind is not handled
    // here. A number that names no kind matches no case and leaves the answer as it was.
    switch (request.kind) {
    case req_validate_schematic:
        answer.validation_level = request.validation_info.level_name;
        answer.validation_expected_gate = request.validation_expected_gate;
        answer.validation_expected_delay = request.validation_expected_delay;
        answer.validation_expected_cycle = request.validation_expected_cycle;
        return;
    case req_download_schematic: answer.download_hub_id = request.download_hub_id; return;
    case req_check_translation: answer.check_lang_name = request.check_lang_name; return;
    case req_fetch_translation: answer.fetch_lang_name = request.fetch_lang_name; return;
    case req_upload_translation: answer.translate_lang_name = request.translate_lang_name; return;
    // upload_hub_id is left alone on purpose: the answer's value is the id the server gave, and
    // the request's value, 0 for a new upload, would overwrite it.
    case req_upload_schematic:
        answer.upload_schematic_name = request.upload_schematic_name;
        answer.upload_description = request.upload_description;
        answer.upload_schematic_type = request.upload_schematic_type;
        return;
    case req_none:
    case req_update_level_design:
    case req_get_level_sync_states:
    case req_list_schematics:
    case req_cast_vote:
    case req_delete_schematic:
    case req_register_stat:
    case req_progress:
    case req_download_progress_update: return;
    }
}

ServerRequest level_sync_request(const std::map<std::string, LevelProgress>& progress, const std::string& token) {
    ServerRequest request;
    request.kind = req_get_level_sync_states;
    request.account_token = token;
    // The map is walked in key order, so the ids go out sorted by level id. With no completed
    // level the list stays empty and the request is still returned.
    for (const auto& [level_id, level] : progress) {
        if (level.completed) request.level_sync_completed.push_back(level_id);
    }
    return request;
}

}  // namespace korvella
