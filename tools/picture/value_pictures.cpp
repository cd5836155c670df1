/*
 * Paints each picture from code: shapes and text are laid over a blank canvas from back to front,
 * so the order of the paint calls decides what stays visible. Sheets with several cells are built
 * from small pictures, one per cell, which are placed on a larger atlas at a column and row
 * computed from their index. Text takes two steps, a coverage map made from the font and then a
 * coloured paint through that map. draw_value_pictures loads the font once, runs the drawing
 * functions and pairs each result with its relative path.
 */
#include "value_pictures.hpp"

#include "font_raster.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace picture {

namespace {

// Colours shared with the window icon and the rich-text symbols: the chip, its edge, gold, and the bit colours.
const Rgba CHIP{0.16f, 0.19f, 0.27f, 1.0f};
const Rgba EDGE{0.36f, 0.42f, 0.55f, 1.0f};
const Rgba GOLD{0.89f, 0.62f, 0.27f, 1.0f};
const Rgba BIT_ON{0.09f, 0.58f, 0.15f, 1.0f};
const Rgba BIT_OFF{0.81f, 0.34f, 0.38f, 1.0f};
const Rgba INK{0.05f, 0.06f, 0.08f, 1.0f};
// Zero alpha serves as a switch in TILES: a tile whose major colour is CLEAR gets no major lines.
const Rgba CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

// Moves each channel the given fraction of its way to 1, so it cannot overshoot for amounts from 0
// to 1: 0.16 lightened by 0.35 gives 0.16 + 0.84 * 0.35 = 0.454. Alpha is kept.
Rgba lighter(Rgba c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount, c.a};
}

Rgba darker(Rgba c, float amount) { return {c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a}; }

// Multiplies the alpha instead of replacing it, so fading a colour that is already translucent
// makes it fainter still.
Rgba faded(Rgba c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// ---- Text from the game's bold font (fonts through font_raster) ----

// Coverage (0 to 1) of a line of text whose left end of the baseline is at (x, baseline), `em` pixels to the em.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<float> values{};

    float at(int x, int y) const {
        // Reading outside the map gives 0, which lets grown() probe neighbours past the border
        // without bounds checks of its own.
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return values[size_t(y) * size_t(width) + size_t(x)];
    }
};

// Sums the unrounded advances without kerning, exactly as text_coverage moves its pen; the two
// must stay in step or centred text drifts to one side.
float text_width(const Font& font, const std::string& text, float em) {
    float scale = stbtt_ScaleForMappingEmToPixels(&font.info, em);
    float width = 0.0f;
    for (char c : text) {
        int advance = 0;
        int bearing = 0;
        // Each char is passed as a whole codepoint, so the text has to be plain ASCII; a
        // multi-byte character would be looked up byte by byte.
        stbtt_GetCodepointHMetrics(&font.info, c, &advance, &bearing);
        width += float(advance) * scale;
    }
    return width;
}

TextCoverage text_coverage(const Font& font, const std::string& text, float x, float baseline, float em, int width,
                           int height) {
    TextCoverage coverage{width, height, std::vector<float>(size_t(width) * size_t(height))};
    float scale = stbtt_ScaleForMappingEmToPixels(&font.info, em);
    for (char c : text) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The fractional part of the pen position goes to the rasteriser and the whole part is
        // added back when pixels are placed: at x = 7.25 the glyph is rendered shifted by 0.25 and
        // then moved by 7. Dropping either half would misplace the glyphs.
        float shift_x = x - std::floor(x);
        float shift_y = baseline - std::floor(baseline);
        stbtt_GetCodepointBitmapBoxSubpixel(&font.info, c, scale, scale, shift_x, shift_y, &x0, &y0, &x1, &y1);
        // A glyph without ink, such as a space, has an empty box; the minimum of 1 keeps the
        // buffer non-empty, and the loops below then run zero times.
        std::vector<unsigned char> glyph(size_t(std::max(x1 - x0, 1)) * size_t(std::max(y1 - y0, 1)));
        stbtt_MakeCodepointBitmapSubpixel(&font.info, glyph.data(), x1 - x0, y1 - y0, x1 - x0, scale, scale, shift_x,
                                          shift_y, c);
        for (int gy = 0; gy < y1 - y0; ++gy) {
            for (int gx = 0; gx < x1 - x0; ++gx) {
                int px = int(std::floor(x)) + x0 + gx;
                int py = int(std::floor(baseline)) + y0 + gy;
                // Parts of a glyph beyond the map are clipped, not wrapped into the next row.
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                float& value = coverage.values[size_t(py) * size_t(width) + size_t(px)];
                // Neighbouring glyphs may share a pixel, so their coverage adds up and is capped
                // at 1.
                value = std::min(1.0f, value + glyph[size_t(gy) * size_t(x1 - x0) + size_t(gx)] / 255.0f);
            }
        }
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&font.info, c, &advance, &bearing);
        // The advance stays fractional, so rounding errors do not build up along the line.
        x += float(advance) * scale;
    }
    return coverage;
}

