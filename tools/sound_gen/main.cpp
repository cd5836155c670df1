// sound_gen <folder>: writes the game's sound effects as WAV files into the folder, creating it.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "sound_gen/sounds.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: sound_gen <folder>\n", stderr);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        korvella::sound_gen::write_sounds(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "sound_gen: %s\n", error.what());
        return 1;
    }
    return 0;
}
