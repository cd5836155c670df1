// Feeds 100,000 mutated schematic files of every version to parse_state and
// checks that none crashes, hangs or holds more heap than a fixed bound.
// This executable counts its own heap: every operator new goes through malloc.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <random>
#include <span>

#include "model/core/errors.hpp"
#include "model/files/pk_save_monger/pk_save_monger.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "model/files/save_monger/snappy_block.hpp"
#include "model/files/save_monger/versions/fixture_encoders.hpp"

namespace {

// Usable bytes of the blocks now held through the operators below, and the highest value since
// parse_one last reset it. Both are constant-initialised, so a new that runs before main already
// counts right. They are plain integers: the figures hold only while one thread allocates.
size_t live_bytes = 0;
size_t peak_bytes = 0;

// Adds a fresh block to the count. Null passes through uncounted, so that each caller can choose
// between throwing and returning null. The usable size can exceed the requested one; release
// subtracts the same measure, which keeps the balance exact.
void* counted(void* block) {
    if (block == nullptr) return nullptr;
    live_bytes += malloc_usable_size(block);
    peak_bytes = std::max(peak_bytes, live_bytes);
    return block;
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    // The size has to be read before the free, since the block may not be queried afterwards.
    live_bytes -= malloc_usable_size(block);
    std::free(block);
}

void* allocate(size_t size) {
    // A new of zero bytes must give a non-null pointer, but malloc(0) may return null, which the
    // next line would take for exhaustion.
    void* block = counted(std::malloc(size == 0 ? 1 : size));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* allocate_aligned(size_t size, std::align_val_t alignment) {
    size_t align = static_cast<size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes at alignment 64 become (100 + 63) / 64 * 64 = 128, and 0 bytes become 64.
    void* block = counted(std::aligned_alloc(align, (std::max<size_t>(size, 1) + align - 1) / align * align));
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

}  // namespace

// The whole family is replaced together. Blocks come from malloc or aligned_alloc, and free
// accepts both, so every delete form below can share release.
void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return counted(std::malloc(size == 0 ? 1 : size)); }
void* operator new(size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return allocate_aligned(size, alignment); }
// The function is noexcept, so a bad_alloc that left it would end the process; it is turned into
// the null that nothrow callers expect.
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocate_aligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
// The size and alignment arguments of these forms are ignored, because release asks the allocator
// for the block's size.
void operator delete(void* block, size_t) noexcept { release(block); }
void operator delete[](void* block, size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }

namespace korvella {
namespace {

constexpr int MUTATED_FILES = 100'000;
// A fixed seed makes each run build the same files, so the index printed by a failing assertion
// leads back to the same input.
constexpr uint64_t SEED = 0x5EED'F11E'5;
// No parse of these files (at most a few KiB each) may hold more heap at once.
constexpr size_t HEAP_BOUND = 1 << 20;
// A hang, not a slow or loaded machine (a parse can stall seconds behind other processes): one small file
// never takes this long.
constexpr auto SLOWEST_ALLOWED = std::chrono::seconds(30);

// Values at the edges of integer widths: 65535 and 65536 lie on both sides of a 16-bit limit, and
// 1 << 32 turns into 0 when cut to 32 bits.
const int64_t INTERESTING_WORDS[] = {0,
                                     1,
                                     -1,
                                     2,
                                     31,
                                     255,
                                     65535,
                                     65536,
                                     std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max(),
                                     int64_t{1} << 32,
                                     int64_t{1} << 40};
const uint8_t INTERESTING_BYTES[] = {0x00, 0x01, 0x02, 0x03, 0x06, 0x1F, 0x20, 0x40, 0x7F, 0x80, 0xFE, 0xFF};

template <typename T, size_t N>
T pick(std::mt19937_64& rng, const T (&values)[N]) {
    return values[rng() % N];
}

// Makes one random edit in place. An edit adds at most 64 bytes, so the four edits that
// mutated_file allows add at most 256 and the inputs stay small. The data may end up empty, and an
// empty string gets one random byte, since the modulo below would otherwise divide by zero.
void mutate_once(std::mt19937_64& rng, ByteString& data) {
    if (data.empty()) {
        data.push_back(static_cast<uint8_t>(rng()));
        return;
    }
    size_t at = rng() % data.size();
    switch (rng() % 7) {
    case 0: data[at] ^= static_cast<uint8_t>(1u << (rng() % 8)); return;
    case 1: data[at] = pick(rng, INTERESTING_BYTES); return;
    case 2: {
        ByteString word{};
        add_i64(word, pick(rng, INTERESTING_WORDS));
        // Between 1 and 8 bytes of the word are written, cut off at the end of the data, so it may
        // replace a whole field or only part of one.
        size_t width = 1 + rng() % 8;
        for (size_t i = 0; i < width && at + i < data.size(); ++i) data[at + i] = word[i];
        return;
    }
    case 3: {
        ByteString noise(1 + rng() % 16);
        for (uint8_t& byte : noise) byte = static_cast<uint8_t>(rng());
        data.insert(data.begin() + static_cast<int64_t>(at), noise.begin(), noise.end());
        return;
    }
    case 4:
        // The end is clamped to the data. With at = 10 and a draw of 5, bytes 10 to 15 go, or
        // fewer if the data ends sooner; at least one byte always goes.
        data.erase(data.begin() + static_cast<int64_t>(at),
                   data.begin() + static_cast<int64_t>(std::min(data.size(), at + 1 + rng() % 32)));
        return;
    // Cuts off the tail. With at = 0 nothing is left, which the next call handles through its
    // empty case.
    case 5: data.resize(at); return;
    case 6: {
        size_t length = std::min<size_t>(1 + rng() % 64, data.size() - at);
        // The chunk is copied out first, because a vector may not insert a range of its own
        // elements into itself.
        ByteString chunk(data.begin() + static_cast<int64_t>(at), data.begin() + static_cast<int64_t>(at + length));
        data.insert(data.begin() + static_cast<int64_t>(rng() % data.size()), chunk.begin(), chunk.end());
        return;
    }
    }
}

// Mostly the payload, so that the readers see the damage past the block check.
ByteString mutated_file(std::mt19937_64& rng, uint8_t version, const ByteString& payload) {
    // One file in four is damaged after it is built, which puts the version byte and the
    // compressed block in range too. Otherwise file_of runs after the damage and the block itself
    // stays valid.
    bool whole_file = rng() % 4 == 0;
    ByteString data = whole_file ? fixtures::file_of(version, payload) : payload;
    for (int ops = 1 + static_cast<int>(rng() % 4); ops > 0; --ops) mutate_once(rng, data);
    return whole_file ? data : fixtures::file_of(version, data);
}

// Worst figures and outcome counts over the parses that share it. by_status is indexed directly by
// SchematicReadStatus, so the values of that enum must stay below 4.
struct Tally {
    size_t heap_peak = 0;
    std::chrono::nanoseconds slowest{};
    int by_status[4] = {};
};

// Parses one file and records its cost. Peak and start are both set to the live count just before
// the call, so their difference is what the parse itself added, including the state it returns but
// not the input file. Exceptions are not caught here, so one from parse_state fails the test.
SchematicState parse_one(const ByteString& file, bool header_only, Tally& tally) {
    size_t start = live_bytes;
    peak_bytes = live_bytes;
    auto begin = std::chrono::steady_clock::now();
    SchematicReadStatus status = srs_whole;
    SchematicState state = parse_state(file, header_only, status);
    tally.slowest = std::max(tally.slowest, std::chrono::steady_clock::now() - begin);
    tally.heap_peak = std::max(tally.heap_peak, peak_bytes - start);
    ++tally.by_status[status];
    return state;
}

// Whatever was read can be written again, or is refused as too long.
void write_again(const SchematicState& state) {
    // RangeError is the one accepted refusal; any other exception leaves the function and fails
    // the test.
    try {
        state_to_binary(state.custom_id, state.schematic, state.design, state.gate, state.delay, state.menu_visible,
                        state.clock_speed, state.description, state.hub_id, state.hub_description, state.sync_state,
                        state.reserved_bytes);
    } catch (const RangeError&) {
    }
}

TEST(SchematicMutation, NoCrashHangOrRunawayHeap) {
    std::vector<ByteString> payloads{};
    // Versions are pushed in order, so a payload's index is its version. The loop below relies on
    // that when it draws one number for both.
    for (uint8_t v = 0; v <= 15; ++v)
        payloads.push_back(fixtures::encode_fixture(v, fixtures::sample_circuit(v)).payload);
    std::mt19937_64 rng(SEED);
    Tally tally{};
    size_t largest_file = 0;
    for (int i = 0; i < MUTATED_FILES; ++i) {
        uint8_t version = static_cast<uint8_t>(rng() % payloads.size());
        ByteString file = mutated_file(rng, version, payloads[version]);
        largest_file = std::max(largest_file, file.size());
        SchematicState state = parse_one(file, rng() % 8 == 0, tally);
        // Even a damaged file must yield a state with a non-zero id.
        ASSERT_NE(state.custom_id, 0) << "file " << i;
        if (i % 16 == 0) write_again(state);
    }
    std::cout << "heap peak " << tally.heap_peak << " bytes, slowest parse "
              << std::chrono::duration_cast<std::chrono::microseconds>(tally.slowest).count() << " us, largest file "
              << largest_file << " bytes, whole " << tally.by_status[srs_whole] << ", damaged "
              << tally.by_status[srs_damaged] << ", newer " << tally.by_status[srs_newer_version] << "\n";
    EXPECT_LE(tally.heap_peak, HEAP_BOUND);
    EXPECT_LT(tally.slowest, SLOWEST_ALLOWED);
    // These two floors show that the mutations reach both outcomes: more than 1,000 files read
    // whole and more than 50,000 damaged. Without them the bounds above could pass on a run that
    // tested little.
    EXPECT_GT(tally.by_status[srs_whole], MUTATED_FILES / 100);
    EXPECT_GT(tally.by_status[srs_damaged], MUTATED_FILES / 2);
}

// A few bytes that claim gigabytes get an error, not a reservation.
TEST(SchematicMutation, CraftedClaimsReserveNothing) {
    // Twelve copies of the largest 64-bit value, so that counts and lengths read from this payload
    // come out huge.
    ByteString huge_count{};
    for (int i = 0; i < 12; ++i) add_i64(huge_count, std::numeric_limits<int64_t>::max());
    // The leading 0 is the version byte. Version 0 is not compressed, so the words after it reach
    // the reader as they are.
    ByteString v0_text{0};
    for (int i = 0; i < 4; ++i) add_i64(v0_text, int64_t{1} << 62);
    const ByteString files[] = {
        {15, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
        fixtures::file_of(15, huge_count),
        fixtures::file_of(7, huge_count),
        v0_text,
    };
    for (const ByteString& file : files) {
        // A fresh tally for each file, so the count of 1 and the heap peak below belong to this
        // file alone.
        Tally tally{};
        parse_one(file, false, tally);
        EXPECT_EQ(tally.by_status[srs_damaged], 1);
        EXPECT_LT(tally.heap_peak, 16u * 1024);
    }
}

// Packages come from the network: mutated ones are refused or unpacked, never more.
TEST(PackageMutation, MutatedPackagesGiveAResult) {
    // The process id keeps test runs at the same time out of each other's directories.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("korvella-pkg-mutation-" + std::to_string(getpid()));
    Schematic schematic{};
    Component custom{};
    custom.kind = com_custom;
    custom.custom_id = 5;
    schematic.components = {custom};
    ByteString main = state_to_binary(9, schematic, {}, 1, 1, true, 0, "", 0, "", ss_never_uploaded, {});
    ByteString body{};
    add_string(body, "");
    add_u16(body, 1);
    add_string(body, "lib/a");
    add_u16(body, 1);
    add_string(body, "notes.txt");
    add_long_seq_u8(body, {1, 2, 3});
    add_string(body, "circuit.data");
    add_long_seq_u8(body, main);
    add_u16(body, 0);
    add_string(body, "circuit.data");
    add_long_seq_u8(body, main);
    std::mt19937_64 rng(SEED);
    int unpacked = 0;
    for (int i = 0; i < 3000; ++i) {
        ByteString mutated = body;
        for (int ops = 1 + static_cast<int>(rng() % 3); ops > 0; --ops) mutate_once(rng, mutated);
        // The leading byte is added after the damage and stays 0, and the body is compressed after
        // it, so the mutations reach the code that reads the body and are not stopped at the
        // block.
        ByteString package{0};
        ByteString block = compress(mutated);
        package.insert(package.end(), block.begin(), block.end());
        PkDeserResult result = deserialize_package(package, "m", root.string(), "", "f", false);
        if (result.kind != PkDeser_Success) continue;
        ++unpacked;
        for (const PackageFile& file : result.data.files) {
            // rfind with position 0 tests for a prefix. The prefix alone would accept
            // root/schematics/../../x, so the next line also refuses a step upwards.
            ASSERT_EQ(file.path.rfind(root.string() + "/schematics/", 0), 0u) << file.path;
            ASSERT_EQ(file.path.find("/../"), std::string::npos) << file.path;
        }
    }
    std::filesystem::remove_all(root);
    // Without this floor the path checks could pass because no package was unpacked at all.
    EXPECT_GT(unpacked, 100);
}

}  // namespace
}  // namespace korvella