// The coverage grown by `radius` pixels: an outline around the text.
TextCoverage grown(const TextCoverage& coverage, float radius) {
    TextCoverage outline{coverage.width, coverage.height, std::vector<float>(coverage.values.size())};
    // Rounding up is enough: a pixel one step beyond this reach is more than radius + 0.5 away and
    // would weigh nothing.
    int reach = int(std::ceil(radius));
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            float best = 0.0f;
            for (int dy = -reach; dy <= reach; ++dy) {
                for (int dx = -reach; dx <= reach; ++dx) {
                    // The weight falls from 1 to 0 over one pixel around the radius, which gives
                    // the outline a soft edge. For radius 2, a neighbour at distance 1 weighs 1,
                    // at distance 2 it weighs 0.5, and the diagonal one at 2.24 about 0.26.
                    float weight = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                    // Taking the maximum, not the sum, keeps the result between 0 and 1 however
                    // many covered pixels are near.
                    best = std::max(best, coverage.at(x + dx, y + dy) * weight);
                }
            }
            outline.values[size_t(y) * size_t(coverage.width) + size_t(x)] = best;
        }
    }
    return outline;
}

// Text centred on x, on the baseline, painted over the picture; with an outline when `outline` is above 0.
void draw_text(Picture& picture, const Font& font, const std::string& text, float centre_x, float baseline, float em,
               Rgba color, float outline = 0.0f, Rgba outline_color = INK) {
    float left = centre_x - text_width(font, text, em) / 2.0f;
    // The map has the picture's own size, so both share pixel coordinates and the paint callbacks
    // need no offset.
    TextCoverage coverage = text_coverage(font, text, left, baseline, em, picture.width, picture.height);
    if (outline > 0.0f) {
        // The grown map covers the inside of the letters as well as their surroundings, so it has
        // to be painted before the text, which then covers its middle.
        TextCoverage ring = grown(coverage, outline);
        paint_coverage(picture, [&](int x, int y) { return ring.at(x, y); }, outline_color);
    }
    paint_coverage(picture, [&](int x, int y) { return coverage.at(x, y); }, color);
}

// ---- state_text.png: white glyphs with a dark outline, tinted by the shaders ----

constexpr int GLYPH_WIDTH = 28;
// Cells of 28 x 36 pixels in 16 columns and 2 rows make an atlas of 448 x 72. A change to the cell
// or grid size also moves every glyph in the atlas.
constexpr int GLYPH_HEIGHT = 36;
constexpr int GLYPH_COLUMNS = 16;
constexpr int GLYPH_ROWS = 2;
constexpr float GLYPH_EM = 33.0f;
constexpr float GLYPH_BASELINE = 30.0f;

Picture draw_state_text(const Font& font) {
    Picture atlas = blank_picture(GLYPH_WIDTH * GLYPH_COLUMNS, GLYPH_HEIGHT * GLYPH_ROWS);
    std::string glyphs = STATE_TEXT_GLYPHS;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Drawing into a separate cell cuts the two-pixel outline off at the cell's border, so it
        // cannot bleed into the neighbouring glyph.
        Picture cell = blank_picture(GLYPH_WIDTH, GLYPH_HEIGHT);
        draw_text(cell, font, std::string(1, glyphs[i]), GLYPH_WIDTH / 2.0f, GLYPH_BASELINE, GLYPH_EM, OPAQUE_WHITE,
                  2.0f);
        // Index 20, the '#', goes to column 4 of row 1, at pixel (112, 36). The 24 glyphs leave
        // the last 8 cells blank.
        place(atlas, cell, int(i % GLYPH_COLUMNS) * GLYPH_WIDTH, int(i / GLYPH_COLUMNS) * GLYPH_HEIGHT);
    }
    return atlas;
}

// ---- component_addon/buttons.png: 12 cells across, 4 looks down ----

