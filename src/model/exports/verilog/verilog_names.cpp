/*
 * Maps free text to Verilog identifiers and string literals, and decides which identifiers are
 * reserved. make_verilog_safe feeds the text byte by byte to append_safe, which looks at what has
 * been written so far to treat a leading digit and repeated underscores. module_name_for builds on
 * it and adds a prefix when the result is reserved. The functions share nothing but constant
 * tables.
 */
#include "model/exports/verilog/verilog_names.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

namespace korvella::verilog {

namespace {

struct Escape {
    char character = 0;
    const char* text = "";
};

// Checked before the letters, so that Z and z, which start every escape, are escaped themselves.
constexpr std::array<Escape, 28> encoding_table = {{
    {'(', "ZL"},  {')', "ZR"}, {'[', "ZM"},  {']', "ZN"}, {'{', "ZO"}, {'}', "ZP"}, {':', "ZC"},
    {'Z', "ZZ"},  {'z', "zz"}, {'&', "za"},  {'|', "zb"}, {'^', "zc"}, {'$', "zd"}, {'=', "ze"},
    {'>', "zg"},  {'#', "zh"}, {'.', "zi"},  {'<', "zl"}, {'-', "zm"}, {'!', "zn"}, {'+', "zp"},
    {'\'', "zq"}, {'"', "ZQ"}, {'\\', "zr"}, {'/', "zs"}, {'*', "zt"}, {'%', "zv"}, {' ', "z_"},
}};

// Reserved words of IEEE 1364-2005 and IEEE 1800-2017, sorted for the binary search.
// clang-format off
constexpr std::array<std::string_view, 248> RESERVED_WORDS = {
    "accept_on", "alias", "always", "always_comb", "always_ff", "always_latch", "and", "assert", "assign",
    "assume", "automatic", "before", "begin", "bind", "bins", "binsof", "bit", "break", "buf", "bufif0", "bufif1",
    "byte", "case", "casex", "casez", "cell", "chandle", "checker", "class", "clocking", "cmos", "config", "const",
    "constraint", "context", "continue", "cover", "covergroup", "coverpoint", "cross", "deassign", "default",
    "defparam", "design", "disable", "dist", "do", "edge", "else", "end", "endcase", "endchecker", "endclass",
    "endclocking", "endconfig", "endfunction", "endgenerate", "endgroup", "endinterface", "endmodule",
    "endpackage", "endprimitive", "endprogram", "endproperty", "endsequence", "endspecify", "endtable", "endtask",
    "enum", "event", "eventually", "expect", "export", "extends", "extern", "final", "first_match", "for", "force",
    "foreach", "forever", "fork", "forkjoin", "function", "generate", "genvar", "global", "highz0", "highz1", "if",
    "iff", "ifnone", "ignore_bins", "illegal_bins", "implements", "implies", "import", "incdir", "include",
    "initial", "inout", "input", "inside", "instance", "int", "integer", "interconnect", "interface", "intersect",
    "join", "join_any", "join_none", "large", "let", "liblist", "library", "local", "localparam", "logic",
    "longint", "macromodule", "matches", "medium", "modport", "module", "nand", "negedge", "nettype", "new",
    "nexttime", "nmos", "nor", "noshowcancelled", "not", "notif0", "notif1", "null", "or", "output", "package",
    "packed", "parameter", "pmos", "posedge", "primitive", "priority", "program", "property", "protected",
    "pull0", "pull1", "pulldown", "pullup", "pulsestyle_ondetect", "pulsestyle_onevent", "pure", "rand", "randc",
    "randcase", "randsequence", "rcmos", "real", "realtime", "ref", "reg", "reject_on", "release", "repeat",
    "restrict", "return", "rnmos", "rpmos", "rtran", "rtranif0", "rtranif1", "s_always", "s_eventually",
    "s_nexttime", "s_until", "s_until_with", "scalared", "sequence", "shortint", "shortreal", "showcancelled",
    "signed", "small", "soft", "solve", "specify", "specparam", "static", "string", "strong", "strong0",
    "strong1", "struct", "super", "supply0", "supply1", "sync_accept_on", "sync_reject_on", "table", "tagged",
    "task", "this", "throughout", "time", "timeprecision", "timeunit", "tran", "tranif0", "tranif1", "tri",
    "tri0", "tri1", "triand", "trior", "trireg", "type", "typedef", "union", "unique", "unique0", "unsigned",
    "until", "until_with", "untyped", "use", "uwire", "var", "vectored", "virtual", "void", "wait", "wait_order",
    "wand", "weak", "weak0", "weak1", "while", "wildcard", "wire", "with", "within", "wor", "xnor", "xor",
};
// clang-format on

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Compares against ASCII ranges, so the result does not depend on the locale, and bytes above 127
// fall through to the numeric escape.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Returns nullptr for a character without an entry, which append_safe takes as the signal to try
// its other cases.
const char* find_escape(char c) {
    for (const Escape& escape : encoding_table) {
        if (escape.character == c) return escape.text;
    }
    return nullptr;
}

// Appends at least one character for any input byte, so the result of a non-empty text is
// non-empty and its last character can be read.
void append_safe(std::string& result, char c) {
    if (const char* escape = find_escape(c)) {
        result += escape;
    } else if (is_digit(c)) {
        // An identifier cannot start with a digit, so "2bit" becomes "ZS2bit". Digits further on
        // are copied as they are.
        if (result.empty()) result += "ZS";
        result += c;
    } else if (is_letter(c)) {
        result += c;
    } else if (c == '_') {
        if (result.empty()) {
            result += "ZS_";
        } else {
            // An underscore that follows another is written as zu: "a__b" becomes "a_zub". The
            // test looks at the output, so an underscore after a space, itself written z_, is
            // escaped too.
            result += result.back() == '_' ? "zu" : "_";
        }
    } else {
        // Writes the byte's decimal value and closes it with U, so digits that follow stay apart
        // from the number: a tab and then 5 give "z9U5". Without the unsigned cast, bytes above
        // 127 could come out negative.
        result += "z" + std::to_string(static_cast<unsigned char>(c)) + "U";
    }
}

// "wire_" and a digit: the internal nets and their OR arrays.
bool is_internal_net_name(std::string_view name) {
    // The length test makes name[5] readable. "wire_12" matches, while "wire_" and "wire_a" do
    // not.
    return name.size() > 5 && name.starts_with("wire_") && is_digit(name[5]);
}

}  // namespace

std::string make_verilog_safe(std::string_view text) {
    if (text.empty()) return "unnamed";
    std::string result;
    for (char c : text) append_safe(result, c);
    // Closes a trailing underscore: "a_" becomes "a_ZE" and "a " becomes "az_ZE".
    if (result.back() == '_') result += "ZE";
    return result;
}

// The binary search needs the table in byte order, where "_" sorts before the lowercase letters; a
// word added out of place may not be found. Case matters: "module" is reserved, "Module" is not.
bool is_reserved_verilog_name(std::string_view name) {
    return std::binary_search(RESERVED_WORDS.begin(), RESERVED_WORDS.end(), name) || name == "clk" || name == "rst" ||
           name == UNREAD_BITS_NET || name.starts_with("KR_") || is_internal_net_name(name);
}

// "module" becomes "io_module" and "clk" becomes "io_clk". One prefix is enough, because no
// reserved word or form begins with "io_".
std::string module_name_for(std::string_view schematic_name) {
    std::string name = make_verilog_safe(schematic_name);
    return is_reserved_verilog_name(name) ? "io_" + name : name;
}

std::string verilog_string_literal(std::string_view text) {
    std::string literal = "\"";
    for (char c : text) {
        // As a signed char, a byte above 127 would be negative and pass for a control byte below;
        // as unsigned it is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '\n') {
            literal += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            literal += '\\';
            // Three digits are written even for small values, so a digit that follows is not read
            // as part of the escape. A tab gives \011 and byte 0x7f gives \177.
            literal += char('0' + (byte >> 6));
            literal += char('0' + ((byte >> 3) & 7));
            literal += char('0' + (byte & 7));
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

}  // namespace korvella::verilog
