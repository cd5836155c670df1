// Rich text per frame in the headless GUI context (built-in font, pictures from a stand-in lookup, no GL):
// a page of 2,000 characters measured and drawn, as a panel that sizes itself does every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"
#include "presenter/gui/markup/renderer/markup_renderer.hpp"

namespace korvella {
namespace {

constexpr double SCALE = 1.6666666269302368;  // the built-in font at its own size: 7 pixels a glyph
constexpr float PANEL_WIDTH = 600.0f;

const std::string PARAGRAPH =
    "[large]Registers[/large]\n"
    "A register keeps its value until the [b]save[/b] input is on at a clock tick. Wire its output to a "
    "[color=#68d277]load[/color] path and the value appears one tick later, see the [link='manual/registers']"
    "register page[/link] for timing.\n"
    "[tip]Hold shift while placing to keep the component selected.[/tip]\n"
    "[box=info]The inputs read [T] for on, [F] for off, [Z] when nothing drives them and [E] on a conflict: "
    "[highlight=warning]two outputs on one wire[/highlight] give an error.[/box]\n";

// Whole paragraphs, then plain words up to exactly 2,000 characters.
std::string page() {
    constexpr size_t PAGE_CHARACTERS = 2000;
    std::string text;
    while (text.size() + PARAGRAPH.size() <= PAGE_CHARACTERS) text += PARAGRAPH;
    while (text.size() < PAGE_CHARACTERS) text += "words ";
    text.resize(PAGE_CHARACTERS);
    return text;
}

std::optional<Texture> picture(const std::string&, FilterMode, WrapMode) {
    return Texture{.id = 7, .raw_size = {36, 36}};
}

template <typename Draw>
void run_frames(benchmark::State& state, Draw draw) {
    start_headless_gui({1280.0f, 720.0f});
    set_markup_texture_lookup(picture);
    for (auto _ : state) {
        begin_headless_frame();
        igSetNextWindowPos({0.0f, 0.0f});
        igSetNextWindowSize({PANEL_WIDTH, 700.0f});
        igBegin("Page");
        draw();
        igEnd();
        end_headless_frame();
    }
    set_markup_texture_lookup(nullptr);
    stop_headless_gui();
}

// The source form, read anew each frame, and the token form, read once as texts shown every frame are.
void BM_MeasureAndDrawPage(benchmark::State& state, bool tokens) {
    MarkupText text = tokens ? to_markup_text(collect_bbcode_tokens(page(), "")) : to_markup_text(page());
    run_frames(state, [&] {
        MarkupSize size = get_markup_size(PANEL_WIDTH, text, SCALE, {});
        benchmark::DoNotOptimize(size);
        benchmark::DoNotOptimize(build_markup(text, SCALE, {}, PANEL_WIDTH));
    });
}
BENCHMARK_CAPTURE(BM_MeasureAndDrawPage, source, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeasureAndDrawPage, tokens, true)->Unit(benchmark::kMillisecond);

void BM_FrameWithoutMarkup(benchmark::State& state) {
    run_frames(state, [] {});
}
BENCHMARK(BM_FrameWithoutMarkup)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
