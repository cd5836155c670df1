// snapshots: the small preview image of every component kind (a normal and an immutable one) and of every
// custom component, rendered off screen with the board's meshes and shaders into framebuffer textures that
// the texture cache keeps under their preview paths. All on the first completed frame; afterwards only the
// custom components whose design changed (the foundry), at the end of the frame that changed them. The
// board's meshes and uniform blocks stay untouched: previews use their own meshes and a pushed context.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/board/game_state.hpp"
#include "presenter/frame/startup/collections.hpp"
#include "presenter/state/presenter_context.hpp"

namespace korvella {

inline constexpr size_t MAX_CUSTOM_SNAPSHOTS = 10'000;

struct SnapshotJob {
    ComponentKind kind = com_none;
    int64_t custom_id = 0;  // com_custom
    bool is_immutable = false;
    std::string texture_path{};
    bool operator==(const SnapshotJob&) const = default;
};

// Every kind with a body of its own twice, then every live custom component.
std::vector<SnapshotJob> snapshot_jobs(const std::vector<int64_t>& custom_ids);

// Both leave the board's memory-view records as the board's components give them.
void render_component_snapshots(const ModelContext& model_ctx, const PresenterContext& presenter_ctx,
                                const TboCollection& tbos, MeshCollection& meshes,
                                SnapshotMeshCollection& snapshot_meshes);
void update_dirty_snapshots(ModelContext& model_ctx, PresenterContext& presenter_ctx, const TboCollection& tbos,
                            MeshCollection& meshes, SnapshotMeshCollection& snapshot_meshes);
// A framebuffer that cannot be rendered or released is our own fault: InternalError.
void update_state_snapshot(const ModelContext& model_ctx, const PresenterContext& presenter_ctx, const SnapshotJob& job,
                           const TboCollection& tbos, SnapshotMeshCollection& snapshot_meshes);

}  // namespace korvella
