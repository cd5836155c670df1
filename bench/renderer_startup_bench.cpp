// Renderer start-up by language: the window, the GUI fonts with their fallback files, the uniform blocks and
// texture buffers, and the first frame (which builds and uploads the font atlas). Needs an X server
// (DISPLAY) and the build's asset folder; the atlas size is reported as counters.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "platform/gui/gui_fonts.hpp"
#include "presenter/drawing/shaders/shader.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"

namespace korvella {
namespace {

void BM_RendererStartUp(benchmark::State& state, const char* language) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X server");
        return;
    }
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
    platform_initialize();
    for (auto _ : state) {
        renderer_initialize({false, 0, 0, 1280, 720}, language, false, "");
        pre_render();
        post_render(VIEWPORT_COLOR, false);
        std::array<int32_t, 2> atlas = gui_font_atlas_size();
        state.counters["atlas_width"] = atlas[0];
        state.counters["atlas_height"] = atlas[1];
        state.PauseTiming();
        renderer_destroy();
        // The next start makes its meshes' programs and pictures anew: forget the ones of this engine.
        shader_cache().clear();
        texture_store() = {};
        state.ResumeTiming();
    }
    platform_destroy();
}

BENCHMARK_CAPTURE(BM_RendererStartUp, English, "English")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RendererStartUp, Japanese, "Japanese")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_RendererStartUp, TraditionalChinese, "Chinese (Traditional)")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace korvella
