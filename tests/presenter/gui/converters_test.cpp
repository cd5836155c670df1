/*
 * Checks that turning an ImVec2 into a Vector2 keeps x and y exactly, zeros included.
 */
#include "presenter/gui/converters.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

TEST(ToVec2, KeepsBothCoordinates) {
    EXPECT_EQ(to_vec2(ImVec2{-12.25f, 1920.5f}), (Vector2{-12.25f, 1920.5f}));
    EXPECT_EQ(to_vec2(ImVec2{}), (Vector2{}));
}

}  // namespace
}  // namespace korvella
