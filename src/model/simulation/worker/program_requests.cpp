/*
 * Finds the program text of each assembler-filled memory and the instruction-set text of the
 * loaded level, and packs them into requests for the build worker. A program's path and base
 * folder are worked out separately, then joined and read by read_program_text; collect_programs
 * repeats this over the board. choose_isa_spec picks between the level's text, the player's file
 * and the built-in default. Results depend on the globals loaded_level, campaign_name and
 * global_save_arch_path at the time of the call, so the level must be set first. Both request
 * functions set their pending flag before sending.
 */
#include "model/simulation/worker/program_requests.hpp"

#include <filesystem>
#include <limits>
#include <optional>
#include <utility>

#include "model/board/memory_manager.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/random.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/simulation/worker/build_channels.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/store/file_ops.hpp"
#include "model/store/sanitized_path.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

// choose_isa_spec falls back on this text, and it may be written out as the player's file;
// changing it leaves files already on disk as they are. The three-digit register codes fit the aaa
// and bbb of the mov layouts.
const std::string_view DEFAULT_ISA_SPEC =
    "[fields]\n\nregister\nr0 000\nr1 001\nr2 010\nr3 011\n\n[instructions]\n\n"
    "mov %a(register), %b(register)\n00aaabbb\n# Moves a value to %a from %b.\n\n\n"
    "mov %a(register), %b:U3(immediate)\n01aaabbb\n# Moves %b to %a.\n\n\n"
    "jmp %a(label)\n10000000aaaaaaaa\n# Jumps to %a.\n\n";

