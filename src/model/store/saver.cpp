#include "model/store/saver.hpp"

#include <pthread.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

struct Saver {
    std::mutex mutex{};
    std::condition_variable work{};    // a save was queued, or the thread is to end
    std::condition_variable landed{};  // a save has run
    std::deque<QueuedSave> queue{};
    std::optional<std::string> writing{};  // the folder of the save in flight
    std::thread thread{};
    bool stopped = false;
};

Saver* saver_instance = nullptr;
Saver* parents_saver = nullptr;  // kept reachable after a fork: a leak checker in the child would count it

// Never destroyed: a save may still be waited for while the program's statics go at exit. A child process
// starts without the thread, so it gets a saver of its own rather than the parent's locks and queue.
Saver& the_saver() {
    static const bool made = [] {
        saver_instance = new Saver();
        ::pthread_atfork(nullptr, nullptr, [] {
            parents_saver = saver_instance;
            saver_instance = new Saver();
        });
        return true;
    }();
    (void)made;
    return *saver_instance;
}

thread_local bool is_saver_thread = false;

// Absolute, without "." or ".." steps and without a final "/", so that paths compare as text.
std::string comparable_path(std::string_view path) {
    std::filesystem::path full{path};
    std::error_code error;
    if (full.is_relative()) full = std::filesystem::absolute(full, error);
    std::string text = full.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool lies_within(const std::string& inner, const std::string& outer) {
    if (!inner.starts_with(outer)) return false;
    return inner.size() == outer.size() || outer == "/" || inner[outer.size()] == '/';
}

bool is_idle(const Saver& saver) { return saver.queue.empty() && !saver.writing; }

bool touches(const Saver& saver, const std::string& path) {
    auto overlaps = [&](const std::string& folder) { return lies_within(path, folder) || lies_within(folder, path); };
    if (saver.writing && overlaps(*saver.writing)) return true;
    for (const QueuedSave& save : saver.queue) {
        if (overlaps(save.folder)) return true;
    }
    return false;
}

void run_save(const QueuedSave& save) {
    try {
        save.write();
    } catch (const std::exception& error) {
        log("Failed to save", save.file + ":", error.what());
    }
}

void run_saves(Saver& saver) {
    is_saver_thread = true;
    std::unique_lock lock(saver.mutex);
    for (;;) {
        saver.work.wait(lock, [&] { return saver.stopped || !saver.queue.empty(); });
        if (saver.queue.empty()) return;
        QueuedSave save = std::move(saver.queue.front());
        saver.queue.pop_front();
        saver.writing = save.folder;
        lock.unlock();
        run_save(save);
        save = {};  // the save's copy of the circuit is freed here, not on the main thread
        lock.lock();
        saver.writing.reset();
        saver.landed.notify_all();
    }
}

void wait_at_exit() { stop_saver(); }

}  // namespace

void queue_save(QueuedSave save) {
    Saver& saver = the_saver();
    save.folder = comparable_path(save.folder);
    QueuedSave replaced{};  // freed once the lock is let go: it may hold a copy of the whole board
    std::unique_lock lock(saver.mutex);
    if (saver.stopped) {
        lock.unlock();
        run_save(save);
        return;
    }
    if (!saver.thread.joinable()) {
        saver.thread = std::thread(run_saves, std::ref(saver));
        std::atexit(wait_at_exit);  // an exit past the game's own shutdown still lets the saves land
    }
    // Only the newest waiting save is replaced, so saves of other files keep their order around it.
    if (!saver.queue.empty() && saver.queue.back().file == save.file) {
        std::swap(replaced, saver.queue.back());
        saver.queue.back() = std::move(save);
    } else {
        saver.queue.push_back(std::move(save));
    }
    saver.work.notify_one();
}

void wait_for_saves() {
    if (is_saver_thread) return;
    Saver& saver = the_saver();
    std::unique_lock lock(saver.mutex);
    saver.landed.wait(lock, [&] { return is_idle(saver); });
}

void wait_for_saves_at(std::string_view path) {
    if (is_saver_thread) return;
    Saver& saver = the_saver();
    std::unique_lock lock(saver.mutex);
    if (is_idle(saver)) return;
    lock.unlock();
    const std::string compared = comparable_path(path);
    lock.lock();
    saver.landed.wait(lock, [&] { return !touches(saver, compared); });
}

void stop_saver() {
    Saver& saver = the_saver();
    std::unique_lock lock(saver.mutex);
    saver.landed.wait(lock, [&] { return is_idle(saver); });
    saver.stopped = true;
    saver.work.notify_one();
    lock.unlock();
    if (saver.thread.joinable() && saver.thread.get_id() != std::this_thread::get_id()) saver.thread.join();
}

}  // namespace korvella
