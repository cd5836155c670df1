/*
 * Tests the memory behind RAM-like components: how areas are allocated and addressed, how contents
 * travel to and from files, and when an area is reused, parked or freed. The fixture's build
 * stands for one build of the circuit; it gives every listed component its buffer and then sweeps
 * the table for those no longer held. A buffer that was dropped stays in the table until
 * build_results_taken has caught up with the build that dropped it, so several tests depend on the
 * exact order of builds and notes. Big-endian buffers hold address 0 in their last byte, which is
 * why many expected areas look reversed.
 */
#include "model/board/memory_manager.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "model/board/board_data_fixture.hpp"
#include "model/core/errors.hpp"
#include "model/core/model_types.hpp"
#include "support/temp_folder.hpp"

namespace korvella {
namespace {

using board_test::captured_log;

// Buffers keep their addresses as int64_t, so tests turn them back into pointers here to look at
// single bytes.
uint8_t* at(int64_t address) { return reinterpret_cast<uint8_t*>(static_cast<intptr_t>(address)); }

// Copies the bytes, so the result stays valid after the buffer is changed or freed; the whole
// range must still be allocated when this is called.
ByteString area(int64_t start, int64_t size) { return ByteString(at(start), at(start) + size); }

Component ram(int64_t size, InitialDataKind kind, bool little = false) {
    Component component{};
    component.kind = com_ram;
    // A new id per component keeps table keys and file names of different memories apart.
    component.permanent_id = new_permanent_id();
    component.settings = {0, 0, 1};
    component.buffer_info = {Bytes{size}, little, kind, 0};
    return component;
}

class MemoryManagerTest : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        std::filesystem::create_directories(path("level"));
        // The main thread's progress only grows, so each test starts past what earlier tests published.
        build_ = build_results_taken() + 1000;
    }
    void TearDown() override {
        // The table holds raw areas that nothing else frees at the end of a test.
        release_all_buffers(table_);
        TempFolder::TearDown();
    }

    std::string folder() const { return path("save") + "/"; }
    std::string file_of(const Component& component) const {
        return folder() + to_text(component.permanent_id) + ".bin";
    }

    // One build: the components get their memory, then the sweep runs as after a simulation started.
    void build(std::vector<Component*> components) {
        // Raised before the buffers are created, so creation and sweep see the same build number.
        build_ += 1;
        std::vector<Component> listed{};
        // Pointers are needed because creating a buffer writes it, and the corrected size, into
        // the component. The copy for the sweep is taken afterwards so that it carries the new
        // buffer.
        for (Component* component : components) {
            create_buffer_for_component(table_, *component, folder(), path("level"), "some_level", build_);
            listed.push_back(*component);
        }
        dealloc_dead_buffers(table_, held_buffer_keys(table_, listed), build_);
    }

    ByteString read(const std::string& file) const { return file_get_bytes(file, ""); }

    BufferTable table_{};
    int64_t build_ = 0;
};

TEST_F(MemoryManagerTest, AreasHaveMarginsForClampedWordsAndASettingsBlock) {
    Buffer buffer = buf_alloc({Bytes{256}, true, ini_hex_editor, 3});
    EXPECT_EQ(buffer.size, Bytes{256});
    EXPECT_TRUE(buffer.is_little_endian);
    EXPECT_EQ(buffer.init_data, ini_hex_editor);
    EXPECT_EQ(buffer.generation, 3);
    for (int64_t start : {buffer.data, buffer.reset_data}) {
        // Both areas must be zero from the first byte of the front margin to the last byte of the
        // back margin; the two writes after this touch exactly these outermost bytes.
        EXPECT_EQ(area(start - BUFFER_MARGIN, 256 + 2 * BUFFER_MARGIN), ByteString(256 + 2 * BUFFER_MARGIN, 0));
        at(start)[-BUFFER_MARGIN] = 1;
        at(start)[256 + BUFFER_MARGIN - 1] = 1;
    }
    at(buffer.settings)[SETTINGS_BLOCK_SIZE - 1] = 1;
    dealloc(buffer);

    // A size of zero yields the empty buffer, which may be handed to dealloc like any other.
    EXPECT_EQ(buf_alloc({}), Buffer{});
    dealloc(Buffer{});
    // The margins no longer fit into an int64_t on top of this size.
    EXPECT_THROW(buf_alloc({Bytes{std::numeric_limits<int64_t>::max()}}), OverflowError);
}

