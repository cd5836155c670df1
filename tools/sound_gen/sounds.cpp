/*
 * Turns a table of recipes into mono WAV files. Each recipe lists timed notes that are mixed into
 * one buffer, brought to the recipe's peak level and converted to 16-bit samples; write_sounds
 * does this for the whole table and names each file after its recipe.
 */
#include "sound_gen/sounds.hpp"

#include "model/store/text_files.hpp"
#include "synth/sound_files.hpp"

namespace korvella::sound_gen {

namespace {

using synth::Note;

// A mallet note: start, length, pitch, how fast it fades, loudness; `glide` bends it.
Note strike(double start, double duration, double pitch, double decay, double amplitude = 1, double glide = 0) {
    // The fields are filled in a different order from the parameters: glide comes before amplitude
    // and decay, so swapping two doubles here would compile and change the sound unnoticed.
    return {start, duration, pitch, glide, amplitude, decay, 0};
}

}  // namespace

// Pitches are MIDI numbers (72 is the C above middle C). Good news rises in major steps, refusals are low and
// rough, hovers and ticks are the quietest.
const std::vector<SoundRecipe> SOUND_RECIPES = {
    {"blocked",
     {strike(0, 0.10, 50, 0.040), strike(0, 0.10, 56, 0.040, 0.6), strike(0.09, 0.11, 50, 0.045),
      strike(0.09, 0.11, 56, 0.045, 0.6)},
     -7},
    {"button", {strike(0, 0.08, 84, 0.030)}, -9},
    {"button_over", {strike(0, 0.05, 91, 0.015)}, -15},
    {"delete", {strike(0, 0.10, 81, 0.050), strike(0.06, 0.14, 74, 0.060, 1, -2)}, -8},
    {"level_complete",
     {strike(0, 0.30, 72, 0.15), strike(0.10, 0.30, 76, 0.15), strike(0.20, 0.30, 79, 0.15),
      strike(0.30, 0.30, 84, 0.15), strike(0.45, 1.20, 72, 0.45, 0.7), strike(0.45, 1.20, 76, 0.45, 0.7),
      strike(0.45, 1.20, 79, 0.45, 0.7), strike(0.45, 1.20, 84, 0.45, 0.8), strike(0.45, 1.20, 88, 0.45, 0.6)},
     -6},
    {"new", {strike(0, 0.12, 79, 0.050), strike(0.05, 0.12, 86, 0.050)}, -8},
    {"no_instruction", {strike(0, 0.14, 74, 0.08), strike(0.12, 0.14, 70, 0.08), strike(0.24, 0.32, 65, 0.15)}, -7},
    {"rotate", {strike(0, 0.09, 77, 0.050, 1, 5)}, -9},
    {"start", {strike(0, 0.12, 72, 0.06), strike(0.06, 0.12, 76, 0.06), strike(0.12, 0.25, 79, 0.10)}, -7},
    {"tick", {strike(0, 0.03, 96, 0.008)}, -14},
    {"tick_error", {strike(0, 0.06, 62, 0.020), strike(0, 0.06, 68, 0.020, 0.8)}, -12},
    {"trial_complete", {strike(0, 0.20, 79, 0.08), strike(0.08, 0.20, 84, 0.08), strike(0.16, 0.45, 88, 0.16)}, -8},
};

// Amplitudes matter only relative to other notes of the same recipe, because scaling follows the
// mixing: a peak of -6 decibels puts the loudest sample at about half of full scale. Scaling note
// by note would let chords exceed the peak.
std::vector<int16_t> render_sound(const SoundRecipe& recipe) {
    std::vector<double> samples;
    for (const Note& note : recipe.notes) synth::add_note(samples, synth::MALLET, note);
    synth::scale_to_peak(samples, synth::decibels_to_fraction(recipe.peak_decibels));
    return synth::to_pcm16(samples);
}

void write_sounds(const std::string& folder) {
    for (const SoundRecipe& recipe : SOUND_RECIPES) {
        std::string bytes = synth::wav_file_bytes(render_sound(recipe), 1, synth::SAMPLE_RATE);
        // Names must be unique in the table, since a second recipe of the same name would replace
        // the first one's file.
        write_file_atomically(folder + "/" + recipe.name + ".wav", bytes);
    }
}

}  // namespace korvella::sound_gen
