/*
 * Turns live simulation data into pixels and texts for screens, disassembly probes and keyboards.
 * Each redraw function walks its watch list, skips entries that no longer fit, and picks the board
 * or ghost mesh by the component. Small functions without mesh access work out the spans, bytes
 * and labels; the redraws pass their results on to the meshes. Texts are appended at the current
 * instance count, so the label meshes must have been cleared earlier in the frame. Pixel buffers
 * follow their own cycle through the streamed flag.
 */
#include "stream_screens.hpp"

#include <algorithm>
#include <span>

#include "model/board/memory_manager.hpp"
#include "model/core/allocation.hpp"
#include "model/core/translations.hpp"
#include "model/isa_spec/disassembler.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/meshes/glyph_text.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/frame/stream_values.hpp"
#include "presenter/state/coordinates.hpp"
#include "presenter/values/transform_2d.hpp"

namespace korvella {

namespace {

constexpr float SCREEN_LINK_TEXT_SCALE = 1.8f;
// Goes with the offset below: a left-aligned text starting at x -4 and at most 8 wide ends at 4,
// so it stays centred on the keyboard when it fills the width.
constexpr float KEYBOARD_STATUS_WIDTH = 8.0f;
constexpr Vector2 KEYBOARD_STATUS_OFFSET{-4.0f, -1.8f};
constexpr Vector2 DISASSEMBLY_TEXT_OFFSET{-0.5f, 0.0f};

// Texts turn with their component: four steps of 22.5 degrees a quarter turn.
Transform2D component_text_transform(const Component& component, Vector2 offset, float scale) {
    return initTransform2D(component.rotation * 4, vec2(component.position) + rotate(offset, component.rotation),
                           {scale, scale});
}

void append_text(LabelMesh& mesh, std::string_view text, const Transform2D& transform, Vector2 anchor) {
    // Passing the current instance count as the index places the text after everything already in
    // the mesh.
    set_text(mesh, text, transform, anchor, LIGHT_LETTERS, get_instance_count(mesh));
}

// A text narrower than `width` keeps scale 1; a wider one shrinks to fit.
float fit_scale(std::string_view text, float width) {
    // Laid out only to be measured, with nothing added to a mesh. A text 10 wide in a width of 8
    // gives 0.8; an empty one has no width and keeps 1, so there is no division by zero.
    TextExtent extent = lay_out_glyphs(text, initTransform2D(0, {}), {0.0f, 0.5f}).extent;
    const float text_width = extent.end.x - extent.start.x;
    return text_width > width ? width / text_width : 1.0f;
}

// The result may equal the size, which is one past the last byte and serves as the end of a range.
// A negative size counts as 0; cast directly to unsigned it would become a huge limit.
uint64_t clamp_address(uint64_t address, int64_t size) {
    return std::min<uint64_t>(address, static_cast<uint64_t>(std::max<int64_t>(size, 0)));
}

void copy_screen_pixels(const ScreenMesh& mesh, const ScreenSpan& span, uint32_t index) {
    // Has to come before the cast to size_t, which would turn a negative length into an enormous
    // one.
    if (span.length <= 0) return;
    // A view straight onto the simulation's memory, with no copy in between; the source is a live
    // address held as an integer.
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(span.source), static_cast<size_t>(span.length));
    if (span.wide) {
        set_32_bit_pixels(mesh, bytes, span.offset, index);
    } else {
        set_8_bit_pixels(mesh, bytes, span.offset, index);
    }
}

void redraw_screen(const Component& screen, const std::vector<Component>& components, ScreenMesh& mesh,
                   LabelMesh& label_mesh) {
    const int64_t ram = linked_screen_ram(screen, components);
    if (ram < 0) {
        append_text(label_mesh, translate(TEXT_SCREEN_NOT_LINKED, "Click the upper-left button to link the screen"),
                    component_text_transform(screen, {}, SCREEN_LINK_TEXT_SCALE), CENTRED_ALIGNMENT);
    }
    const Buffer* buffer = ram < 0 ? nullptr : &components[static_cast<size_t>(ram)].buffer;
    const std::array<uint64_t, SCREEN_WORD_COUNT> words = read_screen_words(screen);
    // Written for an unlinked screen too, with linked false, so that its instance does not keep
    // the description of an earlier link.
    set_screen_setting(mesh, screen_setting(words, buffer != nullptr, buffer && buffer->is_little_endian),
                       screen.draw_index_screen);
    if (buffer == nullptr) return;
    // Word 0 gives the mode in its low three bits, word 1 the start address in the RAM and word 2
    // the size in its low byte.
    copy_screen_pixels(mesh, screen_pixel_span(*buffer, words[0] & 7, words[2] & 0xFF, words[1]),
                       screen.draw_index_screen);
}

void recolour_record_buttons(const ComponentButtonMesh& mesh, const Component& keyboard, bool recording) {
    // The two buttons swap colours, so the icon stays distinct from its base. The icon is expected
    // directly after the base in the button mesh.
    set_color(mesh, bc_record_base, recording ? BUTTON_ALTERNATIVE : BUTTON_NORMAL, keyboard.draw_index_button);
    set_color(mesh, bc_record_icon, recording ? BUTTON_NORMAL : BUTTON_ALTERNATIVE, keyboard.draw_index_button + 1);
}

KeyRing keyboard_ring(const Component& keyboard) {
    // A keyboard without settings reads the character ring, just like one whose first setting is
    // 0; any other value selects the coordinate ring.
    return keyboard.settings.empty() || keyboard.settings[0] == 0 ? kr_character : kr_coordinate;
}

}  // namespace

