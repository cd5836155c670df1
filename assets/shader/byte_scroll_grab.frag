#version 330 core
// ByteScrollGrabMesh: the handle.
#include "uniform_blocks.glsl"
#include "rounded_box.glsl"
