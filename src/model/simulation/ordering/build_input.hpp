// build_input: turns the board being edited into a compile-and-run request for
// the build worker (main thread). On the way it brings the board lookups that
// the board's input handling uses up to date (board_lookups), marks every
// component that overlaps another component or a wire as an overlap ghost,
// numbers the push buttons, and reads the level's scripts with their texts in
// the current language. The request is a deep copy: later edits of the board
// do not change it. It leaves out the lists of results that the last answer
// wrote into the components, which the ordering makes afresh.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/level_types.hpp"
#include "model/simulation/ordering/board_lookups.hpp"
#include "model/simulation/ordering/compile_thread_input.hpp"

namespace korvella {

// Lists the request's copy of the board is written into. An earlier request's lists, whose elements keep the
// memory of their own lists, let the copy allocate little; the values they hold do not matter.
struct CopyStorage {
    std::vector<Component> components{};
    std::vector<Wire> wires{};
    // When set, asked for the lists just before the copy, in place of these: after the lookups' pass, by which
    // time the build worker may have made lists ready for a board just loaded.
    CopyStorage (*take)() = nullptr;
};

// Lists for the copy of a board of this size, made and filled with default elements ahead of it, with the room
// to spare that the copy itself would give them. `stop`, when given, is asked between slices of the filling:
// once it holds the lists are given up, and nothing comes back.
std::optional<CopyStorage> make_copy_storage(size_t components, size_t wires, bool (*stop)() = nullptr);

// When a whole pass of the lookups files the wires: before the request is made, or after it has been sent
// (file_pending_wires, file_pending_wires_aside), so that the worker need not wait for them.
enum class WireFiling : uint8_t { before_request, after_send };

// FileError when a level script is there but cannot be read: the lookups then stay as they were, while the
// ghost marks and push-button numbers are already written.
CompileThreadInput get_preorder_input(ModelContext& model_ctx, BoardLookups& lookups, const Level& level,
                                      const std::string& save_data_path, const std::string& language,
                                      bool is_custom_component, CopyStorage copy_storage = {},
                                      WireFiling wire_filing = WireFiling::before_request);

}  // namespace korvella
