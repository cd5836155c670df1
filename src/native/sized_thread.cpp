/*
 * Starts a pthread with a chosen stack size, joins it, and measures how much stack is left below
 * an address. The body and its argument cross to the new thread in a heap record, which the
 * starter frees if creation fails and the thread frees if it succeeds.
 */
#include "native/sized_thread.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace korvella {

namespace {

struct ThreadStart {
    void (*body)(void*) = nullptr;
    void* argument = nullptr;
};

void* run_thread(void* start) {
    // Copied out and freed before the body runs, so the record does not live as long as the
    // thread.
    const ThreadStart copy = *static_cast<ThreadStart*>(start);
    delete static_cast<ThreadStart*>(start);
    copy.body(copy.argument);
    return nullptr;
}

// Rounds up: 10000 bytes become 12288 with 4096-byte pages.
size_t whole_pages(size_t bytes) {
    const auto page = size_t(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

std::string refusal(size_t stack_bytes, int error) {
    return "Could not start a thread with " + std::to_string(stack_bytes) + " bytes of stack (" +
           std::to_string(error) + ": " + std::strerror(error) + ")";
}

}  // namespace

std::string start_sized_thread(SizedThread& thread, size_t stack_bytes, void (*body)(void*), void* argument) {
    pthread_attr_t attributes;
    int error = ::pthread_attr_init(&attributes);
    if (error != 0) return refusal(stack_bytes, error);
    error = ::pthread_attr_setstacksize(&attributes, whole_pages(std::max<size_t>(stack_bytes, PTHREAD_STACK_MIN)));
    auto start = std::make_unique<ThreadStart>(ThreadStart{body, argument});
    if (error == 0) error = ::pthread_create(&thread.handle, &attributes, run_thread, start.get());
    ::pthread_attr_destroy(&attributes);
    if (error != 0) return refusal(stack_bytes, error);
    start.release();  // the thread owns it now
    // Set only once the thread exists, so joining a fresh SizedThread after a refused start does
    // nothing.
    thread.joinable = true;
    return "";
}

size_t stack_room_below(const void* address) {
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return 0;
    void* lowest = nullptr;
    size_t size = 0;
    size_t guard = 0;
    const bool known = ::pthread_attr_getstack(&attributes, &lowest, &size) == 0 &&
                       ::pthread_attr_getguardsize(&attributes, &guard) == 0;
    ::pthread_attr_destroy(&attributes);
    const auto at = reinterpret_cast<uintptr_t>(address);
    const uintptr_t floor = reinterpret_cast<uintptr_t>(lowest) + guard;
    // With lowest 0x10000 and guard 0x1000, the address 0x15000 has 0x4000 bytes of room; one
    // outside the stack or in its guard gets 0.
    if (!known || at <= floor || at - reinterpret_cast<uintptr_t>(lowest) > size) return 0;
    return at - floor;
}

void join_sized_thread(SizedThread& thread) {
    if (!thread.joinable) return;
    ::pthread_join(thread.handle, nullptr);
    thread.joinable = false;
}

}  // namespace korvella
