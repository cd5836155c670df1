// added_texts: player-visible texts that our own fixes need and that the game's
// language files do not have yet. New texts get their ids here, counting up
// from 3133799900000000000; an id once given is never reused for another text.
#pragma once

#include "model/translations.hpp"

namespace korvella {

// Text reader and expressions.
inline const TranslatableText TEXT_EXPRESSION_TOO_DEEP{
    3133799900000000000, "Expression nested too deeply, at most {max_depth} levels are allowed"};
inline const TranslatableText TEXT_TOO_MANY_OPERAND_NAMES{3133799900000000001,
                                                          "Too many operand names, at most {max_operands} are allowed"};
inline const TranslatableText TEXT_FOREIGN_RESTORE_POINT{3133799900000000002,
                                                         "RestorePoint does not apply to this stream"};
inline const TranslatableText TEXT_DELETED_TOKENS{3133799900000000003, "`restore` cannot recreate deleted tokens"};
inline const TranslatableText TEXT_POSITION_OUT_OF_RANGE{3133799900000000004, "Text position out of range"};

// Level UI files.
inline const TranslatableText TEXT_TOO_MANY_UI_VALUES{3133799900000000005, "Too many UI values"};
inline const TranslatableText TEXT_UI_TEXT_TOO_LONG{3133799900000000006, "UI text too long, at most {max} bytes fit"};

// Board editing.
inline const TranslatableText TEXT_TOO_MANY_CUSTOM_COMPONENTS{
    3133799900000000201, "Too many custom components are loaded (at most 10,000); this one was not loaded."};

}  // namespace korvella
