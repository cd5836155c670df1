#version 330 core
// ByteAddressMesh: the row's address.
#include "glyph_text.glsl"
#include "value_text.glsl"
