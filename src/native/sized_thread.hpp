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

// Bytes of the calling thread's stack below `address` (an address in its stack), the guard page left out;
// 0 when the system cannot say. A thread does not get all the stack it asked for: the C library keeps the
// thread's own data at the top of it (under ThreadSanitizer some 800 KiB).
size_t stack_room_below(const void* address);

}  // namespace korvella
