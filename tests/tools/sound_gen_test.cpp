/*
 * Checks the recipe table against the game's list of sounds, renders each recipe to check its
 * length, peak and silent ends, and compares freshly written wave files with the built ones. The
 * tests share only the recipe table and can run in any order, but the last one needs the built
 * assets on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "presenter/services/sound/audio.hpp"
#include "presenter/services/sound/wav.hpp"
#include "sound_gen/sounds.hpp"
#include "support/scratch_folder.hpp"
#include "tools/built_assets.hpp"

namespace korvella {
namespace {

using sound_gen::SOUND_RECIPES;
using sound_gen::SoundRecipe;

// The product is about 23197.97; cutting it down instead of rounding keeps a peak at the limit
// just under -3 dBFS.
constexpr int16_t MINUS_3_DBFS = 23197;  // 32768 · 10^(-3/20)

std::string built_sound(const std::string& name) { return built_asset("audio/sound/" + name + ".wav"); }

// A peak of 16384 gives about -6.02; a peak of 0 gives minus infinity.
double decibels(int peak) { return 20 * std::log10(peak / 32768.0); }

TEST(SoundGen, ThereIsOneRecipeForEverySoundOfTheGame) {
    // Fatal on purpose: the loop below indexes the table up to SOUND_COUNT and would run past a
    // shorter one.
    ASSERT_EQ(SOUND_RECIPES.size(), static_cast<size_t>(SOUND_COUNT));
    for (int k = 0; k < SOUND_COUNT; ++k)
        EXPECT_EQ(SOUND_RECIPES[static_cast<size_t>(k)].name, to_text(static_cast<Sound>(k)));
}

// Short, clean and never louder than -3 dBFS; every envelope starts and ends at zero, so nothing clicks.
TEST(SoundGen, EverySoundIsShortQuietAndStartsAndEndsInSilence) {
    for (const SoundRecipe& recipe : SOUND_RECIPES) {
        SCOPED_TRACE(recipe.name);
        std::vector<int16_t> samples = sound_gen::render_sound(recipe);
        std::string name = recipe.name;
        double longest = name == "level_complete" || name == "trial_complete" ? 2 : 1;
        ASSERT_FALSE(samples.empty());
        EXPECT_LE(static_cast<double>(samples.size()) / 44100, longest);
        int peak = 0;
        // Widened to int first, since the magnitude of -32768 does not fit in int16_t.
        for (int16_t sample : samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        EXPECT_LE(peak, MINUS_3_DBFS);
        EXPECT_GT(peak, 0);
        EXPECT_EQ(samples.front(), 0);
        EXPECT_EQ(samples.back(), 0);
        std::printf("%-16s %5.3f s  peak %6.2f dBFS\n", recipe.name, static_cast<double>(samples.size()) / 44100,
                    decibels(peak));
    }
}

TEST(SoundGen, TheBuildsFilesAreWhatAFreshRunWritesAndTheGameReadsThem) {
    ScratchFolder folder;
    sound_gen::write_sounds(folder.path());
    for (const SoundRecipe& recipe : SOUND_RECIPES) {
        SCOPED_TRACE(recipe.name);
        EXPECT_EQ(folder.read(std::string(recipe.name) + ".wav"), file_bytes(built_sound(recipe.name)));
        WavData wav = readWav(built_sound(recipe.name));
        EXPECT_EQ(wav.format, AL_FORMAT_MONO16);
        EXPECT_EQ(wav.frequency, 44100);
        EXPECT_EQ(wav.data, sound_gen::render_sound(recipe));
    }
}

}  // namespace
}  // namespace korvella
