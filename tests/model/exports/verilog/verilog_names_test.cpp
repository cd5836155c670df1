/*
 * Checks the functions that turn free user text into Verilog names and string literals. Escaping
 * is tested against fixed pairs and then against arbitrary bytes; the reserved-name check is
 * tested on both sides of its border, and module_name_for joins the two by escaping a name and
 * moving reserved ones behind io_.
 */
#include "model/exports/verilog/verilog_names.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>

namespace korvella::verilog {
namespace {

struct SafeCase {
    const char* text;
    const char* safe;
};

// Z and z introduce escapes, so the Z of Zero is doubled. A byte without a short form becomes z,
// its decimal value and U: the question mark is 63, which gives xz63Uy. Of neighbouring
// underscores every second one turns into zu.
const SafeCase SAFE_CASES[] = {
    {"Adder 8", "Adderz_8"},
    {"9lives", "ZS9lives"},
    {"_x", "ZS_x"},
    {"a__b", "a_zub"},
    {"a___b", "a_zu_b"},
    {"a_", "a_ZE"},
    {"_", "ZS_ZE"},
    {"Zero", "ZZero"},
    {"x?y", "xz63Uy"},
    {"a.b", "azib"},
    {"\xc3\xa9", "z195Uz169U"},
    {"", "unnamed"},
    {"42", "ZS42"},
    {"wire", "wire"},
    {"module", "module"},
    {"a(b)[c]{d}", "aZLbZRZMcZNZOdZP"},
    {"x:y=\"q\"", "xZCyzeZQqZQ"},
    {"tab\there", "tabz9Uhere"},
};

TEST(MakeVerilogSafe, EscapesByTheTable) {
    for (const SafeCase& c : SAFE_CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(make_verilog_safe(c.text), c.safe);
    }
}

// Stricter than Verilog itself, which also accepts underscores at either end.
bool is_identifier(const std::string& name) {
    // The casts matter because isalpha and isalnum are undefined for negative values, which bytes
    // above 127 can be in a signed char.
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) || name.back() == '_') return false;
    for (char c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    }
    return true;
}

// Every single byte, and random texts of every byte, come out as identifiers that start with a letter.
TEST(MakeVerilogSafe, AlwaysGivesAnIdentifier) {
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, char(byte));
        EXPECT_TRUE(is_identifier(make_verilog_safe(text))) << byte;
    }
    // The fixed seed gives the same 500 texts on every run, with lengths from 0 to 11.
    std::mt19937 random(7);
    for (int k = 0; k < 500; ++k) {
        std::string text(size_t(random() % 12), ' ');
        for (char& c : text) c = char(random() % 256);
        EXPECT_TRUE(is_identifier(make_verilog_safe(text))) << make_verilog_safe(text);
    }
}

TEST(ReservedVerilogNames, KeywordsOfBothLanguagesClockNetsAndModules) {
    for (const char* name : {"wire", "module", "input", "wor", "logic", "bit", "interface", "clk", "rst", "KR_Not",
                             "KR_RAM_S16_L16", "KR_", "wire_300", "wire_300_or", "wire_1"}) {
        EXPECT_TRUE(is_reserved_verilog_name(name)) << name;
    }
    // Case counts, and wire_ is reserved only with digits behind it.
    for (const char* name : {"wires", "wire_", "wire_x", "in", "out", "io_wire", "KR", "KRx", "Clk", "a"}) {
        EXPECT_FALSE(is_reserved_verilog_name(name)) << name;
    }
}

TEST(ModuleNameFor, ReservedNamesGoBehindIo) {
    EXPECT_EQ(module_name_for("My adder"), "Myz_adder");
    EXPECT_EQ(module_name_for("wire"), "io_wire");
    EXPECT_EQ(module_name_for("KR_Not"), "io_KR_Not");
    EXPECT_EQ(module_name_for(""), "unnamed");
}

TEST(VerilogStringLiteral, EscapesQuotesBackslashesAndControlBytes) {
    EXPECT_EQ(verilog_string_literal("Probe"), "\"Probe\"");
    // A newline has a short escape, while tab and 0x7f become three octal digits, 011 and 177.
    // Bytes above 0x7f pass unchanged.
    EXPECT_EQ(verilog_string_literal("a\"b\\c\nd\te\x7f"), "\"a\\\"b\\\\c\\nd\\011e\\177\"");
    EXPECT_EQ(verilog_string_literal(""), "\"\"");
    EXPECT_EQ(verilog_string_literal("\xc3\xa9"), "\"\xc3\xa9\"");
}

}  // namespace
}  // namespace korvella::verilog
