// jit_driver: the only user of libgccjit's compiling: turns a filled context into an ELF object, as
// tcc_driver does for C text, so that both back ends' objects go through the same stack measurement and
// position check. The options keep the code free of anything it would have to link against and give
// every function a frame that its unwinding table describes.
#pragma once

#include <libgccjit.h>

#include "tcc_driver.hpp"

namespace simlang {

// A context with the options of the optimizing back end; the caller fills and releases it.
gcc_jit_context* new_jit_context();

// Compiles the context into an object kept in an unlinked file (`fd` -1 and the error when it fails).
TccObject compile_jit_to_object(gcc_jit_context* context);

}  // namespace simlang
