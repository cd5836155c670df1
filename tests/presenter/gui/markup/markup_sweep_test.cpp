// Random rich texts at random widths and styles through every entry point: each call ends, leaves the GUI's
// stacks as it found them (also when the picture lookup fails or throws), and measuring agrees with drawing.
#include <random>

#include "presenter/gui/markup/markup_gui_fixture.hpp"

namespace korvella {
namespace {

using namespace std::literals;

// 10,000 texts in four shards of fixed seeds, so that ctest runs them side by side.
constexpr int TEXTS_PER_SEED = 2'500;
// With 2,500 texts a seed, a run spans 50 frames: the fixture opens the first, and the loop starts
// the other 49 at texts 50, 100 and so on up to 2,450. A new frame empties the window's draw list,
// which would otherwise grow through the whole run.
constexpr int TEXTS_PER_FRAME = 50;
constexpr uint32_t SEEDS[] = {20250101, 7, 8, 9};

// Pieces are joined with no regard for nesting, so tags arrive unclosed, closed without an opening
// or crossed. "\xFF" and the cut-off three-byte sequence "\xE4\xB8" are invalid UTF-8.
const std::string_view PIECES[] = {
    "word", "a", "longerword", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", " ", "  ", "\t", "\n", "\r\n", "\r", "%", "%d",
    "\u4E00\u4E8C", "\u3042\u3044\u3046", "\xFF", "\xE4\xB8", "[b]", "[/b]", "[large]", "[/large]", "[size=60]",
    "[size=1]", "[size=255]", "[/size]", "[color=#ff0000]", "[/color]", "[color_weak=#00ff00]", "[/color_weak]",
    "[image='10x10.png']", "[image='100x50.png']", "[image='gone.png']", "[image='throw.png']", "[T]", "[F]", "[Z]",
    "[E]", "[left]", "[/left]", "[center]", "[/center]", "[right]", "[/right]", "[tip]", "[/tip]", "[highlight]",
    "[highlight=danger]", "[/highlight]", "[box]", "[box=info]", "[/box]", "[link='https://korvella.example']",
    "[/link]", "[foo]", "[/foo]", "[", "]", "\\[", "[_0]", "[_1]",
};

// A type of its own lets expect_balanced swallow just this failure; any other exception still
// fails the test.
struct LookupFailure : std::runtime_error {
    LookupFailure() : std::runtime_error("the picture lookup failed") {}
};

// Pictures as the stub has them; one name throws, as a broken loader might.
std::optional<Texture> throwing_lookup(const std::string& path, FilterMode filter, WrapMode wrap) {
    if (path.ends_with("throw.png")) throw LookupFailure();
    return stub_texture(path, filter, wrap);
}

std::optional<Texture> failing_lookup(const std::string&, FilterMode, WrapMode) { return std::nullopt; }

// All draws come from one engine, so a seed fixes the whole sequence of cases. Adding, removing or
// reordering a pick changes every case after it.
class Generator {
public:
    explicit Generator(uint32_t seed) : random_(seed) {}

    std::string text() {
        std::string out;
        // Zero pieces is possible and gives the empty text. The upper index is size - 1 because
        // pick includes both ends.
        for (size_t n = pick(0, 16); n > 0; --n) out += PIECES[pick(0, std::size(PIECES) - 1)];
        return out;
    }

    double wrap_width() {
        constexpr double FIXED[] = {-20.0, 0.0, 1.0, 7.0, 10000.0};
        // One width in five comes from the extremes, negative and zero included; the rest are
        // whole numbers from 5 to 600.
        return pick(0, 4) == 0 ? FIXED[pick(0, std::size(FIXED) - 1)] : static_cast<double>(pick(5, 600));
    }

    double scale() {
        constexpr double SCALES[] = {UNIT, UNIT, 1.0, 0.5, 2.5, 0.0};
        return SCALES[pick(0, std::size(SCALES) - 1)];
    }

