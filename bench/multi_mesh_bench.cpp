// Instanced meshes with 100,000 instances of the component sprite layout (scalar, vertex and instance blocks
// in one buffer, a texture; the sprite mesh type of the frame's tests with a shader of its own): how many
// instances per second the setters write, what a static rebuild (clear, count, write) and a fill from
// capacity 1 (with its growths) cost, and the time of a whole frame that draws them. Needs an X server
// (DISPLAY) and the build's asset folder; on Xvfb the GPU is Mesa's llvmpipe.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/test_meshes.hpp"
#include "presenter/frame/startup/renderer.hpp"
#include "presenter/services/window/frame.hpp"
#include "presenter/values/transform_2d.hpp"
#include "sprite_test_mesh.hpp"

namespace korvella {
namespace {

constexpr uint32_t INSTANCES = 100'000;
constexpr uint32_t COLUMNS = 420;  // 3-pixel board units across a 1280 x 720 window

struct Scene {
    SpriteTestMesh mesh{};
    std::vector<PackedVector2> translations{};
};

// What the static pass writes per component: translation, rotation, group, colour override.
void write_instance(const Scene& scene, uint32_t k) {
    const MeshLayout& layout = SPRITE_TEST_MESH.layout;
    set_instance_attribute(scene.mesh.vbo_static, layout, 0, k, scene.translations[k]);
    set_instance_attribute(scene.mesh.vbo_static, layout, 1, k, static_cast<int8_t>(4 * (k % 4)));
    set_instance_attribute(scene.mesh.vbo_static, layout, 2, k, static_cast<uint8_t>(k % 4));
    set_instance_attribute(scene.mesh.vbo_static, layout, 3, k, static_cast<uint8_t>(k % 7 == 0 ? 2 : 0));
}

Scene* open_scene() {
    if (std::getenv("DISPLAY") == nullptr) return nullptr;
    static Scene* scene = nullptr;
    if (scene != nullptr) return scene;
    std::filesystem::current_path(KORVELLA_EXECUTABLE_FOLDER);
    platform_initialize();
    renderer_initialize({false, 0, 0, 1280, 720}, "English", false, "");
    scene = new Scene{bench_sprite_mesh(INSTANCES), {}};
    for (uint32_t k = 0; k < INSTANCES; ++k) {
        float x = static_cast<float>(k % COLUMNS) + 3.0f;
        float y = static_cast<float>(k / COLUMNS) + 0.5f;
        scene->translations.push_back(toPackedVector2({x, y}));
    }
    increment_instance_count(scene->mesh, INSTANCES);
    for (uint32_t k = 0; k < INSTANCES; ++k) write_instance(*scene, k);
    return scene;
}

void BM_SettersRewriteInstances(benchmark::State& state) {
    Scene* scene = open_scene();
    if (scene == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        for (uint32_t k = 0; k < INSTANCES; ++k) write_instance(*scene, k);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * INSTANCES);
}

// As the static pass fills a mesh: clear, then count and write each item.
void BM_StaticRebuild(benchmark::State& state) {
    Scene* scene = open_scene();
    if (scene == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        clear_all_instance(scene->mesh);
        for (uint32_t k = 0; k < INSTANCES; ++k) {
            if (k >= get_instance_count(scene->mesh)) increment_instance_count(scene->mesh, 1);
            write_instance(*scene, k);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * INSTANCES);
}

// A fresh mesh of capacity 1 grows 17 times on the way to 100,000 instances.
void BM_FillFromCapacityOne(benchmark::State& state) {
    Scene* scene = open_scene();
    if (scene == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        Scene fresh{bench_sprite_mesh(1), scene->translations};
        for (uint32_t k = 0; k < INSTANCES; ++k) {
            increment_instance_count(fresh.mesh, 1);
            write_instance(fresh, k);
        }
        state.PauseTiming();
        destroy(fresh.mesh.mesh);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * INSTANCES);
}

// A whole frame of the game scene: begin, the meshes, the (empty) GUI, the swap.
void BM_FrameWith100000Instances(benchmark::State& state) {
    Scene* scene = open_scene();
    if (scene == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        pre_render();
        post_render(VIEWPORT_COLOR, true);
        clear_key_coordinates_recorded();
    }
    state.counters["instances"] = get_instance_count(scene->mesh);
}

// The same frame without the meshes, for comparison.
void BM_FrameWithoutMeshes(benchmark::State& state) {
    if (open_scene() == nullptr) return state.SkipWithError("no X server");
    for (auto _ : state) {
        pre_render();
        post_render(VIEWPORT_COLOR, false);
        clear_key_coordinates_recorded();
    }
}

BENCHMARK(BM_SettersRewriteInstances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFromCapacityOne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWith100000Instances)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutMeshes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvella
