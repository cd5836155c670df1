// picture: draws the game's pictures into an asset folder: korvella_picture_tool <asset folder>.
// The window icon, "window/korvella.png": a dark chip with a gold gate and its pins; and the symbols that
// rich text shows inline, "bbcode/*.png": a signal lamp on the same dark chip, about a text line high (on,
// off and its colour-blind form in the bit colours, a hollow lamp for high impedance, an amber lamp with an
// exclamation mark for an error). Shapes are sampled 4 x 4 per pixel for smooth edges. Each file is written
// to a temporary name and renamed.
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int ICON_PIXELS = 64;
constexpr int SYMBOL_PIXELS = 36;
constexpr int SAMPLES = 4;

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels{};
};

Picture blank_picture(int width, int height) {
    return {width, height, std::vector<Rgba>(size_t(width) * size_t(height))};
}

// A shape is a coverage test in picture units (0 to width, 0 to height).
using Shape = std::function<bool(float x, float y)>;

void paint(Picture& picture, const Shape& shape, Rgba color) {
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) {
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    float x = float(px) + (float(sx) + 0.5f) / SAMPLES;
                    float y = float(py) + (float(sy) + 0.5f) / SAMPLES;
                    hits += shape(x, y) ? 1 : 0;
                }
            }
            float coverage = float(hits) / (SAMPLES * SAMPLES) * color.a;
            if (coverage <= 0.0f) continue;
            Rgba& p = picture.pixels[size_t(py) * size_t(picture.width) + size_t(px)];
            float out_a = coverage + p.a * (1.0f - coverage);
            auto mix = [&](float over, float under) {
                return out_a > 0.0f ? (over * coverage + under * p.a * (1.0f - coverage)) / out_a : 0.0f;
            };
            p = {mix(color.r, p.r), mix(color.g, p.g), mix(color.b, p.b), out_a};
        }
    }
}

Shape rounded_rect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        float cx = std::clamp(x, x0 + radius, x1 - radius);
        float cy = std::clamp(y, y0 + radius, y1 - radius);
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape segment(float x0, float y0, float x1, float y1, float half_width) {
    return [=](float x, float y) {
        float dx = x1 - x0;
        float dy = y1 - y0;
        float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        float ex = x - (x0 + t * dx);
        float ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= half_width * half_width;
    };
}

// A gate body: a flat back and a round front, facing right.
Shape gate_body(float x0, float y0, float x1, float y1) {
    float radius = (y1 - y0) / 2.0f;
    float cy = (y0 + y1) / 2.0f;
    float front = x1 - radius;
    return [=](float x, float y) {
        if (y < y0 || y > y1 || x < x0) return false;
        if (x <= front) return true;
        return (x - front) * (x - front) + (y - cy) * (y - cy) <= radius * radius;
    };
}

const Rgba CHIP{0.16f, 0.19f, 0.27f, 1.0f};
const Rgba EDGE{0.36f, 0.42f, 0.55f, 1.0f};
const Rgba GOLD{0.89f, 0.62f, 0.27f, 1.0f};
const Rgba PIN{0.75f, 0.78f, 0.82f, 1.0f};

Picture draw_window_icon() {
    const Rgba& chip = CHIP;
    const Rgba& edge = EDGE;
    const Rgba& gold = GOLD;
    const Rgba& pin = PIN;
    Picture icon = blank_picture(ICON_PIXELS, ICON_PIXELS);
    for (float y : {14.0f, 26.0f, 38.0f, 50.0f}) {
        paint(icon, rounded_rect(2, y - 2.5f, 12, y + 2.5f, 1.5f), pin);
        paint(icon, rounded_rect(52, y - 2.5f, 62, y + 2.5f, 1.5f), pin);
    }
    paint(icon, rounded_rect(8, 4, 56, 60, 8), edge);
    paint(icon, rounded_rect(10, 6, 54, 58, 6.5f), chip);
    paint(icon, segment(15, 24, 24, 24, 2.2f), gold);
    paint(icon, segment(15, 40, 24, 40, 2.2f), gold);
    paint(icon, gate_body(22, 18, 43, 46), gold);
    paint(icon, circle(46.5f, 32, 3.2f), gold);
    paint(icon, gate_body(26, 22, 39.5f, 42), chip);
    paint(icon, segment(46, 32, 50, 32, 2.2f), gold);
    return icon;
}

enum class LampMark { none, hollow, exclamation };

// A lamp on a small chip: its light, a glint while lit, and what is marked on it.
Picture draw_symbol(Rgba light, LampMark mark) {
    constexpr float S = SYMBOL_PIXELS;
    constexpr float C = S / 2.0f;
    Picture symbol = blank_picture(SYMBOL_PIXELS, SYMBOL_PIXELS);
    paint(symbol, rounded_rect(1, 1, S - 1, S - 1, 7), EDGE);
    paint(symbol, rounded_rect(2.5f, 2.5f, S - 2.5f, S - 2.5f, 5.5f), CHIP);
    paint(symbol, circle(C, C, 11.5f), {0.08f, 0.09f, 0.13f, 1.0f});
    if (mark == LampMark::hollow) {
        paint(symbol, circle(C, C, 10.0f), light);
        paint(symbol, circle(C, C, 6.5f), CHIP);
        return symbol;
    }
    paint(symbol, circle(C, C, 10.0f), light);
    paint(symbol, circle(C - 3.5f, C - 3.5f, 3.0f), {1.0f, 1.0f, 1.0f, 0.45f});
    if (mark == LampMark::exclamation) {
        const Rgba ink{0.16f, 0.11f, 0.05f, 1.0f};
        paint(symbol, segment(C, C - 6.0f, C, C + 1.5f, 1.8f), ink);
        paint(symbol, circle(C, C + 5.5f, 1.9f), ink);
    }
    return symbol;
}

struct SymbolPicture {
    const char* file = "";
    Rgba light{};
    LampMark mark = LampMark::none;
};

// The lamps take the colours rich text gives the bits 1, 0 (and 0 for colour-blind players) and Z.
const SymbolPicture SYMBOLS[] = {
    {"bbcode/ON.png", {0.09f, 0.58f, 0.15f, 1.0f}, LampMark::none},
    {"bbcode/OFF.png", {0.81f, 0.34f, 0.38f, 1.0f}, LampMark::none},
    {"bbcode/OFF_colorblind.png", {0.83f, 0.41f, 1.0f, 1.0f}, LampMark::none},
    {"bbcode/Z.png", {0.51f, 0.51f, 0.44f, 1.0f}, LampMark::hollow},
    {"bbcode/E.png", GOLD, LampMark::exclamation},
};

std::vector<uint8_t> to_bytes(const Picture& picture) {
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : picture.pixels) {
        bytes.insert(bytes.end(), {channel(p.r), channel(p.g), channel(p.b), channel(p.a)});
    }
    return bytes;
}

bool write_png(const std::filesystem::path& file, const Picture& picture) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    std::vector<uint8_t> bytes = to_bytes(picture);
    if (stbi_write_png(temporary.c_str(), picture.width, picture.height, 4, bytes.data(), picture.width * 4) == 0) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path assets = argv[1];
    std::vector<std::pair<std::filesystem::path, Picture>> pictures;
    pictures.emplace_back(assets / "window" / "korvella.png", draw_window_icon());
    for (const SymbolPicture& symbol : SYMBOLS) pictures.emplace_back(assets / symbol.file, draw_symbol(symbol.light, symbol.mark));
    for (const auto& [file, picture] : pictures) {
        if (!write_png(file, picture)) {
            std::fprintf(stderr, "Failed to write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
