// sized_thread: a thread whose stack has the size its starter asks for. The simulation's
// generated code needs as much stack as its deepest chain of frames, which grows with the
// circuit and may be far more than the system's default for a thread (std::thread cannot
// choose it).
#pragma once

#include <pthread.h>

#include <cstddef>
#include <string>

namespace korvella {

struct SizedThread {
    pthread_t handle{};
    bool joinable = false;
};

// Runs body(argument) on a new thread with at least stack_bytes of stack. Returns "", or why the
// system refused ("Could not start a thread with 2147483648 bytes of stack (12: Cannot allocate
// memory)"); body does not run then.
std::string start_sized_thread(SizedThread& thread, size_t stack_bytes, void (*body)(void*), void* argument);
// Waits for the thread to end; does nothing when it is not joinable.
void join_sized_thread(SizedThread& thread);

}  // namespace korvella
