#version 330 core
// No vertex data: 40-pixel squares in a row at y 500, coloured by the instance's texel of a named buffer. The
// engine draws such a mesh as one list of quads: vertex 4 i + c is corner c of instance i.
uniform usamplerBuffer u_test_colors;
flat out vec4 v_color;

void main() {
    int instance = gl_InstanceID + (gl_VertexID >> 2);
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
    vec2 pixel = vec2(100.0 + 80.0 * float(instance), 500.0) + corner * 40.0;
    gl_Position = vec4(pixel.x / 400.0 - 1.0, 1.0 - pixel.y / 300.0, 0.0, 1.0);
    v_color = vec4(texelFetch(u_test_colors, instance)) / 255.0;
}
