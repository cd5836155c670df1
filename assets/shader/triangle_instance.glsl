// Vertex shaders of meshes drawn as one triangle per instance, without vertex data: the instance and the
// triangle's corner. The engine draws such a mesh as one list of triangles, whose vertex 3 i + c is corner c of
// instance i, with gl_InstanceID 0; drawn as instanced triangles, the same sums hold.
int instance_index() { return gl_InstanceID + gl_VertexID / 3; }

// Corner (0, 0), (2, 0) or (0, 2): the triangle covers the unit square, which the fragment stage cuts out.
vec2 quad_corner() {
    int corner = gl_VertexID % 3;
    return vec2(corner == 1 ? 2.0 : 0.0, corner == 2 ? 2.0 : 0.0);
}
