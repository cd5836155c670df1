// engine_arguments: what renderer start-up hands the platform library besides the window settings: the
// font files for the regular and the bold GUI font by language, the window icon, and the score server's
// web endpoint (only while no account token is stored). Names are asset-relative; start-up resolves them.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "presenter/gui/fonts.hpp"

namespace korvella {

inline constexpr std::string_view ICON_PATH = "window/korvella.png";

// Extra font files for languages whose glyphs the text fonts lack; matched exactly, letter case included.
struct FallbackFonts {
    std::string_view language{};
    FallbackFontFile regular = fallback_jp_regular;
    FallbackFontFile bold = fallback_jp_bold;
};

inline constexpr std::array<FallbackFonts, 2> FALLBACK_FONTS = {{
    {"Japanese", fallback_jp_regular, fallback_jp_bold},
    {"Chinese (Traditional)", fallback_tc_regular, fallback_tc_bold},
}};

// Each list: the text font, the icon font, the language's fallback if any, simplified Chinese last. The
// library gets the bold list; each GUI font merges its list without the first entry.
struct EngineFontLists {
    std::vector<std::string> regular{};
    std::vector<std::string> bold{};
    bool operator==(const EngineFontLists&) const = default;
};

EngineFontLists get_engine_font_lists(std::string_view language);

// The endpoint argument: the score server's web endpoint while an account token is still to be asked for,
// else empty, which goes to the library as a null pointer (optional_c_string).
std::string get_engine_endpoint(bool request_account_token, std::string_view server_endpoint);

}  // namespace korvella