constexpr int BUTTON_PIXELS = 64;
constexpr int BUTTON_CELLS = 12;
constexpr int BUTTON_LOOKS = 4;

// The order matches the rows of the button atlas, as listed in draw_buttons.
enum class Look { normal, hovered, pressed, other };

// The body of a button in a look: hovered lightens it and rims it white, pressed darkens it.
Rgba body_color(Rgba base, Look look) {
    switch (look) {
    case Look::normal:
    case Look::other: return base;
    case Look::hovered: return lighter(base, 0.25f);
    case Look::pressed: return darker(base, 0.3f);
    }
    // Reached only by a value that is none of the enumerators.
    return base;
}

// A shape drawn 128 pixels wide for a quad twice as wide as high: the shader stretches the cell over it.
Shape squeezed(Shape shape) {
    // Doubling x makes cell column 32 sample design column 64, so a 128-wide design fits a 64-wide
    // cell at half width. The shape is moved into the lambda, which therefore owns it after this
    // function returns.
    return [shape = std::move(shape)](float x, float y) { return shape(2.0f * x, y); };
}

void draw_round_button(Picture& cell, Rgba base, Look look) {
    constexpr float C = BUTTON_PIXELS / 2.0f;
    // Three discs from back to front: a shadow 1.5 pixels lower, the rim, and a body 2.5 pixels
    // smaller in radius that leaves the rim showing as a ring.
    paint(cell, circle(C, C + 1.5f, 28.0f), faded(INK, 0.5f));
    paint(cell, circle(C, C, 28.0f), look == Look::hovered ? OPAQUE_WHITE : lighter(base, 0.35f));
    paint(cell, circle(C, C, 25.5f), body_color(base, look));
}

void draw_square_button(Picture& cell, Rgba base, Look look, bool wide) {
    // A wide button is laid out 128 units across and goes through squeezed(), which keeps its
    // corners and margins in proportion once the cell is stretched again.
    float right = wide ? 2.0f * BUTTON_PIXELS : float(BUTTON_PIXELS);
    auto shape = [&](Shape s) { return wide ? squeezed(std::move(s)) : s; };
    paint(cell, shape(rounded_rect(4, 6, right - 4, 61, 9)), faded(INK, 0.5f));
    paint(cell, shape(rounded_rect(4, 4, right - 4, 59, 9)),
          look == Look::hovered ? OPAQUE_WHITE : lighter(base, 0.35f));
    // The body stays 2.5 units inside the rim on each side, while the shadow shows only below,
    // since it reaches y = 61 and the rim ends at 59.
    paint(cell, shape(rounded_rect(6.5f, 6.5f, right - 6.5f, 56.5f, 7)), body_color(base, look));
}

// Icons, drawn on a 64-pixel cell; a pressed button shows its icon a pixel lower.
void draw_link_icon(Picture& cell, bool linked, float dy) {
    // Two rings that overlap between x = 26 and 38 read as joined chain links; the unlinked case
    // draws a plus sign instead.
    if (linked) {
        paint(cell, without(rounded_rect(12, 23 + dy, 38, 41 + dy, 9), rounded_rect(17, 28 + dy, 33, 36 + dy, 4)),
              OPAQUE_WHITE);
        paint(cell, without(rounded_rect(26, 23 + dy, 52, 41 + dy, 9), rounded_rect(31, 28 + dy, 47, 36 + dy, 4)),
              OPAQUE_WHITE);
        return;
    }
    paint(cell, segment(32, 18 + dy, 32, 46 + dy, 3.5f), OPAQUE_WHITE);
    paint(cell, segment(18, 32 + dy, 46, 32 + dy, 3.5f), OPAQUE_WHITE);
}

void draw_jump_icon(Picture& cell, float dy) {
    paint(cell, segment(16, 32 + dy, 40, 32 + dy, 3.5f), OPAQUE_WHITE);
    // The head begins at x = 36, before the shaft ends at 40, so the two join without a gap.
    paint(cell, polygon({{36, 21 + dy}, {48, 32 + dy}, {36, 43 + dy}}), OPAQUE_WHITE);
    paint(cell, segment(49, 20 + dy, 49, 44 + dy, 3.0f), OPAQUE_WHITE);
}

// Wide icons, on the 128-pixel design of squeezed().
void draw_pencil_icon(Picture& cell, float dy) {
    paint(cell, squeezed(segment(56, 44 + dy, 78, 20 + dy, 5.0f)), OPAQUE_WHITE);
    paint(cell, squeezed(polygon({{49, 50 + dy}, {51, 39 + dy}, {58, 46 + dy}})), OPAQUE_WHITE);
}

