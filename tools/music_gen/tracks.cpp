/*
 * Renders a recipe to interleaved stereo samples and encodes them for a track file. Pad and bass
 * notes go straight into the output buffer, while mallet notes collect in a second one that joins
 * the mix only through the echo. The notes of both buffers are placed in seconds from the same
 * track start, so the two line up when added. The ending must therefore be written before the echo
 * runs, and the fade and the scaling to the peak work on the finished mix.
 */
#include "music_gen/tracks.hpp"

#include <algorithm>

#include "model/store/text_files.hpp"
#include "synth/sound_files.hpp"
#include "synth/synth.hpp"

namespace korvella::music_gen {

namespace {

using synth::Note;

constexpr double PEAK_DECIBELS = -6;    // leaves room for the encoder's small overshoots
constexpr float VORBIS_QUALITY = 0.5f;  // clean for soft tones; about 70 kbit/s here
constexpr double ENDING_SECONDS = 4;    // the final chord
// Below 1 so that the repeats die away: 0.35, then about 0.12, then about 0.04 of the note.
constexpr double ECHO_FEEDBACK = 0.35;
// One and a half eighth notes, so a repeat falls midway between two arpeggio notes.
constexpr double ECHO_BEATS = 0.75;
constexpr double FADE_OUT_SECONDS = 1.5;

// Holds the recipe by reference, so it must not outlive the recipe it was made from.
struct Arrangement {
    const TrackRecipe& recipe;
    double beat = 0;  // seconds
};

// At 96 beats a minute a beat is 0.625 s, so a chord of 8 beats lasts 5 s.
double chord_seconds(const Arrangement& a) { return a.beat * a.recipe.beats_per_chord; }

// The pad spreads its voices across the stereo field; it swells in and lets each chord ring into the next.
void add_pad(std::vector<double>& out, const Chord& chord, double start, double length) {
    size_t voices = chord.pad.size();
    for (size_t v = 0; v < voices; ++v) {
        // Four voices stand at about -0.5, -0.17, 0.17 and 0.5; a single voice stays in the
        // middle, which also avoids dividing by zero.
        double pan = voices > 1 ? -0.5 + static_cast<double>(v) / static_cast<double>(voices - 1) : 0;
        synth::add_note_stereo(out, synth::PAD, {start, length + 0.8, chord.pad[v], 0, 0.10, 0, pan});
    }
}

// Half notes on the first and third beat of every bar.
void add_bass(std::vector<double>& out, const Arrangement& a, const Chord& chord, double start) {
    for (int beat = 0; beat < a.recipe.beats_per_chord; beat += 2) {
        synth::add_note_stereo(out, synth::BASS, {start + beat * a.beat, 2 * a.beat, chord.bass, 0, 0.32, 0.9, 0});
    }
}

// Plays one pad pitch per eighth note, alternating left and right, raised by octave, which counts
// semitones. The pattern starts afresh with each chord and repeats as needed: 8 beats make 16
// eighths, so 8 entries are played twice. The pattern and the chord's pad must not be empty, since
// both sizes are divisors.
void add_arpeggio(std::vector<double>& out, const Arrangement& a, const Chord& chord, double start, double octave) {
    int eighths = 2 * a.recipe.beats_per_chord;
    const std::vector<int>& pattern = a.recipe.arpeggio;
    for (int k = 0; k < eighths; ++k) {
        // The outer remainder wraps an index too large for the chord: entry 3 on a chord of three
        // pitches plays pitch 0.
        size_t index = static_cast<size_t>(pattern[static_cast<size_t>(k) % pattern.size()]) % chord.pad.size();
        double pan = k % 2 == 0 ? -0.35 : 0.35;
        synth::add_note_stereo(out, synth::MALLET,
                               {start + k * a.beat / 2, 0.6, chord.pad[index] + octave, 0, 0.17, 0.22, pan});
    }
}

// Ping-pong echo: each side repeats the other side's signal one delay later.
void add_echo(std::vector<double>& out, const std::vector<double>& dry, double delay_seconds) {
    size_t delay = static_cast<size_t>(delay_seconds * synth::SAMPLE_RATE);
    // Room for eight more delays after the dry signal; a delay counts frames, hence two samples
    // each. By the eighth repeat the level is about 0.0002 of the note.
    std::vector<double> wet(dry.size() + 8 * 2 * delay);
    for (size_t k = 0; k < wet.size(); ++k) {
        if (k < dry.size()) wet[k] += dry[k];
        // Even samples are left and odd ones right, so the +1 or -1 picks the other side of the
        // frame one delay back. Reading from wet rather than dry is what makes repeats repeat in
        // turn.
        if (k >= 2 * delay) wet[k] += wet[k - 2 * delay + (k % 2 == 0 ? 1 : -1)] * ECHO_FEEDBACK;
    }
    if (out.size() < wet.size()) out.resize(wet.size());
    for (size_t k = 0; k < wet.size(); ++k) out[k] += wet[k];
}

void add_ending(std::vector<double>& out, std::vector<double>& arpeggio, const Chord& chord, double start) {
    // add_pad lengthens its notes by 0.8 s, so this makes them last ENDING_SECONDS exactly.
    add_pad(out, chord, start, ENDING_SECONDS - 0.8);
    synth::add_note_stereo(out, synth::BASS, {start, ENDING_SECONDS, chord.bass, 0, 0.32, 1.5, 0});
    for (size_t v = 0; v < chord.pad.size(); ++v) {
        // The chord is rolled upwards, 0.04 s between voices, and goes into the arpeggio buffer so
        // that it echoes too.
        synth::add_note_stereo(arpeggio, synth::MALLET, {start + 0.04 * v, 2.5, chord.pad[v] + 12, 0, 0.14, 0.8, 0});
    }
}

// The last seconds fall to exactly zero, echo tail included.
void fade_out(std::vector<double>& out) {
    size_t frames = out.size() / 2;
    size_t fade = std::min(frames, static_cast<size_t>(FADE_OUT_SECONDS * synth::SAMPLE_RATE));
    for (size_t k = 0; k < fade; ++k) {
        double place = static_cast<double>(k) / static_cast<double>(fade);  // 0 at the last frame
        // A smooth S-curve: the sine is 1 at a quarter turn, giving gain 0 on the last frame, and
        // nears -1 at three quarters, giving a gain near 1 where the fade begins.
        double gain = 0.5 - 0.5 * synth::sine(place / 2 + 0.25);
        out[2 * (frames - 1 - k)] *= gain;
        out[2 * (frames - 1 - k) + 1] *= gain;
    }
}

}  // namespace

// Pitches are MIDI numbers (60 is middle C); the bass stays between A1 and G2.
const std::vector<TrackRecipe> TRACK_RECIPES = {
    {"first_light",
     96,
     8,
     3,
     {{36, {55, 60, 64, 67}}, {33, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}}, {43, {55, 59, 62, 67}}},
     {0, 1, 2, 3, 2, 1, 0, 2}},
    {"carry_chain",
     84,
     4,
     3,
     {{33, {57, 60, 64, 69}},
      {41, {57, 60, 65, 69}},
      {36, {55, 60, 64, 67}},
      {43, {55, 59, 62, 67}},
      {38, {57, 62, 65, 69}},
      {33, {57, 60, 64, 69}},
      {40, {56, 59, 64, 68}},
      {33, {57, 60, 64, 69}}},
     {0, 2, 1, 3, 0, 2, 1, 3}},
    {"quiet_register",
     108,
     8,
     4,
     {{38, {57, 61, 62, 66}}, {43, {59, 62, 66, 67}}, {35, {57, 59, 62, 66}}, {33, {57, 61, 64, 66}}},
     {0, 1, 2, 3, 1, 2, 3, 2}},
};

