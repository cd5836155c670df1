/*
 * Packs a schematic and the schematics it depends on into one byte package, unpacks it again, and
 * checks both directions against the disk. A fixture builds a small library in a temporary folder
 * and answers the packer's lookups from a map. Packages are then taken apart by a reader in this
 * file, or put together by hand where a test needs names or lengths the packer would not write.
 * The failure tests compare directory listings as well as result kinds, because a refused package
 * must leave the disk as it was.
 */
#include "model/files/pk_save_monger/pk_save_monger.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <span>

#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/files/save_monger/snappy_block.hpp"
#include "support/temp_folder.hpp"

namespace korvella {
namespace {

namespace fs = std::filesystem;

// Two placements of one schematic share custom_id and differ in permanent_id, as the two uses of
// 0xB0 in make_library do.
Component package_custom_of(int64_t custom_id, int64_t permanent_id) {
    Component component{};
    component.kind = com_custom;
    component.custom_id = custom_id;
    component.permanent_id = id(permanent_id);
    return component;
}

// Carries no custom id, so a schematic built from gates alone ends the dependency chain.
Component gate(int64_t permanent_id) {
    Component component{};
    component.kind = com_and_bit;
    component.permanent_id = id(permanent_id);
    return component;
}

// One file entry of a package body, as a reader sees it.
struct Entry {
    std::string folder{};  // the folder record's path; empty for the main folder
    std::string name{};
    ByteString bytes{};
    // Lets a test compare whole entry lists at once, so a wrong order fails just as a wrong name
    // or wrong bytes do.
    bool operator==(const Entry&) const = default;
};

// Skips the version byte, which stands uncompressed before the block. The package must hold at
// least that byte, since subspan(1) of an empty span is undefined.
ByteString body_of(const ByteString& package) {
    return uncompress(std::span<const uint8_t>(package).subspan(1), MAX_PACKAGE_BODY);
}

// Reads one run of files and leaves pos just behind it, ready for the next record. The stored
// count is the number of files less one: 0 means one file and 2 means three, so a folder without
// files cannot be expressed.
void read_folder(const ByteString& body, int64_t& pos, const std::string& folder, std::vector<Entry>& entries) {
    uint16_t extra = get_u16(body, pos);
    // The counter is wider than the 16-bit count: with extra at 65535 a uint16_t counter would
    // wrap to 0 and the loop would not end.
    for (int i = 0; i <= extra; ++i) {
        std::string name = get_string(body, pos);
        entries.push_back({folder, name, get_long_seq_u8(body, pos)});
    }
}

// Walks the body in its stored order: category, number of folders, each folder's path with its
// files, and last the main folder's files, which have no path before them.
std::vector<Entry> entries_of(const ByteString& package) {
    ByteString body = body_of(package);
    int64_t pos = 0;
    // The packer leaves the category empty. The read is needed even so, because it moves pos past
    // the string's length.
    EXPECT_EQ(get_string(body, pos), "");
    std::vector<Entry> entries{};
    uint16_t folders = get_u16(body, pos);
    for (int i = 0; i < folders; ++i) {
        std::string folder = get_string(body, pos);
        read_folder(body, pos, folder, entries);
    }
    read_folder(body, pos, "", entries);
    // Bytes left over here would mean that this reader and the packer disagree about the layout,
    // even if the entries looked right.
    EXPECT_EQ(pos, static_cast<int64_t>(body.size()));
    return entries;
}

// Package bodies written by hand: (folder path, entries) records, then the main folder's entries.
using Files = std::vector<std::pair<std::string, ByteString>>;

// Writes the layout that entries_of reads, without checking a single name, so a test can forge a
// folder such as "../../../evil". The result is a well-formed container, and a refusal must
// therefore come from its contents.
ByteString package_of(const std::string& category, const std::vector<std::pair<std::string, Files>>& folders,
                      const Files& main_files) {
    ByteString body{};
    add_string(body, category);
    add_u16(body, static_cast<uint16_t>(folders.size()));
    auto add_files = [&body](const Files& files) {
        // Each list needs at least one entry: for an empty list, size() - 1 would wrap and be
        // stored as 65535.
        add_u16(body, static_cast<uint16_t>(files.size() - 1));
        for (const auto& [name, bytes] : files) {
            add_string(body, name);
            add_long_seq_u8(body, bytes);
        }
    };
    for (const auto& [folder, files] : folders) {
        add_string(body, folder);
        add_files(files);
    }
    add_files(main_files);
    // Version byte 0, followed by the compressed body.
    ByteString package{0};
    ByteString block = compress(body);
    package.insert(package.end(), block.begin(), block.end());
    return package;
}

// A missing root counts as no files, because the iterator would throw on it. The order is whatever
// the directory iteration gives.
std::vector<std::string> files_below(const fs::path& root) {
    std::vector<std::string> files{};
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Folders are skipped, so a tree made of empty folders gives an empty list. Tests that
        // must notice leftover folders use entries_below instead.
        if (!entry.is_directory()) files.push_back(entry.path().string());
    }
    return files;
}

// Holds the library twice: as circuit files on disk, and in prototypes as folder path and
// components. The two must agree for a normal run; WriterErrorResults changes a path in prototypes
// alone to provoke an error.
class HubPackage : public TempFolder {
protected:
    // Goes through the real encoder, so the packer and parse_state see a genuine circuit file. The
    // state is saved as ss_uploaded so that the unpack test can see it turn into
    // ss_never_uploaded.
    void save_schematic(const std::string& folder, int64_t custom_id, const std::vector<Component>& components) {
        Schematic schematic{};
        schematic.components = components;
        write(folder + "/circuit.data",
              state_to_binary(custom_id, schematic, {}, 1, 2, true, 0, "", 0, "", ss_uploaded, {}));
    }

