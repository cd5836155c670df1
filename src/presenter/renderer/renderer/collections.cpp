#include "collections.hpp"

namespace korvella {

Tbo create_tbo(const std::string& name, InternalFormat format, BufferUsage usage) {
    return unwrap_or_stop(tbo_create(name, format, usage), "Failed to create " + name);
}

TboCollection initTboCollection() {
    TboCollection tbos;
    for (const TboRow& row : TBO_ROWS) tbos.*row.field = create_tbo(row.name, row.format, row.usage);
    return tbos;
}

MeshCollection initMeshCollection() { return {}; }

SnapshotMeshCollection initSnapshotMeshCollection() { return {}; }

}  // namespace korvella
