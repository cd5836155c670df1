#include "model/isa_spec/isa_read.hpp"

namespace korvella {

std::string isa_message(const TranslatableText& text, const std::vector<Placeholder>& placeholders) {
    std::string message = translate(text, placeholders);
    if (!message.empty()) return message;
    return fill_placeholders(replace_nbsp(text.default_text), placeholders);
}

}  // namespace korvella