namespace {

// The preview levels keep their programs with the level they preview.
std::string program_level_name() {
    if (loaded_level == to_text(bl_preview_architecture)) return to_text(bl_sandbox);
    if (loaded_level == to_text(bl_preview_foundry)) return to_text(bl_foundry);
    return loaded_level;
}

bool is_architecture_level(const std::string& level_id) {
    // Looked up with find, so an id the campaign does not know counts as no architecture level and
    // adds no entry to the map.
    auto found = campaign.levels.find(level_id);
    return found != campaign.levels.end() && found->second.kind == LevelKind::architecture;
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

bool has_parent_component(std::string_view path) {
    size_t start = 0;
    // Runs one step past the last character so that the final component is compared too. Whole
    // components are compared: "a/../b" is caught, while "a..b" passes.
    for (size_t k = 0; k <= path.size(); ++k) {
        if (k < path.size() && !is_separator(path[k])) continue;
        if (path.substr(start, k - start) == "..") return true;
        start = k + 1;
    }
    return false;
}

// The confined join; a trailing "/" of the base is the caller's habit, not an empty name.
std::string program_file(const std::string& base_path, const std::string& path) {
    // The size test in the loop keeps a base of "/" from being trimmed to nothing.
    std::string base = base_path;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return to_absolute_path(as_sanitized_folder_name_unsafe(base) / AsmRelativePath{path});
}

bool board_has_ram(const Schematic& schematic) {
    for (const Component& component : schematic.components) {
        if (component.kind == com_ram) return true;
    }
    return false;
}

std::string read_spec_or_default(const std::string& path, const std::string& default_text) {
    try {
        std::optional<std::string> text = read_text_file(path);
        return text ? *text : default_text;
    } catch (const FileError& error) {
        log("Failed to read the instruction set:", error.what());
        return default_text;
    }
}

}  // namespace

// Judges the text alone, without looking at the disk: "lvl/a.asm" passes, while "", "/a.asm",
// "C:a.asm" and "lvl/../a.asm" are refused, the last even though it would end up inside the
// folder.
bool is_confined_program_path(std::string_view path) {
    if (path.empty() || is_separator(path.front())) return false;
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive
    return !has_parent_component(path);
}

std::string selected_program_key() { return campaign_name + "/" + program_level_name(); }

std::string get_program_path(const Component& component) {
    const std::string level_name = program_level_name();
    auto selected = component.selected_programs.find(selected_program_key());
    if (selected != component.selected_programs.end()) {
        const std::string& stored = selected->second.value;
        // A refused selection gives "" and not the default name, so no other program is opened in
        // its place; read_program_text turns "" into an empty text.
        if (is_confined_program_path(stored)) return stored;
        log("Failed to use the program path", stored + ": it leads outside the program folder");
        return "";
    }
    // From here on there is no stored selection. Immutable data has the level in its base folder
    // already; the other memories share one base, where an architecture level gets a folder of its
    // own.
    if (is_immutable_data(component)) return DEFAULT_PROGRAM_NAME;
    if (!is_architecture_level(level_name)) return DEFAULT_PROGRAM_NAME;
    return level_name + "/" + DEFAULT_PROGRAM_NAME;
}

std::string get_base_program_path(const Component& component) {
    if (is_immutable_data(component)) return campaign_name + "/" + loaded_level + "/";
    return global_save_arch_path;
}

std::string read_program_text(const std::string& base_path, const std::string& path) {
    // The path is a parameter and need not come from get_program_path, so it is checked here as
    // well, before the join.
    if (!is_confined_program_path(path)) return "";
    const std::string file = program_file(base_path, path);
    try {
        return read_text_or_default(file, "");
    } catch (const FileError& error) {
        log("Failed to read the program:", error.what());
        return "";
    }
}

std::map<PermanentId, AsmSource> collect_programs(const Schematic& schematic) {
    std::map<PermanentId, AsmSource> programs{};
    for (const Component& component : schematic.components) {
        if (get_init_data(component) != ini_assembler) continue;
        AsmSource source{};
        source.path = get_program_path(component);
        source.base_path = get_base_program_path(component);
        source.source = read_program_text(source.base_path, source.path);
        // A memory whose program is missing still gets its entry, with an empty text.
        programs[component.permanent_id] = std::move(source);
    }
    return programs;
}

// A crash never leaves a half file that would later read as the player's, and a file that appeared
// meanwhile is never replaced.
bool create_spec_file(const std::string& path, const std::string& content) {
    // Without a folder rfind gives npos, and npos + 1 wraps to 0. "saves/spec.isa" leads to a
    // temporary name such as "saves/.spec.isa.new-42"; being in the same folder, it can be renamed
    // without crossing file systems.
    const size_t name_start = path.rfind('/') + 1;  // 0 without a folder
    const std::string temporary = path.substr(0, name_start) + "." + path.substr(name_start) + ".new-" +
                                  std::to_string(random_int(0, std::numeric_limits<int64_t>::max()));
    write_file_atomically(temporary, content);
    bool created = false;
    try {
        created = rename_no_replace(temporary, path);
    } catch (const FileError&) {
        std::error_code ignored;
        // The error-code overload does not throw on a failed removal, so the rename's own error is
        // the one that reaches the caller.
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    std::error_code ignored;
    // When the name was already taken, the temporary file is still there and has to go.
    if (!created) std::filesystem::remove(temporary, ignored);
    return created;
}

std::string read_or_create_spec_file(const std::string& path, const std::string& default_text) {
    std::optional<std::string> existing{};
    try {
        existing = read_text_file(path);
    } catch (const FileError& error) {
        // A file that exists but cannot be read is left alone: the default is returned before the
        // creating step.
        log("Failed to read the instruction set:", error.what());
        return default_text;
    }
    // An empty file still counts as present, so its empty text is returned and not the default.
    if (existing) return *existing;
    try {
        if (create_spec_file(path, default_text)) return default_text;
    } catch (const FileError& error) {
        log("Failed to create the instruction set:", error.what());
        return default_text;
    }
    // Someone else wrote it between the test and the rename: theirs is the one to use.
    return read_spec_or_default(path, default_text);
}

ChosenSpec choose_isa_spec(const Schematic& schematic, const Level& level) {
    // A fixed instruction set is taken from the level without touching the disk, so a player's
    // file has no effect here.
    if (level.immutable_isa) return {level.default_isa_spec, SPEC_FILE_NAME};
    const std::string path = global_save_arch_path + SPEC_FILE_NAME;
    const std::string default_text =
        level.default_isa_spec.empty() ? std::string(DEFAULT_ISA_SPEC) : level.default_isa_spec;
    // With no text from the level and no RAM on the board, the default is sent without reading or
    // creating the file. A level with its own text goes on to the file whether or not there is
    // RAM.
    if (level.default_isa_spec.empty() && !board_has_ram(schematic)) return {default_text, SPEC_FILE_NAME};
    return {read_or_create_spec_file(path, default_text), SPEC_FILE_NAME};
}

void asm_assemble(ModelContext& model_ctx, const std::string& base_path, const std::string& path,
                  const std::string& program_text, PermanentId permanent_id, bool need_reset) {
    model_ctx.assembly_pending = true;
    CompileThreadInput request{};
    request.kind = tm_asm;
    request.build_id = model_ctx.code_editor_undo_id;
    request.assembly.index = model_ctx.code_editor_undo_index;
    request.assembly.permanent_id = permanent_id;
    // Filled by position with three strings, so the order must follow AsmSource's fields: a swap
    // would still compile.
    request.assembly.assembly = AsmSource{program_text, base_path, path};
    request.assembly.need_reset = need_reset;
    compile_thread_send(std::move(request));
}

void asm_isa_compile(ModelContext& model_ctx, bool overwrite_always) {
    const Level& level = get_loaded_level();
    ChosenSpec spec = choose_isa_spec(model_ctx.schematic, level);
    model_ctx.spec_pending = true;
    CompileThreadInput request{};
    request.kind = tm_isa;
    request.build_id = model_ctx.isa_editor_undo_id;
    request.isa.index = model_ctx.isa_editor_undo_index;
    request.isa.source = std::move(spec.text);
    request.isa.file_name = std::move(spec.file_name);
    request.isa.overwrite_always = overwrite_always;
    // These texts are read from the program files at this moment, whereas asm_assemble sends the
    // text it is handed.
    request.isa.asm_source = collect_programs(model_ctx.schematic);
    compile_thread_send(std::move(request));
}

}  // namespace korvella
