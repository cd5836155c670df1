/*
 * Walks the UI elements of the loaded level and writes the default of each slot into the shared UI
 * buffer. Each element goes by its kind to a routine that hands its slots one by one to the slot
 * writers. Those check the bounds before they touch the buffer, so one slot that does not fit is
 * skipped and the rest are still written. The defaults are only read, so the reset can be
 * repeated, but the global `loaded_level` must already name the level that is meant.
 */
#include "model/game/utilities/level_ui_reset.hpp"

#include <algorithm>
#include <vector>

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/simulator_types.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

// The level-UI reader places every slot inside the buffer; this guards the writes all the same.
bool fits_ui_buffer(int64_t offset, int64_t size) {
    // The size is compared first so that the subtraction cannot go below zero, and subtracting
    // avoids the overflow that offset + size could have. A word of 8 bytes fits up to offset
    // SIMULATION_UI_BUFFER_SIZE - 8.
    if (offset >= 0 && size >= 0 && size <= SIMULATION_UI_BUFFER_SIZE && offset <= SIMULATION_UI_BUFFER_SIZE - size) {
        return true;
    }
    log("Level UI value at offset " + std::to_string(offset) + " does not fit the UI buffer");
    return false;
}

uint8_t* ui_buffer() {
    uint8_t* buffer = shared_areas().simulation_ui_buffer;
    KV_CHECK(buffer != nullptr, "the shared areas are reserved at start-up");
    return buffer;
}

void put_word(uint8_t* at, uint64_t value) {
    // Writing byte by byte fixes the order whatever the host uses and needs no aligned address:
    // 0x0102 becomes 02, 01 and six zeros.
    for (int byte = 0; byte < 8; ++byte) at[byte] = static_cast<uint8_t>(value >> (8 * byte));
}

void set_instruction(const UiInstruction& instruction) {
    set_int(instruction.machine_code);
    set_int(instruction.ip);
}

// Every cell has slots of its own, so rows may differ in length.
void set_cells(const std::vector<std::vector<UiTableText>>& cells) {
    for (const std::vector<UiTableText>& row : cells) {
        for (const UiTableText& cell : row) {
            set_int(cell.hidden);
            set_string(cell.text);
        }
    }
}

// This routine and those for the other kinds must name each slot that is to be reset; one left out
// would keep what the last run put there.
void reset_text(const UiText& text) {
    set_point(text.position);
    set_int(text.v_align);
    set_int(text.font);
    set_int(text.size);
    set_int(text.color);
    set_string(text.text);
}

void reset_disassembly_text(const UiDisassemblyText& text) {
    set_point(text.position);
    set_int(text.width);
    set_int(text.font);
    set_int(text.size);
    set_int(text.color);
    set_instruction(text.instruction);
}

void reset_disassembly_text_address(const UiDisassemblyTextAddress& text) {
    set_point(text.position);
    set_int(text.font);
    set_int(text.size);
    set_int(text.color_address);
    set_int(text.color_instruction);
    set_instruction(text.instruction);
}

void reset_disassembly_text_description(const UiDisassemblyTextDescription& text) {
    set_point(text.position);
    set_int(text.width);
    set_int(text.font);
    set_int(text.size);
    set_int(text.color_instruction);
    set_int(text.color_description);
    set_int(text.color_row_header);
    set_instruction(text.instruction);
}

void reset_image(const UiImage& image) {
    set_point(image.position);
    set_int(image.h_align);
    set_int(image.v_align);
    set_string(image.file);
}

// The slots both table kinds begin with.
template <typename Table>
void reset_table_frame(const Table& table) {
    // Works for any type with these members; slots that only one table kind has belong in that
    // kind's own routine.
    set_point(table.position);
    set_int(table.h_align);
    set_int(table.v_align);
    set_int(table.font);
    set_int(table.size);
    set_int(table.color);
}

void reset_table(const UiTable& table) {
    reset_table_frame(table);
    set_int(table.size_row_header);
    set_int(table.color_row_header);
    set_point(table.spacing);
    set_int(table.full_history);
    set_cells(table.cells);
}

void reset_disassembly_table(const UiDisassemblyTable& table) {
    reset_table_frame(table);
    set_int(table.color_address);
    set_int(table.color_instruction);
    set_int(table.size_column_header);
    set_int(table.color_column_header);
    set_int(table.size_row_header);
    set_int(table.color_row_header);
    set_point(table.spacing);
    for (const UiInstruction& instruction : table.instructions) set_instruction(instruction);
    set_cells(table.cells);
}

void reset_element(const UiElement& element) {
    // Every kind has this slot, so it is written before the kind is looked at.
    set_int(element.hidden);
    // Each case returns, so only a kind without a case gets to the fault below. A new kind needs a
    // case here and a routine for its slots.
    switch (element.kind) {
    case ui_text: reset_text(element.text); return;
    case ui_disassembly_text: reset_disassembly_text(element.disassembly_text); return;
    case ui_disassembly_text_address: reset_disassembly_text_address(element.disassembly_text_address); return;
    case ui_disassembly_text_description:
        reset_disassembly_text_description(element.disassembly_text_description);
        return;
    case ui_image: reset_image(element.image); return;
    case ui_table: reset_table(element.table); return;
    case ui_disassembly_table: reset_disassembly_table(element.disassembly_table); return;
    }
    internal_fault("unknown UI element kind");
}

}  // namespace

void reset_ui() {
    auto level = campaign.levels.find(loaded_level);
    // The buffer is left as it is, with the values of whatever ran before.
    if (level == campaign.levels.end()) return;
    for (const UiElement& element : level->second.level_ui.ui_elements) reset_element(element);
}

void write_ui_word(int64_t offset, uint64_t value) {
    if (!fits_ui_buffer(offset, 8)) return;
    put_word(ui_buffer() + offset, value);
}

// A read-only slot holds no default to copy; overloading on the slot type picks this version for
// it.
void set_int(const UiReadonly<uint64_t>& slot) { write_ui_word(slot.offset, 0); }

void set_point(const UiShared<Point>& shared) {
    const Point point = shared.value;
    // Widening to 64 bits keeps the sign, and the shift is done on the unsigned value. The point
    // (3, 5) gives 3 * 65536 + 5 = 196613.
    const uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(point.x)) << 16;
    // Cutting y to 16 bits keeps the sign bits of a negative y out of the part that holds x: (3,
    // -1) gives 3 * 65536 + 65535.
    write_ui_word(shared.offset, x | static_cast<uint16_t>(point.y));
}

void set_string(const UiShared<std::string>& shared) {
    const std::string& text = shared.value;
    // A text as long as the buffer has no room for its length word. It is passed on as a size that
    // cannot fit, so the refusal is logged in the usual place and the sum with 8 is made only for
    // short texts.
    const bool too_long = text.size() >= static_cast<size_t>(SIMULATION_UI_BUFFER_SIZE);
    if (!fits_ui_buffer(shared.offset, too_long ? SIMULATION_UI_BUFFER_SIZE + 1 : 8 + int64_t(text.size()))) return;
    uint8_t* at = ui_buffer() + shared.offset;
    // Written only after the whole text is known to fit, so length and bytes go in together or not
    // at all. Bytes left behind by a longer text stay, and the length tells where the new one
    // ends.
    put_word(at, text.size());
    std::copy(text.begin(), text.end(), at + 8);
}

}  // namespace korvella
