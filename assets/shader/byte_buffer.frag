#version 330 core
// ByteBufferMesh: the byte's digits.
#include "glyph_text.glsl"
#include "value_text.glsl"
