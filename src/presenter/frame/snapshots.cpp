/*
 * Renders preview pictures of components into textures, one framebuffer per job. A job names a
 * kind or custom component; its preview is a single fresh component drawn through the snapshot
 * meshes by the same redraw, pin and memory-view passes that serve the board. The two entry
 * points, a full run and one for changed custom components, wrap their jobs in a separate uniform
 * context. Both end by putting back the board's memory-view records, since previews write to the
 * same buffer.
 */
#include "snapshots.hpp"

#include "model/board/custom_prototype_list.hpp"
#include "model/core/errors.hpp"
#include "model/core/prototype_list.hpp"
#include "platform/engine/game_engine.hpp"
#include "presenter/drawing/meshes/common.hpp"
#include "presenter/drawing/shaders/ubo_computed_cache.hpp"
#include "presenter/drawing/shaders/ubo_misc.hpp"
#include "presenter/drawing/shaders/ubo_view_model.hpp"
#include "presenter/drawing/textures/texture.hpp"
#include "presenter/flows/board/previews/snapshot.hpp"
#include "presenter/frame/component_add_ons.hpp"
#include "presenter/frame/component_redraw.hpp"
#include "presenter/frame/pin_buffers.hpp"
#include "presenter/frame/stream_buffers.hpp"
#include "presenter/frame/update_error.hpp"
#include "presenter/values/asset_paths/io.hpp"
#include "presenter/values/camera.hpp"

