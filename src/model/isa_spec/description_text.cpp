#include "model/isa_spec/description_text.hpp"

#include "model/isa_spec/parse.hpp"

namespace korvella {

namespace {

constexpr CharSet NAME_CONTINUES = char_set("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");

const DescriptionPiece* piece_at(std::string_view text, size_t pos, const std::vector<DescriptionPiece>& pieces) {
    const DescriptionPiece* best = nullptr;
    for (const DescriptionPiece& piece : pieces) {
        if (piece.name.empty() || (best != nullptr && piece.name.size() <= best->name.size())) continue;
        if (text.compare(pos, piece.name.size(), piece.name) != 0) continue;
        size_t after = pos + piece.name.size();
        if (after < text.size() && has_char(NAME_CONTINUES, text[after])) continue;
        best = &piece;
    }
    return best;
}

}  // namespace

std::string fill_description(std::string_view description, const std::vector<DescriptionPiece>& pieces) {
    std::string filled;
    size_t pos = 0;
    while (pos < description.size()) {
        char c = description[pos++];
        const DescriptionPiece* piece = c == '%' ? piece_at(description, pos, pieces) : nullptr;
        if (piece == nullptr) {
            filled.push_back(c);
            continue;
        }
        filled += piece->text;
        pos += piece->name.size();
    }
    return filled;
}

std::string escape_markup(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '[') escaped.push_back('\\');
        escaped.push_back(c);
    }
    return escaped;
}

}  // namespace korvella
