/*
 * Checks the built music files in two ways: byte for byte against tracks generated again in this
 * process, and by decoding them to measure format, length, loudness and silent ends. Both tests
 * walk TRACK_RECIPES and find each file by its recipe's name.
 */
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <vector>

#include "music_gen/tracks.hpp"
#include "tools/built_assets.hpp"

namespace korvella {
namespace {

using music_gen::TRACK_RECIPES;
using music_gen::TrackRecipe;

std::string built_track(const TrackRecipe& recipe) {
    return built_asset("audio/music/" + std::string(recipe.name) + ".ogg");
}

// The defaults make a file that cannot be opened fail the checks: rate, channels and length stay
// 0, and both ends stay at 1, far from silence.
struct Decoded {
    long rate = 0;
    int channels = 0;
    double seconds = 0;
    float peak = 0;
    float first = 1;  // the loudest channel of the first frame
    float last = 1;   // ... and of the last one
};

Decoded decode(const std::string& path) {
    Decoded decoded;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return decoded;
    vorbis_info* info = ov_info(&file, -1);
    decoded.rate = info->rate;
    decoded.channels = info->channels;
    decoded.seconds = static_cast<double>(ov_pcm_total(&file, -1)) / static_cast<double>(info->rate);
    float** pcm = nullptr;
    int link = 0;
    // Captures pcm by reference, because each read points it at a new block.
    auto loudest = [&](long k) {
        float magnitude = 0;
        for (int c = 0; c < decoded.channels; ++c) magnitude = std::max(magnitude, std::abs(pcm[c][k]));
        return magnitude;
    };
    // A read may return fewer than 4096 frames; 0 marks the end and a negative count an error, and
    // both stop the loop.
    for (long count, read = 0; (count = ov_read_float(&file, &pcm, 4096, &link)) > 0; read += count) {
        if (read == 0) decoded.first = loudest(0);
        for (long k = 0; k < count; ++k) decoded.peak = std::max(decoded.peak, loudest(k));
        decoded.last = loudest(count - 1);
    }
    ov_clear(&file);
    return decoded;
}

TEST(MusicGen, TheBuildsTracksAreWhatAFreshRunWrites) {
    std::vector<std::future<std::string>> fresh;
    for (const TrackRecipe& recipe : TRACK_RECIPES) {
        // The captured reference names the element of TRACK_RECIPES, so it stays valid after the
        // loop moves on.
        fresh.push_back(std::async(std::launch::async, [&recipe] { return music_gen::track_file_bytes(recipe); }));
    }
    for (size_t k = 0; k < TRACK_RECIPES.size(); ++k) {
        SCOPED_TRACE(TRACK_RECIPES[k].name);
        std::string bytes = fresh[k].get();
        EXPECT_FALSE(bytes.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print whole binary files.
        EXPECT_TRUE(bytes == file_bytes(built_track(TRACK_RECIPES[k])));
    }
}

// 44.1 kHz stereo, 45 to 90 seconds, never above -3 dBFS, and silent at both ends.
TEST(MusicGen, EveryTrackDecodesAs44100HzStereoOfTheRightLength) {
    for (const TrackRecipe& recipe : TRACK_RECIPES) {
        SCOPED_TRACE(recipe.name);
        Decoded decoded = decode(built_track(recipe));
        EXPECT_EQ(decoded.rate, 44100);
        EXPECT_EQ(decoded.channels, 2);
        EXPECT_GE(decoded.seconds, 45);
        EXPECT_LE(decoded.seconds, 90);
        // -3 dBFS is 10^(-3/20), about 0.708 of full scale.
        EXPECT_LE(decoded.peak, std::pow(10.0f, -3.0f / 20));
        EXPECT_LT(decoded.first, 0.001f);
        EXPECT_LT(decoded.last, 0.001f);
        std::printf("%-16s %6.2f s  peak %6.2f dBFS\n", recipe.name, decoded.seconds, 20 * std::log10(decoded.peak));
    }
}

}  // namespace
}  // namespace korvella