    // The first callback captures the fixture and looks into prototypes when it is called, so
    // later edits to the map take effect, and the result must not outlive the fixture.
    PackageSources sources() {
        return {[this](int64_t custom_id) {
                    auto found = prototypes.find(custom_id);
                    // An unknown id yields a default prototype instead of an error; this is how
                    // the packer meets 0xDEAD.
                    return found == prototypes.end() ? PackagePrototype{} : found->second;
                },
                [](const std::string& file, bool header_only) {
                    // The first member of the pair reports failure: WriterErrorResults returns
                    // true there to make the main schematic unreadable.
                    return std::pair<bool, SchematicState>{false, parse_state(file_get_bytes(file, ""), header_only)};
                }};
    }

    // cpu uses A twice and one component that is not here; A uses B twice.
    void make_library() {
        save_schematic("save/schematics/foundry/b", 0xB0, {gate(1)});
        write("save/schematics/foundry/b/b.txt", {1});
        save_schematic("save/schematics/foundry/lib/a", 0xA0, {package_custom_of(0xB0, 1), package_custom_of(0xB0, 2)});
        write("save/schematics/foundry/lib/a/notes.md", {2});
        // Of the five files from here on, sandbox/x.bin alone is packed. The hidden file,
        // circuit_1.data, the folder inside sandbox and the folder named other are left out, so
        // the bytes 3, 4, 6 and 7 must not turn up in a package.
        write("save/schematics/foundry/lib/a/.hidden", {3});
        write("save/schematics/foundry/lib/a/circuit_1.data", {4});
        write("save/schematics/foundry/lib/a/sandbox/x.bin", {5});
        write("save/schematics/foundry/lib/a/sandbox/deep/y.bin", {6});
        write("save/schematics/foundry/lib/a/other/z.bin", {7});
        // 0xDEAD has neither folder nor prototype. Packing must succeed without it, and unpacking
        // must still give the dangling reference a new id.
        save_schematic("save/schematics/architecture/cpu", 0xC0,
                       {package_custom_of(0xA0, 1), package_custom_of(0xA0, 2), package_custom_of(0xDEAD, 3)});
        write("save/schematics/architecture/cpu/prog.asm", {8});
        write("save/schematics/architecture/cpu/sandbox/s.asm", {9});
        // This path ends in a slash and the one for 0xB0 does not; both spellings must give clean
        // relative names, "lib/a" and "b".
        prototypes[0xA0] = {path("save/schematics/foundry/lib/a/"),
                            {package_custom_of(0xB0, 1), package_custom_of(0xB0, 2)}};
        prototypes[0xB0] = {path("save/schematics/foundry/b"), {gate(1)}};
    }

