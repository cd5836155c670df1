/*
 * Switches the board to another schematic, and stores or finds the picture of an architecture. A
 * load selects first, because the steps after it work on the loaded level and circuit; the view is
 * then reset, the level data saved, and the build comes last. The picture functions work on files
 * alone and leave the board as it is.
 */
#include "presenter/flows/schematics/schematic_loading.hpp"

#include <stb_image.h>

#include <array>
#include <fstream>

#include "model/board/board_files.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/game/utilities/level_records.hpp"
#include "presenter/flows/levels/build_round_trip.hpp"
#include "presenter/flows/levels/level_frontend.hpp"
#include "presenter/flows/levels/schematic_selection.hpp"
#include "presenter/flows/schematics/schematic_paths.hpp"
#include "presenter/state/clipboard.hpp"

namespace korvella {

namespace {

constexpr std::array<char, 8> PNG_SIGNATURE = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

bool has_png_signature(const std::string& path) {
    std::array<char, PNG_SIGNATURE.size()> head{};
    std::ifstream file(path, std::ios::binary);
    // A file shorter than the signature makes the read fail, so the comparison runs only on a full
    // head.
    return file.read(head.data(), head.size()) && head == PNG_SIGNATURE;
}

// Anything else would sit in the folder as a picture the details cannot show.
bool is_usable_picture(const std::string& path) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // stb_image accepts other formats too, so the signature test is what limits the choice to PNG.
    // stbi_info reads the dimensions without decoding the pixels, which keeps the check cheap for
    // a huge picture.
    if (!has_png_signature(path) || stbi_info(path.c_str(), &width, &height, &channels) == 0) return false;
    // The limit is inclusive and holds for each side: 4096 by 4096 passes, 4097 by 10 does not.
    return width <= ARCHITECTURE_PICTURE_SIDE && height <= ARCHITECTURE_PICTURE_SIDE;
}

std::string architecture_folder(const SanitizedFolder& architecture) {
    const SanitizedFolder architectures =
        as_sanitized_folder_name(global_save_base_path, true) / SanitizedFolder{"schematics/architecture"};
    return to_absolute_path(architectures / architecture);
}

}  // namespace

void util_load_schematic(ModelContext& model_ctx, PresenterContext& presenter_ctx, const SanitizedFolder& path) {
    if (!set_selected_schematic(model_ctx, path)) return;
    presenter_ctx.board = BoardContext{};
    // This has to follow the reset above, which would otherwise wipe the panel level again.
    presenter_ctx.board.bottom_panel_level = bottom_panel_of(presenter_ctx, loaded_level);
    hide_clipboard(presenter_ctx.clipboard);
    save_level_data();
    reset_editor_marks(model_ctx);
    build_loaded_circuit(model_ctx, presenter_ctx);
}

void set_architecture_image(const SanitizedFolder& picture, const SanitizedFolder& architecture) {
    const std::string source = to_absolute_path(picture);
    const std::string folder = architecture_folder(architecture);
    // A missing source or architecture folder ends the call without a log line, unlike an unusable
    // picture or a failed copy.
    if (!is_file_at(source) || !is_folder_at(folder)) return;
    if (!is_usable_picture(source)) {
        log("Failed to use the picture " + source + ": it is no PNG of at most 4096 by 4096 pixels");
        return;
    }
    try {
        // The source is read whole before the target is replaced, so a picture that cannot be read
        // leaves the earlier one in place.
        replace_file_bytes(folder + "/" + ARCHITECTURE_PICTURE_FILE, read_whole_file(source));
    } catch (const FileError& error) {
        log(std::string("Failed to copy the picture: ") + error.what());
    }
}

std::string get_architecture_image(const SanitizedFolder& architecture) {
    const std::string candidate = architecture_folder(architecture) + "/" + ARCHITECTURE_PICTURE_FILE;
    return is_file_at(candidate) ? candidate : "";
}

}  // namespace korvella
