#include "tcc_driver.hpp"

#include <dlfcn.h>
#include <fcntl.h>
#include <libtcc.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>

namespace simlang {
namespace {

std::mutex& tcc_lock() {
    static std::mutex lock;
    return lock;
}

void collect_error(void* opaque, const char* message) {
    std::string& errors = *static_cast<std::string*>(opaque);
    if (!errors.empty()) errors += "\n";
    errors += message;
}

std::string object_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Without the standard library: the program brings what it needs and links against nothing.
TCCState* new_state(std::string& errors, const char* options) {
    TCCState* s = tcc_new();
    if (s == nullptr) return nullptr;
    tcc_set_error_func(s, &errors, collect_error);
    tcc_set_options(s, options);
    return s;
}

int new_object_file(std::string& errors) {
    const int fd = memfd_create("simlang-object", MFD_CLOEXEC);
    if (fd < 0) errors = "could not create an in-memory file";
    return fd;
}

}  // namespace

bool compile_c_into(const std::string& c_text, int fd, std::string& errors) {
    TCCState* s = new_state(errors, "-nostdlib -nostdinc");
    if (s == nullptr) {
        errors = "libtcc could not start";
        return false;
    }
    tcc_set_output_type(s, TCC_OUTPUT_OBJ);
    const bool compiled =
        tcc_compile_string(s, c_text.c_str()) == 0 && tcc_output_file(s, object_path(fd).c_str()) == 0;
    tcc_delete(s);
    return compiled;
}

namespace {

bool write_all_to(int fd, const char* from, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, from + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// ---- compiles in child processes ----

struct ChildCompile {
    pid_t pid = -1;
    int messages = -1;  // the read end of the pipe that is the child's standard error
    size_t part = 0;
    std::chrono::steady_clock::time_point started{};
    std::string messages_read{};
};

// The compiler process lies beside this library.
const std::string& c_compiler_path() {
    static const std::string path = [] {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&c_compiler_path), &info) == 0 || info.dli_fname == nullptr)
            return std::string{};
        const std::string library = info.dli_fname;
        const size_t slash = library.rfind('/');
        return (slash == std::string::npos ? std::string{} : library.substr(0, slash + 1)) + C_COMPILER_PROCESS_NAME;
    }();
    return path;
}

// The text goes in a file of its own, the child's standard input; the object file is its standard output.
bool start_child_compile(const std::string& c_text, TccObject& object, size_t part, ChildCompile& child) {
    const int text = memfd_create("simlang-c-text", MFD_CLOEXEC);
    int ends[2] = {-1, -1};
    bool started = false;
    if (text >= 0 && write_all_to(text, c_text.data(), c_text.size()) && pipe2(ends, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, text, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, object.fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        const std::string& program = c_compiler_path();
        char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = -1;
        started = lseek(text, 0, SEEK_SET) == 0 &&
                  posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (started)
            child = {pid, ends[0], part, std::chrono::steady_clock::now(), {}};
        else
            close(ends[0]);
        close(ends[1]);
    }
    if (text >= 0) close(text);
    if (!started) object.error = "could not start a compiling process";
    return started;
}

// Waits for the ended child; its messages are its error when it failed.
void settle_child_compile(ChildCompile& child, TccObject& object, bool timed_out) {
    close(child.messages);
    if (timed_out) kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.pid = -1;
    if (!timed_out && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
    std::string& messages = child.messages_read;
    while (!messages.empty() && messages.back() == '\n') messages.pop_back();
    if (timed_out)
        object.error = "the compiling process took more than " + std::to_string(CHILD_COMPILE_SECONDS) + " s";
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 1 && !messages.empty())
        object.error = messages;
    else if (WIFSIGNALED(status))
        object.error = "the compiling process ended by signal " + std::to_string(WTERMSIG(status));
    else
        object.error = "the compiling process failed with status " + std::to_string(WEXITSTATUS(status));
    close_object(object);
}

// The children running; those still running when the compile gives up (an exception) are ended, not left behind.
struct RunningChildren {
    std::vector<ChildCompile> children{};
    ~RunningChildren() {
        for (ChildCompile& child : children) {
            kill(child.pid, SIGKILL);
            close(child.messages);
            while (waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
};

// Reads the children's messages until one of them has ended (closed its standard error) or is past its time,
// and settles that one; without `wait`, only one that has already ended. Whether it settled one.
bool settle_ended_child(RunningChildren& running, std::vector<TccObject>& objects, bool wait) {
    std::vector<ChildCompile>& children = running.children;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        auto soonest = std::chrono::milliseconds(1000);
        std::vector<pollfd> ready{};
        for (size_t k = 0; k < children.size(); ++k) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                children[k].started + std::chrono::seconds(CHILD_COMPILE_SECONDS) - now);
            if (left.count() <= 0) {
                settle_child_compile(children[k], objects[children[k].part], true);
                children.erase(children.begin() + std::ptrdiff_t(k));
                return true;
            }
            soonest = std::min(soonest, left);
            ready.push_back({children[k].messages, POLLIN, 0});
        }
        const int polled = poll(ready.data(), ready.size(), wait ? int(soonest.count()) + 1 : 0);
        if (polled == 0 && !wait) return false;
        if (polled <= 0) continue;
        for (size_t k = 0; k < children.size(); ++k) {
            if (ready[k].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(children[k].messages, buffer, sizeof buffer);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n > 0) {
                children[k].messages_read.append(buffer, size_t(n));
                continue;
            }
            settle_child_compile(children[k], objects[children[k].part], false);
            children.erase(children.begin() + std::ptrdiff_t(k));
            return true;
        }
    }
}

}  // namespace

