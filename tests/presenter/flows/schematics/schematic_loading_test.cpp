// Architecture pictures in a scratch save folder: what is copied as "icon.png", what is refused, and the
// picture's path.
#include "presenter/flows/schematics/schematic_loading.hpp"

#include <gtest/gtest.h>

#include "schematic_files_fixture.hpp"

namespace korvella {
namespace {

using namespace test;

// The start of a PNG file up to its header chunk, which is all that is read to tell its size.
std::string png_head(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t side : {width, height}) {
        for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((side >> shift) & 0xFF);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);  // 8-bit RGBA, no interlace
    bytes += std::string(4, '\0');              // the checksum, which is not read
    return bytes;
}

class ArchitecturePicture : public SchematicFilesTest {
protected:
    void SetUp() override {
        SchematicFilesTest::SetUp();
        use_level("cpu_level", LevelKind::architecture, "cpus/mine");
        write_schematic("cpus/mine", 1);
    }
    std::string picture(const std::string& name, const std::string& bytes) {
        return scratch.write("pictures/" + name, bytes);
    }
    static void set(const std::string& picture_path) {
        set_architecture_image(as_sanitized_folder_name_unsafe(picture_path), SanitizedFolder{"cpus/mine"});
    }
    static std::string image() { return get_architecture_image(SanitizedFolder{"cpus/mine"}); }
};

TEST_F(ArchitecturePicture, APngIsCopiedAsTheArchitecturesIcon) {
    EXPECT_EQ(image(), "") << "none yet";
    const std::string png = png_head(64, 4096) + "rest";
    set(picture("chip.png", png));
    EXPECT_EQ(image(), at("cpus/mine/icon.png"));
    EXPECT_EQ(game_test::read_text(image()), png);

    const std::string other = png_head(10, 10);
    set(picture("other.png", other));
    EXPECT_EQ(game_test::read_text(image()), other) << "an earlier picture is replaced";
}

TEST_F(ArchitecturePicture, AnythingButASmallEnoughPngIsRefused) {
    for (const auto& [name, bytes] :
         {std::pair{"notes.png", std::string("just some text\n")}, std::pair{"wide.png", png_head(4097, 10)},
          std::pair{"tall.png", png_head(10, 4097)}}) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStdout();
        set(picture(name, bytes));
        EXPECT_NE(testing::internal::GetCapturedStdout().find("Failed to use the picture"), std::string::npos);
        EXPECT_EQ(image(), "");
    }
}

TEST_F(ArchitecturePicture, AMissingPictureOrArchitectureStoresNothing) {
    const std::string png = picture("chip.png", png_head(8, 8));
    set(scratch.path("pictures/none.png"));
    std::filesystem::remove_all(at("cpus/mine"));
    set(png);
    EXPECT_EQ(image(), "");
    EXPECT_FALSE(exists("cpus/mine")) << "the vanished folder is not made again";
}

}  // namespace
}  // namespace korvella
