/*
 * Turns the tokens of the last instruction-set parse and the last assembly into coloured regions
 * and error marks for the two code editors. Regions are a flat list of row, column and colour
 * triples, built by push_highlight, which counts positions from the token texts themselves, so
 * tokens must come in text order. Program tokens need one table lookup. Instruction-set tokens
 * also depend on the current section and on the operands declared so far, which SpecPass carries
 * from token to token. The two editors are linked by state.spec_error, which the first sets and
 * the second reads.
 */
#include "presenter/screens/board/popups/ide/editor.hpp"

#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "model/core/errors.hpp"
#include "presenter/gui/imgui.hpp"

namespace korvella {

namespace {

using Slot = ImEditorPaletteIndex;

// Relies on tk_new_instruction being the last token kind: the tables are indexed by kind without a
// range check, so a kind added after it would read past their end.
constexpr size_t TOKEN_KIND_COUNT = static_cast<size_t>(tk_new_instruction) + 1;
constexpr int8_t GENERAL_RULE = -1;  // the section leaves the token to the general colours

using KindColors = std::array<int8_t, TOKEN_KIND_COUNT>;

// Builds a table with one entry per token kind; kinds not listed get `otherwise`. Slots are stored
// as int8_t, so their values must fit in it and must not be negative, as -1 means GENERAL_RULE.
constexpr KindColors kind_colors(std::initializer_list<std::pair<TokenKind, Slot>> colors, int8_t otherwise) {
    KindColors table{};
    table.fill(otherwise);
    for (const auto& [kind, slot] : colors) table[kind] = static_cast<int8_t>(slot);
    return table;
}

constexpr int8_t DEFAULT_SLOT = static_cast<int8_t>(Slot::Default);

// The last table asked, so it has a real colour for every kind and never GENERAL_RULE.
constexpr KindColors GENERAL_SPEC_COLORS = kind_colors({{tk_header, Slot::Isasectionheader},
                                                        {tk_keyword, Slot::Isainstructionkeyword},
                                                        {tk_number, Slot::Isainstructionnumber},
                                                        {tk_string, Slot::Isainstructionstring},
                                                        {tk_operator, Slot::Isainstructionpunctuation},
                                                        {tk_separator, Slot::Isainstructionpunctuation},
                                                        {tk_bracket, Slot::Isainstructionpunctuation},
                                                        {tk_comment, Slot::Isacomment}},
                                                       DEFAULT_SLOT);
// Used before the first header and under unknown headers: every token falls through to the general
// colours.
constexpr KindColors OTHER_SECTION_COLORS = kind_colors({}, GENERAL_RULE);
// A section table lists only what differs from the general colours. A number here takes the
// setting value's colour, while one under [instructions] is not listed there and takes the general
// number colour.
constexpr KindColors SETTINGS_COLORS = kind_colors({{tk_identifier, Slot::Isasettingkey},
                                                    {tk_string, Slot::Isasettingvaluestring},
                                                    {tk_literal, Slot::Isasettingvaluekeyword},
                                                    {tk_number, Slot::Isasettingvaluenumber}},
                                                   GENERAL_RULE);
constexpr KindColors FIELDS_COLORS =
    kind_colors({{tk_type_name, Slot::Isafield}, {tk_field_name, Slot::Isafieldkey}, {tk_number, Slot::Isafieldvalue}},
                GENERAL_RULE);
// Operand names, references and markers of the two sections are coloured before these tables are asked.
constexpr KindColors PATTERNS_COLORS = kind_colors({{tk_keyword, Slot::Isapatternkeyword},
                                                    {tk_pattern_name, Slot::Isapatternname},
                                                    {tk_text, Slot::Isapatterntext},
                                                    {tk_bracket, Slot::Isapatternbracket}},
                                                   GENERAL_RULE);
constexpr KindColors INSTRUCTIONS_COLORS = kind_colors({{tk_mnenomic, Slot::Isainstructionmnemonic},
                                                        {tk_type_name, Slot::Isafield},
                                                        {tk_pattern_name, Slot::Isafield},
                                                        {tk_bit_0, Slot::Isainstructionbit0},
                                                        {tk_bit_1, Slot::Isainstructionbit1},
                                                        {tk_bit_dont_care, Slot::Isainstructionbitdontcare}},
                                                       GENERAL_RULE);

// Programs have no sections, so this single table decides alone; kinds not listed, such as
// tk_text, get the default colour.
constexpr KindColors ASM_COLORS = kind_colors({{tk_comment, Slot::Comment},
                                               {tk_keyword, Slot::Keyword},
                                               {tk_number, Slot::Number},
                                               {tk_const, Slot::Number},
                                               {tk_string, Slot::String},
                                               {tk_operator, Slot::Punctuation},
                                               {tk_separator, Slot::Punctuation},
                                               {tk_bracket, Slot::Punctuation},
                                               {tk_identifier, Slot::Identifier},
                                               {tk_field_name, Slot::Asmfield},
                                               {tk_mnenomic, Slot::Asmmnemonic},
                                               {tk_label, Slot::Asmlabel}},
                                              DEFAULT_SLOT);

enum SpecSection : uint8_t { sec_other, sec_settings, sec_fields, sec_patterns, sec_instructions };

// Header texts compare exactly, letter case included.
SpecSection section_named(std::string_view header) {
    if (header == "[settings]") return sec_settings;
    if (header == "[fields]") return sec_fields;
    if (header == "[patterns]") return sec_patterns;
    if (header == "[instructions]") return sec_instructions;
    return sec_other;
}

const KindColors& section_colors(SpecSection section) {
    switch (section) {
    case sec_other: return OTHER_SECTION_COLORS;
    case sec_settings: return SETTINGS_COLORS;
    case sec_fields: return FIELDS_COLORS;
    case sec_patterns: return PATTERNS_COLORS;
    case sec_instructions: return INSTRUCTIONS_COLORS;
    }
    internal_fault("unknown instruction-set section");
}

// One pass over an instruction set's tokens.
struct SpecPass {
    // Where the next token starts, with the regions made so far.
    HighlightState cursor{};
    SpecSection section = sec_other;
    std::vector<std::string> operand_names{};  // of the pattern or instruction being read
};

// Keeps "not found" apart from a real position: field_color(-1) would wrap round to the sixth
// operand colour.
Slot color_of_position(int64_t position) { return position < 0 ? Slot::Default : field_color(position); }

// Searches from the back, so the latest of two equal names wins: "%a" in "%a", "%b", "%a" gives 2,
// where first_operand_named gives 0. The countdown tests before it decrements, so an empty list
// gives -1 without an unsigned wrap.
int64_t last_operand_named(const std::vector<std::string>& names, std::string_view name) {
    for (size_t k = names.size(); k-- > 0;) {
        if (names[k] == name) return static_cast<int64_t>(k);
    }
    return -1;
}

// Operands are written "%a": a bit-pattern letter answers the name whose second byte it is.
int64_t last_operand_lettered(const std::vector<std::string>& names, char letter) {
    for (size_t k = names.size(); k-- > 0;) {
        // The length test comes first, so a bare "%" is passed over. Only the second byte counts:
        // "%ab" answers to the letter a.
        if (names[k].size() >= 2 && names[k][1] == letter) return static_cast<int64_t>(k);
    }
    return -1;
}

int64_t first_operand_named(const std::vector<std::string>& names, std::string_view name) {
    for (size_t k = 0; k < names.size(); ++k) {
        if (names[k] == name) return static_cast<int64_t>(k);
    }
    return -1;
}

// Runs of one repeated letter, such as "aaa" and "bbb" of "aaabbb".
void push_bit_pattern_runs(SpecPass& pass, std::string_view letters) {
    // With operands "%a" and "%b", "aaabbb" gives the run 0 to 3 in the first operand's colour and
    // 3 to 6 in the second's. A letter no operand answers to gets the default colour. Each run
    // holds at least one letter, so the loop always moves on.
    for (size_t start = 0; start < letters.size();) {
        size_t end = letters.find_first_not_of(letters[start], start);
        if (end == std::string_view::npos) end = letters.size();
        const Slot color = color_of_position(last_operand_lettered(pass.operand_names, letters[start]));
        push_highlight(letters.substr(start, end - start), color, pass.cursor);
        start = end;
    }
}

// White space and ASCII punctuation but "%", which begins an operand's name.
bool is_description_separator(char c) {
    // The cast keeps bytes above 127 from turning negative where char is signed; they count as
    // parts of a word, so UTF-8 letters are not split. The underscore, 95, is a separator.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '%') return false;
    return (byte >= 9 && byte <= 13) || (byte >= 32 && byte <= 47) || (byte >= 58 && byte <= 64) ||
           (byte >= 91 && byte <= 96) || (byte >= 123 && byte <= 126);
}

// Words and separators in turn; a word that begins with "%" takes the colour of the operand it names.
void push_description_words(SpecPass& pass, std::string_view text) {
    // "Add %a, %b" splits into "Add", " ", "%a", ", " and "%b", and the two operands take their
    // colours. Since "%" does not separate, "%a%b" is one word that names no operand and stays in
    // the default colour, as does "x%a", which does not begin with "%". Separators are pushed too,
    // because the cursor has to pass over them.
    for (size_t start = 0; start < text.size();) {
        const bool separators = is_description_separator(text[start]);
        size_t end = start;
        while (end < text.size() && is_description_separator(text[end]) == separators) ++end;
        const std::string_view run = text.substr(start, end - start);
        const Slot color = !separators && run.front() == '%'
                               ? color_of_position(first_operand_named(pass.operand_names, run))
                               : Slot::Default;
        push_highlight(run, color, pass.cursor);
        start = end;
    }
}

// The operand tokens of patterns and instructions; false for every other token.
bool push_operand_token(SpecPass& pass, const TokenString& token) {
    const bool patterns = pass.section == sec_patterns;
    const bool instructions = pass.section == sec_instructions;
    if (!patterns && !instructions) return false;
    // Starts a new set of operands, so colours count from the first one again. This is the only
    // place that empties the list; a new section header does not.
    if (token.tk == tk_new_instruction) {
        pass.operand_names.clear();
        return true;
    }
    if (token.tk == (patterns ? tk_pattern_variable : tk_identifier)) {
        pass.operand_names.push_back(token.s);
        // The name has just been appended, so size minus one is its position: the first operand
        // gets position 0.
        push_highlight(token.s, field_color(static_cast<int64_t>(pass.operand_names.size()) - 1), pass.cursor);
        return true;
    }
    if (token.tk == (patterns ? tk_pattern_variable_ref : tk_field_ref)) {
        push_highlight(token.s, color_of_position(last_operand_named(pass.operand_names, token.s)), pass.cursor);
        return true;
    }
    // In this section a tk_field_name token carries the letters of a bit pattern, not a single
    // name.
    if (instructions && token.tk == tk_field_name) {
        push_bit_pattern_runs(pass, token.s);
        return true;
    }
    if (instructions && token.tk == tk_text) {
        push_description_words(pass, token.s);
        return true;
    }
    return false;
}

// Asks the operand rules first, then the section's table, then the general one, and stops at the
// first that answers.
void push_spec_token(SpecPass& pass, const TokenString& token) {
    if (push_operand_token(pass, token)) return;
    const int8_t own = section_colors(pass.section)[token.tk];
    if (own != GENERAL_RULE) {
        push_highlight(token.s, static_cast<Slot>(own), pass.cursor);
        return;
    }
    // Reached by headers only because no section table lists tk_header; a colour for it there
    // would return above and leave the section unchanged.
    if (token.tk == tk_header) pass.section = section_named(token.s);
    push_highlight(token.s, static_cast<Slot>(GENERAL_SPEC_COLORS[token.tk]), pass.cursor);
}

}  // namespace

// Moves the cursor over the text first and then records where it ends, so a triple closes a region
// that began at the previous one. From row 0, column 0, "ab\n" gives row 1, column 0, and a
// following "c" gives row 1, column 1. Columns count bytes, not characters. Text that gets no call
// here shifts the regions after it.
void push_highlight(std::string_view text, ImEditorPaletteIndex color, HighlightState& state) {
    for (char c : text) {
        if (c == '\n') {
            ++state.row;
            state.column = 0;
        } else {
            ++state.column;
        }
    }
    state.regions.insert(state.regions.end(), {state.row, state.column, static_cast<int32_t>(color)});
}

// Six colours in rotation: position 7 takes the colour of position 1. The sum needs the six
// operand slots to be consecutive in the palette enum, starting at Isainstructionoperand0.
ImEditorPaletteIndex field_color(int64_t position) {
    const int64_t turn = ((position % 6) + 6) % 6;
    return static_cast<Slot>(static_cast<int64_t>(Slot::Isainstructionoperand0) + turn);
}

std::vector<int32_t> isa_spec_highlight_regions(const std::vector<TokenString>& tokens) {
    SpecPass pass{};
    for (const TokenString& token : tokens) push_spec_token(pass, token);
    // A member is not moved out implicitly on return; without std::move the whole list would be
    // copied.
    return std::move(pass.cursor.regions);
}

std::vector<int32_t> asm_highlight_regions(const std::vector<TokenString>& tokens) {
    HighlightState cursor{};
    for (const TokenString& token : tokens) push_highlight(token.s, static_cast<Slot>(ASM_COLORS[token.tk]), cursor);
    return std::move(cursor.regions);
}

// An empty message means the parse succeeded. Colours are set in both cases, from whatever tokens
// the result holds. Call this before highlight_asm_editor when both results are new, because that
// one decides by the spec_error set here.
void highlight_isa_spec_editor(const ModelContext& model_ctx, IdeState& state) {
    const SpecParseResult& result = model_ctx.last_spec_result;
    if (!result.error.message.empty()) {
        // Brings the instruction-set tab forward each time a failed result is shown.
        state.spec_tab_selected = true;
        state.spec_error = result.error;
        igIsaEditorSetErrors({static_cast<int32_t>(result.error.line)});
    } else {
        state.spec_error.reset();
        igIsaEditorClearErrors();
    }
    igIsaEditorSetHighlighting(isa_spec_highlight_regions(result.tokens), model_ctx.isa_editor_undo_index,
                               model_ctx.isa_editor_undo_id);
}

void highlight_asm_editor(const ModelContext& model_ctx, IdeState& state) {
    const AssemblyResult& result = model_ctx.last_assembly_result;
    std::vector<int32_t> error_lines;
    for (const LineMessage& error : result.top_file_errors) error_lines.push_back(static_cast<int32_t>(error.line));
    // Program errors found against a broken instruction set say nothing about the program.
    if (!error_lines.empty() && !state.spec_error) {
        // Every error line is marked, but only the first error is kept for display. error_lines
        // has one entry per error, so its not being empty also guarantees that front exists.
        state.program_error = result.top_file_errors.front();
        igCodeEditorSetErrors(error_lines);
    } else {
        state.program_error.reset();
        igCodeEditorClearErrors();
    }
    igCodeEditorSetHighlighting(asm_highlight_regions(result.tokens), model_ctx.code_editor_undo_index,
                                model_ctx.code_editor_undo_id);
}

}  // namespace korvella
