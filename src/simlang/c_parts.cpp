#include "c_parts.hpp"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string_view>

namespace simlang {
namespace {

// A function's definition, or the entry's functions: where it lies and its first line.
struct CPiece {
    size_t begin = 0;
    size_t end = 0;
    size_t line = 0;
};

size_t bytes_of(const CPiece& piece) { return piece.end - piece.begin; }

// Counted in blocks of at most 255 bytes into a byte, which the compiler turns into byte-wide vector compares:
// the cut counts the lines of the whole text, and std::count's wide counter took twice the time.
size_t lines_in(const std::string& text, size_t begin, size_t end) {
    size_t lines = 0;
    for (size_t at = begin; at < end;) {
        const size_t block_end = std::min(end, at + 255);
        uint8_t in_block = 0;
        for (; at < block_end; ++at) in_block = uint8_t(in_block + (text[at] == '\n'));
        lines += in_block;
    }
    return lines;
}

std::vector<CPiece> c_pieces(const CProgram& c, size_t definitions_line) {
    constexpr std::string_view DEFINITION_START = "\nstatic ";
    const std::string& text = c.text;
    std::vector<CPiece> pieces{};
    size_t line = definitions_line;
    for (size_t at = c.definitions_at; at < c.entry_at;) {
        size_t next = text.find(DEFINITION_START, at);
        next = next == std::string::npos || next >= c.entry_at ? c.entry_at : next + 1;
        pieces.push_back({at, next, line});
        line += lines_in(text, at, next);
        at = next;
    }
    pieces.push_back({c.entry_at, text.size(), line});
    return pieces;
}

struct Shares {
    std::vector<std::vector<size_t>> pieces{};  // per part, its pieces in text order
    std::vector<uint64_t> bytes{};
};

// Longest first, each to the part with the least so far.
Shares share_out(const std::vector<CPiece>& pieces, size_t parts) {
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return bytes_of(pieces[a]) > bytes_of(pieces[b]); });
    Shares shares{std::vector<std::vector<size_t>>(parts), std::vector<uint64_t>(parts, 0)};
    for (size_t piece : order) {
        const size_t least = size_t(std::min_element(shares.bytes.begin(), shares.bytes.end()) - shares.bytes.begin());
        shares.pieces[least].push_back(piece);
        shares.bytes[least] += bytes_of(pieces[piece]);
    }
    for (auto& share : shares.pieces) std::sort(share.begin(), share.end());
    return shares;
}

void put_line_mark(std::string& out, size_t line) {
    out += "#line ";
    out += std::to_string(line);
    out += '\n';
}

}  // namespace

std::vector<std::string> c_parts(const CProgram& c, const CPartRule& rule) {
    const std::string& text = c.text;
    if (c.prototypes_at > c.definitions_at || c.definitions_at > c.entry_at || c.entry_at >= text.size() ||
        rule.min_bytes == 0) {
        return {};
    }
    const uint64_t code_bytes = text.size() - c.definitions_at;
    const size_t most = std::min<uint64_t>(C_PARTS_MAX, code_bytes / rule.min_bytes);
    if (most < 2) return {};
    const size_t prototypes_line = 1 + lines_in(text, 0, c.prototypes_at);
    const size_t definitions_line = prototypes_line + lines_in(text, c.prototypes_at, c.definitions_at);
    const std::vector<CPiece> pieces = c_pieces(c, definitions_line);
    // As many parts as keep each above the least size: large functions make fewer.
    Shares shares{};
    for (size_t parts = std::min(most, pieces.size()); parts >= 2 && shares.pieces.empty(); --parts) {
        shares = share_out(pieces, parts);
        if (*std::min_element(shares.bytes.begin(), shares.bytes.end()) < rule.min_bytes) shares = {};
    }
    if (shares.pieces.empty()) return {};
    if (rule.balanced && *std::max_element(shares.bytes.begin(), shares.bytes.end()) * 2 > code_bytes) return {};
    std::vector<size_t> order(shares.pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return shares.bytes[a] > shares.bytes[b]; });
    const std::string_view prelude(text.data(), c.prototypes_at);
    const std::string_view prototypes(text.data() + c.prototypes_at, c.definitions_at - c.prototypes_at);
    std::vector<std::string> out(order.size());
    for (size_t k = 0; k < order.size(); ++k) {
        std::string& part = out[k];
        const std::vector<size_t>& share = shares.pieces[order[k]];
        part.reserve(prelude.size() + prototypes.size() + shares.bytes[order[k]] + 64 + 32 * share.size());
        part += prelude;
        // From here on the program's functions are seen by the other parts; hidden, they are called directly
        // rather than through a table of addresses, which would tie the code to where it lies.
        part += "#define static __attribute__((visibility(\"hidden\")))\n";
        put_line_mark(part, prototypes_line);
        part += prototypes;
        for (size_t piece : share) {
            put_line_mark(part, pieces[piece].line);
            part.append(text, pieces[piece].begin, bytes_of(pieces[piece]));
        }
    }
    return out;
}

CPartRule c_part_rule() {
    const char* setting = std::getenv("SIMLANG_C_PART_BYTES");
    if (setting == nullptr || *setting == '\0') return {};
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(setting, &end, 10);
    if (*end != '\0' || bytes == 0) return {};
    return {uint64_t(bytes), false};
}

}  // namespace simlang
