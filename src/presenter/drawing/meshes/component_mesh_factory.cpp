/*
 * Hands out the meshes that draw one plane's components and keeps them in the caller's
 * ComponentMeshFactory. The pin, screen and comment meshes are made at start-up and must succeed,
 * while sprite meshes wait for the first getter call that asks for them. A lazy getter stores
 * whatever it ends up with, even an empty mesh, so later calls find the slot filled and neither
 * retry nor log again. Mode and capacity are read at each creation, so changing them later affects
 * only meshes not made yet.
 */
#include "component_mesh_factory.hpp"

#include "model/core/errors.hpp"
#include "model/core/globals.hpp"

namespace korvella {

namespace {

// The table rows fill these members by position, so reordering them would silently swap layers.
// The ghost row {17, 16, 18, 19} puts pins on 16, just under the components on 17.
struct FactoryLayers {
    int32_t component = 0;
    int32_t pin = 0;
    int32_t highlight = 0;
    int32_t comment = 0;
};

// By MeshFactoryMode.
constexpr std::array<FactoryLayers, 4> FACTORY_LAYERS = {{
    {9, 7, 10, 14},
    {17, 16, 18, 19},
    {21, 20, 22, 23},
    {9, 7, 10, 14},
}};

const FactoryLayers& layers_of(MeshFactoryMode mode) {
    // The enum's underlying byte can hold values above 3, which would index past the table.
    KV_CHECK(mode < FACTORY_LAYERS.size(), "a mesh factory mode is one of the four");
    return FACTORY_LAYERS[mode];
}

bool is_snapshot(const ComponentMeshFactory& factory) { return factory.mode == MeshFactorySnapshot; }

// The stored capacity is signed: cast directly, a negative one would become a huge count. Clamping
// first turns 0 or -5 into 1.
uint32_t capacity_of(const ComponentMeshFactory& factory) {
    return static_cast<uint32_t>(std::max(factory.capacity, int32_t{1}));
}

// The line of a mesh made lazily that cannot be made; what takes its place is the caller's.
void log_failed_mesh(const std::string& name) { log("Failed to create component mesh " + name); }

}  // namespace

int32_t get_component_layer(MeshFactoryMode mode) { return layers_of(mode).component; }
int32_t get_pin_layer(MeshFactoryMode mode) { return layers_of(mode).pin; }
int32_t get_highlight_layer(MeshFactoryMode mode) { return layers_of(mode).highlight; }
int32_t get_comment_layer(MeshFactoryMode mode) { return layers_of(mode).comment; }

ComponentMeshFactory initComponentMeshFactory(MeshFactoryMode mode, int32_t capacity) {
    ComponentMeshFactory factory;
    factory.mode = mode;
    factory.capacity = capacity;
    const bool snapshot = is_snapshot(factory);
    std::optional<PinMesh> pins = pin_mesh::create(get_pin_layer(mode), snapshot, capacity_of(factory));
    KV_CHECK(pins.has_value(), "Failed to create component pin mesh");
    std::optional<ScreenMesh> screens = screen_mesh::create(get_highlight_layer(mode), snapshot, capacity_of(factory));
    KV_CHECK(screens.has_value(), "Failed to create component screen mesh");
    std::optional<LabelMesh> comments = label_mesh::create(get_comment_layer(mode), snapshot, capacity_of(factory));
    KV_CHECK(comments.has_value(), "Failed to create component comment mesh");
    factory.mesh_pin = *pins;
    factory.mesh_screen = *screens;
    factory.mesh_comment = *comments;
    return factory;
}

ComponentMesh& get_mesh(ComponentMeshFactory& factory, ComponentKind kind) {
    // A stored placeholder or empty mesh is found here too, which is what keeps a failed kind from
    // being loaded again.
    if (auto found = factory.meshes.find(kind); found != factory.meshes.end()) return found->second;
    const int32_t layer = get_component_layer(factory.mode);
    std::optional<ComponentMesh> mesh = component_mesh::create(layer, kind, is_snapshot(factory), capacity_of(factory));
    if (!mesh) {
        log_failed_mesh(component_kind_name(kind));
        mesh = component_mesh::create(layer, PLACEHOLDER_SPRITE, is_snapshot(factory), capacity_of(factory));
    }
    // When the placeholder failed as well, value_or supplies a default mesh with an instance count
    // of 0, so callers still get a valid reference.
    return factory.meshes.emplace(kind, mesh.value_or(ComponentMesh{})).first->second;
}

ComponentOnOffMesh& get_mesh_com_on_off(ComponentMeshFactory& factory, bool on) {
    // Bound to the factory's own slot, so the assignments below fill the factory. The reference
    // handed back points inside that object and does not follow a copy of it.
    std::optional<ComponentOnOffMesh>& slot = on ? factory.mesh_com_on : factory.mesh_com_off;
    if (slot) return *slot;
    const int32_t layer = get_component_layer(factory.mode);
    slot = component_on_off_mesh::create(layer, on, is_snapshot(factory), capacity_of(factory));
    if (!slot) {
        log_failed_mesh(on ? "com_on" : "com_off");
        slot = component_on_off_mesh::create(layer, PLACEHOLDER_SPRITE, is_snapshot(factory), capacity_of(factory));
    }
    if (!slot) slot = ComponentOnOffMesh{};
    return *slot;
}

ComponentCustomMesh& get_mesh_custom(ComponentMeshFactory& factory) {
    if (factory.mesh_custom) return *factory.mesh_custom;
    factory.mesh_custom = component_custom_mesh::create(get_component_layer(factory.mode), is_snapshot(factory),
                                                        capacity_of(factory));
    // Unlike the other lazy getters, this one tries no placeholder sprite: one failed creation
    // leaves the empty mesh in place.
    if (!factory.mesh_custom) {
        log_failed_mesh("com_custom");
        factory.mesh_custom = ComponentCustomMesh{};
    }
    return *factory.mesh_custom;
}

PinMesh& get_mesh_pin(ComponentMeshFactory& factory) { return factory.mesh_pin; }
ScreenMesh& get_mesh_screen(ComponentMeshFactory& factory) { return factory.mesh_screen; }
LabelMesh& get_mesh_comment(ComponentMeshFactory& factory) { return factory.mesh_comment; }

// The optional meshes are tested first, so clearing does not create one that was never asked for.
void clear_all_instance(ComponentMeshFactory& factory) {
    for (auto& [kind, mesh] : factory.meshes) clear_all_instance(mesh);
    if (factory.mesh_com_on) clear_all_instance(*factory.mesh_com_on);
    if (factory.mesh_com_off) clear_all_instance(*factory.mesh_com_off);
    if (factory.mesh_custom) clear_all_instance(*factory.mesh_custom);
    clear_all_instance(factory.mesh_pin);
    clear_all_instance(factory.mesh_screen);
    clear_all_instance(factory.mesh_comment);
}

void mark_static_instance_count(ComponentMeshFactory& factory) { mark_static_instance_count(factory.mesh_comment); }

void clear_non_static_instance(ComponentMeshFactory& factory) { clear_non_static_instance(factory.mesh_comment); }

}  // namespace korvella
