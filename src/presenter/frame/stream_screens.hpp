// stream_screens: the components whose picture the stream pass rebuilds from simulation data every frame:
// screens (pixels copied straight from the linked RAM, and the packed description of their mode),
// disassembly probes (the instruction on a wire as assembly text) and keyboards (recording state and the
// first queued key events). Texts go to the label mesh of the component's plane (ghosts on their own); the
// label meshes' non-static instances were dropped at the start of the pass. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "model/simulation/host/device_input.hpp"
#include "presenter/drawing/meshes/component_button_mesh.hpp"
#include "presenter/drawing/meshes/label_mesh.hpp"
#include "presenter/drawing/meshes/screen_mesh.hpp"
#include "presenter/values/vector2.hpp"

namespace korvella {

inline constexpr int64_t SCREEN_WORD_COUNT = 5;
// A disassembly probe decodes at most one 64-bit word.
inline constexpr int64_t DISASSEMBLY_MAX_BYTES = 8;
inline constexpr size_t KEYBOARD_SHOWN_EVENTS = 5;

inline constexpr int64_t TEXT_SCREEN_NOT_LINKED = 3133712823129240050;
inline constexpr int64_t TEXT_RECORD_WHEN_RUNNING = 3133741639816417947;
inline constexpr int64_t TEXT_RECORDING = 3133761909856780806;
inline constexpr int64_t TEXT_NOT_RECORDING = 3133773297471730751;

// Pixels a screen shows: 3840 in modes 0 and 1, else 12 × (size byte + 1)².
int64_t get_resolution_1d(uint64_t mode, uint64_t size_byte);
bool is_wide_pixel_mode(uint64_t mode);  // four bytes a pixel

// The five setting words of a screen, read from its memory allocation.
std::array<uint64_t, SCREEN_WORD_COUNT> read_screen_words(const Component& screen);
ScreenSetting screen_setting(const std::array<uint64_t, SCREEN_WORD_COUNT>& words, bool linked, bool little_endian);

// The screen's linked RAM, or -1: the link must point at a live RAM other than component 0, and a ghost
// screen shows nothing.
int64_t linked_screen_ram(const Component& screen, const std::vector<Component>& components);

// One copy from a RAM into a screen's pixel region. A big-endian RAM is stored back to front, so its span
// ends at the end of the region.
struct ScreenSpan {
    bool wide = false;    // into "u_pixel_32"
    int64_t source = 0;   // live address
    int64_t length = 0;   // bytes
    uint32_t offset = 0;  // into the screen's region
    bool operator==(const ScreenSpan&) const = default;
};
ScreenSpan screen_pixel_span(const Buffer& ram, uint64_t mode, uint64_t size_byte, uint64_t start);

// A disassembly probe's text: "-" for nothing, the line, or the first line and " ...".
std::vector<uint8_t> instruction_bytes(uint64_t word, int64_t word_size);
std::string disassembly_text(const std::vector<uint8_t>& bytes, uint64_t address, const IsaSpec& spec);

// A keyboard's texts, with their places before the keyboard's rotation.
struct KeyboardLabel {
    std::string text{};
    Vector2 offset{};
    bool operator==(const KeyboardLabel&) const = default;
};
std::string keyboard_status_text(bool recording, bool halted);
std::vector<KeyboardLabel> keyboard_event_labels(const std::array<QueuedKey, QUEUED_KEY_PEEK_COUNT>& keys);

// Redraws.
void redraw_screens(const std::vector<Component>& components, const std::vector<int64_t>& screens,
                    ScreenMesh& screen_mesh, ScreenMesh& ghost_screen_mesh, LabelMesh& label_mesh);
void redraw_disassemblies(const std::vector<Component>& components, const std::vector<int64_t>& probes,
                          const ModelContext& model_ctx, LabelMesh& label_mesh, LabelMesh& ghost_label_mesh);
// `recording` is the flag now and as this frame's input began.
void redraw_keyboards(const std::vector<Component>& components, const std::vector<int64_t>& keyboards,
                      std::array<bool, 2> recording, const ComponentButtonMesh& button_mesh, LabelMesh& label_mesh,
                      LabelMesh& ghost_label_mesh);

}  // namespace korvella
