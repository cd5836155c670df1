// program_requests: where the programs of memory components and the level's
// instruction-set file "spec.isa" live, what the file holds when the player has
// not written one, and the two requests about them to the build worker (one
// program to assemble; the instruction set with every program on the board).
// Program paths stored in schematics may come from the hub: one that would
// leave its folder is refused and the program counts as missing. File
// failures are logged and fall back to defaults. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "model/board/game_state.hpp"
#include "model/board/memory_manager.hpp"
#include "model/core/level_types.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"

namespace korvella {

inline constexpr const char* DEFAULT_PROGRAM_NAME = "new_program.asm";
inline constexpr const char* SPEC_FILE_NAME = "spec.isa";

// The instruction set used when a level brings none of its own.
extern const std::string_view DEFAULT_ISA_SPEC;

// Program files. The path is relative to the base folder; "" (logged) when the stored one would leave it.
bool is_confined_program_path(std::string_view path);
// The key of the loaded level's entry in a component's selected_programs: the campaign, "/" and the level,
// where a preview level stands for the level it previews.
std::string selected_program_key();
std::string get_program_path(const Component& component);
std::string get_base_program_path(const Component& component);
// The program's text; "" when the file is missing, refused or cannot be read (logged).
std::string read_program_text(const std::string& base_path, const std::string& path);
// Every assembler-filled memory of the board, by permanent id; a later one with the same id wins.
std::map<PermanentId, AsmSource> collect_programs(const Schematic& schematic);

// The instruction-set text sent for the loaded level and the file name it goes under.
struct ChosenSpec {
    std::string text{};
    std::string file_name{};
    bool operator==(const ChosenSpec&) const = default;
};

// Writes a new file whole under a temporary name, then renames it into place without replacing: false, and
// nothing changed, when the file is there by then. FileError when it cannot be written.
bool create_spec_file(const std::string& path, const std::string& content);
// Reads the file; a missing one is created with default_text through a temporary file, never over a file
// that appeared meanwhile. Failures are logged and give default_text.
std::string read_or_create_spec_file(const std::string& path, const std::string& default_text);
ChosenSpec choose_isa_spec(const Schematic& schematic, const Level& level);

// Requests; each marks its answer as awaited.
void asm_assemble(ModelContext& model_ctx, const std::string& base_path, const std::string& path,
                  const std::string& program_text, PermanentId permanent_id, bool need_reset);
void asm_isa_compile(ModelContext& model_ctx, bool overwrite_always);

}  // namespace korvella
