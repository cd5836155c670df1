/*
 * Checks how the camera, the small per-frame values and the trigonometry table reach their uniform
 * blocks. init_ubos allocates the blocks and has to run before anything else; after it, setters
 * change the current context and upload just the changed bytes, while push and pop switch whole
 * contexts. The fake platform records each upload with its offset and bytes, and the tests compare
 * these with the memory of the expected values. The CPU-side contexts are global, so the fixture
 * starts each of its tests with a new init_ubos.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "presenter/drawing/shaders/ubo_computed_cache.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/values/transform_2d.hpp"
#include "support/fake_platform.hpp"

namespace korvella {
namespace {

// Copies the object's memory as it lies. This suits types without padding, since padding bytes
// have no defined value and could make equal objects differ.
template <typename T>
std::vector<uint8_t> bytes_of(const T& value) {
    const auto* begin = reinterpret_cast<const uint8_t*>(&value);
    return {begin, begin + sizeof(T)};
}

struct UboTest : testing::Test {
    FakePlatformScope platform;
    void SetUp() override {
        init_ubos();
        // The start-up calls and uploads are dropped, so that index 0 in a test is the first
        // upload the test itself caused.
        fake_platform().calls.clear();
        fake_platform().ubo_writes.clear();
    }
};

// This does not use the fixture, whose SetUp would have erased the very calls under test.
TEST(UboInit, AllocatesTheThreeBlocksInOrderAndUploadsCameraAndTable) {
    FakePlatformScope platform;
    init_ubos();
    // Handles count up from 100 in block order. Block 1 gets its 12 bytes of storage but no first
    // upload, so no define call for 101 appears and the table's upload is the second write, not
    // the third.
    EXPECT_EQ(fake_platform().calls, (std::vector<std::string>{
                                         "shader_allocate_ubo(0, 16, 35048)",
                                         "shader_define_ubo(100, 0, 16)",
                                         "shader_allocate_ubo(1, 12, 35040)",
                                         "shader_allocate_ubo(2, 256, 35044)",
                                         "shader_define_ubo(102, 0, 256)",
                                     }));
    ViewModelContext base{{0.0f, 0.0f}, {0.02f, -0.02f}};
    EXPECT_EQ(fake_platform().ubo_writes[0].bytes, bytes_of(base));
    EXPECT_EQ(fake_platform().ubo_writes[1].bytes, bytes_of(get_trig_cache()));
    EXPECT_EQ(ubo_view_model().bounding_max.x, 1000000.0f);
}

struct ValueFormatCase {
    int64_t display;
    bool show_delay;
    bool developer;
    int32_t word;
};

TEST(ValueFormatWord, PacksTheDisplayCodeAboveTheTwoFlags) {
    // The display values 0, 1 and 2 become the codes 1, -1 and 0, multiplied by 4; the delay flag
    // adds 1 and the developer flag 2. So display 1 with both flags gives -4 + 1 + 2 = -1, and
    // display 0 with the delay gives 4 + 1 = 5.
    const ValueFormatCase cases[] = {
        {0, false, false, 4}, {1, false, false, -4}, {1, true, true, -1}, {2, false, false, 0}, {0, true, false, 5},
    };
    for (const ValueFormatCase& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(value_format_word(c.display, c.show_delay, c.developer), c.word);
    }
}

TEST_F(UboTest, SettersUploadOnlyTheirFourBytes) {
    set_time(2.5);
    set_drone_animation_speed(0.75f);
    set_value_format(1, true, true);
    ASSERT_EQ(fake_platform().ubo_writes.size(), 3u);
    EXPECT_EQ(fake_platform().ubo_writes[0].offset, 0u);
    // The time is passed as a double but stored as a float, so four bytes are expected; 2.5 has an
    // exact value in both types.
    EXPECT_EQ(fake_platform().ubo_writes[0].bytes, bytes_of(2.5f));
    EXPECT_EQ(fake_platform().ubo_writes[1].offset, 4u);
    EXPECT_EQ(fake_platform().ubo_writes[1].bytes, bytes_of(0.75f));
    EXPECT_EQ(fake_platform().ubo_writes[2].offset, 8u);
    EXPECT_EQ(fake_platform().ubo_writes[2].bytes, bytes_of(int32_t{-1}));
}

// The base context has to survive, because the setters write into the last context of the list. A
// pop with only one left is therefore ignored in both blocks.
TEST_F(UboTest, PoppingTheBaseContextsChangesAndUploadsNothing) {
    pop_ubo_context();
    EXPECT_TRUE(fake_platform().calls.empty());
    EXPECT_EQ(ubo_view_model().contexts.size(), 1u);
    EXPECT_EQ(ubo_misc().contexts.size(), 1u);
}

TEST_F(UboTest, ATimeSetWhilePushedIsLostAtThePop) {
    set_time(1.0);
    push_new_ubo_context();
    set_time(9.0);
    set_value_format(0, false, false);
    // Drops the uploads of the push and of the two setters, leaving only those made by the pop.
    fake_platform().ubo_writes.clear();
    pop_ubo_context();
    ASSERT_EQ(fake_platform().ubo_writes.size(), 2u);
    ViewModelContext base{{0.0f, 0.0f}, {0.02f, -0.02f}};
    EXPECT_EQ(fake_platform().ubo_writes[0].bytes, bytes_of(base));
    // The pop uploads the older context whole: the time returns to 1.0, and the format word set
    // while pushed goes back to 0.
    EXPECT_EQ(fake_platform().ubo_writes[1].bytes, bytes_of(MiscContext{1.0f, 0.0f, 0}));
    EXPECT_EQ(ubo_misc().contexts.back().time, 1.0f);
}

TEST_F(UboTest, APushedCameraIsFreshNotACopy) {
    // The change is made in the CPU-side context without an upload. It lies in the base, so the
    // pushed context must not show it and the pop must bring it back.
    current_context(ubo_view_model()).translation = {3.0f, 4.0f};
    push_new_ubo_view_model_context();
    EXPECT_EQ(current_context(ubo_view_model()), (ViewModelContext{{0.0f, 0.0f}, {0.02f, -0.02f}}));
    EXPECT_EQ(fake_platform().ubo_writes.back().bytes, bytes_of(current_context(ubo_view_model())));
    pop_ubo_view_model_context();
    EXPECT_EQ(current_context(ubo_view_model()).translation, (Vector2{3.0f, 4.0f}));
}

TEST_F(UboTest, RefusedUploadsAreLoggedWithStatusAndLabel) {
    // The same odd status is returned for all uploads, so that the messages show it is passed
    // through and not replaced by a general failure code.
    fake_platform().define_ubo_status = 7;
    testing::internal::CaptureStdout();
    upload_context(ubo_view_model(), "zoom");
    set_time(1.0);
    set_drone_animation_speed(1.0f);
    set_value_format(2, false, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Failed to set view model UBO (7): zoom\n"
              "Failed to set time in UBO 7\n"
              "Failed to set drone animation speed in UBO 7\n"
              "Failed to set value format in UBO 7\n");
    // The context takes the new time even though its upload was refused, so the CPU side may be
    // ahead of the buffer until a later upload succeeds.
    EXPECT_EQ(ubo_misc().contexts.back().time, 1.0f);
}

}  // namespace
}  // namespace korvella
