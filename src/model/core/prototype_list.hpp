// prototype_list: the catalogue of built-in component kinds (name, menu place,
// shape, pins, word-size rule, state size) and the rules that turn a pin's
// width sentinel into a real width. The table is constant; it is built and
// checked once when the program starts. Custom components use the same record,
// filled from their schematic by the custom prototype map.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/core/geometry.hpp"
#include "model/core/model_types.hpp"
#include "model/core/schematic.hpp"
#include "model/core/sizes.hpp"
#include "model/core/translations.hpp"

namespace korvella {

inline constexpr int CATEGORY_COUNT = 17;
inline constexpr int DESIGN_CELLS = 32;

enum PinKind : uint8_t {
    pin_input = 0,
    pin_late_input = 1,  // read late by the ordering pass; only stateful kinds have them
    pin_output = 2,
    pin_z_output = 3,  // may leave its wire undriven
    pin_constant = 4,  // known before simulation
};

enum SizeKind : uint8_t {
    sk_word = 0,           // the player sets the word size, or leaves it automatic
    sk_word_explicit = 1,  // the player sets it; automatic becomes 8 bits
    sk_inferred = 2,       // follows from the wires or the settings
    sk_fixed = 3,
    sk_bit = 4,
    sk_none = 5,  // no component of its own
};

struct Pin {
    PinKind kind = pin_input;
    Point position{};          // relative to the origin, before rotation
    Bits word_size{};          // fixed width or a VARIABLE_WIDTH sentinel
    bool is_external = false;  // where a circuit meets its level or parent
    TranslatableText label{};
    uint8_t style = 0;  // marker style 0..3
    bool hidden = false;
    bool operator==(const Pin&) const = default;
};

struct DesignBounds {
    int8_t min_x = 0;
    int8_t min_y = 0;
    int8_t max_x = 0;
    int8_t max_y = 0;
    bool operator==(const DesignBounds&) const = default;
};

// The run of free design cells chosen for a custom component's label.
struct DesignAnchor {
    uint8_t length = 0;
    int8_t x = 0;  // the column just past the run's last cell
    int8_t y = 0;
    bool operator==(const DesignAnchor&) const = default;
};

// What each of a custom prototype's flags says.
inline constexpr size_t CUSTOM_FLAG_IN_MENU = 0;
inline constexpr size_t CUSTOM_FLAG_NO_BODY = 1;
inline constexpr size_t CUSTOM_FLAG_DESIGN_ON_PIN = 2;

struct Prototype {
    SizeKind size_kind = sk_none;
    TranslatableText name{};
    TranslatableText description{};
    Bytes state_size{};  // MEM_VARIABLE_WIDTH: as many bytes as the word size needs
    uint8_t menu_order = 0;
    uint16_t global_input_count = 0;
    uint16_t global_output_count = 0;
    std::vector<Rect> shape{};
    int16_t max_radius = 0;
    std::vector<Pin> early_input_pins{};
    std::vector<Pin> late_input_pins{};
    std::vector<Pin> output_pins{};
    std::vector<TranslatableText> category_path{};  // outermost first
    bool unlimited_outside_campaign = false;
    Point outline_offset{};
    std::string outline_svg{};
    bool draw_flag = false;
    std::array<Point, 2> draw_offsets{};  // the second is the selection centre offset, in quarter cells
    // Only custom components fill the fields below.
    std::string custom_text{};  // folder path
    Schematic schematic{};
    std::array<bool, 3> custom_flags{};  // indexed by the CUSTOM_FLAG_ constants
    int64_t custom_gate_total = 0;
    int64_t custom_delay = 0;
    std::array<uint8_t, DESIGN_CELLS * DESIGN_CELLS> design{};  // cell (x, y) at x * 32 + y
    std::vector<int64_t> used_custom_ids{};
    std::unordered_map<Point, int64_t> custom_lookup{};  // design cell -> probe's permanent id
    std::map<ComponentKind, int64_t> uses{};
    Point design_offset{};
    double design_scale = 0.0;
    Point design_size{};
    DesignBounds design_bounds{};
    DesignAnchor design_anchor{};
    bool operator==(const Prototype&) const = default;
};

using PrototypeTable = std::array<Prototype, COMPONENT_KIND_COUNT>;

// The built-in catalogue, indexed by kind; retired kinds and com_none have empty entries.
// It is built during static initialisation: never read it from another file's static initialiser.
extern const PrototypeTable PROTOTYPES;

// The menu categories in menu order, by text id.
extern const std::array<int64_t, CATEGORY_COUNT> CATEGORY_ORDER;

// Looking kinds up.
const Prototype& get_builtin_prototype(ComponentKind kind);  // KeyError outside the enumeration
int category_rank(int64_t category_text_id);                 // -1 for a category not in CATEGORY_ORDER

// Widths of placed components.
Bits get_output_word_size(ComponentKind kind, uint16_t output_index, Bits word_size);
Bits get_clamped_word_size(ComponentKind kind, Bits word_size, bool resolve_auto);
Bits proto_word_size(const Pin& pin, Bits word_size, const std::vector<uint64_t>& settings);

// The start-up check: pin kinds per list and the stored radius; throws InternalError.
void check_prototypes(const PrototypeTable& table);

// Stable text ids of catalogue texts, derived from a key such as "com_add.name".
int64_t derived_text_id(std::string_view key);

}  // namespace korvella
