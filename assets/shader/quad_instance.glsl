// Vertex shaders of meshes without vertex data: the instance and the corner (0 to 3, in strip order). The
// engine draws such a mesh as one list of quads, whose vertex 4 i + c is corner c of instance i, with
// gl_InstanceID 0; drawn as instanced strips, the same sums hold.
int instance_index() { return gl_InstanceID + (gl_VertexID >> 2); }
int corner_index() { return gl_VertexID & 3; }
