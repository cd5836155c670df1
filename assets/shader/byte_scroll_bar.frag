#version 330 core
// ByteScrollBarMesh: the track.
#include "uniform_blocks.glsl"
#include "rounded_box.glsl"
