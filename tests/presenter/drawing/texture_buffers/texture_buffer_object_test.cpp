/*
 * Checks that a named texture buffer can be created, found again by its name and filled, and that
 * a refused creation gives an empty result.
 */
#include "presenter/drawing/texture_buffers/texture_buffer_object.hpp"

#include <gtest/gtest.h>

#include "support/fake_platform.hpp"

namespace korvella {
namespace {

TEST(Tbo, CreateFindAndUpload) {
    FakePlatformScope platform;
    // The lookup before the creation shows that finding a buffer does not create one.
    EXPECT_FALSE(tbo_find("u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw));
    std::optional<Tbo> created = tbo_create("u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw);
    ASSERT_TRUE(created);
    EXPECT_EQ(*created, (Tbo{100, 0, "u_sim_state", InternalFormat::R_8_Ui, BufferUsage::StreamDraw}));
    // The name alone decides the match. Format and usage are copied from the request, not from the
    // creation, and the buffer id is -1 because a lookup does not learn it.
    std::optional<Tbo> found = tbo_find("u_sim_state", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (Tbo{100, -1, "u_sim_state", InternalFormat::R_32_Ui, BufferUsage::DynamicDraw}));
    EXPECT_EQ(tbo_clear_and_set_data(*created, nullptr, 0), SUCCESS);
    // The creation passes on the format but not the usage. The usage goes out only with the
    // upload, taken from the record handed in, here the StreamDraw of the created one.
    EXPECT_EQ(fake_platform().calls,
              (std::vector<std::string>{"tbo_find(u_sim_state)", "tbo_create(u_sim_state, 33330)",
                                        "tbo_find(u_sim_state)", "tbo_clear_and_set_data(100, 0, 35040)"}));
}

TEST(Tbo, RefusedCreationGivesNothing) {
    FakePlatformScope platform;
    fake_platform().failing_tbos = {"u_byte_cursors"};
    EXPECT_FALSE(tbo_create("u_byte_cursors", InternalFormat::R_8_Ui, BufferUsage::StreamDraw));
}

}  // namespace
}  // namespace korvella
