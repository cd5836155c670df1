// ide/editor: the program editor's two text widgets coloured from the parser's and the assembler's tokens,
// with their error marks. The widgets do not colour text themselves: each parse or assembly answer is walked
// once into colour regions, (row, byte column, palette slot) triples that each close a run of text, and
// handed over with the undo index and id of the text version it belongs to. Main thread, once per answer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/isa_spec/tokens.hpp"
#include "presenter/gui/editor_palette.hpp"
#include "presenter/state/popups.hpp"

namespace korvella {

// The cursor of one colouring pass: a 0-based row and its byte column.
struct HighlightState {
    int32_t row = 0;
    int32_t column = 0;
    std::vector<int32_t> regions{};
    bool operator==(const HighlightState&) const = default;
};

// Moves the cursor over the text (a line feed starts a row, every other byte, CR included, is a column)
// and closes a run of the colour there; an empty text closes an empty run.
void push_highlight(std::string_view text, ImEditorPaletteIndex color, HighlightState& state);
// The operand colour of a name's 0-based position: Isainstructionoperand0 to 5, round and round.
ImEditorPaletteIndex field_color(int64_t position);

// The regions of an instruction set's tokens. Colours follow the section ("[settings]", "[fields]",
// "[patterns]", "[instructions]"); each pattern variable and instruction operand takes the next operand
// colour, and its later mentions (references, bit-pattern letters, "%" words of the description) take it too.
std::vector<int32_t> isa_spec_highlight_regions(const std::vector<TokenString>& tokens);
// The regions of a program's tokens: one colour per token kind.
std::vector<int32_t> asm_highlight_regions(const std::vector<TokenString>& tokens);

// The last instruction-set parse: its error line marked and its tab brought to the front (spec_error set), or
// the marks cleared (spec_error emptied); then its colours.
void highlight_isa_spec_editor(const ModelContext& model_ctx, IdeState& state);
// The last assembly: its error lines marked and the first kept in program_error, unless an instruction set
// error hides them; then its colours.
void highlight_asm_editor(const ModelContext& model_ctx, IdeState& state);

}  // namespace korvella
