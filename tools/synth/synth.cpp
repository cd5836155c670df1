/*
 * Renders notes by adding decaying sine partials into a buffer that grows as needed. Each note
 * gets one envelope, shared by its partials, and a callback decides where a rendered value lands,
 * so mono and stereo use the same partial code. Notes add to what the buffer already holds, so
 * overlapping ones may pass full scale; peak scaling belongs after the last note and before the
 * 16-bit conversion.
 */
#include "synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvella::synth {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr size_t SINE_TABLE_SIZE = 4096;
constexpr double HIGHEST_PARTIAL_HERTZ = 18000;  // partials above stay out, well below the Nyquist limit

// The extra entry closes the cycle, so interpolation in the last cell still has a right neighbour.
const std::array<double, SINE_TABLE_SIZE + 1>& sine_table() {
    static const std::array<double, SINE_TABLE_SIZE + 1> table = [] {
        std::array<double, SINE_TABLE_SIZE + 1> values{};
        for (size_t k = 0; k <= SINE_TABLE_SIZE; ++k)
            values[k] = std::sin(2 * PI * static_cast<double>(k) / SINE_TABLE_SIZE);
        return values;
    }();
    return table;
}

// 0 → 1 over `length` samples along half a cosine, so the slope is 0 at both ends.
double raised_cosine(double position, double length) {
    // Together with the next check this also handles a length of 0, which never reaches the
    // division.
    if (position <= 0) return 0;
    if (position >= length) return 1;
    return 0.5 - 0.5 * sine(position / length * 0.5 + 0.25);
}

// The note's outline: the attack from 0, then the release that ends at exactly 0; the decay is per partial.
std::vector<double> note_envelope(const Timbre& timbre, size_t length) {
    std::vector<double> envelope(length);
    double attack = timbre.attack_seconds * SAMPLE_RATE;
    // At most half the note: 0.05 s is 2205 samples, so the 1764-sample release of BASS shrinks to
    // 1102.5.
    double release = std::min(timbre.release_seconds * SAMPLE_RATE, static_cast<double>(length) / 2);
    for (size_t k = 0; k < length; ++k) {
        double position = static_cast<double>(k);
        envelope[k] =
            raised_cosine(position, attack) * raised_cosine(static_cast<double>(length - 1) - position, release);
    }
    return envelope;
}

// One partial of one note, as a run of samples starting at the note's first sample. A steady pitch turns a
// unit vector by a fixed angle each sample (two multiplications instead of a table look-up); a gliding one
// follows its phase through the table.
template <typename Put>
void render_partial(const Partial& partial, const Note& note, const std::vector<double>& envelope, Put put) {
    double start_hertz = pitch_to_hertz(note.pitch) * partial.ratio;
    // Tests the highest pitch of the glide; a falling one is highest at its start. For a steady
    // note, ratio 4.2 stays at pitch 108 (about 17581 Hz) and drops out at 109 (about 18627 Hz).
    if (start_hertz * std::max(1.0, std::exp2(note.glide / 12)) > HIGHEST_PARTIAL_HERTZ) return;
    // Per-sample factor: with a decay of 0.2 s, a partial of speed 2.5 falls to 1/e in 0.08 s.
    double fall = note.decay > 0 ? std::exp(-partial.decay_speed / (note.decay * SAMPLE_RATE)) : 1;
    double level = note.amplitude * partial.weight;
    size_t length = envelope.size();
    double step = start_hertz / SAMPLE_RATE;
    double turn_cos = sine(step + 0.25), turn_sin = sine(step);
    double x = 1, y = 0, phase = 0;
    for (size_t k = 0; k < length; ++k) {
        put(k, (note.glide != 0 ? sine(phase) : y) * level * envelope[k]);
        level *= fall;
        if (note.glide == 0) {
            // x and y are the cosine and sine of the phase; y needs the old x, hence the
            // temporary.
            double turned_x = x * turn_cos - y * turn_sin;
            y = x * turn_sin + y * turn_cos;
            x = turned_x;
            continue;
        }
        double progress = static_cast<double>(k + 1) / static_cast<double>(length);
        // Adding up small steps keeps the wave continuous while its frequency changes.
        phase += pitch_to_hertz(note.pitch + note.glide * progress) * partial.ratio / SAMPLE_RATE;
        phase -= std::floor(phase);
    }
}

