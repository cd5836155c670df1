// sounds: the recipes of the game's twelve sound effects, one family of mallet tones on a bar, and their
// rendering into 16-bit mono samples at 44,100 Hz. Each starts and ends at exactly zero.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "synth/synth.hpp"

namespace korvella::sound_gen {

struct SoundRecipe {
    const char* name = "";  // the file name stem the game asks for
    std::vector<synth::Note> notes{};
    double peak_decibels = -6;  // the loudest sample, relative to full scale
};

extern const std::vector<SoundRecipe> SOUND_RECIPES;

std::vector<int16_t> render_sound(const SoundRecipe& recipe);

// Writes every sound as <folder>/<name>.wav.
void write_sounds(const std::string& folder);

}  // namespace korvella::sound_gen
