/*
 * Reduces what a component's drawing reads to one number, which a later static pass can compare
 * with the one it kept. component_digest mixes in the component's own fields and, through two
 * helpers, a few fields of components it names by index, so its result depends on the whole span
 * and not on the component alone. Each list goes in behind its length. The design it takes comes
 * from drawn_design, whose map has to stay alive as long as the pointer is used. take_redrawn
 * hands the collected changes to a single reader and empties them.
 */
#include "presenter/frame/drawn_board.hpp"

#include <bit>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/model_state.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/board/queries/value_format.hpp"
#include "presenter/frame/digest.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

namespace {

// The casts to uint16_t keep a negative coordinate inside its 16 bits; without them its sign would
// spread over the other fields. Position (-1, 2) with rotation 3 gives 0x30002FFFF.
uint64_t packed_place(Point position, uint8_t rotation) {
    return uint64_t{static_cast<uint16_t>(position.x)} | uint64_t{static_cast<uint16_t>(position.y)} << 16 |
           uint64_t{rotation} << 32;
}

// The count keeps neighbouring lists apart: without it, moving the first output to the end of the
// inputs would feed the same words in the same order.
void add_ports(Digest& digest, const std::vector<ValueStructure>& ports) {
    digest.add(ports.size());
    for (const ValueStructure& port : ports) {
        digest.add(static_cast<uint64_t>(port.replay_index.index));
        digest.add(static_cast<uint64_t>(port.replay_index.size.amount));
        digest.add(static_cast<uint64_t>(port.word_size.amount));
    }
}

void add_links(Digest& digest, const Component& component) {
    digest.add(component.linked_components.size());
    for (const LinkedComponent& link : component.linked_components) digest.add(get_value(link.permanent_id));
    digest.add(component.linked_indexes.size());
    for (const LinkedIndex& probe : component.linked_indexes) {
        // The rotation byte carries the probe's bit flag here, as a probe has no turn to pack.
        digest.add(packed_place(probe.position, probe.custom_is_bit ? 1 : 0));
        digest.add(static_cast<uint64_t>(probe.word_size.amount));
    }
}

// A memory's port marks show where its ports stand.
void add_memory_ports(Digest& digest, const Component& component, std::span<const Component> components) {
    digest.add(component.connected_port_data.size());
    for (const PortData& port : component.connected_port_data) {
        digest.add(static_cast<uint64_t>(port.component_id));
        digest.add(static_cast<uint64_t>(port.port_size.amount) << 1 | (port.is_load ? 1 : 0));
        // The id and size are already in the digest, so a port whose id is negative or past the
        // board still counts, but nothing is read through it.
        if (port.component_id < 0 || static_cast<size_t>(port.component_id) >= components.size()) continue;
        const Component& at = components[static_cast<size_t>(port.component_id)];
        digest.add(packed_place(at.position, at.rotation));
        digest.add(static_cast<uint64_t>(at.port_index_on_ram));
    }
}

// A load port's pins show whether its memory is pipelined.
void add_parent_memory(Digest& digest, const Component& component, std::span<const Component> components) {
    digest.add(static_cast<uint64_t>(component.parent_ram_id));
    // Id 0 means no memory here, so the component at index 0 is never read as a parent.
    if (component.parent_ram_id <= 0 || static_cast<size_t>(component.parent_ram_id) >= components.size()) return;
    const Component& memory = components[static_cast<size_t>(component.parent_ram_id)];
    digest.add(get_setting(0, memory));
    digest.add(get_setting(1, memory));
}

}  // namespace

DrawnContext drawn_context(const PresenterContext& presenter_ctx) {
    return {loaded_level,
            translation_entries(),
            dev_mode,
            presenter_ctx.board.recording_keyboard,
            static_cast<int64_t>(display_numbers_as),
            presenter_ctx.board.show_delay,
            custom_prototypes_version()};
}

const Prototype* drawn_design(DrawnDesigns& designs, const Component& component) {
    if (component.kind != com_custom) return nullptr;
    auto [found, added] = designs.try_emplace(component.custom_id);
    // Only the first request for an id looks the prototype up. Whatever comes back is kept for the
    // rest of the map's life, and the raw pointer returned is owned by that entry.
    if (added) found->second = share_prototype(component);
    return found->second.get();
}

uint64_t component_digest(const Component& component, std::span<const Component> components, const Prototype* design) {
    Digest digest;
    // Kind from bit 0, ghost kind from bit 16 and the two flags at bits 32 and 33, so none of them
    // overlap in the word.
    digest.add(uint64_t{component.kind} | uint64_t{component.out_of_budget_ghost_kind} << 16 |
               uint64_t{component.is_overlap_ghost} << 32 | uint64_t{component.is_immutable} << 33);
    digest.add(packed_place(component.position, component.rotation));
    add_ports(digest, component.inputs);
    add_ports(digest, component.outputs);
    digest.add(component.settings.size());
    for (uint64_t setting : component.settings) digest.add(setting);
    digest.add(component.user_label);
    digest.add(static_cast<uint64_t>(component.word_size.amount));
    digest.add(static_cast<uint64_t>(component.computed_word_size.amount));
    add_links(digest, component);
    digest.add(static_cast<uint64_t>(component.buffer.size.amount));
    digest.add(uint64_t{component.buffer_info.is_little_endian} | uint64_t{component.buffer_info.init_data} << 8);
    digest.add(static_cast<uint64_t>(component.custom_id));
    digest.add(std::bit_cast<uint64_t>(design));
    digest.add(component.custom_explicit_word_sizes.size());
    for (const auto& [part, size] : component.custom_explicit_word_sizes) {
        digest.add(get_value(part));
        digest.add(static_cast<uint64_t>(size.amount));
    }
    add_memory_ports(digest, component, components);
    digest.add(static_cast<uint64_t>(component.port_index_on_ram));
    add_parent_memory(digest, component, components);
    return digest.value;
}

// After a whole-board pass the list is dropped and nullopt returned. A second call with no pass in
// between gives an empty list, which means nothing to compare, not everything.
std::optional<std::vector<size_t>> take_redrawn(DrawnBoard& board) {
    std::vector<size_t> redrawn = std::move(board.redrawn);
    const bool all = board.redrawn_all;
    board.redrawn = {};
    board.redrawn_all = false;
    if (all) return std::nullopt;
    return redrawn;
}

bool feeds_memory_views(const Component& component) {
    return component.kind == com_ram || !component.connected_port_data.empty();
}

}  // namespace korvella
