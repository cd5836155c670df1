/*
 * Checks the texture store, which caches loaded images, clones and preview framebuffers by path
 * and keeps a queue of dropped handles. Dropping or replacing an entry only moves its handle to
 * the queue; deallocate_textures later frees what has gathered there. The tests also cover the
 * color-blind variants, PNG encoding, the font atlas and window cursors. The store and the
 * settings are global, so the fixture resets both before and after a test.
 */
#include "presenter/drawing/textures/texture.hpp"

#include <gtest/gtest.h>

#include "model/store/progress_store.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "support/fake_platform.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

struct TextureTest : testing::Test {
    FakePlatformScope platform;
    ScratchFolder folder;
    void SetUp() override {
        // An image cached by an earlier test would be returned without a platform call, with a
        // handle the new fake did not give out.
        texture_store() = {};
        progress_values()[setting_color_blind].b_val = false;
    }
    void TearDown() override {
        texture_store() = {};
        progress_values()[setting_color_blind].b_val = false;
    }
    void set_color_blind(bool on) {
        progress_values()[setting_color_blind].value_set = true;
        progress_values()[setting_color_blind].b_val = on;
    }
};

TEST_F(TextureTest, AnImageLoadsOnceWithItsBoardAndPixelSizes) {
    std::string path = folder.path("sprite.png");
    fake_platform().images[path] = {40, 60};
    std::optional<Texture> first = create_texture_unsafe(path, IMAGE_FILTER_MODE, WRAP_REPEAT_HORIZONTAL);
    // The second request asks for another filter and wrap and still gets the first texture: the
    // cache goes by path alone, so the first caller's sampling settings stay in force.
    std::optional<Texture> again = create_texture_unsafe(path, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    ASSERT_TRUE(first && again);
    // Twenty pixels make one board unit, so 40 by 60 pixels become 2.0 by 3.0.
    EXPECT_EQ(*first, (Texture{100, {2.0f, 3.0f}, {40, 60}}));
    EXPECT_EQ(*again, *first);
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"texture_2d_create(" + path + ", 9729, 9987, 10497, 33069)"}));
}

