#include "shader_source.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace korvella::engine {

namespace {

bool read_text(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// The file named by an include line, or empty for any other line.
std::string included_name(const std::string& line) {
    size_t start = line.find_first_not_of(" \t");
    const std::string directive = "#include";
    if (start == std::string::npos || line.compare(start, directive.size(), directive) != 0) return {};
    size_t open = line.find('"', start + directive.size());
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return {};
    return line.substr(open + 1, close - open - 1);
}

struct Expansion {
    int next_source = 1;
    std::string error{};
};

bool expand(const std::string& path, int source, int depth, Expansion& expansion, std::string& out) {
    if (depth > MAX_SHADER_INCLUDE_DEPTH) {
        expansion.error = "include cycle at " + path;
        return false;
    }
    std::string text;
    if (!read_text(path, text)) {
        expansion.error = "cannot read " + path;
        return false;
    }
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string name = included_name(line);
        if (name.empty()) {
            out += line + "\n";
            continue;
        }
        int included = expansion.next_source++;
        out += "#line 1 " + std::to_string(included) + "\n";
        std::string included_path = (std::filesystem::path(path).parent_path() / name).string();
        if (!expand(included_path, included, depth + 1, expansion, out)) return false;
        out += "#line " + std::to_string(number + 1) + " " + std::to_string(source) + "\n";
    }
    return true;
}

}  // namespace

ShaderSource read_shader_source(const std::string& path) {
    ShaderSource source;
    Expansion expansion;
    if (!expand(path, 0, 0, expansion, source.text)) return {{}, expansion.error};
    return source;
}

}  // namespace korvella::engine
