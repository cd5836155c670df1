/*
 * Checks that create_shader turns a pair of file names into one program, binds it to three uniform
 * blocks and caches it only when all of that has succeeded. The tests read the outcome from two
 * places: the call log of the fake platform and the global shader cache. Since the cache outlives
 * a test while the fake platform does not, the fixture empties it around each one.
 */
#include "presenter/drawing/shaders/shader.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

// Counts the logged calls that start with the given text. A bare function name counts its calls
// whatever the arguments; adding arguments, as in "shader_destroy(100)", narrows the count to one
// handle.
int count_calls(const std::string& prefix) {
    const auto& calls = fake_platform().calls;
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

struct ShaderTest : testing::Test {
    FakePlatformScope platform;
    // A program cached by an earlier test would be returned without any call to the new fake
    // platform, and its id would belong to the old one.
    void SetUp() override { shader_cache().clear(); }
    void TearDown() override { shader_cache().clear(); }
};

TEST_F(ShaderTest, SamePairIsCreatedOnceAndBoundToTheThreeBlocks) {
    std::optional<Shader> first = create_shader("shader/component.vert", "shader/component.frag");
    std::optional<Shader> second = create_shader("shader/component.vert", "shader/component.frag");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    std::string program = std::to_string(first->id);
    // The full log is compared, so it also proves that the second request made no call at all: one
    // creation and three bindings serve both.
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{
                                         "shader_create(" + get_asset_path("shader/component.vert") + ", " +
                                             get_asset_path("shader/component.frag") + ")",
                                         "shader_bind_uniform_block(" + program + ", GlobalViewModel, 0)",
                                         "shader_bind_uniform_block(" + program + ", GlobalTime, 1)",
                                         "shader_bind_uniform_block(" + program + ", GlobalComputedCache, 2)",
                                     }));
}

TEST_F(ShaderTest, EveryDistinctPairOfNamesIsAProgramOfItsOwn) {
    std::optional<Shader> texture = create_shader("shader/texture.vert", "shader/texture.frag");
    std::optional<Shader> on_off = create_shader("shader/component_on_off.vert", "shader/texture.frag");
    // The doubled slash makes a different text for what file systems commonly treat as the same
    // path. The cache compares names as given, without normalising them, so this becomes a third
    // program.
    std::optional<Shader> other_form = create_shader("shader//texture.vert", "shader/texture.frag");
    ASSERT_TRUE(texture && on_off && other_form);
    EXPECT_NE(texture->id, on_off->id);
    EXPECT_NE(texture->id, other_form->id);
    EXPECT_EQ(count_calls("shader_create"), 3);
    EXPECT_EQ(shader_cache().size(), 3u);
}

TEST_F(ShaderTest, UnreadableFilesGiveNothingAndAreAskedForAgain) {
    fake_platform().shader_files_fail = true;
    EXPECT_FALSE(create_shader("shader/broken.vert", "shader/broken.frag"));
    EXPECT_FALSE(create_shader("shader/broken.vert", "shader/broken.frag"));
    // A failure is not remembered: both requests reach the platform, so a file that becomes
    // readable later can still be loaded.
    EXPECT_EQ(count_calls("shader_create"), 2);
    EXPECT_EQ(count_calls("shader_bind_uniform_block"), 0);
    EXPECT_TRUE(shader_cache().empty());
}

TEST_F(ShaderTest, RefusedBindingIsLoggedReleasedAndRetried) {
    // The statuses answer the bindings in turn: the first block is accepted and the second
    // refused. Once the list is used up bindings succeed, which lets the retry below pass.
    fake_platform().bind_statuses = {SUCCESS, FAIL};
    testing::internal::CaptureStdout();
    std::optional<Shader> refused = create_shader("shader/wire.vert", "shader/wire.frag");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to bind uniform block: GlobalTime\n");
    EXPECT_FALSE(refused);
    // The program was already created when the binding failed, so it must be released here;
    // nothing else holds its handle.
    EXPECT_EQ(count_calls("shader_destroy(100)"), 1);
    // Binding stops at the first refusal, so the third block is not tried. The closing parenthesis
    // is left out because the block index would follow.
    EXPECT_EQ(count_calls("shader_bind_uniform_block(100, GlobalComputedCache"), 0);
    EXPECT_TRUE(shader_cache().empty());

    std::optional<Shader> retried = create_shader("shader/wire.vert", "shader/wire.frag");
    ASSERT_TRUE(retried);
    // The retry builds a new program with the next handle instead of reusing the destroyed 100.
    EXPECT_EQ(retried->id, 101u);
    EXPECT_EQ(shader_cache().size(), 1u);
}

}  // namespace
}  // namespace korvella