TEST_F(TextureTest, AMissingImageGivesNothingAndIsAskedForAgain) {
    std::string path = folder.path("missing.png");
    EXPECT_FALSE(create_texture_unsafe(path, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    EXPECT_FALSE(create_texture_unsafe(path, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    // Both requests reach the platform because a failed load leaves no cache entry; a picture that
    // appears later can therefore be loaded.
    EXPECT_EQ(fake_platform().calls.size(), 2u);
    EXPECT_TRUE(texture_store().cache.empty());
}

TEST_F(TextureTest, ColorBlindVariantIsUsedWhileTheSettingIsOnAndExists) {
    EXPECT_EQ(color_blind_variant_path("component_sprites/com_on.png"), "component_sprites/com_on.cvd.png");
    std::string plain = folder.write("component_sprites/com_on.png", "png");
    std::string variant = folder.write("component_sprites/com_on.cvd.png", "png");
    // This picture has no variant beside it, so it must fall back to the plain file even while the
    // setting is on.
    std::string lonely = folder.write("component_sprites/com_off.png", "png");
    fake_platform().images = {{plain, {20, 20}}, {variant, {20, 20}}, {lonely, {20, 20}}};

    set_color_blind(true);
    ASSERT_TRUE(create_texture_unsafe(plain, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    // The entry is stored under the variant's own path. Under the plain path, the request made
    // after switching the setting off would return the wrong picture.
    EXPECT_TRUE(texture_store().cache.contains(variant));
    EXPECT_FALSE(texture_store().cache.contains(plain));
    ASSERT_TRUE(create_texture_unsafe(lonely, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    EXPECT_TRUE(texture_store().cache.contains(lonely));

    set_color_blind(false);
    ASSERT_TRUE(create_texture_unsafe(plain, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER));
    EXPECT_TRUE(texture_store().cache.contains(plain));
    // Switching the setting does not drop what was loaded before, so both forms now lie in the
    // cache.
    EXPECT_TRUE(texture_store().cache.contains(variant));
}

TEST_F(TextureTest, ClonesCopySizesUnderTheNewPathAndNeedACachedSource) {
    EXPECT_FALSE(clone_texture("/nowhere.png", "/copy.png"));
    // The missing source is noticed in the cache, before the platform is asked for anything.
    EXPECT_TRUE(fake_platform().calls.empty());
    std::string path = folder.path("a.png");
    fake_platform().images[path] = {40, 20};
    Texture source = *create_texture_unsafe(path, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    std::optional<Texture> copy = clone_texture(path, "/copy.png");
    ASSERT_TRUE(copy);
    // The clone has a handle of its own but takes both sizes from the source's cache entry.
    EXPECT_EQ(*copy, (Texture{101, source.size, source.raw_size}));
    EXPECT_EQ(texture_store().cache.at("/copy.png"), *copy);
}

TEST_F(TextureTest, DroppedTexturesWaitInTheQueueUntilShutdown) {
    // Dropping a path that is not cached does nothing; in particular it puts no handle in the
    // queue.
    destroy_texture("/not/cached.png");
    EXPECT_TRUE(texture_store().buffer_deallocate_texture.empty());
    std::string a = folder.path("a.png");
    std::string b = folder.path("b.png");
    fake_platform().images = {{a, {20, 20}}, {b, {20, 20}}};
    create_texture_unsafe(a, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    create_texture_unsafe(b, FILTER_LINEAR, WRAP_CLAMP_TO_BORDER);
    // Dropped in the reverse of the loading order, so that the queue of 101, then 100 shows the
    // order of dropping and not that of the handles.
    destroy_texture(b);
    destroy_texture(a);
    EXPECT_EQ(texture_store().buffer_deallocate_texture, (std::vector<uint32_t>{101, 100}));
    fake_platform().calls.clear();
    deallocate_textures();
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{"texture_2d_destroy(101)", "texture_2d_destroy(100)"}));
    EXPECT_TRUE(texture_store().buffer_deallocate_texture.empty());
}

TEST_F(TextureTest, PreviewFramebuffersReplaceTheirCacheEntryAndQueueTheOldOne) {
    const std::string preview = "/asset/?snapshot/com_on.png";
    // Before its framebuffer exists, the preview path behaves like any image that cannot be
    // loaded.
    EXPECT_FALSE(create_texture_unsafe(preview, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER));

    uint32_t texture = 0;
    testing::internal::CaptureStdout();
    // The fake has no framebuffer texture to offer yet. The failure is reported by a return value
    // of 0 and one line, and the cache stays empty.
    EXPECT_EQ(create_framebuffer(preview, texture, 60, 40), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to create framebuffer\n");
    EXPECT_TRUE(texture_store().cache.empty());

    fake_platform().framebuffer_texture = 55;
    EXPECT_NE(create_framebuffer(preview, texture, 60, 40), 0u);
    EXPECT_EQ(texture, 55u);
    // The framebuffer has put its texture into the cache, so the path that failed above is now
    // found, with 60 by 40 pixels as 3.0 by 2.0 board units.
    EXPECT_EQ(*create_texture_unsafe(preview, IMAGE_FILTER_MODE, WRAP_CLAMP_TO_BORDER),
              (Texture{55, {3.0f, 2.0f}, {60, 40}}));
    fake_platform().framebuffer_texture = 56;
    create_framebuffer(preview, texture, 60, 40);
    EXPECT_EQ(texture_store().cache.at(preview).id, 56u);
    // The replaced texture 55 is queued rather than destroyed at once; the queue is its last
    // record, as the cache entry now names 56.
    EXPECT_EQ(texture_store().buffer_deallocate_texture, (std::vector<uint32_t>{55}));
}

TEST_F(TextureTest, PngBytesAreCutToTheirSizeAndFailuresGiveNothing) {
    fake_platform().png = std::string("\x89PNG\r\n\x1a\n", 8);
    EXPECT_EQ(encode_texture_as_png(9), fake_platform().png);
    // The platform is offered room for 10000000 bytes, yet the result has only the 8 bytes that
    // were written.
    EXPECT_EQ(fake_platform().calls.back(), "texture_2d_write_png(9, 10000000)");
    // The fake still holds the PNG bytes, so the empty result below comes from the status alone.
    fake_platform().png_status = FAIL;
    EXPECT_EQ(encode_texture_as_png(9), "");
}

TEST_F(TextureTest, FontAtlasHasNoSizeAndIsNotCached) {
    // The atlas belongs to the platform and is passed on as a bare handle; both sizes stay zero,
    // so callers cannot take measurements from it.
    EXPECT_EQ(*get_font_atlas(), (Texture{7, {}, {}}));
    EXPECT_TRUE(texture_store().cache.empty());
}

TEST_F(TextureTest, AWindowCursorIsMadeOnceAndAMissingPictureKeepsTheSystemCursorWithOneLine) {
    const std::string arrow = get_asset_path("cursors/size.png");
    fake_platform().images[arrow] = {32, 32};
    EXPECT_TRUE(set_window_cursor(CursorPicture{"cursors/size.png", {3, 4}}));
    // The second request sets the cursor again but creates nothing, so the log shows one creation
    // and two settings of handle 1.
    EXPECT_TRUE(set_window_cursor(CursorPicture{"cursors/size.png", {3, 4}}));
    // No picture means the system cursor, which is set as handle 0.
    EXPECT_TRUE(set_window_cursor(std::nullopt));
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"window_cursor_create(" + arrow + ", 3, 4)", "window_cursor_set(1)",
                                        "window_cursor_set(1)", "window_cursor_set(0)"}));

    fake_platform().calls.clear();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(set_window_cursor(CursorPicture{"cursors/delete.png", {0, 0}}));
    // Unlike a missing texture, a failed cursor is remembered: there is no second attempt to
    // create it and no second line. The system cursor is still set on both requests, so the
    // earlier picture does not remain.
    EXPECT_FALSE(set_window_cursor(CursorPicture{"cursors/delete.png", {0, 0}}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load cursor cursors/delete.png\n");
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"window_cursor_create(" + get_asset_path("cursors/delete.png") + ", 0, 0)",
                                        "window_cursor_set(0)", "window_cursor_set(0)"}));
}

}  // namespace
}  // namespace korvella
