#version 330 core
// The picture as it is, for meshes whose vertex shader picks the picture's part.
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 color;

void main() { color = texture(u_texture, v_uv); }