struct OffsetCase {
    bool little;
    int64_t address;
    int64_t expected;
};

TEST(MemoryOffsets, AddressesAreClampedAndBigEndianMirrored) {
    // The address is clamped to 0 to 256 first. A big-endian 8-byte word then sits at 256 - 8 -
    // address: 0 gives 248 and 300, clamped to 256, gives -8. Little-endian keeps the clamped
    // address, so 300 gives 256. Both extremes lie outside the 256 bytes, in the margins.
    const OffsetCase cases[] = {
        {false, 0, 248}, {false, 300, -8}, {false, 8, 240}, {true, -5, 0}, {true, 300, 256}, {true, 17, 17},
    };
    for (const OffsetCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.address) + (c.little ? " little" : " big"));
        Buffer buffer{Bytes{256}, c.little, 10000, 20000, 0, ini_zeroes, 0};
        EXPECT_EQ(get_offset(buffer, c.address, bits(64)), c.expected);
        EXPECT_EQ(get_address(buffer, c.address, bits(64)), 10000 + c.expected);
        EXPECT_EQ(get_reset_address(buffer, c.address, bits(64)), 20000 + c.expected);
    }
}

TEST(MemoryOffsets, RangesRunInTheDirectionOfRisingAddresses) {
    LiveBuffer record{};
    record.buffer = {Bytes{256}, false, 10000, 20000, 0, ini_persistent, 0};
    // For big-endian the range starts at the end of the area and runs down, as rising addresses
    // do. The editor range is in the data area at 10000 for persistent memory but in the reset
    // area at 20000 for the hex editor.
    EXPECT_EQ(get_reset_data_range(record), (std::pair<int64_t, int64_t>(20256, 20000)));
    EXPECT_EQ(get_hex_editor_address_range(record.buffer), (std::pair<int64_t, int64_t>(10256, 10000)));
    record.buffer.is_little_endian = true;
    record.buffer.init_data = ini_hex_editor;
    EXPECT_EQ(get_reset_data_range(record), (std::pair<int64_t, int64_t>(20000, 20256)));
    EXPECT_EQ(get_hex_editor_address_range(record.buffer), (std::pair<int64_t, int64_t>(20000, 20256)));
}

TEST(MemoryFiles, DefaultFilePathFollowsTheFirstRuleThatApplies) {
    Component component = ram(256, ini_hex_editor);
    component.permanent_id = id(42);
    EXPECT_EQ(default_file_path("/save/schematics/lvl/", component), "/save/schematics/lvl/42.bin");
    component.buffer_info.init_data = ini_persistent;
    // Persistent memory lives one folder up, and the trailing slashes don't count as a level of
    // their own: lvl/main// leads to lvl.
    EXPECT_EQ(default_file_path("/save/schematics/lvl/main//", component), "/save/schematics/lvl/42.bin");
    component.inlined_ram_custom_path = "schematics/foundry/adder/7.bin";
    // A custom path wins over the persistent rule. It is joined in front of the folder's own
    // "schematics" part; a folder without one is used whole, as the next line shows.
    EXPECT_EQ(default_file_path("/save/schematics/lvl/", component), "/save/schematics/foundry/adder/7.bin");
    EXPECT_EQ(default_file_path("/elsewhere/", component), "/elsewhere/schematics/foundry/adder/7.bin");
}

struct SizeCase {
    int64_t asked;
    int64_t given;
};

TEST_F(MemoryManagerTest, UnsetSizesGetTheDefaultAndHugeOnesAreCapped) {
    // Sizes below 8 count as unset and become 256, while 8 itself is kept. 2^40 is cut to
    // MAX_MEMORY_SIZE.
    const SizeCase cases[] = {
        {0, 256}, {7, 256}, {-3, 256}, {8, 8}, {MAX_MEMORY_SIZE, MAX_MEMORY_SIZE}, {int64_t{1} << 40, MAX_MEMORY_SIZE},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.asked);
        Component component = ram(c.asked, ini_zeroes);
        build({&component});
        EXPECT_EQ(component.buffer_info.size, Bytes{c.given});
        EXPECT_EQ(component.buffer.size, Bytes{c.given});
    }
    // A kind without memory must come out with the empty buffer.
    Component gate{};
    gate.kind = com_and_bit;
    create_buffer_for_component(table_, gate, folder(), path("level"), "some_level", build_);
    EXPECT_EQ(gate.buffer, Buffer{});
}