// Modes 0 and 2 are thus the ones with one byte a pixel.
bool is_wide_pixel_mode(uint64_t mode) { return mode == 1 || mode >= 3; }

int64_t get_resolution_1d(uint64_t mode, uint64_t size_byte) {
    if (mode <= 1) return 3840;
    // The stored byte is one less than the side, so a side of 0 cannot occur: 0 gives 12 pixels
    // and 255 gives 12 × 256² = 786432.
    const auto side = static_cast<int64_t>(size_byte & 0xFF) + 1;
    return 12 * side * side;
}

std::array<uint64_t, SCREEN_WORD_COUNT> read_screen_words(const Component& screen) {
    std::array<uint64_t, SCREEN_WORD_COUNT> words{};
    for (int64_t k = 0; k < SCREEN_WORD_COUNT; ++k) {
        // The words lie 8 bytes apart from the start of the allocation, at 0, 8, 16, 24 and 32.
        words[static_cast<size_t>(k)] = sim_state_read_u64(get_state_index(screen.memory.index, 8 * k));
    }
    return words;
}

ScreenSetting screen_setting(const std::array<uint64_t, SCREEN_WORD_COUNT>& words, bool linked, bool little_endian) {
    // The order follows the fields of ScreenSetting, not the word numbers. Word 2 goes in twice,
    // once cut to its size byte and once whole.
    return {words[0], words[2] & 0xFF, words[4], words[3], words[2], linked && little_endian, linked};
}

int64_t linked_screen_ram(const Component& screen, const std::vector<Component>& components) {
    if (screen.linked_indexes.empty() || screen.linked_indexes[0].pointer == 0 || is_ghost(screen)) return -1;
    const int64_t ram = screen.linked_indexes[0].component_id;
    if (ram <= 0 || ram >= static_cast<int64_t>(components.size())) return -1;
    // The kind is checked last, once the id is known to be in range; callers may then use the
    // buffer of the returned component without another test.
    return components[static_cast<size_t>(ram)].kind == com_ram ? ram : -1;
}

ScreenSpan screen_pixel_span(const Buffer& ram, uint64_t mode, uint64_t size_byte, uint64_t start) {
    const bool wide = is_wide_pixel_mode(mode);
    // Counted in bytes: mode 0 needs 3840 and mode 1, at four bytes a pixel, 15360.
    const auto n = static_cast<uint64_t>(get_resolution_1d(mode, size_byte)) * (wide ? 4 : 1);
    const int64_t size = ram.size.amount;
    // Logical addresses are clamped to the RAM first, so no span reaches outside it.
    const auto first = static_cast<int64_t>(clamp_address(start, size));
    // The inner minimum stops start + n from wrapping past the top of 64 bits. With a RAM of 100
    // bytes, start 90 and n 3840, the range becomes 90 to 100; a start beyond the RAM gives an
    // empty one.
    const auto last = static_cast<int64_t>(clamp_address(start + std::min<uint64_t>(n, UINT64_MAX - start), size));
    const int64_t a = get_address(ram, first, Bits{1});
    const int64_t b = get_address(ram, last, Bits{1});
    if (ram.is_little_endian) return {wide, a, b - a, 0};
    const uint32_t region = wide ? SCREEN_PIXEL_32_BYTES : SCREEN_PIXEL_8_BYTES;
    // Here live addresses fall as logical ones rise, so the lowest byte is b + 1, just above the
    // exclusive end, and the length is a - b. A span of 3840 bytes lands at region - 3840; a
    // shorter one leaves the front of the region untouched.
    return {wide, b + 1, a - b, region - static_cast<uint32_t>(a - b)};
}

