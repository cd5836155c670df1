// music_gen <folder> <track>: writes one of the game's music tracks as <folder>/<track>.ogg, creating the
// folder. One track a run lets the build make them side by side.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "music_gen/tracks.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: music_gen <folder> <track>\n", stderr);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        if (korvella::music_gen::write_track(argv[1], argv[2])) return 0;
        std::fprintf(stderr, "music_gen: no track named %s\n", argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "music_gen: %s\n", error.what());
    }
    return 1;
}
