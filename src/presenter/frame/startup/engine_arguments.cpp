/*
 * Chooses the font file names and the endpoint argument that renderer_initialize passes to the
 * platform library.
 */
#include "engine_arguments.hpp"

namespace korvella {

EngineFontLists get_engine_font_lists(std::string_view language) {
    EngineFontLists lists{{to_text(font_regular), to_text(font_icon)}, {to_text(font_bold), to_text(font_icon)}};
    for (const FallbackFonts& row : FALLBACK_FONTS) {
        // A language without a row, such as "English", adds nothing here and ends with three fonts
        // per list; "Japanese" gets four.
        if (row.language != language) continue;
        lists.regular.push_back(to_text(row.regular));
        lists.bold.push_back(to_text(row.bold));
        break;
    }
    lists.regular.push_back(to_text(fallback_sc_regular));
    lists.bold.push_back(to_text(fallback_sc_bold));
    return lists;
}

std::string get_engine_endpoint(bool request_account_token, std::string_view server_endpoint) {
    return request_account_token ? std::string(server_endpoint) : "";
}

}  // namespace korvella
