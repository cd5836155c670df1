// tracks: the recipes of the game's music, each a chord progression played by a soft pad over a round bass,
// with a mallet arpeggio (the sound effects' timbre) and its echo from the second round on, ending on a held
// chord. Rendered as 44,100 Hz stereo and encoded as Ogg Vorbis.
#pragma once

#include <string>
#include <vector>

namespace korvella::music_gen {

struct Chord {
    double bass = 36;           // MIDI pitch of the bass note
    std::vector<double> pad{};  // MIDI pitches of the held chord, low to high
};

struct TrackRecipe {
    const char* name = "";  // the file name stem
    double tempo = 96;      // beats a minute
    int beats_per_chord = 8;
    int rounds = 3;  // times the progression is played before the final chord
    std::vector<Chord> chords{};
    std::vector<int> arpeggio{};  // per eighth note, an index into the chord's pad pitches
};

extern const std::vector<TrackRecipe> TRACK_RECIPES;

// Interleaved left and right samples in [-1, 1].
std::vector<double> render_track(const TrackRecipe& recipe);
std::string track_file_bytes(const TrackRecipe& recipe);

// Writes the named track as <folder>/<name>.ogg; false when no recipe has that name.
bool write_track(const std::string& folder, const std::string& name);

}  // namespace korvella::music_gen