std::vector<uint8_t> instruction_bytes(uint64_t word, int64_t word_size) {
    const int64_t count = std::min(word_size / 8, DISASSEMBLY_MAX_BYTES);
    std::vector<uint8_t> bytes;
    // Highest byte first: 0x1234 with a word size of 16 gives 0x12, 0x34. The limit of 8 bytes
    // keeps the shift at 56 or less, and a word size below 8 gives an empty list.
    for (int64_t i = count - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
    return bytes;
}

std::string disassembly_text(const std::vector<uint8_t>& bytes, uint64_t address, const IsaSpec& spec) {
    if (bytes.empty()) return "-";
    std::vector<DisassemblyLine> lines = disassemble(bytes, spec, address);
    if (lines.empty()) return "-";
    return lines.size() == 1 ? lines[0].text : lines[0].text + " ...";
}

std::string keyboard_status_text(bool recording, bool halted) {
    // Recording is tested first, so the halted state matters only while recording is switched on.
    if (!recording) return translate(TEXT_NOT_RECORDING, "Not recording");
    if (halted) return translate(TEXT_RECORD_WHEN_RUNNING, "Record when running");
    return translate(TEXT_RECORDING, "Recording");
}

std::vector<KeyboardLabel> keyboard_event_labels(const std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT>& keys) {
    std::vector<KeyboardLabel> labels;
    for (size_t k = 0; k < KEYBOARD_SHOWN_EVENTS; ++k) {
        if (keys[k].empty) return labels;
        // Events run towards negative x in steps of 1.6: 3.5, 1.9, 0.3, -1.3, -2.9. The dots below
        // stand at -4.5, which is the sixth place.
        const float x = 3.5f - 1.6f * static_cast<float>(k);
        labels.push_back({std::to_string(keys[k].down), {x, -0.05f}});
        labels.push_back({value_to_string(keys[k].key, 8), {x, 0.95f}});
    }
    // Looks one entry past those shown, so QUEUED_KEY_PEEK_COUNT must be larger than
    // KEYBOARD_SHOWN_EVENTS.
    if (!keys[KEYBOARD_SHOWN_EVENTS].empty) labels.push_back({"...", {-4.5f, 0.45f}});
    return labels;
}

// The pixel buffers (5 MiB a screen) are renewed and zeroed only after a frame that wrote into them: a board
// without screens pays nothing for them.
void redraw_screens(const std::vector<Component>& components, const std::vector<int64_t>& screens,
                    ScreenMesh& screen_mesh, ScreenMesh& ghost_screen_mesh, LabelMesh& label_mesh) {
    for (ScreenMesh* mesh : {&screen_mesh, &ghost_screen_mesh}) {
        // Decided by the flag and not by the list of screens, so the pixels of a screen that has
        // since left the list are still cleared once.
        if (!mesh->streamed) continue;
        orphan_vbo_streams(*mesh);
        clear_pixels(*mesh);
        mesh->streamed = false;
    }
    for (int64_t index : screens) {
        if (!is_listed(index, components)) continue;
        const Component& screen = components[static_cast<size_t>(index)];
        // The list holds plain indexes, so the kind is checked again before the component is
        // treated as a screen.
        if (screen.kind != com_screen) continue;
        ScreenMesh& mesh = is_ghost(screen) ? ghost_screen_mesh : screen_mesh;
        redraw_screen(screen, components, mesh, label_mesh);
        // Set for an unlinked screen as well, although no pixels were copied for it; the mesh is
        // then simply cleared in the next pass.
        mesh.streamed = true;
    }
}

void redraw_disassemblies(const std::vector<Component>& components, const std::vector<int64_t>& probes,
                          const ModelContext& model_ctx, LabelMesh& label_mesh, LabelMesh& ghost_label_mesh) {
    for (int64_t index : probes) {
        if (!is_listed(index, components)) continue;
        const Component& probe = components[static_cast<size_t>(index)];
        // Both inputs are read below, the instruction word from input 0 and its address from input
        // 1, so a probe with fewer is skipped.
        if (probe.kind != com_probe_wire_asm || probe.inputs.size() < 2) continue;
        std::vector<uint8_t> bytes = instruction_bytes(get_input(probe, 0).value, probe.word_size.amount);
        std::string text = disassembly_text(bytes, get_input(probe, 1).value, model_ctx.last_spec_result.spec);
        append_text(is_ghost(probe) ? ghost_label_mesh : label_mesh, text,
                    component_text_transform(probe, DISASSEMBLY_TEXT_OFFSET, 1.0f), CENTRED_ALIGNMENT);
    }
}

void redraw_keyboards(const std::vector<Component>& components, const std::vector<int64_t>& keyboards,
                      std::array<bool, 2> recording, const ComponentButtonMesh& button_mesh, LabelMesh& label_mesh,
                      LabelMesh& ghost_label_mesh) {
    const std::string status = keyboard_status_text(recording[0], sim_halted());
    // The status is the same for all keyboards, so it is measured once, and not at all when there
    // is no keyboard.
    const float status_scale = keyboards.empty() ? 1.0f : fit_scale(status, KEYBOARD_STATUS_WIDTH);
    for (int64_t index : keyboards) {
        if (!is_listed(index, components)) continue;
        const Component& keyboard = components[static_cast<size_t>(index)];
        // Colours are touched only in a frame where the flag changed; otherwise the buttons keep
        // those they have.
        if (recording[0] != recording[1]) recolour_record_buttons(button_mesh, keyboard, recording[0]);
        LabelMesh& mesh = is_ghost(keyboard) ? ghost_label_mesh : label_mesh;
        append_text(mesh, status, component_text_transform(keyboard, KEYBOARD_STATUS_OFFSET, status_scale),
                    {0.0f, 0.5f});
        for (const KeyboardLabel& label : keyboard_event_labels(simulator_get_first_queued_keys(keyboard_ring(keyboard)))) {
            append_text(mesh, label.text, component_text_transform(keyboard, label.offset, 1.0f), CENTRED_ALIGNMENT);
        }
    }
}

}  // namespace korvella
