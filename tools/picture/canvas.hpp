// canvas: what the picture tool draws with. A picture is RGBA in floats; a shape is a coverage test in picture
// units (0 to width, 0 to height, y downward), painted over what is there with 4 x 4 samples per pixel for
// smooth edges. PNG files are written to a temporary name and renamed.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace picture {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

inline const Rgba OPAQUE_WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr int ICON_PIXELS = 64;  // the side of every square icon

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels{};
};

// A picture to write, by its path below the asset folder.
using NamedPicture = std::pair<std::filesystem::path, Picture>;

Picture blank_picture(int width, int height);
Rgba& pixel(Picture& picture, int x, int y);
// `over` painted over the pixel with `coverage` (0 to 1) of its alpha.
void blend_over(Rgba& under, Rgba over, float coverage);

using Shape = std::function<bool(float x, float y)>;

void paint(Picture& picture, const Shape& shape, Rgba color);
// Each pixel set by `coverage` (0 to 1 at its centre), painted over what is there.
void paint_coverage(Picture& picture, const std::function<float(int x, int y)>& coverage, Rgba color);

Shape rounded_rect(float x0, float y0, float x1, float y1, float radius);
Shape circle(float cx, float cy, float radius);
Shape segment(float x0, float y0, float x1, float y1, float half_width);
// The points (x, y) in order, as one closed outline (even-odd rule).
Shape polygon(std::vector<std::pair<float, float>> points);
Shape both(Shape a, Shape b);     // the union
Shape without(Shape a, Shape b);  // a minus b

// `from` painted over `into` with its top-left corner at (x, y).
void place(Picture& into, const Picture& from, int x, int y);

bool write_png(const std::filesystem::path& file, const Picture& picture);

}  // namespace picture
