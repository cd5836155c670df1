#include "jit_driver.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace simlang {
namespace {

// -O2 with what the code must not need or do: no calls into a C library (string operations inlined, no
// loops turned into library calls, no stack protector), no frame pointer (so that the unwinding table
// gives every frame exactly), the prologue at the start of each function, no function split or folded
// away, and no recursion turned into a loop (its stack check would never see the stack grow). Pieces of
// segments stay functions of their own, as they were cut to bound the optimizer. No SLP vectorizer: every
// load and store of the program is volatile, so it vectorizes none of them, but with the constant addresses
// written from a base (jit_context.hpp) it analysed them all and took half of a compile.
const char* const OPTIONS[] = {
    "-fPIC",
    "-fomit-frame-pointer",
    "-fasynchronous-unwind-tables",
    "-fno-stack-protector",
    "-fno-stack-clash-protection",
    "-fcf-protection=none",
    "-fno-shrink-wrap",
    "-fno-reorder-blocks-and-partition",
    "-fno-ipa-icf",
    "-fno-ipa-sra",
    "-fno-ipa-cp-clone",
    "-fno-inline-functions-called-once",
    "-fno-optimize-sibling-calls",
    "-fno-tree-loop-distribute-patterns",
    "-fno-tree-slp-vectorize",
    "-fno-strict-aliasing",
    "-minline-all-stringops",
    "-mstringop-strategy=rep_byte",
    "-maccumulate-outgoing-args",
};

struct TempFolder {
    std::string path{};
};

TempFolder make_temp_folder() {
    const char* root = std::getenv("TMPDIR");
    std::string pattern = std::string(root != nullptr && root[0] != '\0' ? root : "/tmp") + "/simlang-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return {pattern};
}

}  // namespace

gcc_jit_context* new_jit_context() {
    gcc_jit_context* context = gcc_jit_context_acquire();
    if (context == nullptr) return nullptr;
    gcc_jit_context_set_int_option(context, GCC_JIT_INT_OPTION_OPTIMIZATION_LEVEL, 2);
    gcc_jit_context_set_bool_allow_unreachable_blocks(context, 1);
    gcc_jit_context_set_bool_print_errors_to_stderr(context, 0);
    for (const char* option : OPTIONS) gcc_jit_context_add_command_line_option(context, option);
    return context;
}

// The object goes into a folder of our own (mode 0700) and is unlinked at once; its descriptor stays.
TccObject compile_jit_to_object(gcc_jit_context* context) {
    TccObject object{};
    TempFolder folder = make_temp_folder();
    if (folder.path.empty()) {
        object.error = "could not create a folder for the object";
        return object;
    }
    const std::string path = folder.path + "/program.o";
    gcc_jit_context_compile_to_file(context, GCC_JIT_OUTPUT_KIND_OBJECT_FILE, path.c_str());
    const char* error = gcc_jit_context_get_first_error(context);
    if (error == nullptr) {
        object.fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (object.fd < 0) object.error = "libgccjit wrote no object";
    } else {
        object.error = error;
    }
    unlink(path.c_str());
    rmdir(folder.path.c_str());
    return object;
}

}  // namespace simlang
