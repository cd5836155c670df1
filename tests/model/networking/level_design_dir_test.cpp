/*
 * Checks the bytes into which a level design folder is packed and which names are left out. Each
 * folder is written as its files and then its subfolders, each group after a 16-bit count, and
 * subfolders repeat the same layout inside.
 */
#include "model/networking/level_design_dir.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/files/save_monger/file_access.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

TEST(SerializeLevelDesignDir, AnEmptyFolderIsFourZeroBytes) {
    ScratchFolder folder;
    // The 9 shows that the bytes are appended and that what was there stays.
    ByteString out{9};
    serialize_level_design_dir(folder.path(), out);
    EXPECT_EQ(out, (ByteString{9, 0, 0, 0, 0}));
}

// One kept file and one kept folder per level, so the listing order cannot change the bytes.
TEST(SerializeLevelDesignDir, PacksFilesThenFoldersAndLeavesOutTranslationsHintsAndPictures) {
    ScratchFolder folder;
    folder.write("meta.txt", "m");
    for (const char* left_out : {"hint_1.txt", "fr_meta.txt", "en_x", "icon.png", "level/de_labels.txt",
                                 "level/hint_2.txt", "level/map.png", "level/pl_/a"}) {
        folder.write(left_out, "-");
    }
    folder.write("level/x.txt", "xy");
    // The link is not packed either, although it points to a file that is.
    std::filesystem::create_symlink(folder.path("meta.txt"), folder.path("level/link.txt"));

    ByteString out{};
    serialize_level_design_dir(folder.path(), out);
    // Numbers are stored low byte first: names follow a 16-bit length, contents a 32-bit one. So
    // 8, 0 precedes meta.txt and 1, 0, 0, 0 its single byte.
    EXPECT_EQ(out, (ByteString{1,   0,   8,   0,   'm', 'e', 't', 'a', '.', 't', 'x', 't', 1, 0, 0,
                               0,   'm', 1,   0,   5,   0,   'l', 'e', 'v', 'e', 'l', 1,   0, 5, 0,
                               'x', '.', 't', 'x', 't', 2,   0,   0,   0,   'x', 'y', 0,   0}));
}

TEST(SerializeLevelDesignDir, NamesLeftOut) {
    for (const char* name : {"hint_", "a.png", "fr_", "cn_x", "vi_y.txt"})
        EXPECT_TRUE(is_left_out_of_level_design(name));
    // Near misses: a prefix needs its underscore and a known language code, and .png counts only
    // at the end.
    for (const char* name : {"hint", "png", "fr", "french_x", "x.png.txt", "xx_y"}) {
        EXPECT_FALSE(is_left_out_of_level_design(name)) << name;
    }
}

TEST(SerializeLevelDesignDir, AMissingFolderFailsTheEncoding) {
    ScratchFolder folder;
    ByteString out{};
    // A missing folder must not pass for an empty one, which would be packed as four zero bytes.
    EXPECT_THROW(serialize_level_design_dir(folder.path("missing"), out), FileError);
}

}  // namespace
}  // namespace korvella