size_t first_sample(const Note& note) { return static_cast<size_t>(std::lround(note.start * SAMPLE_RATE)); }
size_t sample_count(const Note& note) { return static_cast<size_t>(std::lround(note.duration * SAMPLE_RATE)); }

}  // namespace

const Timbre MALLET{{{1, 1, 1}, {2, 0.28, 2.5}, {3, 0.08, 4}, {4.2, 0.05, 7}}, 0.003, 0.012};
const Timbre BASS{{{1, 1, 1}, {2, 0.22, 1.5}, {3, 0.05, 2}}, 0.012, 0.040};
// The partial at 1.003 beats slowly against the fundamental: at 440 Hz, about 1.3 times a second.
const Timbre PAD{{{1, 1, 1}, {2, 0.18, 1}, {3, 0.06, 1}, {1.003, 0.5, 1}}, 0.600, 0.900};

double pitch_to_hertz(double pitch) { return 440.0 * std::exp2((pitch - 69) / 12); }

double sine(double phase) {
    const std::array<double, SINE_TABLE_SIZE + 1>& table = sine_table();
    double place = (phase - std::floor(phase)) * SINE_TABLE_SIZE;
    // A tiny negative phase can round to a full 1 after wrapping, giving place 4096. The cap then
    // yields cell 4095 with t = 1, which reads the closing entry and not past it.
    size_t k = std::min(static_cast<size_t>(place), SINE_TABLE_SIZE - 1);
    double t = place - static_cast<double>(k);
    return table[k] + (table[k + 1] - table[k]) * t;
}

void add_note(std::vector<double>& mono, const Timbre& timbre, const Note& note) {
    size_t first = first_sample(note), length = sample_count(note);
    // New samples start at zero, and a buffer that is already long enough keeps its length.
    if (mono.size() < first + length) mono.resize(first + length);
    std::vector<double> envelope = note_envelope(timbre, length);
    for (const Partial& partial : timbre.partials) {
        render_partial(partial, note, envelope, [&](size_t k, double value) { mono[first + k] += value; });
    }
}

// Constant-power panning.
void add_note_stereo(std::vector<double>& stereo, const Timbre& timbre, const Note& note) {
    size_t first = first_sample(note), length = sample_count(note);
    if (stereo.size() < 2 * (first + length)) stereo.resize(2 * (first + length));
    std::vector<double> envelope = note_envelope(timbre, length);
    // Centre gives 0.125, so both gains are about 0.707 and their squares add up to 1.
    double angle = (std::clamp(note.pan, -1.0, 1.0) + 1) / 8;  // quarter turns: 0 left .. 0.25 right
    double left = sine(angle + 0.25), right = sine(angle);
    for (const Partial& partial : timbre.partials) {
        render_partial(partial, note, envelope, [&](size_t k, double value) {
            stereo[2 * (first + k)] += value * left;
            stereo[2 * (first + k) + 1] += value * right;
        });
    }
}

void scale_to_peak(std::vector<double>& samples, double peak) {
    double largest = 0;
    for (double sample : samples) largest = std::max(largest, std::abs(sample));
    // Also the way out for an empty buffer; dividing by 0 below would turn silence into NaN.
    if (largest == 0) return;
    for (double& sample : samples) sample *= peak / largest;
}

double decibels_to_fraction(double decibels) { return std::pow(10.0, decibels / 20); }

std::vector<int16_t> to_pcm16(const std::vector<double>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
        // Clamped before narrowing, so 1.5 becomes 32767 instead of wrapping; -1 maps to -32767.
        pcm[k] = static_cast<int16_t>(std::clamp(std::lround(samples[k] * 32767), -32768L, 32767L));
    }
    return pcm;
}

}  // namespace korvella::synth
