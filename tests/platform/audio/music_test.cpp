/*
 * Checks the music stream, which decodes a playlist of Ogg Vorbis files into 16-bit stereo blocks
 * at 44,100 Hz. Tracks are encoded on the spot from a sine tone, loaded from a scratch folder and
 * read back through audio_buffer_music_stream. Since encoding is lossy, the tests measure pitch
 * and loudness within tolerances rather than compare with the source samples. The playlist belongs
 * to the process, not to a test, so it has to be emptied between tests.
 */
#include "platform/audio/music.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/scratch_folder.hpp"
#include "synth/sound_files.hpp"

namespace korvella {
namespace {

// A test track: a tone on some channels, silence on the others.
struct ToneTrack {
    int channels = 2;
    int rate = 44100;
    double seconds = 0.25;
    double hertz = 441;
    std::vector<int> sounding{0};  // the channels that carry the tone
};

std::string ogg_bytes(const ToneTrack& track) {
    size_t frames = static_cast<size_t>(track.seconds * track.rate);
    // Samples are interleaved by frame and start at zero, so channels not listed in sounding stay
    // silent.
    std::vector<double> samples(frames * static_cast<size_t>(track.channels));
    for (size_t k = 0; k < frames; ++k) {
        double value = 0.5 * std::sin(2 * M_PI * track.hertz * static_cast<double>(k) / track.rate);
        for (int channel : track.sounding)
            samples[k * static_cast<size_t>(track.channels) + static_cast<size_t>(channel)] = value;
    }
    return synth::ogg_vorbis_file_bytes(samples, track.channels, track.rate, 0.5f);
}

// Takes one side out of an interleaved stereo block: channel 0 is left, 1 is right.
std::vector<int16_t> channel_of(const std::vector<int16_t>& block, size_t channel) {
    std::vector<int16_t> samples;
    for (size_t k = channel; k < block.size(); k += 2) samples.push_back(block[k]);
    return samples;
}

// Counts rises through zero and divides by the length in seconds, so samples must not be empty.
// One rise more or less shifts the result by 4 Hz over 11025 samples but by 1.3 Hz over 33075,
// hence the different tolerances in the tests.
double hertz_of(const std::vector<int16_t>& samples) {
    int rises = 0;
    for (size_t k = 1; k < samples.size(); ++k) rises += samples[k - 1] < 0 && samples[k] >= 0 ? 1 : 0;
    return rises * 44100.0 / static_cast<double>(samples.size());
}

// Loudness as a share of full scale: a sine of amplitude 0.5 gives 0.5 / √2, about 0.354.
double rms_of(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (int16_t sample : samples) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32767;
}

class MusicStream : public testing::Test {
protected:
    // The folder outlives this call, so the files are still there when the playlist lets go of
    // them.
    void TearDown() override { audio_unload_music(); }

    std::string add_track(const std::string& name, const ToneTrack& track) {
        std::string path = folder.write(name, ogg_bytes(track));
        EXPECT_EQ(audio_load_music(path.c_str()), MUSIC_SUCCESS);
        return path;
    }

    std::vector<int16_t> fill(size_t frames, int32_t expected = MUSIC_SUCCESS) {
        // The stream counts single samples, not frames, so a block has two for each frame.
        std::vector<int16_t> block(2 * frames);
        EXPECT_EQ(audio_buffer_music_stream(block.data(), static_cast<int32_t>(block.size())), expected);
        return block;
    }