    MarkupStyle style() {
        // The unlimited value must stay last, as style() also reaches it as LIMITS[5]. Braced
        // initialisers run left to right, so the picks below happen in a fixed order.
        constexpr int64_t LIMITS[] = {-1, 0, 1, 2, 3, std::numeric_limits<int64_t>::max()};
        return {.alpha = pick(0, 3) == 0 ? 1.5 : 1.0,
                .line_spacing = static_cast<double>(pick(0, 6)),
                .margin = {static_cast<float>(pick(0, 10)), static_cast<float>(pick(0, 10))},
                .origin_x = static_cast<double>(pick(0, 40)),
                .max_lines = pick(0, 2) == 0 ? LIMITS[pick(0, std::size(LIMITS) - 1)] : LIMITS[5],
                .ignore_links = pick(0, 5) == 0,
                .safe_images_only = pick(0, 5) == 0,
                .ignore_boxes = pick(0, 5) == 0};
    }

    // Both bounds are inclusive, and low must not exceed high.
    size_t pick(size_t low, size_t high) { return std::uniform_int_distribution<size_t>(low, high)(random_); }

private:
    std::mt19937 random_;
};

// The fixture already derives from testing::Test, so the seed comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class MarkupSweep : public MarkupGuiTest, public testing::WithParamInterface<uint32_t> {};

// Runs one call; a failing lookup may end it, never with the GUI's stacks unbalanced.
template <typename Call>
void expect_balanced(const std::string& what, Call call) {
    GuiStacks before = gui_stacks();
    try {
        call();
    } catch (const LookupFailure&) {
    }
    // ASSERT leaves only this helper, so after an imbalance the sweep goes on with the next call.
    ASSERT_EQ(gui_stacks(), before) << what;
}

TEST_P(MarkupSweep, EveryEntryPointEndsBalancedAndMeasuresWhatItDraws) {
    Generator generate(GetParam());
    for (int i = 0; i < TEXTS_PER_SEED; ++i) {
        if (i > 0 && i % TEXTS_PER_FRAME == 0) next_frame();
        std::string text = generate.text();
        double wrap_width = generate.wrap_width();
        double scale = generate.scale();
        MarkupStyle style = generate.style();
        MarkupTextureLookup lookups[] = {stub_texture, failing_lookup, throwing_lookup};
        set_markup_texture_lookup(lookups[generate.pick(0, 2)]);
        // Half of the texts go in as raw markup and half as tokens collected beforehand, so both
        // forms of MarkupText reach the entry points.
        MarkupText markup = generate.pick(0, 1) == 0 ? to_markup_text(text, "img/")
                                                     : to_markup_text(collect_bbcode_tokens(text, "img/"));
        std::string what = "text " + std::to_string(i) + ": " + testing::PrintToString(text) + " at " +
                           std::to_string(wrap_width) + ", scale " + std::to_string(scale);
        expect_balanced(what, [&] { build_markup(markup, scale, style, wrap_width); });
        expect_balanced(what, [&] { build_markup_inline(markup, scale, style, wrap_width); });
        expect_balanced(what, [&] { get_markup_size(wrap_width, markup, scale, style); });
        expect_balanced(what, [&] { get_markup_size_inline(wrap_width, markup, scale, style); });
        expect_balanced(what, [&] { get_line_broken_text(text, wrap_width, scale, style); });

        // Measuring and drawing lay the text out alike.
        set_markup_texture_lookup(stub_texture);
        // These calls run outside expect_balanced, so a throwing lookup would end the test here.
        // Rendering leaves its results in the context, hence a fresh one for each pass; the
        // comparisons are exact, without tolerance.
        for (auto [draw, measure] :
             {std::pair{rm_draw_block, rm_measure_block}, std::pair{rm_draw_inline, rm_measure_inline}}) {
            MarkupRenderContext drawn = make_render_context(style, wrap_width, scale, draw);
            render_bbcode(text, "img/", drawn);
            MarkupRenderContext measured = make_render_context(style, wrap_width, scale, measure);
            render_bbcode(text, "img/", measured);
            ASSERT_EQ(measured.next_line_y, drawn.next_line_y) << what;
            ASSERT_EQ(measured.max_width, drawn.max_width) << what;
            ASSERT_EQ(measured.needs_end_dummy, drawn.needs_end_dummy) << what;
        }
    }
}

// Tests are named by index, not by seed: the one ending in /1 runs seed 7.
INSTANTIATE_TEST_SUITE_P(Seeds, MarkupSweep, testing::ValuesIn(SEEDS));

}  // namespace
}  // namespace korvella