void draw_eye_icon(Picture& cell, float dy) {
    Shape lens = [dy](float x, float y) {
        // The eye is the overlap of two discs of radius 26 centred at y = 17 and 47. On the middle
        // column it spans 47 - 26 = 21 to 17 + 26 = 43, so it is 22 high and centred on the pupil
        // at y = 32.
        auto inside = [&](float cy) { return (x - 64) * (x - 64) + (y - cy - dy) * (y - cy - dy) <= 26.0f * 26.0f; };
        return inside(17) && inside(47);
    };
    paint(cell, squeezed(lens), OPAQUE_WHITE);
    paint(cell, squeezed(circle(64, 32 + dy, 6.5f)), INK);
}

void draw_stop_icon(Picture& cell, float dy) { paint(cell, rounded_rect(21, 21 + dy, 43, 43 + dy, 3), OPAQUE_WHITE); }

void draw_short_circuit(Picture& cell) {
    // Both panels are translucent, so what lies behind the overlay still shows faintly; the mark
    // is opaque.
    paint(cell, rounded_rect(2, 2, 62, 62, 10), {0.9f, 0.12f, 0.1f, 0.9f});
    paint(cell, rounded_rect(6, 6, 58, 58, 7), {0.55f, 0.05f, 0.05f, 0.55f});
    paint(cell, segment(32, 16, 32, 37, 4.5f), OPAQUE_WHITE);
    paint(cell, circle(32, 47, 4.5f), OPAQUE_WHITE);
}

const Rgba LINK_BLUE{0.16f, 0.55f, 0.75f, 1.0f};
const Rgba SLATE{0.3f, 0.4f, 0.58f, 1.0f};
const Rgba LOCKED_GREY{0.42f, 0.44f, 0.48f, 1.0f};
const Rgba RECORD_RED{0.86f, 0.16f, 0.16f, 1.0f};
const Rgba BASE_GREY{0.55f, 0.58f, 0.63f, 1.0f};

// One cell in one look; look 3 is the button's other state (for most cells: not shown).
void draw_button_cell(Picture& cell, const Font& font, int number, Look look) {
    // Icons and labels take this offset, while the button bodies stay in place.
    float dy = look == Look::pressed ? 1.0f : 0.0f;
    bool hidden = look == Look::other;
    switch (number) {
    case 0:
    case 9:
        // Returning early leaves the cell as blank_picture made it, so this row of the atlas shows
        // nothing for the button.
        if (hidden) return;
        draw_round_button(cell, number == 0 ? LINK_BLUE : LOCKED_GREY, look);
        draw_link_icon(cell, number == 0, dy);
        return;
    case 1:
    case 5:
        if (hidden) return;
        draw_square_button(cell, number == 1 ? SLATE : LOCKED_GREY, look, false);
        draw_jump_icon(cell, dy);
        return;
    case 2:
    case 6:
        if (hidden) return;
        draw_square_button(cell, number == 2 ? GOLD : LOCKED_GREY, look, true);
        if (number == 2) draw_pencil_icon(cell, dy);
        if (number == 6) draw_eye_icon(cell, dy);
        return;
    // The look is ignored, so all four rows hold the same picture.
    case 3: draw_short_circuit(cell); return;
    case 4:
        draw_square_button(cell, SLATE, hidden ? Look::normal : look, false);
        // The fourth look carries the second label, so that state has no hovered or pressed
        // picture of its own.
        draw_text(cell, font, hidden ? "BE" : "LE", 32, 42 + dy, 26, OPAQUE_WHITE);
        return;
    case 10:
        draw_square_button(cell, hidden ? LOCKED_GREY : GOLD, hidden ? Look::normal : look, false);
        draw_text(cell, font, hidden ? "S" : "D", 32, 43 + dy, 30, OPAQUE_WHITE);
        return;
    case 11: {
        // The push button's base: raised (look 3) or pressed in (look 0).
        constexpr float C = BUTTON_PIXELS / 2.0f;
        paint(cell, circle(C, C + 2, 30), faded(INK, 0.55f));
        // Hovering lightens only the outer ring. The normal and pressed looks come out the same,
        // and dy is not used.
        paint(cell, circle(C, C, 30), look == Look::hovered ? lighter(BASE_GREY, 0.3f) : BASE_GREY);
        paint(cell, circle(C, C, 24), hidden ? darker(BASE_GREY, 0.2f) : darker(BASE_GREY, 0.55f));
        return;
    }
    case 7:
        if (hidden) return;
        draw_round_button(cell, RECORD_RED, look);
        // A translucent highlight up and to the left of the centre; it moves with the press
        // although the disc does not.
        paint(cell, circle(25, 25 + dy, 6), faded(OPAQUE_WHITE, 0.45f));
        return;
    case 8:
        if (hidden) return;
        // The base is already darkened, so the pressed look darkens twice: red goes from 0.86 to
        // 0.60 and then to 0.42.
        draw_square_button(cell, darker(RECORD_RED, 0.3f), look, false);
        draw_stop_icon(cell, dy);
        return;
    }
}

