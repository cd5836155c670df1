/*
 * Draws antialiased shapes into a float RGBA picture and saves it as PNG. A Shape is a yes-or-no
 * test on a point, so shapes combine by combining their answers; paint turns those answers into a
 * coverage per pixel and paint_coverage hands that to blend_over. All drawing ends in blend_over,
 * so later calls lie on top of earlier ones. Colours are kept unmultiplied by their alpha
 * throughout.
 */
#include "canvas.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace picture {

namespace {

constexpr int SAMPLES = 4;

std::vector<uint8_t> to_bytes(const Picture& picture) {
    std::vector<uint8_t> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    // Clamps before rounding so that out-of-range values cannot wrap in a byte; 0.5 becomes 128.
    auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : picture.pixels) {
        bytes.insert(bytes.end(), {channel(p.r), channel(p.g), channel(p.b), channel(p.a)});
    }
    return bytes;
}

}  // namespace

// The "over" operator for colours not multiplied by alpha, hence the division by the resulting
// alpha. White at alpha 0.5 and coverage 0.5 over opaque black covers 0.25 and gives an opaque
// grey of 0.25; over a fully clear pixel it stays white, with alpha 0.25.
void blend_over(Rgba& under, Rgba over, float coverage) {
    float cover = coverage * over.a;
    if (cover <= 0.0f) return;
    float out_a = cover + under.a * (1.0f - cover);
    auto mix = [&](float top, float bottom) {
        return out_a > 0.0f ? (top * cover + bottom * under.a * (1.0f - cover)) / out_a : 0.0f;
    };
    under = {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), out_a};
}

Picture blank_picture(int width, int height) {
    return {width, height, std::vector<Rgba>(size_t(width) * size_t(height))};
}

// Rows follow one another from y = 0: at width 100, (3, 2) is element 203. x and y must lie inside
// the picture.
Rgba& pixel(Picture& picture, int x, int y) { return picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)]; }

void paint(Picture& picture, const Shape& shape, Rgba color) {
    paint_coverage(
        picture,
        [&](int px, int py) {
            int hits = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the pixel, so coverage moves in steps of 1/16.
                    float x = float(px) + (float(sx) + 0.5f) / SAMPLES;
                    float y = float(py) + (float(sy) + 0.5f) / SAMPLES;
                    hits += shape(x, y) ? 1 : 0;
                }
            }
            return float(hits) / (SAMPLES * SAMPLES);
        },
        color);
}

void paint_coverage(Picture& picture, const std::function<float(int x, int y)>& coverage, Rgba color) {
    for (int py = 0; py < picture.height; ++py) {
        for (int px = 0; px < picture.width; ++px) blend_over(pixel(picture, px, py), color, coverage(px, py));
    }
}

Shape rounded_rect(float x0, float y0, float x1, float y1, float radius) {
    return [=](float x, float y) {
        // Clamping finds the nearest point of the rectangle shrunk by the radius; being within the
        // radius of it rounds the corners. The radius may be at most half the shorter side, or the
        // clamp's bounds cross.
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
        // The nearest place along the line, 0 at the start and 1 at the end; the clamp gives round
        // caps. The two ends must differ, because the squared length is the divisor.
        float t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        float ex = x - (x0 + t * dx);
        float ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= half_width * half_width;
    };
}

Shape polygon(std::vector<std::pair<float, float>> points) {
    return [points = std::move(points)](float x, float y) {
        bool inside = false;
        // Even-odd rule: each edge crossed to the right of the point flips the answer, and j
        // starts at the last point to close the outline. An empty list runs no step and contains
        // nothing.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            auto [xi, yi] = points[i];
            auto [xj, yj] = points[j];
            // A horizontal edge fails the first test, so yj - yi is never zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside;
    };
}

// The union: a point in either shape counts.
Shape both(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) || b(x, y); };
}

Shape without(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

void place(Picture& into, const Picture& from, int x, int y) {
    for (int py = 0; py < from.height; ++py) {
        for (int px = 0; px < from.width; ++px) {
            int tx = x + px;
            int ty = y + py;
            // Parts that stick out are cut off, so x and y may be negative.
            if (tx < 0 || ty < 0 || tx >= into.width || ty >= into.height) continue;
            Rgba over = from.pixels[size_t(py) * size_t(from.width) + size_t(px)];
            blend_over(pixel(into, tx, ty), {over.r, over.g, over.b, 1.0f}, over.a);
        }
    }
}

bool write_png(const std::filesystem::path& file, const Picture& picture) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temporary = file;
    // The temporary file stands beside the target, so the rename replaces it in one step and a
    // failed encoding leaves an existing picture untouched.
    temporary += ".tmp";
    std::vector<uint8_t> bytes = to_bytes(picture);
    if (stbi_write_png(temporary.c_str(), picture.width, picture.height, 4, bytes.data(), picture.width * 4) == 0) {
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace picture
