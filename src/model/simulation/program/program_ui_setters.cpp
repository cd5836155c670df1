/*
 * Writes, as program text, the functions through which a script changes the level's UI. A table
 * pairs a signature with a body shape and a collector; add_setter runs the collector over the
 * level's elements and turns the label and offset pairs it gathers into cases of a switch on the
 * id. The offsets become plain numbers in the text, so the generated code stores straight into
 * ui_buffer without looking anything up. Text cases call the generated set_text, so the program
 * also needs what add_set_text writes. Instructions are reached by a running number instead of an
 * id, in ui_set_instruction.
 */
#include "model/simulation/program/program_ui_setters.hpp"

#include <string>
#include <vector>

#include "model/campaigns/level_ui.hpp"
#include "model/core/errors.hpp"
#include "model/simulation/program/program_emitters.hpp"

namespace korvella {

namespace {

// The shape of a case's body. It refers to the setter's parameters by name: value for cb_value, x
// and y for cb_position, text for cb_text. A signature that names them otherwise yields a program
// whose bodies use undeclared names.
enum CaseBody : uint8_t { cb_value, cb_position, cb_text };

// One property of one element that a setter reaches.
struct UiCase {
    // What the script passes as id: the element's own id, or for a table cell the label made by
    // cell_label.
    std::string label{};
    // In bytes from the start of ui_buffer.
    int64_t offset = 0;
};

// The properties one setter stores, per element kind; none when the kind lacks it.
using CaseCollector = void (*)(const UiElement& element, std::vector<UiCase>& cases);

// The signature has to end with the opening brace, because add_setter goes on with the switch and
// writes the closing brace itself. The collector is called without a null check, so an entry
// cannot leave it out.
struct UiSetter {
    const char* signature = "";
    CaseBody body = cb_value;
    CaseCollector collect = nullptr;
};

// Row before column, both counted from zero: the third cell of the first row of "grid" is
// "grid[0][2]". Scripts have to spell the label exactly so, as the generated switch compares whole
// strings.
std::string cell_label(const std::string& id, size_t row, size_t column) {
    return id + "[" + std::to_string(row) + "][" + std::to_string(column) + "]";
}

void add_case(std::vector<UiCase>& cases, const UiElement& element, int64_t offset) {
    cases.push_back({element.id, offset});
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a kind is added. A value outside the listed kinds ends in internal_fault instead of silently
// getting no case.
void collect_position(const UiElement& e, std::vector<UiCase>& cases) {
    switch (e.kind) {
    case ui_text: add_case(cases, e, e.text.position.offset); return;
    case ui_disassembly_text: add_case(cases, e, e.disassembly_text.position.offset); return;
    case ui_disassembly_text_address: add_case(cases, e, e.disassembly_text_address.position.offset); return;
    case ui_disassembly_text_description: add_case(cases, e, e.disassembly_text_description.position.offset); return;
    case ui_image: add_case(cases, e, e.image.position.offset); return;
    case ui_table: add_case(cases, e, e.table.position.offset); return;
    case ui_disassembly_table: add_case(cases, e, e.disassembly_table.position.offset); return;
    }
    internal_fault("unknown UI element kind");
}

void collect_width(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_text) add_case(cases, e, e.disassembly_text.width.offset);
    if (e.kind == ui_disassembly_text_description) add_case(cases, e, e.disassembly_text_description.width.offset);
}

// A table yields one case per cell and then one for itself. These are separate values in the
// buffer: storing the table's flag leaves the flags of its cells as they were.
void collect_hidden(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_table) {
        for (size_t row = 0; row < e.table.cells.size(); ++row) {
            // The bound is this row's own length, so rows of different lengths are fine.
            for (size_t column = 0; column < e.table.cells[row].size(); ++column) {
                cases.push_back({cell_label(e.id, row, column), e.table.cells[row][column].hidden.offset});
            }
        }
    }
    add_case(cases, e, e.hidden.offset);
}

void collect_size(const UiElement& e, std::vector<UiCase>& cases) {
    switch (e.kind) {
    case ui_text: add_case(cases, e, e.text.size.offset); return;
    case ui_disassembly_text: add_case(cases, e, e.disassembly_text.size.offset); return;
    case ui_disassembly_text_address: add_case(cases, e, e.disassembly_text_address.size.offset); return;
    case ui_disassembly_text_description: add_case(cases, e, e.disassembly_text_description.size.offset); return;
    // An image has no size to set; it returns here so that it does not fall through to the fault
    // below.
    case ui_image: return;
    case ui_table: add_case(cases, e, e.table.size.offset); return;
    case ui_disassembly_table: add_case(cases, e, e.disassembly_table.size.offset); return;
    }
    internal_fault("unknown UI element kind");
}

void collect_column_header_size(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.size_column_header.offset);
}