Picture draw_buttons(const Font& font) {
    Picture atlas = blank_picture(BUTTON_PIXELS * BUTTON_CELLS, BUTTON_PIXELS * BUTTON_LOOKS);
    // The position in this array is the atlas row, so reordering it changes which look is found at
    // which height.
    const Look looks[BUTTON_LOOKS] = {Look::normal, Look::hovered, Look::pressed, Look::other};
    for (int number = 0; number < BUTTON_CELLS; ++number) {
        for (int look = 0; look < BUTTON_LOOKS; ++look) {
            Picture cell = blank_picture(BUTTON_PIXELS, BUTTON_PIXELS);
            draw_button_cell(cell, font, number, looks[look]);
            place(atlas, cell, number * BUTTON_PIXELS, look * BUTTON_PIXELS);
        }
    }
    return atlas;
}

// ---- component_addon/segment_display.png: the face, then segments a to g and the point, one per cell ----

constexpr int SEGMENT_CELL_WIDTH = 60;
constexpr int SEGMENT_CELL_HEIGHT = 80;
constexpr float SLANT = 0.12f;  // the digit leans right by this much per pixel of height

// A bar between two points, pointed at both ends, leaning with the digit.
Shape segment_bar(float x0, float y0, float x1, float y1) {
    // HALF is half the bar's thickness, and GAP is cut from both ends so that segments meeting at
    // a corner stay apart: the top bar from 16 to 42 has its tips at 17.6 and 40.4.
    constexpr float HALF = 3.6f;
    constexpr float GAP = 1.6f;
    std::vector<std::pair<float, float>> points;
    // Horizontal bars need x0 < x1 and the others y0 < y1; the vertical branch never reads x1. The
    // exact comparison works because callers pass the same constant twice.
    if (y0 == y1) {
        points = {{x0 + GAP, y0}, {x0 + GAP + HALF, y0 - HALF}, {x1 - GAP - HALF, y0 - HALF},
                  {x1 - GAP, y0},  {x1 - GAP - HALF, y0 + HALF}, {x0 + GAP + HALF, y0 + HALF}};
    } else {
        points = {{x0, y0 + GAP}, {x0 + HALF, y0 + GAP + HALF}, {x0 + HALF, y1 - GAP - HALF},
                  {x0, y1 - GAP},  {x0 - HALF, y1 - GAP - HALF}, {x0 - HALF, y0 + GAP + HALF}};
    }
    Shape bar = polygon(points);
    // Leaning is done by shifting the sampled x: at y = 12 the bar appears 28 * 0.12 = 3.36 pixels
    // further right, at y = 68 as far left, and at y = 40 it does not move.
    return [bar](float x, float y) { return bar(x - (40.0f - y) * SLANT, y); };
}

Picture draw_segment_display() {
    constexpr float L = 16, R = 42, T = 12, M = 40, B = 68;
    // The order fixes the atlas cells, a to g and then the point. The point is a plain circle and
    // does not lean.
    const Shape segments[8] = {
        segment_bar(L, T, R, T), segment_bar(R, T, R, M), segment_bar(R, M, R, B), segment_bar(L, B, R, B),
        segment_bar(L, M, L, B), segment_bar(L, T, L, M), segment_bar(L, M, R, M), circle(50, 68, 3.6f),
    };
    Picture atlas = blank_picture(SEGMENT_CELL_WIDTH * 9, SEGMENT_CELL_HEIGHT);
    Picture face = blank_picture(SEGMENT_CELL_WIDTH, SEGMENT_CELL_HEIGHT);
    paint(face, rounded_rect(1, 1, 59, 79, 7), EDGE);
    paint(face, rounded_rect(3, 3, 57, 77, 5.5f), {0.06f, 0.06f, 0.08f, 1.0f});
    place(atlas, face, 0, 0);
    for (int k = 0; k < 8; ++k) {
        Picture cell = blank_picture(SEGMENT_CELL_WIDTH, SEGMENT_CELL_HEIGHT);
        // Segments use the face's coordinates, so a segment cell laid exactly over the face lands
        // in the right place. Each is white on its own cell, k + 1 because cell 0 is the face.
        paint(cell, segments[k], OPAQUE_WHITE);
        place(atlas, cell, SEGMENT_CELL_WIDTH * (k + 1), 0);
    }
    return atlas;
}