namespace korvella {

namespace {

// The custom kind is ruled out first, so its built-in prototype is not looked up; custom
// components get their jobs by id instead.
bool has_preview(ComponentKind kind) { return kind != com_custom && get_builtin_prototype(kind).size_kind != sk_none; }

// The jobs share these meshes, so without clearing them a preview would also show what the one
// before it drew.
void clear_snapshot_meshes(SnapshotMeshCollection& meshes) {
    clear_all_instance(meshes.component_mesh_factory);
    clear_all_instance(meshes.byte_port_color_mesh);
    clear_all_instance(meshes.static_value_mesh);
    clear_all_instance(meshes.static_value_bg_mesh);
    clear_all_instance(meshes.component_button_mesh);
    clear_all_instance(meshes.segment_display_mesh);
    clear_all_instance(meshes.bit_watchee_mesh);
    clear_all_instance(meshes.word_watchee_mesh);
}

// The component alone: no board, so the redraw draws a stand-alone preview.
void draw_preview_component(const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                            const Component& component, const TboCollection& tbos,
                            SnapshotMeshCollection& snapshot_meshes) {
    // One error is passed through the three steps: if the redraw raises it, the pin and
    // memory-view passes return at once.
    UpdateError error;
    const ComponentAddOns add_ons = component_add_ons(snapshot_meshes);
    redraw_component(error, model_ctx, presenter_ctx, snapshot_meshes.component_mesh_factory, add_ons, -1, component,
                     {});
    // The component is the whole list for the passes below. A load port thus finds no memory in it
    // and gets a pipelined flag of 0.
    const std::array<Component, 1> alone{component};
    update_tbo_component_pin(error, get_mesh_pin(snapshot_meshes.component_mesh_factory), nullptr, alone);
    update_tbo_byte_buffers(error, tbos.byte_buffers, add_ons, alone);
}

// The previews replaced the memory-view records; the board's go back, or its memory views would read a preview's
// record (a memory at the origin) until the next static update.
void restore_board_memory_views(const ModelContext& model_ctx, const TboCollection& tbos, MeshCollection& meshes) {
    // Records and instance counts are both rebuilt from the schematic, this time with the add-ons
    // of the board's own meshes.
    UpdateError error;
    update_tbo_byte_buffers(error, tbos.byte_buffers, component_add_ons(meshes), model_ctx.schematic.components);
}

void check_status(int32_t status, const char* call) {
    if (status != SUCCESS) internal_check_failed(__FILE__, __LINE__, call, "a preview could not be rendered");
}

}  // namespace

std::vector<SnapshotJob> snapshot_jobs(const std::vector<int64_t>& custom_ids) {
    std::vector<SnapshotJob> jobs;
    for (int kind_number = 0; kind_number < COMPONENT_KIND_COUNT; ++kind_number) {
        const auto kind = static_cast<ComponentKind>(kind_number);
        if (!has_preview(kind)) continue;
        // A built-in kind gets two pictures, normal and immutable, each under its own path, while
        // a custom component gets one. Ten drawable kinds and five custom ids would make 25 jobs.
        jobs.push_back({kind, 0, false, get_captured_path(kind, false)});
        jobs.push_back({kind, 0, true, get_captured_path(kind, true)});
    }
    if (custom_ids.size() > MAX_CUSTOM_SNAPSHOTS) {
        internal_check_failed(__FILE__, __LINE__, "custom_ids.size() <= 10000", "too many custom components");
    }
    for (int64_t custom_id : custom_ids) jobs.push_back({com_custom, custom_id, false, get_captured_path(custom_id)});
    return jobs;
}

void update_state_snapshot(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, const SnapshotJob& job,
                           const TboCollection& tbos, SnapshotMeshCollection& snapshot_meshes) {
    const VectorRect rect = get_snapshot_rect(job.kind, job.custom_id);
    const Vector2 size = rect.max - rect.min;
    // The picture's size follows the component's rectangle at a fixed number of pixels per unit.
    // The cast drops any fraction of a pixel.
    const auto width = static_cast<int32_t>(size.x * static_cast<float>(SNAPSHOT_PIXELS_PER_UNIT));
    const auto height = static_cast<int32_t>(size.y * static_cast<float>(SNAPSHOT_PIXELS_PER_UNIT));
    uint32_t texture = 0;
    const uint32_t framebuffer = create_framebuffer(job.texture_path, texture, width, height);
    // Leaves before the view or the meshes are changed, so the jobs after this one can still run.
    if (framebuffer == 0) return;  // the texture layer has said why
    set_value_format(0, false, false);
    // Writes to the current view model, which is why callers push a uniform context before running
    // a job; otherwise the preview's view would replace the board's camera.
    center_focus(ubo_view_model(), rect.min + rect.max, size);
    clear_snapshot_meshes(snapshot_meshes);
    set_color(snapshot_meshes.segment_display_mesh, 1, 0);
    // Fields not set here keep their defaults, so the preview does not depend on how a placed
    // component is set up.
    Component component;
    component.kind = job.kind;
    component.custom_id = job.custom_id;
    component.is_immutable = job.is_immutable;
    component.draw_mode_button = button_draw_mode(job.kind);
    component.draw_index_io = NO_IO_NUMBER;
    draw_preview_component(model_ctx, presenter_ctx, component, tbos, snapshot_meshes);
    // Rendering has to come before the framebuffer is destroyed, and both results are checked.
    check_status(render_framebuffer(width, height), "render_framebuffer(width, height) == SUCCESS");
    check_status(destroy_framebuffer(framebuffer), "destroy_framebuffer(framebuffer) == SUCCESS");
}

void render_component_snapshots(const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                                const TboCollection& tbos, MeshCollection& meshes,
                                SnapshotMeshCollection& snapshot_meshes) {
    const std::vector<SnapshotJob> jobs = snapshot_jobs(live_custom_ids());
    push_new_ubo_context();
    // The memory-view and simulation-state buffers are filled once before the loop, as the jobs
    // that follow share them.
    upload_memory_views(tbos.byte_buffer_values, tbos.byte_address_values, tbos.byte_cursors, {});
    update_tbo_sim_state(tbos.sim_state);
    for (const SnapshotJob& job : jobs) update_state_snapshot(model_ctx, presenter_ctx, job, tbos, snapshot_meshes);
    pop_ubo_context();
    // Comes after the last job, because each job overwrites the memory-view records again.
    restore_board_memory_views(model_ctx, tbos, meshes);
}

void update_dirty_snapshots(ModelContext& model_ctx, PresenterContext& presenter_ctx, const TboCollection& tbos,
                            MeshCollection& meshes, SnapshotMeshCollection& snapshot_meshes) {
    // With nothing changed, this skips the context switch and also the rebuild of the board's
    // memory views.
    if (presenter_ctx.dirty_snapshots.empty()) return;
    push_new_ubo_context();
    for (int64_t custom_id : presenter_ctx.dirty_snapshots) {
        update_state_snapshot(model_ctx, presenter_ctx, {com_custom, custom_id, false, get_captured_path(custom_id)},
                              tbos, snapshot_meshes);
    }
    pop_ubo_context();
    // Emptied after the loop, which is still reading the collection until then, so that the next
    // call does not render the same ids again.
    presenter_ctx.dirty_snapshots.clear();
    restore_board_memory_views(model_ctx, tbos, meshes);
}

}  // namespace korvella