bool c_compiler_process_exists() { return !c_compiler_path().empty() && access(c_compiler_path().c_str(), X_OK) == 0; }

TccObject compile_c_to_object(const std::string& c_text) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    TccObject object;
    object.fd = new_object_file(object.error);
    if (object.fd >= 0 && !compile_c_into(c_text, object.fd, object.error)) close_object(object);
    return object;
}

std::vector<TccObject> compile_c_to_objects(const std::vector<std::string>& c_texts, unsigned at_once) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    std::vector<TccObject> objects(c_texts.size());
    RunningChildren running;
    const size_t children_at_once = std::max(1u, at_once) - 1;
    // Children take the texts from the front, this process from the back, so that it holds up the start
    // of the next child for as short a while as it can (the caller puts the largest texts first).
    size_t front = 0;
    size_t back = c_texts.size();
    while (front < back) {
        while (running.children.size() < children_at_once && back - front > 1) {
            TccObject& object = objects[front];
            object.fd = new_object_file(object.error);
            ChildCompile child;
            if (object.fd >= 0 && start_child_compile(c_texts[front], object, front, child)) {
                running.children.push_back(std::move(child));
            } else if (object.fd >= 0) {
                // No process to be had (a limit reached): this one compiles it.
                object.error.clear();
                if (!compile_c_into(c_texts[front], object.fd, object.error)) close_object(object);
            }
            ++front;
        }
        TccObject& own = objects[--back];
        own.fd = new_object_file(own.error);
        if (own.fd >= 0 && !compile_c_into(c_texts[back], own.fd, own.error)) close_object(own);
        while (settle_ended_child(running, objects, false)) {
        }
    }
    while (!running.children.empty()) settle_ended_child(running, objects, true);
    return objects;
}

TccObject join_objects(const std::vector<TccObject>& objects) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    TccObject joined;
    TCCState* s = new_state(joined.error, "-nostdlib -xb");
    if (s == nullptr) {
        joined.error = "libtcc could not start";
        return joined;
    }
    tcc_set_output_type(s, TCC_OUTPUT_OBJ);
    bool added = true;
    for (const TccObject& object : objects) added = added && tcc_add_file(s, object_path(object.fd).c_str()) == 0;
    if (added) joined.fd = new_object_file(joined.error);
    if (joined.fd >= 0 && tcc_output_file(s, object_path(joined.fd).c_str()) != 0) close_object(joined);
    if (joined.fd < 0 && joined.error.empty()) joined.error = "libtcc could not join the parts";
    tcc_delete(s);
    return joined;
}

void close_object(TccObject& object) {
    if (object.fd >= 0) close(object.fd);
    object.fd = -1;
}

LinkedImage link_object(const TccObject& object, const char* entry_name) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    LinkedImage image;
    // -xb: the path has no extension, so say that it is an object.
    TCCState* s = new_state(image.error, "-nostdlib -xb");
    if (s == nullptr) {
        image.error = "libtcc could not start";
        return image;
    }
    tcc_set_output_type(s, TCC_OUTPUT_MEMORY);
    int size = tcc_add_file(s, object_path(object.fd).c_str()) == 0 ? tcc_relocate(s, nullptr) : -1;
    if (size > 0) {
        image.mapped = size_t(size);
        void* at = mmap(nullptr, image.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) {
            image.error = "could not map memory for the code";
        } else {
            image.at = static_cast<uint8_t*>(at);
            image.size = size_t(size);
        }
    }
    if (image.at != nullptr && tcc_relocate(s, image.at) == 0) {
        void* entry = tcc_get_symbol(s, entry_name);
        if (entry == nullptr)
            image.error = std::string("no entry point ") + entry_name;
        else
            image.entry = uint64_t(static_cast<uint8_t*>(entry) - image.at);
    } else if (image.error.empty()) {
        image.error = "libtcc could not link the code";
    }
    tcc_delete(s);
    return image;
}

void unmap_image(LinkedImage& image) {
    if (image.at != nullptr) munmap(image.at, image.mapped);
    image.at = nullptr;
}

}  // namespace simlang