// ---- io_state/io_state.png: 2 columns (bit 0, bit 1) by 11 rows ----

constexpr int IO_PIXELS = 64;
constexpr int IO_ROWS = 11;

enum class IoStyle { input, input_small, output, output_small, probe };

struct IoRow {
    IoStyle style = IoStyle::input;
    Look look = Look::normal;
};

// UV_IO_IN_NORMAL ... UV_IO_OUT_SMALL, then the bit probes of the board.
const IoRow IO_ROWS_TABLE[IO_ROWS] = {
    {IoStyle::input, Look::normal},        {IoStyle::input, Look::hovered},        {IoStyle::input, Look::pressed},
    {IoStyle::input_small, Look::normal},  {IoStyle::input_small, Look::hovered},  {IoStyle::input_small, Look::pressed},
    {IoStyle::output, Look::normal},       {IoStyle::output, Look::hovered},       {IoStyle::output, Look::pressed},
    {IoStyle::output_small, Look::normal}, {IoStyle::probe, Look::normal},
};

void draw_lamp(Picture& cell, float radius, bool on, float dy) {
    constexpr float C = IO_PIXELS / 2.0f;
    // An unlit lamp is dimmed by a quarter and gets no highlight, so the two states differ in
    // brightness as well as in hue.
    Rgba light = on ? BIT_ON : darker(BIT_OFF, 0.25f);
    paint(cell, circle(C, C + dy, radius), light);
    if (on) paint(cell, circle(C - radius * 0.3f, C - radius * 0.3f + dy, radius * 0.28f), faded(OPAQUE_WHITE, 0.5f));
}

void draw_io_cell(Picture& cell, IoRow row, bool on) {
    constexpr float C = IO_PIXELS / 2.0f;
    float dy = row.look == Look::pressed ? 1.5f : 0.0f;
    Rgba rim = row.look == Look::hovered ? lighter(EDGE, 0.45f) : EDGE;
    Rgba chip = row.look == Look::pressed ? darker(CHIP, 0.3f) : CHIP;
    switch (row.style) {
    case IoStyle::input:
        paint(cell, rounded_rect(3, 3, 61, 61, 12), rim);
        paint(cell, rounded_rect(6, 6, 58, 58, 9.5f), chip);
        // The dark disc is 3 pixels larger than the lamp and moves with it when pressed, so the
        // ring around the lamp stays even.
        paint(cell, circle(C, C + dy, 20), INK);
        draw_lamp(cell, 17, on, dy);
        return;
    case IoStyle::input_small:
        paint(cell, rounded_rect(4, 4, 60, 60, 10), rim);
        // The small input has no lamp: its whole face takes the bit's colour, and the look then
        // lightens or darkens that colour.
        paint(cell, rounded_rect(9, 9 + dy, 55, 55 + dy, 7), body_color(on ? BIT_ON : BIT_OFF, row.look));
        return;
    case IoStyle::output:
        paint(cell, circle(C, C, 29), rim);
        paint(cell, circle(C, C, 25.5f), INK);
        // Only the lamp moves here. With radius 21 and a shift of 1.5 it still fits inside the
        // dark disc of radius 25.5.
        draw_lamp(cell, 21, on, dy);
        return;
    case IoStyle::output_small: paint(cell, circle(C, C, 26), on ? BIT_ON : BIT_OFF); return;
    case IoStyle::probe:
        // The glow is painted first and reaches 5 pixels beyond the dark disc, so it shows as a
        // ring around a probe that reads 1.
        if (on) paint(cell, circle(C, C, 31), faded(lighter(BIT_ON, 0.3f), 0.35f));
        paint(cell, circle(C, C, 26), INK);
        draw_lamp(cell, 22, on, 0.0f);
        return;
    }
}

