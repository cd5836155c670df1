/*
 * Checks the case folding, case mapping, caseless comparison and ASCII transliteration of UTF-8
 * texts. Most tests run a table of texts against expected results, naming the failing case through
 * SCOPED_TRACE. Texts that grow when mapped and bytes that are not valid UTF-8 appear beside
 * ordinary words.
 */
#include "model/store/unicode_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace korvella {
namespace {

struct MappingCase {
    const char* name;
    std::string text;
    std::string folded;
    std::string upper;
};

// Folding and upper-casing are not inverses: the Kelvin sign folds to a plain k, yet stays itself
// in upper case. The literals are cut after \xff because a hex escape takes every hex digit after
// it, so "\xffB" would be one escape too large for a char.
const MappingCase MAPPING_CASES[] = {
    {"ascii", "Default_2", "default_2", "DEFAULT_2"},
    {"sharp s grows", "Straße", "strasse", "STRASSE"},
    {"accents", "Überprüfung É", "überprüfung é", "ÜBERPRÜFUNG É"},
    {"final sigma folds like sigma", "ΟΔΥΣΣΕΥΣ", "οδυσσευσ", "ΟΔΥΣΣΕΥΣ"},
    {"kelvin sign", "\u212A", "k", "\u212A"},
    {"malformed bytes pass through", "A\xff" "B\xc3", "a\xff" "b\xc3", "A\xff" "B\xc3"},
    {"empty", "", "", ""},
};

TEST(UnicodeText, FoldsAndUpperCasesWholeTexts) {
    for (const MappingCase& c : MAPPING_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fold_case(c.text), c.folded);
        EXPECT_EQ(to_upper_case(c.text), c.upper);
    }
}

// Each ΐ (2 bytes) folds to three characters (6 bytes): more than the first guess of room.
TEST(UnicodeText, FoldingThatTriplesTheTextIsWhole) {
    std::string text{};
    std::string folded{};
    // A hundred rounds make 200 bytes of text and 600 bytes expected.
    for (int i = 0; i < 100; ++i) {
        text += "\u0390";
        folded += "\u03B9\u0308\u0301";
    }
    EXPECT_EQ(fold_case(text), folded);
}

TEST(UnicodeText, EqualIgnoringCase) {
    struct EqualCase {
        std::string a;
        std::string b;
        bool equal;
    };
    // Six characters can equal seven, as ß folds to ss. The bytes \xff and \xfe must stay unequal,
    // which they would not if both became one replacement character.
    const EqualCase cases[] = {
        {"Default", "dEFAULT", true}, {"Straße", "STRASSE", true}, {"Ölfass", "ölFASS", true},
        {"a", "b", false},            {"Default", "Default_", false}, {"\xff", "\xfe", false},
        {"", "", true},
    };
    for (const EqualCase& c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(equal_ignoring_case(c.a, c.b), c.equal);
    }
}

TEST(UnicodeText, LowerCases) {
    EXPECT_EQ(to_lower_case("ÉCOLE Straße ΟΔΥΣ"), "école straße οδυς");  // a final sigma lower-cases to ς
    EXPECT_EQ(to_lower_case(std::string("A\xff") + "B"), std::string("a\xff") + "b");
}

TEST(UnicodeText, TransliteratesToAscii) {
    struct TransliterationCase {
        const char* name;
        std::string text;
        std::string ascii;
    };
    // One character may become two, as Æ becomes AE.
    const TransliterationCase cases[] = {
        {"ascii stays", "Byte adder_2", "Byte adder_2"},
        {"accents", "Élan Überprüfung façade", "Elan Uberprufung facade"},
        {"ligatures and sharp s", "Æsir Straße", "AEsir Strasse"},
        {"cyrillic", "Жук", "Zuk"},
        {"greek", "Λόγος", "Logos"},
        {"malformed bytes pass through", std::string("É\xff") + "é\xc3", std::string("E\xff") + "e\xc3"},
        {"empty", "", ""},
    };
    for (const TransliterationCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(transliterate_to_ascii(c.text), c.ascii);
    }
}

}  // namespace
}  // namespace korvella
