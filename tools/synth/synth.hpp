// synth: the building blocks our sound and music generators share: table oscillators, one family of
// struck-bar timbres, note rendering into sample buffers, peak scaling and 16-bit conversion. Everything is
// plain arithmetic without randomness, so the same recipe gives the same samples on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace korvella::synth {

inline constexpr int SAMPLE_RATE = 44100;

// One partial of a timbre: frequency ratio to the note, weight, and how much faster than the note it decays.
struct Partial {
    double ratio = 1;
    double weight = 1;
    double decay_speed = 1;
};

// A timbre: the partials plus the shape of every note played with it.
struct Timbre {
    std::vector<Partial> partials{};
    double attack_seconds = 0.004;   // rise from 0 (raised cosine)
    double release_seconds = 0.010;  // fall to exactly 0 at the note's end (raised cosine)
};

// The family: a soft mallet on a tuned bar (the sound effects and the arpeggios), a round bass and a pad.
extern const Timbre MALLET;
extern const Timbre BASS;
extern const Timbre PAD;

struct Note {
    double start = 0;       // seconds
    double duration = 0.1;  // seconds; the note is silent outside [start, start + duration]
    double pitch = 69;      // MIDI note number (69 is A at 440 Hz); fractions allowed
    double glide = 0;       // semitones reached at the note's end, linearly
    double amplitude = 1;
    double decay = 0.2;  // seconds for the fundamental to fall to 1/e; 0 holds it
    double pan = 0;      // -1 left, 0 centre, 1 right (stereo rendering only)
};

double pitch_to_hertz(double pitch);
// sin(2π·phase) from a table; any phase.
double sine(double phase);

// Mono buffers of SAMPLE_RATE samples a second; stereo buffers interleave left and right.
void add_note(std::vector<double>& mono, const Timbre& timbre, const Note& note);
void add_note_stereo(std::vector<double>& stereo, const Timbre& timbre, const Note& note);

// Scales so that the largest magnitude is `peak` (a fraction of full scale); silence stays silence.
void scale_to_peak(std::vector<double>& samples, double peak);
double decibels_to_fraction(double decibels);

// Rounds to 16-bit, clamping at full scale.
std::vector<int16_t> to_pcm16(const std::vector<double>& samples);

}  // namespace korvella::synth
