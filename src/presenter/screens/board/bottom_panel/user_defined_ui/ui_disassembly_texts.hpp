// ui_disassembly_texts: the three element kinds that show one machine word of the running program with the
// level's instruction set: the instruction centred in a box, the address and instruction under a two-column
// header, and the instruction with its description in a labelled two-row box. Before the first cycle (and
// always on a hint or solution page) the box and the description kinds show their default text instead.
// Drawn inside the element's id scope that build_ui opens; every value read again each frame.
#pragma once

#include "model/core/level_types.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/isa_types.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_frame.hpp"

namespace korvella {

inline const TranslatableText TEXT_UI_ADDRESS{3133710446152707984, "Address"};
inline const TranslatableText TEXT_UI_INSTRUCTION{3133720074247151096, "Instruction"};
inline const TranslatableText TEXT_UI_INSTRUCTION_ROW{3133741540713506719, "Instruction"};
inline const TranslatableText TEXT_UI_DESCRIPTION_ROW{3133764281970848639, "Description"};

// The first cycle has not run yet (level form with a default text), or the page shows its file's values.
bool shows_default_text(const UiFrame& frame, const std::string& default_text);

void build_ui_disassembly_text(const UiFrame& frame, const IsaSpec& spec, const UiDisassemblyText& element);
void build_ui_disassembly_text_address(const UiFrame& frame, const IsaSpec& spec,
                                       const UiDisassemblyTextAddress& element);
void build_ui_disassembly_text_description(const UiFrame& frame, const IsaSpec& spec,
                                           const UiDisassemblyTextDescription& element);

}  // namespace korvella