TEST_F(MemoryManagerTest, ResetFilesLoadInAddressOrderForBothByteOrders) {
    Component big = ram(8, ini_hex_editor);
    Component little = ram(8, ini_file, true);
    std::filesystem::create_directories(path("save"));
    write("save/" + to_text(big.permanent_id) + ".bin", {1, 2, 3});
    write("save/" + to_text(little.permanent_id) + ".bin", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    build({&big, &little});

    // File byte i belongs to address i, so the three bytes fill the end of the big-endian area
    // backwards. The little-endian file has ten bytes, of which the first eight fit.
    EXPECT_EQ(area(big.buffer.reset_data, 8), (ByteString{0, 0, 0, 0, 0, 3, 2, 1}));
    EXPECT_EQ(*at(get_reset_address(big.buffer, 0, bits(8))), 1);
    // A hex editor file fills the reset area alone; the live data stays zero.
    EXPECT_EQ(area(big.buffer.data, 8), ByteString(8, 0));
    EXPECT_EQ(area(little.buffer.reset_data, 8), (ByteString{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MemoryManagerTest, PersistentMemoryIsSharedThroughTheParentFolder) {
    Component memory = ram(8, ini_persistent);
    // The file lies beside the save folder, not in it, as persistent memory is looked up in the
    // parent folder.
    write(to_text(memory.permanent_id) + ".bin", {7, 8});
    build({&memory});
    EXPECT_EQ(area(memory.buffer.data, 8), (ByteString{0, 0, 0, 0, 0, 0, 8, 7}));
    EXPECT_EQ(area(memory.buffer.reset_data, 8), (ByteString{0, 0, 0, 0, 0, 0, 8, 7}));

    // Index 5 is address 8 - 1 - 5 = 2 in this big-endian area.
    at(memory.buffer.data)[5] = 9;  // address 2, written by the running circuit
    // Dropping the memory stores the live data, not the reset data, so the byte written while
    // running survives.
    build({});
    EXPECT_EQ(read(path(to_text(memory.permanent_id) + ".bin")), (ByteString{7, 8, 9}));
}

TEST_F(MemoryManagerTest, StoredFilesEndAtTheLastNonZeroByteAndRoundTrip) {
    for (bool little : {false, true}) {
        SCOPED_TRACE(little);
        LiveBuffer record{};
        record.buffer = buf_alloc({Bytes{8}, little, ini_hex_editor, 0});
        record.file_path = path("stored.bin");
        // Trailing zeros are not stored, but the zero between 5 and 6 must stay to keep 6 at
        // address 2.
        set_component_reset_data(record.buffer, {5, 0, 6, 0, 0});
        store_buffer(record);
        EXPECT_EQ(read(record.file_path), (ByteString{5, 0, 6}));

        set_component_reset_data(record.buffer, {});
        load_reset_data_from_file(record, record.file_path);  // the info says ini_zeroes: nothing is read
        EXPECT_EQ(area(record.buffer.reset_data, 8), ByteString(8, 0));
        record.info = {Bytes{8}, little, ini_hex_editor, 0};
        load_reset_data_from_file(record, record.file_path);
        store_buffer(record);
        EXPECT_EQ(read(record.file_path), (ByteString{5, 0, 6}));

        set_component_reset_data(record.buffer, {});
        store_buffer(record);
        // Memory that is zero throughout still writes an empty file; leaving the old one in place
        // would bring 5, 0, 6 back on the next load.
        EXPECT_TRUE(std::filesystem::exists(record.file_path));
        EXPECT_EQ(read(record.file_path), ByteString{});
        dealloc(record.buffer);
    }
    // The last store must not leave a temporary file behind.
    EXPECT_EQ(board_test::file_names(path("")), (std::vector<std::string>{"level", "stored.bin"}));
}

struct ChangeCase {
    const char* name;
    InitialDataKind from;
    InitialDataKind to;
    int64_t new_size;
    bool new_little;
    int64_t new_generation;
    bool kept;
};

// Punch card, file and hex editor can follow one another on the same area. Any other change of
// kind, and a change of size, byte order or generation, needs a new one.
TEST_F(MemoryManagerTest, OnlyTheThreeStoredEditorsShareABuffer) {
    const ChangeCase cases[] = {
        {"punch card to file", ini_punch_card, ini_file, 16, false, 0, true},
        {"file to hex editor", ini_file, ini_hex_editor, 16, false, 0, true},
        {"hex editor to punch card", ini_hex_editor, ini_punch_card, 16, false, 0, true},
        {"unchanged zeroes", ini_zeroes, ini_zeroes, 16, false, 0, true},
        {"hex editor to persistent", ini_hex_editor, ini_persistent, 16, false, 0, false},
        {"zeroes to assembler", ini_zeroes, ini_assembler, 16, false, 0, false},
        {"size", ini_zeroes, ini_zeroes, 32, false, 0, false},
        {"byte order", ini_zeroes, ini_zeroes, 16, true, 0, false},
        {"generation", ini_zeroes, ini_zeroes, 16, false, 1, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Component memory = ram(16, c.from);
        build({&memory});
        Buffer first = memory.buffer;
        memory.buffer_info = {Bytes{c.new_size}, c.new_little, c.to, c.new_generation};
        build({&memory});
        EXPECT_EQ(memory.buffer == first, c.kept);
        if (c.kept) continue;
        // The replaced buffer moves to the key permanent id plus build number, which frees the
        // plain id for its successor. Its record already carries the new info, so the old size is
        // found in the buffer alone.
        const LiveBuffer& parked = table_.at(memory.permanent_id.value + build_);
        EXPECT_EQ(parked.buffer, first);
        EXPECT_EQ(parked.parked_build_id, build_);
        EXPECT_EQ(parked.info, memory.buffer_info);
    }
}

TEST_F(MemoryManagerTest, ChangingAStoredMemoryFirstSavesItsEdits) {
    Component memory = ram(16, ini_hex_editor, true);
    std::filesystem::create_directories(path("save"));
    write("save/" + to_text(memory.permanent_id) + ".bin", {1, 2});
    build({&memory});
    *at(get_reset_address(memory.buffer, 5, bits(8))) = 9;  // a hex editor edit

    // The old area must be written to the file before the new one is loaded from it; the other way
    // round the edit at address 5 would be lost.
    memory.buffer_info.size = Bytes{32};
    build({&memory});
    EXPECT_EQ(read(file_of(memory)), (ByteString{1, 2, 0, 0, 0, 9}));
    EXPECT_EQ(area(memory.buffer.reset_data, 6), (ByteString{1, 2, 0, 0, 0, 9}));
}

TEST_F(MemoryManagerTest, ADeletedMemoryIsStoredOnceAndAnImmutableOneNever) {
    Component edited = ram(8, ini_hex_editor, true);
    Component immutable = ram(8, ini_hex_editor, true);
    immutable.is_immutable = true;
    immutable.settings[2] = 0;
    build({&edited, &immutable});
    at(edited.buffer.reset_data)[0] = 4;
    at(immutable.buffer.reset_data)[0] = 4;

    build({});
    EXPECT_EQ(read(file_of(edited)), ByteString{4});
    EXPECT_FALSE(std::filesystem::exists(path("level/" + to_text(immutable.permanent_id) + ".bin")));
    // With the file gone, a second store by the next sweep would show up as a new file.
    std::filesystem::remove(file_of(edited));
    build({});
    EXPECT_FALSE(std::filesystem::exists(file_of(edited)));
}

TEST_F(MemoryManagerTest, AMemoryBroughtBackKeepsItsContentsAndIsStoredAgainWhenDeletedAgain) {
    Component memory = ram(8, ini_hex_editor, true);
    build({&memory});
    Buffer first = memory.buffer;
    at(first.reset_data)[0] = 1;
    build({});         // deleted
    build({&memory});  // undone
    // The sweep stored the contents but kept the area, so the same buffer comes back with the edit
    // still in it.
    EXPECT_EQ(memory.buffer, first);
    EXPECT_EQ(at(memory.buffer.reset_data)[0], 1);

    // Coming back must clear the mark that the memory has been stored, or this second edit would
    // never reach the file.
    at(memory.buffer.reset_data)[1] = 2;
    build({});
    EXPECT_EQ(read(file_of(memory)), (ByteString{1, 2}));
}

TEST_F(MemoryManagerTest, MemoryIsReleasedOnlyOnceNoThreadCanReachIt) {
    Component memory = ram(8, ini_zeroes);
    build({&memory});
    // Counting builds from 1: build 1 creates the memory, build 2 drops it and build 3 still keeps
    // it, as progress stands at 1. Once progress reaches 2, the sweep of build 4 frees it.
    note_build_results_taken(build_);
    build({});  // dropped: the simulation of this build may still hold the range
    EXPECT_EQ(table_.size(), 1u);
    build({});  // the main thread has not taken the results that dropped it
    EXPECT_EQ(table_.size(), 1u);
    note_build_results_taken(build_ - 1);
    build({});
    EXPECT_TRUE(table_.empty());
}

TEST_F(MemoryManagerTest, ManySizeChangesLeaveNoMemoryBehind) {
    Component memory = ram(8, ini_zeroes);
    // 300 builds, all but the first of which replace the buffer; the table must stay small instead
    // of growing with them.
    for (int64_t size = 8; size < 308; ++size) {
        memory.buffer_info.size = Bytes{size};
        build({&memory});
        note_build_results_taken(build_);
        EXPECT_LE(table_.size(), 3u);
    }
    EXPECT_EQ(table_.count(memory.permanent_id.value), 1u);
}

TEST_F(MemoryManagerTest, AFileThatCouldNotBeReadIsNeverStoredOver) {
    LiveBuffer record{};
    record.buffer = buf_alloc({Bytes{8}, true, ini_hex_editor, 0});
    record.file_path = write("kept.bin", {1, 2, 3});
    // The buffer is all zeros here, so storing it would empty the file. The flag makes the store
    // log a failure and leave the file as it is.
    record.file_unreadable = true;
    std::string log = captured_log([&] { store_buffer(record); });
    EXPECT_EQ(read(record.file_path), (ByteString{1, 2, 3}));
    EXPECT_NE(log.find("Failed to store memory contents to"), std::string::npos);
    dealloc(record.buffer);
}

TEST(MemoryProgram, AssembledBytesReplaceTheWholeResetBlock) {
    for (bool little : {false, true}) {
        SCOPED_TRACE(little);
        LiveBuffer record{};
        record.info = {Bytes{4}, little, ini_assembler, 0};
        record.buffer = buf_alloc(record.info);
        // One stray byte in the front margin and one inside the block, to show that loading a
        // program clears both.
        at(record.buffer.reset_data)[-1] = 7;
        at(record.buffer.reset_data)[2] = 7;
        reload_reset_data(record, {1, 2, 3, 4, 5, 6});
        ByteString expected = little ? ByteString{1, 2, 3, 4} : ByteString{4, 3, 2, 1};
        EXPECT_EQ(area(record.buffer.reset_data, 4), expected);
        EXPECT_EQ(at(record.buffer.reset_data)[-1], 0);
        // The shorter program must leave nothing of the first: the rest of the block is zero
        // again, and the live data was never written.
        reload_reset_data(record, {9});
        EXPECT_EQ(area(record.buffer.reset_data, 4), little ? (ByteString{9, 0, 0, 0}) : (ByteString{0, 0, 0, 9}));
        EXPECT_EQ(area(record.buffer.data, 4), ByteString(4, 0));

        // Other kinds get their reset data from elsewhere, so a program for one of them is an
        // error of the caller.
        record.info.init_data = ini_hex_editor;
        EXPECT_THROW(reload_reset_data(record, {1}), InternalError);
        dealloc(record.buffer);
    }
    LiveBuffer largest{};
    largest.info = {Bytes{MAX_MEMORY_SIZE}, true, ini_assembler, 0};
    largest.buffer = buf_alloc(largest.info);
    reload_reset_data(largest, {1, 2, 3});  // only the pages it writes are taken
    EXPECT_EQ(area(largest.buffer.reset_data, 4), (ByteString{1, 2, 3, 0}));
    dealloc(largest.buffer);

    LiveBuffer sentinel{};
    sentinel.info.init_data = ini_assembler;
    // DEFAULT_BUFFER is shared, so a program must not be written into it; its reset bytes stay
    // zero and no exception is thrown.
    sentinel.buffer = DEFAULT_BUFFER;
    reload_reset_data(sentinel, {1, 2});
    EXPECT_EQ(area(DEFAULT_BUFFER.reset_data, 2), (ByteString{0, 0}));
}

}  // namespace
}  // namespace korvella