Picture draw_io_state() {
    Picture atlas = blank_picture(2 * IO_PIXELS, IO_ROWS * IO_PIXELS);
    for (int r = 0; r < IO_ROWS; ++r) {
        for (int bit = 0; bit < 2; ++bit) {
            Picture cell = blank_picture(IO_PIXELS, IO_PIXELS);
            // Column 0 is bit 0 and column 1 is bit 1, with rows in table order, for an atlas of
            // 128 x 704 pixels.
            draw_io_cell(cell, IO_ROWS_TABLE[r], bit == 1);
            place(atlas, cell, bit * IO_PIXELS, r * IO_PIXELS);
        }
    }
    return atlas;
}

// ---- backgrounds/<N>.png: 8 x 8 cells at 20 pixels a cell, the board's origin at the top-left pixel ----

constexpr int TILE_PIXELS = 160;
constexpr int CELL_PIXELS = 20;

struct TileLook {
    Rgba ground{};
    Rgba line{};
    Rgba major{};  // every fourth line; transparent for none
    bool dots = false;
};

// The index becomes the file name, so inserting an entry anywhere but at the end renumbers the
// backgrounds after it.
const TileLook TILES[] = {
    {{0.13f, 0.16f, 0.21f, 1.0f}, {0.19f, 0.23f, 0.29f, 1.0f}, CLEAR, false},
    {{0.11f, 0.13f, 0.17f, 1.0f}, {0.27f, 0.31f, 0.38f, 1.0f}, CLEAR, true},
    {{0.08f, 0.11f, 0.17f, 1.0f}, {0.13f, 0.17f, 0.25f, 1.0f}, {0.2f, 0.27f, 0.38f, 1.0f}, false},
    {{0.07f, 0.15f, 0.12f, 1.0f}, {0.11f, 0.22f, 0.17f, 1.0f}, {0.16f, 0.31f, 0.23f, 1.0f}, false},
};

// Cell edges lie half a cell from the cell centres, which sit on whole board units; major lines go over the others.
Picture draw_tile(const TileLook& look) {
    constexpr int LINES = TILE_PIXELS / CELL_PIXELS;
    Picture tile = blank_picture(TILE_PIXELS, TILE_PIXELS);
    paint(tile, [](float, float) { return true; }, look.ground);
    // Lines fall at 10, 30, up to 150; the next tile's first line would be at 170, so the spacing
    // carries on across the seam.
    auto at = [](int k) { return float(CELL_PIXELS / 2 + k * CELL_PIXELS); };
    // Minor lines are drawn in the first pass and major ones in the second. Without major lines
    // the second pass draws nothing.
    for (bool major : {false, true}) {
        for (int k = 0; k < LINES; ++k) {
            // Picks k = 3 and 7, at pixels 70 and 150. The 80-pixel step holds across tiles
            // because the 8 lines are a multiple of 4.
            bool is_major = k % 4 == 3 && look.major.a > 0.0f;
            if (is_major != major) continue;
            Rgba color = is_major ? look.major : look.line;
            if (look.dots) {
                for (int j = 0; j < LINES; ++j) paint(tile, circle(at(k), at(j), 1.6f), color);
                continue;
            }
            paint(tile, rounded_rect(at(k) - 1, 0, at(k) + 1, TILE_PIXELS, 0), color);
            paint(tile, rounded_rect(0, at(k) - 1, TILE_PIXELS, at(k) + 1, 0), color);
        }
    }
    return tile;
}

// ---- level_tree/: the level map's decorations ----

const Rgba MAP_LINE{0.62f, 0.68f, 0.78f, 1.0f};

// The colour legend: complete, available and locked levels, at a third of the height apart.
Picture draw_colors() {
    Picture legend = blank_picture(80, 160);
    const Rgba swatches[3] = {{0.24f, 0.7f, 0.35f, 1.0f}, GOLD, {0.45f, 0.47f, 0.52f, 1.0f}};
    // Heights grow downwards: 25.6, 78.4 and 132.8. The gaps exceed the discs' diameter of 44, so
    // they do not touch.
    const float heights[3] = {80 - 0.34f * 160, 80 - 0.01f * 160, 80 + 0.33f * 160};
    for (int k = 0; k < 3; ++k) {
        paint(legend, circle(40, heights[k], 22), EDGE);
        paint(legend, circle(40, heights[k], 18.5f), swatches[k]);
    }
    return legend;
}