// The recipe needs at least one chord, because the ending takes the first one.
std::vector<double> render_track(const TrackRecipe& recipe) {
    Arrangement a{recipe, 60.0 / recipe.tempo};
    std::vector<double> out, arpeggio;
    double start = 0;
    for (int round = 0; round < recipe.rounds; ++round) {
        // With three rounds the arpeggio lies 12 semitones up in the second and 24 in the third;
        // with two, its only round stays at 12.
        double octave = round == recipe.rounds - 1 && round > 1 ? 24 : 12;  // the last round climbs
        for (const Chord& chord : recipe.chords) {
            add_pad(out, chord, start, chord_seconds(a));
            add_bass(out, a, chord, start);
            if (round > 0) add_arpeggio(arpeggio, a, chord, start, octave);
            start += chord_seconds(a);
        }
    }
    add_ending(out, arpeggio, recipe.chords.front(), start);
    add_echo(out, arpeggio, ECHO_BEATS * a.beat);
    fade_out(out);
    // Comes last, since the echo and the fade both change where the peak lies.
    synth::scale_to_peak(out, synth::decibels_to_fraction(PEAK_DECIBELS));
    return out;
}

std::string track_file_bytes(const TrackRecipe& recipe) {
    return synth::ogg_vorbis_file_bytes(render_track(recipe), 2, synth::SAMPLE_RATE, VORBIS_QUALITY);
}

bool write_track(const std::string& folder, const std::string& name) {
    for (const TrackRecipe& recipe : TRACK_RECIPES) {
        if (name != recipe.name) continue;
        write_file_atomically(folder + "/" + name + ".ogg", track_file_bytes(recipe));
        return true;
    }
    return false;
}

}  // namespace korvella::music_gen
