// build_channels: the message channels between the main thread and the
// build worker. Sending never blocks and queues without limit; a message is
// moved in as the sender's own copy, so no object is shared between threads.
// Both channels exist before any thread starts (function-local statics). A
// thread waiting on a channel (wait_for_message) wakes as soon as a message is
// sent.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "model/simulation/ordering/build_input.hpp"
#include "model/simulation/ordering/compile_thread_input.hpp"

namespace korvella {

template <typename Message>
struct Channel {
    std::mutex mutex{};
    std::condition_variable arrived{};
    std::deque<Message> messages{};
};

// Notified under the lock: a waiter that wakes and finds the message may destroy a channel of its own.
template <typename Message>
void send(Channel<Message>& channel, Message message) {
    const std::lock_guard lock(channel.mutex);
    channel.messages.push_back(std::move(message));
    channel.arrived.notify_one();
}

// Waits until a message waits, `stop()` holds or `timeout` has passed; true when a message waits. Whoever makes
// `stop()` hold calls wake_waiters after, or the waiter sees it only at its timeout.
template <typename Message, typename Stop>
bool wait_for_message(Channel<Message>& channel, std::chrono::nanoseconds timeout, Stop stop) {
    std::unique_lock lock(channel.mutex);
    channel.arrived.wait_for(lock, timeout, [&] { return !channel.messages.empty() || stop(); });
    return !channel.messages.empty();
}

// Wakes the threads waiting on the channel to ask their `stop()` again. Taking the lock first orders this after a
// waiter's last look at `stop()`, so the wake is not lost.
template <typename Message>
void wake_waiters(Channel<Message>& channel) {
    const std::lock_guard lock(channel.mutex);
    channel.arrived.notify_all();
}

// The oldest message, or nothing when none is waiting; never waits.
template <typename Message>
std::optional<Message> try_receive(Channel<Message>& channel) {
    const std::lock_guard lock(channel.mutex);
    if (channel.messages.empty()) return std::nullopt;
    std::optional<Message> message(std::move(channel.messages.front()));
    channel.messages.pop_front();
    return message;
}

template <typename Message>
bool has_message(Channel<Message>& channel) {
    const std::lock_guard lock(channel.mutex);
    return !channel.messages.empty();
}

// Whether a request to build and run a board waits among the others.
inline bool has_build_request(Channel<CompileThreadInput>& channel) {
    const std::lock_guard lock(channel.mutex);
    return std::any_of(channel.messages.begin(), channel.messages.end(),
                       [](const CompileThreadInput& request) { return request.kind == tm_compile_and_run; });
}

// Whether the answer to numbered request `build_id`, or to one after it, waits among the others (the worker
// answers numbered requests in order).
inline bool has_answer_to(Channel<CompileThreadResult>& channel, int64_t build_id) {
    const std::lock_guard lock(channel.mutex);
    return std::any_of(channel.messages.begin(), channel.messages.end(),
                       [&](const CompileThreadResult& answer) { return answer.build_id >= build_id; });
}

// Main thread to worker.
inline Channel<CompileThreadInput>& request_channel() {
    static Channel<CompileThreadInput> channel;
    return channel;
}

// Worker to main thread.
inline Channel<CompileThreadResult>& response_channel() {
    static Channel<CompileThreadResult> channel;
    return channel;
}

// Main thread to worker: answers the main thread is done with, for the worker to free. An ordering's answer
// holds an ordered copy of the whole board, which takes milliseconds to free (40-60 ms at 100,000 components).
inline Channel<CompileThreadResult>& spent_answer_channel() {
    static Channel<CompileThreadResult> channel;
    return channel;
}

// Worker to main thread: a spent ordering's component and wire lists, cut to the board's, for the next request
// to copy the board into (docs/build-worker.md). At most one waits.
inline Channel<CopyStorage>& spare_list_channel() {
    static Channel<CopyStorage> channel;
    return channel;
}

// Main thread to worker: a board just loaded, whose first build the worker readies while the main thread makes
// the request (build_worker).
struct BoardWarmUp {
    size_t heap_bytes = 0;  // of the worker's heap to fault in
    size_t components = 0;  // the board's, for the lists its copy goes into
    size_t wires = 0;
    // After a build's answer the board runs: any request (the player's run) stops the readying, which is taken up
    // again once the request is served.
    bool after_answer = false;
};

inline Channel<BoardWarmUp>& heap_warm_up_channel() {
    static Channel<BoardWarmUp> channel;
    return channel;
}

}  // namespace korvella
