/* libc_shims: Debian's libtcc.a is built without -fPIC, so its references to the C library's
 * data objects cannot be bound to libc from inside a shared library. These hidden copies take
 * their place; each holds what the process's own object holds when the library is loaded. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

#undef stdout
#undef stderr

__attribute__((visibility("hidden"))) FILE* stdout;
__attribute__((visibility("hidden"))) FILE* stderr;
__attribute__((visibility("hidden"))) char** environ;

__attribute__((constructor)) static void simlang_bind_libc_data(void) {
    FILE** out = dlsym(RTLD_DEFAULT, "stdout");
    FILE** err = dlsym(RTLD_DEFAULT, "stderr");
    char*** env = dlsym(RTLD_DEFAULT, "environ");
    stdout = out ? *out : NULL;
    stderr = err ? *err : NULL;
    environ = env ? *env : NULL;
}
