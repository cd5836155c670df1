#version 330 core
// LinkDroneMesh: the probe-link path, one band along the mesh's vector (from the point where the player's
// target is back to the probe) around its centre; its dashes run from the probe to the target at a speed of
// the time factor t.
layout(std140) uniform GlobalViewModel { vec2 view_translation; vec2 view_scale; };
layout(std140) uniform GlobalTime { float time; float drone_animation_speed; int value_format; };
layout(std140) uniform GlobalComputedCache { vec4 trig[16]; };

layout(location = 5) in uint a_valid;
layout(location = 2) in vec2 a_centre;
layout(location = 3) in vec2 a_length_and_t;
layout(location = 4) in vec2 a_vector;

out vec2 v_local;  // x: along the path from the target's end, y: across, in board units
flat out float v_length;
flat out float v_t;
flat out int v_valid;

const vec2 CORNERS[4] = vec2[4](vec2(-0.5, -0.5), vec2(0.5, -0.5), vec2(-0.5, 0.5), vec2(0.5, 0.5));

vec2 turned(vec2 p, int step) {
    vec4 t = trig[step & 15];
    return vec2(t.x * p.x - t.y * p.y, t.y * p.x + t.x * p.y);
}

vec4 clip_of(vec2 board) { return vec4(board * view_scale + view_translation, 0.0, 1.0); }

const float WIDTH = 0.45;

void main() {
    float path = a_length_and_t.x;
    vec2 along = a_vector / max(path, 1e-6);
    vec2 across = vec2(-along.y, along.x);
    vec2 corner = CORNERS[gl_VertexID & 3];
    v_local = vec2(corner.x * (path + WIDTH) + 0.5 * path, corner.y * WIDTH);
    v_length = path;
    v_t = a_length_and_t.y;
    v_valid = int(a_valid != 0u);
    gl_Position = clip_of(a_centre + along * (corner.x * (path + WIDTH)) + across * (corner.y * WIDTH));
}