    // "sandbox" names the one subfolder whose files travel along. The foundry path is the root
    // that component folders are made relative to, so save/schematics/foundry/lib/a is stored as
    // lib/a.
    PkSerResult pack_cpu() {
        return serialize_hub_package(path("save/schematics/architecture/cpu/"), "sandbox",
                                     path("save/schematics/foundry"), sources());
    }

    ByteString on_disk(const std::string& name) { return file_get_bytes(path(name), ""); }

    // Keyed by custom id.
    std::map<int64_t, PackagePrototype> prototypes{};
};

// Dependencies come before their users: cpu needs A and A needs B, which gives b, lib/a and then
// the main folder. A and B are each placed twice but must be packed once.
TEST_F(HubPackage, WritesEachFolderOnceDependenciesFirst) {
    make_library();
    PkSerResult result = pack_cpu();
    ASSERT_EQ(result.kind, PkSer_Success) << result.message;
    EXPECT_EQ(result.data.at(0), 0);
    std::string b = "save/schematics/foundry/b/";
    std::string a = "save/schematics/foundry/lib/a/";
    std::string cpu = "save/schematics/architecture/cpu/";
    // Each small file has a byte of its own, so swapped contents would show. Within a folder the
    // circuit file comes last.
    std::vector<Entry> expected = {
        {"b", "b.txt", {1}},
        {"b", "circuit.data", on_disk(b + "circuit.data")},
        {"lib/a", "notes.md", {2}},
        {"lib/a", "sandbox/x.bin", {5}},
        {"lib/a", "circuit.data", on_disk(a + "circuit.data")},
        {"", "prog.asm", {8}},
        {"", "sandbox/s.asm", {9}},
        {"", "circuit.data", on_disk(cpu + "circuit.data")},
    };
    EXPECT_EQ(entries_of(result.data), expected);
}

// Unpacking replaces each custom id, and every reference has to follow: both uses of 0xB0 inside A
// must carry B's new id, or the copy would point at schematics that do not exist under those
// numbers.
TEST_F(HubPackage, UnpacksUnderFreshConsistentIds) {
    make_library();
    ByteString package = pack_cpu().data;
    // "copy" becomes the main folder below preview_architecture, while components go below
    // preview_foundry/copy with their relative paths kept.
    PkDeserResult result =
        deserialize_package(package, "copy", path("dl"), "preview_architecture", "preview_foundry/copy", true);
    ASSERT_EQ(result.kind, PkDeser_Success);
    std::string components = path("dl/schematics/preview_foundry/copy/");
    std::string main = path("dl/schematics/preview_architecture/copy/");
    std::vector<std::string> expected_paths = {
        components + "b/b.txt",
        components + "b/circuit.data",
        components + "lib/a/notes.md",
        components + "lib/a/sandbox/x.bin",
        components + "lib/a/circuit.data",
        main + "prog.asm",
        main + "sandbox/s.asm",
        main + "circuit.data",
    };
    EXPECT_EQ(result.data.stored_paths, expected_paths);
    EXPECT_EQ(result.data.main_category, "preview_architecture");
    // With storing on, the result names the written paths and returns no contents; with storing
    // off it is the other way round.
    EXPECT_TRUE(result.data.files.empty());
    EXPECT_EQ(file_get_bytes(components + "lib/a/sandbox/x.bin", ""), (ByteString{5}));

    // Starts at the wrong value, so srs_whole below can only come from parse_state.
    SchematicReadStatus status = srs_damaged;
    SchematicState b = parse_state(file_get_bytes(components + "b/circuit.data", ""), false, status);
    SchematicState a = parse_state(file_get_bytes(components + "lib/a/circuit.data", ""), false);
    SchematicState cpu = parse_state(file_get_bytes(main + "circuit.data", ""), false);
    EXPECT_EQ(status, srs_whole);
    EXPECT_EQ(b.version, 15);
    // Four distinct ids: one for each of the three schematics and one for the missing component
    // that cpu refers to.
    std::set<int64_t> ids = {b.custom_id, a.custom_id, cpu.custom_id, cpu.schematic.components.at(2).custom_id};
    EXPECT_EQ(ids.size(), 4u);
    // 0 is listed with the old ids because a custom id of 0 counts as none and would be redrawn on
    // each load.
    for (int64_t old_id : {0xA0, 0xB0, 0xC0, 0xDEAD, 0}) EXPECT_FALSE(ids.contains(old_id));
    EXPECT_EQ(a.schematic.components.at(0).custom_id, b.custom_id);
    EXPECT_EQ(a.schematic.components.at(1).custom_id, b.custom_id);
    EXPECT_EQ(cpu.schematic.components.at(0).custom_id, a.custom_id);
    // A is placed twice yet listed once, followed by the new id that replaced 0xDEAD.
    EXPECT_EQ(cpu.dependencies, (std::vector<int64_t>{a.custom_id, cpu.schematic.components.at(2).custom_id}));
    EXPECT_EQ(cpu.sync_state, ss_never_uploaded);
    EXPECT_EQ(files_below(path("dl")).size(), expected_paths.size());
    // Anything else directly below dl would be a leftover of the install.
    for (const auto& entry : fs::directory_iterator(path("dl"))) EXPECT_EQ(entry.path().filename(), "schematics");

    // Installing the same bytes again must draw other ids, otherwise the two copies would claim
    // the same identity.
    PkDeserResult again = deserialize_package(package, "copy2", path("dl"), "preview_architecture", "x", true);
    SchematicState cpu_again =
        parse_state(file_get_bytes(path("dl/schematics/preview_architecture/copy2/circuit.data"), ""), false);
    EXPECT_NE(cpu_again.custom_id, cpu.custom_id);
}

// Neither the call nor the package names a category here, so the main folder lies directly below
// schematics.
TEST_F(HubPackage, WithoutStoringReturnsTheFilesAndMakesOnlyTheMainFolder) {
    make_library();
    PkDeserResult result = deserialize_package(pack_cpu().data, "copy", path("dl"), "", "preview_foundry/copy", false);
    ASSERT_EQ(result.kind, PkDeser_Success);
    EXPECT_EQ(result.data.main_category, "");
    // Two files from b, three from lib/a and three from cpu, in package order, which puts the main
    // circuit file at index 7.
    ASSERT_EQ(result.data.files.size(), 8u);
    EXPECT_EQ(result.data.files[0], (PackageFile{path("dl/schematics/preview_foundry/copy/b/b.txt"), {1}}));
    EXPECT_EQ(result.data.files[7].path, path("dl/schematics/copy/circuit.data"));
    EXPECT_TRUE(result.data.stored_paths.empty());
    EXPECT_TRUE(fs::is_directory(path("dl/schematics/copy")));
    // The main folder exists but holds nothing, and the component folders' files were not written
    // either.
    EXPECT_TRUE(files_below(path("dl")).empty());
}

// A dependency that lost its circuit file travels as an empty entry and
// arrives as an empty schematic with an id of its own.
TEST_F(HubPackage, EmptySchematicEntryBecomesAnEmptySchematic) {
    ByteString package = package_of("", {}, {{"circuit.data", {}}});
    PkDeserResult result = deserialize_package(package, "m", path("dl"), "c", "f", true);
    ASSERT_EQ(result.kind, PkDeser_Success);
    SchematicReadStatus status = srs_damaged;
    SchematicState state = parse_state(file_get_bytes(path("dl/schematics/c/m/circuit.data"), ""), false, status);
    // Zero bytes on disk would read as srs_empty, so srs_whole proves that a real encoded circuit
    // was written in place of the empty entry.
    EXPECT_EQ(status, srs_whole);
    EXPECT_NE(state.custom_id, 0);
    EXPECT_TRUE(state.schematic.components.empty());
}

// Each row spoils one name and keeps the rest valid, so the refusal can be traced to that name.
// Folder paths, file names and the package's own category are all held to the rule.
TEST_F(HubPackage, RefusesNamesThatLeaveTheirFolder) {
    const Files schematic = {{"circuit.data", {}}};
    struct Case {
        const char* name;
        std::string category;
        std::vector<std::pair<std::string, Files>> folders;
        Files main;
    };
    // Backslashes and drive letters are refused on every platform, not just where they act as
    // separators. The NUL row passes a length of 3, because a plain literal would end at the NUL
    // and become the harmless name "a". The last row puts a valid folder first, to show that
    // nothing from it is written before the bad name is found.
    const std::vector<Case> cases = {
        {"folder ..", "", {{"../../../evil", schematic}}, schematic},
        {"absolute folder", "", {{"/tmp/evil", schematic}}, schematic},
        {"backslash folder", "", {{"a\\..\\..\\evil", schematic}}, schematic},
        {"drive folder", "", {{"C:evil", schematic}}, schematic},
        {"empty folder", "", {{"", schematic}}, schematic},
        {"dot folder", "", {{"./a", schematic}}, schematic},
        {"file ..", "", {}, {{"../../evil.txt", {1}}, {"circuit.data", {}}}},
        {"file .. inside", "", {}, {{"sub/../../evil.txt", {1}}, {"circuit.data", {}}}},
        {"absolute file", "", {}, {{"/tmp/evil.txt", {1}}, {"circuit.data", {}}}},
        {"NUL in file", "", {}, {{std::string("a\0b", 3), {1}}, {"circuit.data", {}}}},
        {"category ..", "../../..", {}, schematic},
        {"bad name after good folders",
         "",
         {{"ok", {{"a.txt", {1}}, {"circuit.data", {}}}}},
         {{"../x", {1}}, {"circuit.data", {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PkDeserResult result =
            deserialize_package(package_of(c.category, c.folders, c.main), "m", path("save"), "", "comp", true);
        EXPECT_EQ(result.kind, PkDeser_Error_Corrupt);
        EXPECT_TRUE(files_below(root_.parent_path() / "evil").empty());
        // Covers the valid entries too: a package is taken whole or not at all.
        EXPECT_TRUE(files_below(root_).empty());
        // An absolute name would land outside the temporary folder, where the listings above do
        // not look.
        EXPECT_FALSE(fs::exists("/tmp/evil.txt"));
    }
}

// Cuts the body at every fifth byte and compresses each piece afresh. The block itself therefore
// stays valid, and the error must come from the code that reads the records, hence IndexDefect and
// not Corrupt.
TEST_F(HubPackage, DamagedPackagesLeaveNothingBehind) {
    make_library();
    ByteString body = body_of(pack_cpu().data);
    std::vector<std::string> library = files_below(root_);
    // Starts with an empty body and stops short of the full length, since the whole body would be
    // accepted.
    for (size_t cut = 0; cut < body.size(); cut += 5) {
        SCOPED_TRACE(cut);
        ByteString package{0};
        ByteString block = compress(std::span<const uint8_t>(body).first(cut));
        package.insert(package.end(), block.begin(), block.end());
        EXPECT_EQ(deserialize_package(package, "m", path("dl"), "c", "f", true).kind, PkDeser_Error_IndexDefect);
    }
    EXPECT_EQ(files_below(root_), library);
    // Not even the target folder may have been created.
    EXPECT_FALSE(fs::exists(path("dl/schematics")));
}

// Lists folders as well as files and sorts the result, so listings taken before and after an
// install can be compared whatever order the directory iteration gives.
std::vector<std::string> entries_below(const fs::path& root) {
    std::vector<std::string> entries{};
    if (!fs::exists(root)) return entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) entries.push_back(entry.path().string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A component folder lib/x and a file x of the folder lib cannot both be stored: the package is refused
// before anything is moved, in either order, and leaves neither files nor folders behind.
TEST_F(HubPackage, PathsThatCannotAllExistAreRefusedBeforeAnyMove) {
    const Files schematic = {{"circuit.data", {}}};
    const Files lib_with_x = {{"a.txt", {1}}, {"x", {2}}, {"circuit.data", {}}};
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Files>> folders;
        Files main;
    };
    // In the first three rows x would have to be a file and a folder at once. In the last, the
    // main folder's name is "m/circuit.data", so the main folder and the circuit file of component
    // m both want c/m/circuit.data.
    const std::vector<Case> cases = {
        {"file first", {{"lib", lib_with_x}, {"lib/x", schematic}}, schematic},
        {"folder first", {{"lib/x", schematic}, {"lib", lib_with_x}}, schematic},
        {"file of a subfolder", {{"lib", {{"x/y", {1}}, {"x", {2}}, {"circuit.data", {}}}}}, schematic},
        {"the main folder", {{"m", schematic}}, schematic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The components folder is the main category, so component folder m and the main folder m meet.
        PkDeserResult result =
            deserialize_package(package_of("", c.folders, c.main), "m/circuit.data", path("dl"), "c", "c", true);
        EXPECT_EQ(result.kind, PkDeser_Error_Corrupt);
        // Uses entries_below because files_below would overlook empty folders left behind.
        EXPECT_EQ(entries_below(root_), std::vector<std::string>{});
    }
}

// What is already on disk counts too: the install is refused before its first move and leaves the disk as it
// was. A file already in place is replaced, and nothing of the install stays beside it.
TEST_F(HubPackage, InstallChecksTheDiskBeforeTheFirstMove) {
    // Sets up one obstacle for each row: lib/x and dir/keep.txt are files where the package needs
    // folders, and dir/sub is a folder where it needs a file. old/circuit.data is an ordinary file
    // that may be replaced.
    write("dl/schematics/f/lib/x", {9});
    write("dl/schematics/f/dir/keep.txt", {8});
    write("dl/schematics/f/dir/sub/a.txt", {8});
    write("dl/schematics/f/old/circuit.data", {7});
    const std::vector<std::string> before = entries_below(root_);
    const Files schematic = {{"circuit.data", {}}};
    struct Case {
        const char* name;
        std::pair<std::string, Files> folder;
    };
    const Case cases[] = {
        {"a file where a folder must be", {"lib/x", schematic}},
        {"a file where a folder above must be", {"dir", {{"keep.txt/z", {1}}, {"circuit.data", {}}}}},
        {"a folder where a file must be", {"dir", {{"sub", {1}}, {"circuit.data", {}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder "new" has no conflict and stands first. If checking and moving were
        // interleaved, it would already be on disk when the second folder is refused.
        ByteString package = package_of("", {{"new", schematic}, c.folder}, schematic);
        // A clash with the disk is thrown as FileError, whereas a clash inside the package is
        // returned as PkDeser_Error_Corrupt. Callers have to handle both.
        EXPECT_THROW(deserialize_package(package, "m", path("dl"), "c", "f", true), FileError);
        EXPECT_EQ(entries_below(root_), before);
    }
    PkDeserResult replaced =
        deserialize_package(package_of("", {{"old", schematic}}, schematic), "m", path("dl"), "c", "f", true);
    ASSERT_EQ(replaced.kind, PkDeser_Success);
    // The old content was the single byte 7, so a difference shows that the file was replaced.
    EXPECT_NE(on_disk("dl/schematics/f/old/circuit.data"), (ByteString{7}));
    for (const auto& entry : fs::directory_iterator(path("dl"))) EXPECT_EQ(entry.path().filename(), "schematics");
}

TEST_F(HubPackage, ErrorKindsOfTheContainer) {
    struct Case {
        const char* name;
        ByteString package;
        PkDeserResultKind kind;
    };
    // The bytes FF FF FF FF 0F are the length prefix of a Snappy block: four groups of seven set
    // bits and four more make 4294967295, which must be refused as a claim beyond the limit. In
    // the last row the block is valid but decompresses to nothing, so the failure moves on to the
    // missing records.
    const Case cases[] = {
        {"no bytes", {}, PkDeser_Error_TooShort},
        {"version byte alone", {0}, PkDeser_Error_Corrupt},
        {"version 1", {1, 0}, PkDeser_Error_UnknownVersion},
        {"claims 4 GiB", {0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, PkDeser_Error_Corrupt},
        {"empty body", {0, 0}, PkDeser_Error_IndexDefect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(deserialize_package(c.package, "m", path("dl"), "c", "f", true).kind, c.kind);
    }
    EXPECT_TRUE(files_below(root_).empty());
}

TEST_F(HubPackage, WriterErrorResults) {
    make_library();
    EXPECT_EQ(
        serialize_hub_package(path("save/schematics/nothing"), "sandbox", path("save/schematics/foundry"), sources())
            .kind,
        PkSer_Error_MainNotFound);
    PackageSources failing = sources();
    failing.get_schematic_safe = [](const std::string&, bool) { return std::pair<bool, SchematicState>{true, {}}; };
    // Packs with the normal sources, so the error that follows is due to the failing callback
    // alone.
    EXPECT_EQ(pack_cpu().kind, PkSer_Success);
    EXPECT_EQ(serialize_hub_package(path("save/schematics/architecture/cpu"), "sandbox",
                                    path("save/schematics/foundry"), failing)
                  .kind,
              PkSer_Error_MainNotFound);

    // A folder outside the component root has no relative name that the unpacker would accept.
    prototypes[0xB0].folder_path = path("elsewhere/b");
    EXPECT_EQ(pack_cpu().kind, PkSer_Error_BadPath);
    // The root itself would give an empty folder name, which the unpacker refuses as well.
    prototypes[0xB0].folder_path = path("save/schematics/foundry");
    EXPECT_EQ(pack_cpu().kind, PkSer_Error_BadPath);
    // Restored, because BadPath would otherwise hide the size error tested next.
    prototypes[0xB0].folder_path = path("save/schematics/foundry/b");

    // Sparse: refused by its size before a byte of it is read.
    std::string big = write("save/schematics/architecture/cpu/big.bin", {});
    fs::resize_file(big, MAX_PACKAGE_BODY + 1);
    PkSerResult too_large = pack_cpu();
    EXPECT_EQ(too_large.kind, PkSer_Error_TooLarge);
    // An error result must not carry part of a package.
    EXPECT_TRUE(too_large.data.empty());
}

TEST_F(HubPackage, UnreadableFileIsAnErrorNotAnEmptyEntry) {
    if (geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
    make_library();
    std::string locked = write("save/schematics/architecture/cpu/locked.bin", {1});
    // The name stays visible in the directory, so the packer finds the file and then fails to read
    // it. Packing it as empty would lose its contents without notice.
    fs::permissions(locked, fs::perms::none);
    EXPECT_EQ(pack_cpu().kind, PkSer_Error_ReadFailed);
}

TEST_F(HubPackage, FindFilesListsEachFolderOnce) {
    write("f/a.txt", {1});
    write("f/.git", {1});
    write("f/circuit.data", {1});
    write("f/circuit_2.data", {1});
    write("f/inc/b.txt", {1});
    write("f/inc/.c", {1});
    write("f/inc/circuit.data", {1});
    write("f/inc/deeper/d.txt", {1});
    write("f/other/e.txt", {1});
    // Links are not followed, neither to a file nor to a folder, so neither adds an entry below.
    fs::create_symlink(path("f/a.txt"), path("f/link.txt"));
    fs::create_directory_symlink(path("f/other"), path("f/inc/linked"));
    // The trie remembers folders already listed across calls, and "inc" is the one subfolder to
    // include.
    PackingState state{initPathTrie(), "inc"};
    EXPECT_EQ(find_files(state, path("f")), (std::vector<std::string>{"a.txt", "inc/b.txt"}));
    // The first call recorded f, so it is not listed again.
    EXPECT_TRUE(find_files(state, path("f")).empty());
    // f/other lies below f and counts as covered, although e.txt was not listed by the first call.
    EXPECT_TRUE(find_files(state, path("f/other")).empty());
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_EQ(find_files(state, path("g")), std::vector<std::string>{});
}

TEST_F(HubPackage, AddFileShipsTheBytesOnDisk) {
    // The byte already in the buffer shows that add_file appends.
    ByteString buffer{0xAA};
    add_file(buffer, write("x.bin", {1, 2, 3}));
    add_file(buffer, path("missing.bin"));
    // Each file is a four-byte little-endian length and then its bytes: 3, 0, 0, 0 before 1, 2, 3.
    // The missing file becomes length 0 with nothing after it.
    EXPECT_EQ(buffer, (ByteString{0xAA, 3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace korvella
