// The editor widgets in the headless GUI, over a program of 10,000 lines of 40 bytes: typing one character
// and drawing the frame (with and without taking the whole text, as the program editor does after each
// change), and applying 30,000 colour regions, for the text they were computed for and one edit behind.
// The headless font is 13 pixels high, so a frame draws more lines than the game's 27-pixel text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/gui/editor_widgets.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/headless_gui.hpp"

namespace korvella::widget {
namespace {

constexpr int32_t LINES = 10000;

std::string bench_program() {
    std::string text;
    for (int32_t k = 0; k < LINES; ++k) {
        std::string line = "loop" + std::to_string(k) + ": add r1, r2, 0x1F ; step";
        line.resize(40, ' ');
        text += line + "\n";
    }
    return text;
}

// Three runs a line, ending at columns 10, 25 and the line's end.
std::vector<int32_t> bench_regions() {
    std::vector<int32_t> regions;
    for (int32_t row = 0; row < LINES; ++row) {
        for (int32_t column : {10, 25, 40}) regions.insert(regions.end(), {row, column, 19 + column % 7});
    }
    return regions;
}

void draw_frame(const HeadlessInput& input) {
    begin_headless_frame(input);
    igSetNextWindowPos({0.0f, 0.0f});
    igSetNextWindowSize({1920.0f, 1080.0f});
    igBegin("##Bench", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    igCodeEditor("#Ide", {0.0f, 0.0f}, 1.0f, 1);
    igEnd();
    end_headless_frame();
}

// A program in the editor, the caret in its middle line.
void open_program() {
    start_headless_gui({1920.0f, 1080.0f});
    reset_editor_widgets();
    std::vector<uint32_t> palette(EDITOR_WIDGET_PALETTE_SIZE, 0xFFCCCCCC);
    igEditorSetPalette(palette.data());
    igCodeEditorSetText(bench_program().c_str(), 0);
    HeadlessInput input;
    input.mouse_pos = {300.0f, 500.0f};
    draw_frame(input);
    input.mouse_down[0] = true;
    draw_frame(input);
    input.mouse_down[0] = false;
    draw_frame(input);
}

// Each timed frame types one character; an untimed frame deletes it again, so the line keeps its length.
void type_and_draw(benchmark::State& state, bool take_text) {
    open_program();
    HeadlessInput typing;
    typing.mouse_pos = {300.0f, 500.0f};
    typing.typed = "x";
    HeadlessInput deleting;
    deleting.mouse_pos = typing.mouse_pos;
    deleting.keys_down = {ImGuiKey::Backspace};
    for (auto _ : state) {
        draw_frame(typing);
        if (take_text && igCodeEditorIsTextChanged()) benchmark::DoNotOptimize(igCodeEditorGetText());
        state.PauseTiming();
        draw_frame(deleting);
        state.ResumeTiming();
    }
    stop_headless_gui();
}

void BM_TypeOneCharacterAndDrawAFrame(benchmark::State& state) { type_and_draw(state, false); }
BENCHMARK(BM_TypeOneCharacterAndDrawAFrame)->Unit(benchmark::kMicrosecond);

void BM_TypeOneCharacterDrawAFrameAndTakeTheText(benchmark::State& state) { type_and_draw(state, true); }
BENCHMARK(BM_TypeOneCharacterDrawAFrameAndTakeTheText)->Unit(benchmark::kMicrosecond);

void apply_regions(benchmark::State& state, bool one_edit_behind) {
    open_program();
    std::vector<int32_t> regions = bench_regions();
    int32_t index = igCodeEditorGetUndoIndex();
    int32_t id = igCodeEditorGetUndoId();
    if (one_edit_behind) {
        HeadlessInput typing;
        typing.typed = "x";
        draw_frame(typing);
    }
    for (auto _ : state) {
        igCodeEditorSetHighlighting(regions.data(), static_cast<int32_t>(regions.size()), index, id);
    }
    state.counters["regions"] = static_cast<double>(regions.size() / 3);
    stop_headless_gui();
}

void BM_Apply30000Regions(benchmark::State& state) { apply_regions(state, false); }
BENCHMARK(BM_Apply30000Regions)->Unit(benchmark::kMicrosecond);

void BM_Apply30000RegionsOneEditBehind(benchmark::State& state) { apply_regions(state, true); }
BENCHMARK(BM_Apply30000RegionsOneEditBehind)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace korvella::widget