void collect_row_header_size(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_table) add_case(cases, e, e.table.size_row_header.offset);
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.size_row_header.offset);
}

// An element has one kind, so at most one of these tests holds and an element adds at most one
// case. A kind not named here adds none.
void collect_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_text) add_case(cases, e, e.text.color.offset);
    if (e.kind == ui_disassembly_text) add_case(cases, e, e.disassembly_text.color.offset);
    if (e.kind == ui_table) add_case(cases, e, e.table.color.offset);
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.color.offset);
}

void collect_address_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_text_address) add_case(cases, e, e.disassembly_text_address.color_address.offset);
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.color_address.offset);
}

void collect_instruction_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_text_address) {
        add_case(cases, e, e.disassembly_text_address.color_instruction.offset);
    }
    if (e.kind == ui_disassembly_text_description) {
        add_case(cases, e, e.disassembly_text_description.color_instruction.offset);
    }
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.color_instruction.offset);
}

void collect_description_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_text_description) {
        add_case(cases, e, e.disassembly_text_description.color_description.offset);
    }
}

void collect_column_header_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.color_column_header.offset);
}

void collect_row_header_color(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_disassembly_text_description) {
        add_case(cases, e, e.disassembly_text_description.color_row_header.offset);
    }
    if (e.kind == ui_table) add_case(cases, e, e.table.color_row_header.offset);
    if (e.kind == ui_disassembly_table) add_case(cases, e, e.disassembly_table.color_row_header.offset);
}

// Unlike in collect_hidden, a table gets no case under its own id; its texts are reached through
// the cell labels alone.
void collect_text(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_text) add_case(cases, e, e.text.text.offset);
    if (e.kind != ui_table) return;
    for (size_t row = 0; row < e.table.cells.size(); ++row) {
        for (size_t column = 0; column < e.table.cells[row].size(); ++column) {
            cases.push_back({cell_label(e.id, row, column), e.table.cells[row][column].text.offset});
        }
    }
}

void collect_image_name(const UiElement& e, std::vector<UiCase>& cases) {
    if (e.kind == ui_image) add_case(cases, e, e.image.file.offset);
}

// In the order the program text declares them; ui_set_instruction follows.
const UiSetter UI_SETTERS[] = {
    {"def ui_set_position(id: String, x: Int, y: Int) {", cb_position, collect_position},
    {"def ui_set_width(id: String, value: Int) {", cb_value, collect_width},
    {"def ui_set_hidden(id: String, value: Bool) {", cb_value, collect_hidden},
    {"def ui_set_size(id: String, value: Int) {", cb_value, collect_size},
    {"def ui_set_column_header_size(id: String, value: Int) {", cb_value, collect_column_header_size},
    {"def ui_set_row_header_size(id: String, value: Int) {", cb_value, collect_row_header_size},
    {"def ui_set_color(id: String, value: Int) {", cb_value, collect_color},
    {"def ui_set_address_color(id: String, value: Int) {", cb_value, collect_address_color},
    {"def ui_set_instruction_color(id: String, value: Int) {", cb_value, collect_instruction_color},
    {"def ui_set_description_color(id: String, value: Int) {", cb_value, collect_description_color},
    {"def ui_set_column_header_color(id: String, value: Int) {", cb_value, collect_column_header_color},
    {"def ui_set_row_header_color(id: String, value: Int) {", cb_value, collect_row_header_color},
    {"def ui_set_text(id: String, text: String) {", cb_text, collect_text},
    {"def ui_set_image_name(id: String, text: String) {", cb_text, collect_image_name},
};

// The text after a case label, braces included, for a property at this offset.
std::string case_body(CaseBody body, int64_t offset) {
    const std::string at = std::to_string(offset);
    switch (body) {
    case cb_value: return " { store(.ui_buffer + " + at + ", U64 value) }";
    // Both coordinates share one word, x above the low 16 bits. The mask keeps the sign bits of a
    // negative y out of x: x = 3, y = -1 gives 0x3ffff, where without the mask the result would be
    // -1 and x lost.
    case cb_position: return " { store(.ui_buffer + " + at + ", U64 (x << 16 | (y & 0xffff))) }";
    case cb_text: return " { set_text(text, " + at + ") }";
    }
    internal_fault("unknown case body");
}

