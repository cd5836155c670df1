// c_prelude: the fixed C that every emitted program starts with. The generated code links
// against nothing: it brings its own memset/memmove (which the C compiler calls for records),
// an unwinder for stop requests, and the helpers of the language's defined semantics.
// Everything is static, so the code holds no address that relocation would fix up.
#pragma once

namespace simlang {

// Bytes of the ring from which strings built at run time are taken.
constexpr int STRING_RING_BYTES = 65536;

// Types, memory functions and helpers that need nothing of the program.
const char* c_prelude_base();

// Helpers that use the program's record G and the runtime table RT; emitted after both.
const char* c_prelude_runtime();

}  // namespace simlang
