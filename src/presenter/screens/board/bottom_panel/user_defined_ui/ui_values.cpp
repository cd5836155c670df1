/*
 * Gives each panel element its value for the current frame, either from the element itself or from
 * the shared UI buffer, depending on the panel form. The typed readers narrow or unpack one 64-bit
 * word, and get_disassembly combines two such words into text. Buffer reads all end in
 * copy_ui_bytes, which does no range check of its own: read_ui_word and read_ui_string must pass
 * is_in_ui_buffer before calling it.
 */
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_values.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <vector>

#include "model/core/simulator_types.hpp"
#include "model/isa_spec/disassembler.hpp"
#include "model/simulation/host/shared_areas.hpp"

namespace korvella {

namespace {

static_assert(std::endian::native == std::endian::little, "the UI buffer's words are read as they lie in memory");
static_assert(SIMULATION_UI_BUFFER_SIZE % 8 == 0, "every aligned word of a range inside the buffer lies inside it");

constexpr const char* UNDECODED = "???";

// Whether [offset, offset + size) lies in the buffer; checked before anything is read or allocated.
bool is_in_ui_buffer(int64_t offset, int64_t size) {
    // The size is bounded before it is subtracted, and offset + size is never formed, so an offset
    // near the int64 maximum is rejected instead of overflowing.
    return offset >= 0 && size >= 0 && size <= SIMULATION_UI_BUFFER_SIZE && offset <= SIMULATION_UI_BUFFER_SIZE - size;
}

// Takes an index in words, not bytes. The buffer stays non-const because the atomic reference
// needs a mutable object.
uint64_t load_ui_word(uint8_t* buffer, int64_t word_index) {
    return std::atomic_ref<uint64_t>(reinterpret_cast<uint64_t*>(buffer)[word_index]).load(std::memory_order_relaxed);
}

// The bytes of a range already checked, through the aligned words that cover it.
void copy_ui_bytes(int64_t offset, int64_t size, uint8_t* out) {
    uint8_t* buffer = shared_areas().simulation_ui_buffer;
    // Without a buffer the range reads as zeros, so words are 0 and strings, whose length word is
    // then 0, are empty.
    if (buffer == nullptr) {
        std::fill(out, out + size, uint8_t{0});
        return;
    }
    int64_t at = offset;
    while (at < offset + size) {
        const uint64_t word = load_ui_word(buffer, at / 8);
        // Stops at the next word boundary or at the end of the range. For offset 6 and size 8, the
        // first pass takes bytes 6 and 7 of word 0 (shifts 48 and 56), the second bytes 8 to 13
        // from word 1.
        const int64_t word_end = std::min(at - at % 8 + 8, offset + size);
        for (; at < word_end; ++at) *out++ = static_cast<uint8_t>(word >> (8 * (at % 8)));
    }
}

uint8_t low_byte(int64_t word) { return static_cast<uint8_t>(word); }

double anchor_of(uint8_t alignment) {
    if (alignment == 0) return 0.0;
    if (alignment == 2) return 1.0;
    return 0.5;
}

std::pair<std::string, std::string> undecoded_byte(uint8_t) { return {UNDECODED, UNDECODED}; }

}  // namespace

// The offset need not be a multiple of eight; an unaligned value is put together from two atomic
// loads.
uint64_t read_ui_word(int64_t offset) {
    if (!is_in_ui_buffer(offset, 8)) return 0;
    uint8_t bytes[8] = {};
    copy_ui_bytes(offset, 8, bytes);
    uint64_t word = 0;
    for (int k = 0; k < 8; ++k) word |= uint64_t(bytes[k]) << (8 * k);
    return word;
}

std::string read_ui_string(int64_t offset) {
    if (!is_in_ui_buffer(offset, 8)) return "";
    // The length is loaded once and this copy is used for the check, the allocation and the read,
    // so a script that changes it meanwhile cannot make them disagree.
    const int64_t length = static_cast<int64_t>(read_ui_word(offset));
    if (length < 0 || !is_in_ui_buffer(offset + 8, length)) return "";
    std::string text(static_cast<size_t>(length), '\0');
    copy_ui_bytes(offset + 8, length, reinterpret_cast<uint8_t*>(text.data()));
    return text;
}

bool sim_ui_get_bool(UiPanelForm form, const UiShared<bool>& value) { return sim_ui_get_int(form, value) != 0; }

uint32_t sim_ui_get_uint(UiPanelForm form, const UiShared<uint32_t>& value) {
    return static_cast<uint32_t>(sim_ui_get_int(form, value));
}

uint64_t sim_ui_get_uint(UiPanelForm form, const UiReadonly<uint64_t>& value) {
    return form == UiPanelForm::solution_pages ? 0 : read_ui_word(value.offset);
}

// In the buffer a point is two signed 16-bit halves of the low 32 bits, x above y: 0x0003FFFE
// reads as (3, -2).
ImVec2 sim_ui_get_imvec2(UiPanelForm form, const UiShared<Point>& value) {
    if (form == UiPanelForm::solution_pages) return {float(value.value.x), float(value.value.y)};
    const uint64_t word = read_ui_word(value.offset);
    return {float(static_cast<int16_t>(word >> 16)), float(static_cast<int16_t>(word))};
}

ImVec2 sim_ui_get_pos(UiPanelForm form, const UiShared<Point>& value, double panel_height, ImVec2 display,
                      double scale) {
    // With scale 2, a display 1920 wide and a panel 400 high, the point (10, -5) lands at (980,
    // 190).
    const ImVec2 p = sim_ui_get_imvec2(form, value);
    return {float(p.x * scale + display.x * 0.5), float(p.y * scale + panel_height * 0.5)};
}

FontFile sim_ui_get_font(UiPanelForm form, const UiShared<UiFont>& value) {
    return low_byte(sim_ui_get_int(form, value)) == static_cast<uint8_t>(UiFont::font_bold) ? font_bold : font_regular;
}

double sim_ui_get_font_size(UiPanelForm form, const UiShared<uint32_t>& value) {
    // A stored size of 0 counts as 1, so the font scale never becomes zero.
    return double(std::max<uint32_t>(sim_ui_get_uint(form, value), 1)) * UI_FONT_SIZE_UNIT;
}

std::string sim_ui_get_string(UiPanelForm form, const UiShared<std::string>& value) {
    return form == UiPanelForm::solution_pages ? value.value : read_ui_string(value.offset);
}

double sim_ui_get_anchor(UiPanelForm form, const UiShared<UiHorizontalAlignment>& value) {
    return anchor_of(low_byte(sim_ui_get_int(form, value)));
}

double sim_ui_get_anchor(UiPanelForm form, const UiShared<UiVerticalAlignment>& value) {
    return anchor_of(low_byte(sim_ui_get_int(form, value)));
}

UiDisassembly get_disassembly(UiPanelForm form, const UiInstruction& instruction, const IsaSpec& spec) {
    const uint64_t word = sim_ui_get_uint(form, instruction.machine_code);
    std::vector<uint8_t> bytes(8);
    for (size_t k = 0; k < 8; ++k) bytes[k] = static_cast<uint8_t>(word >> (8 * k));
    const uint64_t address = sim_ui_get_uint(form, instruction.ip);
    const std::vector<DisassemblyLine> lines = disassemble(bytes, spec, address, undecoded_byte, true);
    UiDisassembly result{.address = std::to_string(address) + ": "};
    // With no decoded line the address is still returned, and the other two texts stay empty.
    if (lines.empty()) return result;
    result.instruction = lines.front().text;
    result.description = lines.front().description;
    return result;
}

}  // namespace korvella
