// picture: draws the game's pictures into an asset folder: korvella_picture_tool <asset folder>; or, with
// `--icons <folder> <size>...`, the window icon for the desktop's icon theme at each size, as
// "<N>x<N>/apps/org.korvella.Korvella.png".
// The window icon, "window/korvella.png": a dark chip with a gold gate and its pins; and the symbols that
// rich text shows inline, "bbcode/*.png": a signal lamp on the same dark chip, about a text line high (on,
// off and its colour-blind form in the bit colours, a hollow lamp for high impedance, an amber lamp with an
// exclamation mark for an error). Shapes are sampled 4 x 4 per pixel for smooth edges. Each file is written
// to a temporary name and renamed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas.hpp"
#include "component_sprites.hpp"
#include "board_screen_pictures.hpp"
#include "popup_pictures.hpp"
#include "cursor_pictures.hpp"
#include "file_explorer_pictures.hpp"
#include "menu_pictures.hpp"
#include "value_pictures.hpp"
#include "wire_pictures.hpp"

namespace {

using namespace picture;

constexpr int SYMBOL_PIXELS = 36;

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

// The icon is laid out on a square of ICON_PIXELS units and drawn at any size.
Picture draw_window_icon(int pixels = ICON_PIXELS) {
    const Rgba& chip = CHIP;
    const Rgba& edge = EDGE;
    const Rgba& gold = GOLD;
    const Rgba& pin = PIN;
    const float scale = float(pixels) / ICON_PIXELS;
    Picture icon = blank_picture(pixels, pixels);
    auto draw = [&](const Shape& shape, Rgba color) {
        const Shape scaled = [&](float x, float y) { return shape(x / scale, y / scale); };
        paint(icon, scaled, color);
    };
    for (float y : {14.0f, 26.0f, 38.0f, 50.0f}) {
        draw(rounded_rect(2, y - 2.5f, 12, y + 2.5f, 1.5f), pin);
        draw(rounded_rect(52, y - 2.5f, 62, y + 2.5f, 1.5f), pin);
    }
    draw(rounded_rect(8, 4, 56, 60, 8), edge);
    draw(rounded_rect(10, 6, 54, 58, 6.5f), chip);
    draw(segment(15, 24, 24, 24, 2.2f), gold);
    draw(segment(15, 40, 24, 40, 2.2f), gold);
    draw(gate_body(22, 18, 43, 46), gold);
    draw(circle(46.5f, 32, 3.2f), gold);
    draw(gate_body(26, 22, 39.5f, 42), chip);
    draw(segment(46, 32, 50, 32, 2.2f), gold);
    return icon;
}

// Nothing for a size that is no whole number from 1 to 1024.
std::vector<NamedPicture> draw_desktop_icons(const std::filesystem::path& folder,
                                             const std::vector<std::string>& sizes) {
    std::vector<NamedPicture> icons;
    for (const std::string& text : sizes) {
        char* end = nullptr;
        const long size = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || size < 1 || size > 1024) return {};
        icons.emplace_back(folder / (text + "x" + text) / "apps" / "org.korvella.Korvella.png",
                           draw_window_icon(int(size)));
    }
    return icons;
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

bool write_pictures(const std::vector<NamedPicture>& pictures) {
    for (const auto& [file, picture] : pictures) {
        if (!write_png(file, picture)) {
            std::fprintf(stderr, "Failed to write %s\n", file.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<NamedPicture> icons =
        argc >= 4 && std::string(argv[1]) == "--icons"
            ? draw_desktop_icons(argv[2], std::vector<std::string>(argv + 3, argv + argc))
            : std::vector<NamedPicture>{};
    if (!icons.empty()) return write_pictures(icons) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <asset folder> | --icons <icon theme folder> <size>...\n", argv[0]);
        return 2;
    }
    std::filesystem::path assets = argv[1];
    std::vector<std::pair<std::filesystem::path, Picture>> pictures;
    pictures.emplace_back(assets / "window" / "korvella.png", draw_window_icon());
    for (const SymbolPicture& symbol : SYMBOLS) pictures.emplace_back(assets / symbol.file, draw_symbol(symbol.light, symbol.mark));
    for (auto& [file, picture] : draw_value_pictures(assets / "font")) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_wire_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_component_pictures(assets / "font")) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_popup_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_menu_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_board_screen_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_cursor_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    for (auto& [file, picture] : draw_file_explorer_pictures()) pictures.emplace_back(assets / file, std::move(picture));
    return write_pictures(pictures) ? 0 : 1;
}
