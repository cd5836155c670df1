/*
 * Checks what the engine is given at start-up: the font files for a language and the login
 * endpoint. Both font lists keep one order, main font, icons, the language's own file if the table
 * has one, then simplified Chinese. The endpoint depends on a flag that tells whether a token
 * still has to be asked for.
 */
#include "presenter/frame/startup/engine_arguments.hpp"

#include <gtest/gtest.h>

#include "presenter/values/c_ffi.hpp"

namespace korvella {
namespace {

using Files = std::vector<std::string>;

struct LanguageFontsCase {
    const char* language;
    const char* regular;  // the language's own file, before the simplified Chinese one
    const char* bold;
};

TEST(EngineFontLists, TableLanguagesAddTheirFilesBeforeSimplifiedChinese) {
    const LanguageFontsCase cases[] = {
        {"Japanese", "font/NotoSansJP_Regular.ttf", "font/NotoSansJP_Bold.ttf"},
        {"Chinese (Traditional)", "font/NotoSansTC_Regular.ttf", "font/NotoSansTC_Bold.ttf"},
    };
    for (const LanguageFontsCase& c : cases) {
        SCOPED_TRACE(c.language);
        EngineFontLists lists = get_engine_font_lists(c.language);
        EXPECT_EQ(lists.regular, (Files{"font/ZavuzadIrid_Regular.ttf", "font/Icon_Korvella.ttf", c.regular,
                                        "font/NotoSansSC_Regular.ttf"}));
        EXPECT_EQ(lists.bold,
                  (Files{"font/ZavuzadIrid_Bold.ttf", "font/Icon_Korvella.ttf", c.bold, "font/NotoSansSC_Bold.ttf"}));
    }
}

TEST(EngineFontLists, OtherLanguagesGetSimplifiedChineseOnly) {
    const EngineFontLists three{
        {"font/ZavuzadIrid_Regular.ttf", "font/Icon_Korvella.ttf", "font/NotoSansSC_Regular.ttf"},
        {"font/ZavuzadIrid_Bold.ttf", "font/Icon_Korvella.ttf", "font/NotoSansSC_Bold.ttf"}};
    // The language is matched by exact spelling: "japanese" and "JAPANESE" miss the table and get
    // the three common files, just like a language without a row.
    for (const char* language : {"English", "Chinese (Simplified)", "japanese", "JAPANESE", ""}) {
        SCOPED_TRACE(language);
        EXPECT_EQ(get_engine_font_lists(language), three);
    }
}

TEST(EngineArguments, EndpointOnlyWhileATokenIsToBeAskedFor) {
    EXPECT_EQ(get_engine_endpoint(true, "https://scores.example.invalid/login"),
              "https://scores.example.invalid/login");
    std::string stored_token_case = get_engine_endpoint(false, "https://scores.example.invalid/login");
    // When no token is needed, the result has to become a null pointer for the C interface, not a
    // pointer to characters.
    EXPECT_EQ(optional_c_string(stored_token_case), nullptr);
    EXPECT_EQ(ICON_PATH, "window/korvella.png");
}

}  // namespace
}  // namespace korvella
