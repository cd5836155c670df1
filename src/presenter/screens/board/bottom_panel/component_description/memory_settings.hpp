// memory_settings: the memory component's body: its size in bytes (a size of 1 GiB or more that the memory
// does not have yet is applied only after the player confirms it), its byte order, the kind of its initial
// data, for a DRAM the pipeline depth, and its picture. The rows leave the places of the common rows free.
// Main thread, inside the panel's window.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/core/translations.hpp"
#include "presenter/screens/board/bottom_panel/component_description/panel_frame.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline const TranslatableText TEXT_SIZE{3133713973719570693, "Size"};
inline const TranslatableText TEXT_SAVE{3133771918065858983, "Save"};
inline const TranslatableText TEXT_SIZE_MB{3133710792411581963, "{size} MB"};
inline const TranslatableText TEXT_SIZE_GB{3133712729457392140, "{size} GB"};
inline const TranslatableText TEXT_SIZE_WARNING{
    3133760193172250813,
    "The setting you have chosen for this component will take up {size} of memory on your computer. Are you OK "
    "with this?"};
inline const TranslatableText TEXT_YES{3133776747661573536, "Yes"};
inline const TranslatableText TEXT_NO{3133789354977462546, "No"};
inline const TranslatableText TEXT_INIT_DATA{3133717231618567710, "Init data"};
inline const TranslatableText TEXT_PIPELINE_DEPTH{3133775293122338496, "Pipeline depth"};
// In the order of InitialDataKind.
inline const std::array<TranslatableText, 6> INIT_DATA_NAMES{{
    {3133747647445869837, "Zeroes"},
    {3133753201813578269, "Assembler"},
    {3133780252365204151, "Punch Card"},
    {3133724632471752785, "File"},
    {3133769729205667293, "Hex Editor"},
    {3133764034551286307, "Persistent"},
}};

// Sizes from 1 GiB on are asked for first, unless the memory has that much already.
inline constexpr int64_t LARGE_MEMORY_BYTES = int64_t{1} << 30;
inline constexpr int64_t MAX_TYPED_MEMORY_BYTES = 16'000'000'000;
inline constexpr int64_t PIPELINE_DEPTHS = 32;

// The size the field's text asks for: its number read tolerantly, kept within 8 and 16,000,000,000 bytes,
// then rounded up to a power of two.
int64_t memory_size_from_text(std::string_view text);
// How the confirmation names a size: whole MB below 1 GiB, else GB with one decimal.
std::string memory_size_text(int64_t bytes);

// The init-data kinds the loaded level does not offer: "Assembler" in the foundry, "Persistent" outside the
// sandbox unless in developer mode.
std::vector<bool> init_data_exclusions();

// The size row at row r0 together with its confirmation dialog.
void build_memory_size_row(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                           const PanelFrame& frame, int64_t r0);
// A memory's body; other kinds draw nothing.
void build_memory_settings(ModelContext& model_ctx, PresenterContext& presenter, ComponentPanel& state,
                           const PanelFrame& frame);

}  // namespace korvella