    ScratchFolder folder;
};

TEST_F(MusicStream, PassesA44100HzStereoTrackThroughAndStartsAgainAfterIt) {
    add_track("tone.ogg", {});
    size_t frames = 11025;  // the track's length
    std::vector<int16_t> block = fill(3 * frames);
    std::vector<int16_t> left = channel_of(block, 0), right = channel_of(block, 1);
    EXPECT_NEAR(hertz_of(left), 441, 2);
    EXPECT_NEAR(rms_of(left), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_LT(rms_of(right), 0.01);
    // The track fills a third of the block, so its second pass must repeat the first sample for
    // sample.
    for (size_t k = 0; k < 2 * frames; ++k) ASSERT_EQ(block[k], block[k + 2 * frames]) << "sample " << k;
}

TEST_F(MusicStream, ConvertsOtherRatesAndChannelCountsTo44100HzStereo) {
    struct ConversionCase {
        const char* name;
        ToneTrack track;
        bool both_sides;  // the tone is heard left and right alike
        // In the five-channel case the centre weighs 0.7071 beside a front and a rear channel of
        // weight 1. Dividing by their sum, 2.7071, leaves about 0.092.
        double level;     // its RMS on the left, of full scale
    };
    // A mono track is heard fully on both sides; a centre channel shares each side with a front and a rear one.
    // (Six channels would do as well, but libvorbisenc leaks when it sets up a 5.1 encoder.)
    const ConversionCase cases[] = {
        {"mono at 22,050 Hz", {1, 22050, 0.5, 441, {0}}, true, 0.354},
        {"five channels at 48,000 Hz, tone in the centre", {5, 48000, 0.5, 441, {1}}, true, 0.354 * 0.7071 / 2.7071},
        {"stereo at 32,000 Hz, tone on the left", {2, 32000, 0.5, 441, {0}}, false, 0.354},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's track would still be in the playlist and could be heard
        // instead.
        audio_unload_music();
        add_track("track.ogg", c.track);
        std::vector<int16_t> block = fill(11025);  // a quarter of a second, inside the track
        std::vector<int16_t> left = channel_of(block, 0), right = channel_of(block, 1);
        EXPECT_NEAR(hertz_of(left), 441, 5);
        EXPECT_NEAR(rms_of(left), c.level, 0.01);
        if (c.both_sides) {
            EXPECT_EQ(left, right);
        } else {
            EXPECT_LT(rms_of(right), 0.01);
        }
    }
}

TEST_F(MusicStream, ATrackThatCannotBeDecodedIsSkippedWithOneLine) {
    // The broken track goes in first, so the first fill has to get past it to reach the tone.
    std::string broken = folder.write("broken.ogg", "no Ogg Vorbis here");
    audio_load_music(broken.c_str());
    add_track("tone.ogg", {});
    testing::internal::CaptureStdout();
    fill(11025);
    // Three track lengths run past the tone's end and so back over the broken entry, which must
    // not print its line again.
    fill(3 * 11025);  // round the playlist again
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to decode music " + broken + "\n");
}

TEST_F(MusicStream, NothingToPlayIsAFailure) {
    // This holds only while no earlier track is left in the playlist.
    fill(16, MUSIC_FAIL);  // no track
    std::string broken = folder.write("broken.ogg", "no Ogg Vorbis here");
    audio_load_music(broken.c_str());
    testing::internal::CaptureStdout();
    fill(16, MUSIC_FAIL);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to decode music " + broken + "\n");
    EXPECT_EQ(audio_load_music(nullptr), MUSIC_FAIL);
}

TEST_F(MusicStream, BadBlocksAreRefusedAndAnOddCountEndsInSilence) {
    add_track("tone.ogg", {});
    int16_t sample = 0;
    EXPECT_EQ(audio_buffer_music_stream(nullptr, 16), MUSIC_FAIL);
    EXPECT_EQ(audio_buffer_music_stream(&sample, -1), MUSIC_FAIL);
    EXPECT_EQ(audio_buffer_music_stream(&sample, 0), MUSIC_SUCCESS);
    fill(100);  // into the tone
    // The value 1234 marks samples not yet written. Seven samples hold three stereo pairs, and the
    // seventh, having no partner, must become 0 rather than keep the mark.
    std::vector<int16_t> block(7, 1234);
    EXPECT_EQ(audio_buffer_music_stream(block.data(), 7), MUSIC_SUCCESS);
    EXPECT_NE(block[0], 1234);
    EXPECT_EQ(block[6], 0);
}

}  // namespace
}  // namespace korvella