// Writes one whole function. It is declared even when no element of the level yields a case for
// it, so the set of declared setters does not depend on the level.
void add_setter(const UiSetter& setter, CodeGenContext& context) {
    context.text += setter.signature;
    context.text += "\n    switch id\n";
    for (const UiElement& element : context.level.level_ui.ui_elements) {
        // Without an id there is no label to switch on, and several unnamed elements would repeat
        // the same one. Such an element still takes its numbers in ui_set_instruction, which does
        // not look at ids.
        if (element.id.empty()) continue;
        std::vector<UiCase> cases;
        setter.collect(element, cases);
        for (const UiCase& c : cases) {
            context.text += "        case " + string_literal(c.label) + case_body(setter.body, c.offset) + "\n";
        }
    }
    context.text += "}\n\n";
}

// The slot is taken by reference, so the numbering runs on from one element to the next.
void add_instruction_cases(const UiInstruction& instruction, int64_t& slot, CodeGenContext& context) {
    add_ui_set_instruction(slot, instruction.machine_code.offset, instruction.ip.offset, context);
    slot += 1;
}

}  // namespace

// A text is stored as its length at the offset and its bytes from offset + 8 on. At the highest
// accepted offset, UI_BUFFER_SIZE - 8, no room is left for bytes and only a length of 0 is stored.
// Bytes of a longer earlier text are not cleared, so a reader has to go by the length.
void add_set_text(CodeGenContext& context) {
    // The length is cut to the text's slot (and to the rest of the buffer), so no script text spills into
    // the neighbouring values; an offset outside the buffer stores nothing.
    context.text +=
        "\n"
        "def set_text(text: String, offset: Int) {\n"
        "    if offset < 0 || offset > " +
        std::to_string(UI_BUFFER_SIZE - 8) +
        " { return }\n"
        "    let length = min(text.len(), min(" +
        std::to_string(UI_MAX_TEXT_LENGTH) + ", " + std::to_string(UI_BUFFER_SIZE - 8) +
        " - offset))\n"
        "    store(.ui_buffer + offset, length)\n"
        "    var i = 0\n"
        "    while i < length {\n"
        "        store(.ui_buffer + offset + 8 + i, U8 text[i])\n"
        "        i += 1\n"
        "    }\n"
        "}\n"
        "\n";
}

// The setters come out in table order, then ui_set_instruction with one case per instruction of
// the level.
void add_ui_setters(CodeGenContext& context) {
    for (const UiSetter& setter : UI_SETTERS) add_setter(setter, context);
    context.text += "def ui_set_instruction(index: Int, code: Int, pointer: Int) {\n    switch index\n";
    // Numbers follow the element order, and a disassembly table takes one per instruction: a
    // disassembly text, a table of three instructions and an address text get 0, then 1 to 3, then
    // 4. Reordering the elements therefore changes which instruction an index in a script means.
    int64_t slot = 0;
    for (const UiElement& element : context.level.level_ui.ui_elements) {
        switch (element.kind) {
        case ui_disassembly_text: add_instruction_cases(element.disassembly_text.instruction, slot, context); break;
        case ui_disassembly_text_address:
            add_instruction_cases(element.disassembly_text_address.instruction, slot, context);
            break;
        case ui_disassembly_text_description:
            add_instruction_cases(element.disassembly_text_description.instruction, slot, context);
            break;
        case ui_disassembly_table:
            for (const UiInstruction& instruction : element.disassembly_table.instructions) {
                add_instruction_cases(instruction, slot, context);
            }
            break;
        case ui_text:
        case ui_image:
        case ui_table: break;
        }
    }
    context.text += "}\n";
}

// Writes a single case with its two stores, one for each value; it relies on the caller having
// opened the switch on index, with code and pointer as parameters, and on slot being different at
// each call.
void add_ui_set_instruction(int64_t slot, int64_t code_offset, int64_t pointer_offset, CodeGenContext& context) {
    context.text += "        case " + std::to_string(slot) + " {\n";
    context.text += "            store(.ui_buffer + " + std::to_string(code_offset) + ", code)\n";
    context.text += "            store(.ui_buffer + " + std::to_string(pointer_offset) + ", pointer)\n";
    context.text += "        }\n";
}

}  // namespace korvella
