#version 330 core
// No vertex data, one triangle per instance: 2-pixel squares at a 3-pixel pitch, 266 to a row from the top
// left, coloured by the instance's texel of a named buffer. The engine draws such a mesh as one list of
// triangles: vertex 3 i + c is corner c of instance i. Each triangle is twice the square; the fragment stage
// cuts it.
uniform usamplerBuffer u_test_triangle_colors;
flat out vec4 v_color;
out vec2 v_local;  // pixels from the square's corner

void main() {
    int instance = gl_InstanceID + gl_VertexID / 3;
    int corner = gl_VertexID % 3;
    v_local = vec2(corner == 1 ? 4.0 : 0.0, corner == 2 ? 4.0 : 0.0);
    vec2 pixel = 3.0 * vec2(float(instance % 266), float(instance / 266)) + v_local;
    gl_Position = vec4(pixel.x / 400.0 - 1.0, 1.0 - pixel.y / 300.0, 0.0, 1.0);
    v_color = vec4(texelFetch(u_test_triangle_colors, instance)) / 255.0;
}
