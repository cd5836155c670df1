/*
 * Builds small WAV files in memory, decodes them with readWav and compares the whole WavData, so
 * samples, byte size, rate and format are checked together. Input that is refused has to come back
 * as a default WavData rather than as an exception or a partly filled result. One table covers the
 * file layouts; the tests after it cover reading from a path and the integer readers, which share
 * a WavReader whose position moves on with each read.
 */
#include "presenter/services/sound/wav.hpp"

#include <gtest/gtest.h>

#include "presenter/services/sound/wav_bytes.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {
namespace {

using namespace wav_bytes;

// Copies the bytes into the reader and starts at position 0, so zero bytes inside the string
// survive.
WavReader reader_of(const std::string& bytes) { return {std::vector<uint8_t>(bytes.begin(), bytes.end()), 0}; }

// The extensible header: valid bits, channel mask, then the sub-format code and the rest of its GUID.
std::string extensible(int16_t channels, int16_t bits, int16_t subformat) {
    // The leading 22 counts the bytes after it: 2 + 4 + 2 + 14. With the 16 basic bytes and the
    // count itself, fmt comes to 40. The explicit length 14 is needed because the literal holds
    // zero bytes, where a plain C string would end.
    std::string extension = le16(22) + le16(bits) + le32(channels == 1 ? 4 : 3) + le16(subformat) +
                            std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // -2 is 0xFFFE as an unsigned 16-bit value, the format code that sends the decoder to the
    // sub-format.
    return fmt(-2, channels, 48000, bits, extension);
}

const std::vector<int16_t> SAMPLES = {0, 1000, -1000, 32767};

struct WavCase {
    const char* name;
    std::string bytes;
    // An empty WavData here means that the file must be refused.
    WavData expected;
};

// Copies SAMPLES, so it must stay below it: objects in one source file are initialised in order.
// Four 16-bit samples make 8 bytes.
const WavData MONO16_44100{SAMPLES, 8, 44100, AL_FORMAT_MONO16};

TEST(ReadWav, ReadsWhatItCanAndRefusesTheRest) {
    // The byte size and the sample list can differ: three 16-bit stereo samples keep the size 6,
    // but only the one whole frame {1, 2} is handed out. 8-bit data is packed low byte first, so
    // 0x80 0x81 becomes 0x8180. The truncated file is 52 bytes long when whole; cut to 50, its
    // data chunk has 6 of the 8 bytes it declares.
    const WavCase cases[] = {
        {"fmt of 16 bytes", mono16_file(SAMPLES), MONO16_44100},
        {"fmt of 18 bytes, empty extension", riff(fmt(1, 1, 44100, 16, le16(0)) + chunk("data", samples16(SAMPLES))),
         MONO16_44100},
        {"fmt of 40 bytes, extensible PCM",
         riff(extensible(2, 16, 1) + chunk("data", samples16(SAMPLES))),
         {SAMPLES, 8, 48000, AL_FORMAT_STEREO16}},
        {"LIST chunk before the data",
         riff(fmt(1, 1, 44100, 16) + chunk("LIST", std::string("INFOISFT\x06\0\0\0Tools\0", 18)) +
              chunk("data", samples16(SAMPLES))),
         MONO16_44100},
        {"odd-sized chunk and its pad byte",
         riff(chunk("junk", "abc") + fmt(1, 1, 44100, 16) + chunk("data", samples16(SAMPLES))), MONO16_44100},
        {"8-bit mono, bytes carried in words",
         riff(fmt(1, 1, 8000, 8) + chunk("data", "\x80\x81\x7F\x80")),
         {{int16_t(0x8180), int16_t(0x807F)}, 4, 8000, AL_FORMAT_MONO8}},
        {"8-bit stereo",
         riff(fmt(1, 2, 22050, 8) + chunk("data", "\x01\x02")),
         {{0x0201}, 2, 22050, AL_FORMAT_STEREO8}},
        {"stereo 16-bit ending inside a frame",
         riff(fmt(1, 2, 44100, 16) + chunk("data", samples16({1, 2, 3}))),
         {{1, 2}, 6, 44100, AL_FORMAT_STEREO16}},
        {"a later data chunk wins",
         mono16_file({5}) + chunk("data", samples16({7, 8})),
         {{7, 8}, 4, 44100, AL_FORMAT_MONO16}},
        {"truncated data chunk", riff(fmt(1, 1, 44100, 16) + chunk("data", samples16(SAMPLES))).substr(0, 50), {}},
        {"chunk reaching past the end",
         riff(fmt(1, 1, 44100, 16) + chunk_declaring("LIST", 1000, "ab")) + chunk("data", samples16(SAMPLES)),
         {}},
        {"negative chunk size",
         riff(fmt(1, 1, 44100, 16) + chunk_declaring("LIST", -8, "")) + chunk("data", samples16(SAMPLES)),
         {}},
        {"negative data size", riff(fmt(1, 1, 44100, 16) + chunk_declaring("data", -2, "")), {}},
        {"24-bit stereo", riff(fmt(1, 2, 44100, 24) + chunk("data", std::string(12, '\x10'))), {}},
        {"three channels", riff(fmt(1, 3, 44100, 16) + chunk("data", samples16({1, 2, 3}))), {}},
        {"floating point", riff(fmt(3, 1, 44100, 32) + chunk("data", std::string(8, '\0'))), {}},
        {"extensible floating point", riff(extensible(2, 16, 3) + chunk("data", samples16(SAMPLES))), {}},
        {"fmt of 14 bytes", riff(chunk("fmt ", std::string(14, '\x01')) + chunk("data", samples16(SAMPLES))), {}},
        {"no data chunk", riff(fmt(1, 1, 44100, 16)), {}},
        {"no fmt chunk", riff(chunk("data", samples16(SAMPLES))), {}},
        {"empty file", "", {}},
        {"three bytes", "RIF", {}},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readWav(reader_of(c.bytes)), c.expected);
    }
}

TEST(ReadWav, ReadsAFileFromDisk) {
    ScratchFolder folder;
    EXPECT_EQ(readWav(folder.write("tick.wav", mono16_file(SAMPLES))), MONO16_44100);
    // A path that can't be read as a file gives the same empty result as a malformed file.
    EXPECT_EQ(readWav(folder.path("missing.wav")), WavData{});
    EXPECT_EQ(readWav(folder.path()), WavData{});  // a folder
}

TEST(ReadWav, ReadingPastTheEndGivesZeroAndStaysAtTheEnd) {
    WavReader reader = reader_of(std::string("\x01\x02\x03\x04\x05\xFF", 6));
    EXPECT_EQ(readInt32(reader), 0x04030201);
    // Two bytes are left where four are needed: no partial value is built, and the position goes
    // to the end, 6.
    EXPECT_EQ(readInt32(reader), 0);
    EXPECT_EQ(reader.position, 6u);
    reader.position = 4;
    EXPECT_EQ(readInt16(reader), -251);  // 0xFF05
    EXPECT_EQ(readInt16(reader), 0);
    EXPECT_EQ(reader.position, 6u);
}

}  // namespace
}  // namespace korvella