// Light caps, so the dark key names the level map writes on them stand out.
const Rgba KEY_CAP{0.74f, 0.78f, 0.86f, 1.0f};

// Four blank key caps, W above A S D; the level map writes the keys' names on them.
Picture draw_wasd() {
    constexpr float W = 260, H = 176;
    Picture keys = blank_picture(int(W), int(H));
    // Offsets are fractions of the picture's size from its middle; the left key, for example, is
    // centred at 130 - 88.92 = 41.08, and so its edge stays about 3 pixels inside.
    const std::pair<float, float> centres[4] = {
        {W / 2 + 0.002f * W, H / 2 - 0.253f * H},
        {W / 2 - 0.342f * W, H / 2 + 0.25f * H},
        {W / 2 + 0.002f * W, H / 2 + 0.25f * H},
        {W / 2 + 0.344f * W, H / 2 + 0.25f * H},
    };
    for (auto [x, y] : centres) {
        paint(keys, rounded_rect(x - 38, y - 36, x + 38, y + 40, 10), faded(INK, 0.6f));
        paint(keys, rounded_rect(x - 38, y - 38, x + 38, y + 38, 10), EDGE);
        // The cap leaves 4 pixels of edge at the top but 8 at the bottom, which makes the key look
        // raised.
        paint(keys, rounded_rect(x - 33, y - 34, x + 33, y + 30, 8), KEY_CAP);
    }
    return keys;
}

Picture draw_circle() {
    Picture ring = blank_picture(160, 160);
    paint(ring, without(circle(80, 80, 76), circle(80, 80, 66)), MAP_LINE);
    paint(ring, circle(80, 80, 14), GOLD);
    return ring;
}

// An arrow pointing left, to the circle beside it.
Picture draw_arrow() {
    Picture arrow = blank_picture(200, 80);
    // The shaft starts at x = 40, inside the head that ends at 56, so no seam shows between them.
    paint(arrow, segment(40, 40, 192, 40, 7), MAP_LINE);
    paint(arrow, polygon({{4, 40}, {56, 8}, {56, 72}}), MAP_LINE);
    return arrow;
}

// A line that fades out at both ends, `length` pixels long, across or down.
Picture draw_line(int length, bool down) {
    constexpr int THICKNESS = 24;
    Picture line = blank_picture(down ? THICKNESS : length, down ? length : THICKNESS);
    paint_coverage(
        line,
        [&](int x, int y) {
            // Distances are taken from pixel centres, hence the 0.5, which makes both ends fade
            // alike.
            float along = float(down ? y : x) + 0.5f;
            float across = std::abs(float(down ? x : y) + 0.5f - THICKNESS / 2.0f);
            // Full strength is reached 200 pixels from either end; pixel 49 gets 49.5 / 200, about
            // 0.25. A line shorter than 400 pixels would never reach it.
            float ends = std::clamp(std::min(along, float(length) - along) / 200.0f, 0.0f, 1.0f);
            // Keeps four rows of the 24, those whose centres lie 0.5 or 1.5 from the middle; the
            // rest stays empty.
            return across <= 2.0f ? ends : 0.0f;
        },
        faded(MAP_LINE, 0.7f));
    return line;
}

}  // namespace

std::vector<NamedPicture> draw_value_pictures(const std::filesystem::path& font_folder) {
    // The font is loaded here once and lent by reference to the two functions that draw text.
    Font font = load_font(font_folder / "ZavuzadIrid_Bold.ttf");
    std::vector<NamedPicture> pictures;
    pictures.emplace_back("state_text.png", draw_state_text(font));
    pictures.emplace_back("component_addon/buttons.png", draw_buttons(font));
    pictures.emplace_back("component_addon/segment_display.png", draw_segment_display());
    pictures.emplace_back("io_state/io_state.png", draw_io_state());
    for (size_t k = 0; k < std::size(TILES); ++k) {
        pictures.emplace_back("backgrounds/" + std::to_string(k) + ".png", draw_tile(TILES[k]));
    }
    pictures.emplace_back("level_tree/colors.png", draw_colors());
    pictures.emplace_back("level_tree/wasd.png", draw_wasd());
    pictures.emplace_back("level_tree/circle.png", draw_circle());
    pictures.emplace_back("level_tree/arrow.png", draw_arrow());
    pictures.emplace_back("level_tree/line.png", draw_line(2400, false));
    pictures.emplace_back("level_tree/vert_line.png", draw_line(2200, true));
    return pictures;
}

}  // namespace picture
