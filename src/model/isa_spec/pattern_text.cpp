/*
 * Builds the text by alternating pieces and arguments, with a last piece after the final argument
 * if there is one.
 */
#include "model/isa_spec/pattern_text.hpp"

#include "model/core/errors.hpp"

namespace korvella {

std::string resolve(const ParametrizedPattern& pattern, const std::vector<std::string>& args) {
    const std::vector<std::string>& texts = pattern.texts;
    const std::vector<int64_t>& parameters = pattern.parameters;
    KV_CHECK(texts.size() >= parameters.size(), "a pattern has a text piece before every parameter");
    std::string text;
    // A parameter is an index into args, so order and repetition are free: pieces "a", "b", "c"
    // with parameters 1, 0 and arguments "x", "y" give "aybxc".
    for (size_t i = 0; i < parameters.size(); ++i) {
        int64_t parameter = parameters[i];
        KV_CHECK(parameter >= 0 && static_cast<size_t>(parameter) < args.size(), "an argument for every parameter");
        text += texts[i];
        text += args[static_cast<size_t>(parameter)];
    }
    if (texts.size() > parameters.size()) text += texts.back();
    return text;
}

}  // namespace korvella
