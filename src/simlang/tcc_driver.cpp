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
#include <new>
#include <stop_token>
#include <system_error>
#include <thread>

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

bool compile_c_into(const char* c_text, int fd, std::string& errors) {
    TCCState* s = new_state(errors, "-nostdlib -nostdinc");
    if (s == nullptr) {
        errors = "libtcc could not start";
        return false;
    }
    tcc_set_output_type(s, TCC_OUTPUT_OBJ);
    const bool compiled = tcc_compile_string(s, c_text) == 0 && tcc_output_file(s, object_path(fd).c_str()) == 0;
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

// The process's environment as it is now. Inside libsimlang.so `environ` is a copy taken when the library was
// loaded (libc_shims.c), which a later setenv can leave pointing at a freed array.
char** current_environment() {
    static char*** const process_environ = static_cast<char***>(dlsym(RTLD_DEFAULT, "environ"));
    return process_environ != nullptr ? *process_environ : environ;
}

// The text, with its NUL, goes in a file of its own, the child's standard input, which the child maps; the
// object file is its standard output.
bool start_child_compile(const std::string& c_text, TccObject& object, ChildCompile& child) {
    const int text = memfd_create("simlang-c-text", MFD_CLOEXEC);
    int ends[2] = {-1, -1};
    bool started = false;
    if (text >= 0 && write_all_to(text, c_text.c_str(), c_text.size() + 1) && pipe2(ends, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, text, STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, object.fd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, ends[1], STDERR_FILENO);
        const std::string& program = c_compiler_path();
        char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
        pid_t pid = -1;
        started = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, current_environment()) == 0;
        posix_spawn_file_actions_destroy(&actions);
        if (started)
            child = {pid, ends[0], {}};
        else
            close(ends[0]);
        close(ends[1]);
    }
    if (text >= 0) close(text);
    if (!started) object.error = "could not start a compiling process";
    return started;
}

// Reads the child's messages until it has ended (closed its standard error); false when it is past its time
// first. A stop (the compile given up) ends the child at once.
bool await_child_compile(ChildCompile& child, const std::stop_token& stop) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(CHILD_COMPILE_SECONDS);
    const std::stop_callback end_child(stop, [&child] { kill(child.pid, SIGKILL); });
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{child.messages, POLLIN, 0};
        if (poll(&ready, 1, int(std::min<int64_t>(left.count(), 1000)) + 1) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(child.messages, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return true;
        child.messages_read.append(buffer, size_t(n));
    }
}

// Waits for the child, ended first when `kill_first`; its exit status.
int reap_child(ChildCompile& child, bool kill_first) {
    close(child.messages);
    if (kill_first) kill(child.pid, SIGKILL);
    int status = 0;
    while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child.pid = -1;
    return status;
}

// Waits for the ended child; its messages are its error when it failed.
void settle_child_compile(ChildCompile& child, TccObject& object, bool timed_out) {
    const int status = reap_child(child, timed_out);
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

void compile_here(const std::string& c_text, TccObject& object) {
    object.fd = new_object_file(object.error);
    if (object.fd >= 0 && !compile_c_into(c_text.c_str(), object.fd, object.error)) close_object(object);
}

// The parts not yet taken: the children's threads take them from the front, this process from the back (the
// caller puts the largest texts first), so that the children, which start later, get the larger ones.
struct PartQueue {
    std::mutex lock{};
    size_t front = 0;
    size_t back = 0;
    std::vector<size_t> left_here{};  // parts for which no process could be started
};

bool take_front(PartQueue& queue, size_t& part) {
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.front == queue.back) return false;
    part = queue.front++;
    return true;
}

bool take_back(PartQueue& queue, size_t& part) {
    std::lock_guard<std::mutex> guard(queue.lock);
    if (queue.front == queue.back) return false;
    part = --queue.back;
    return true;
}

// Compiles the part in a child process; one for which none can be started (a limit reached) is left to
// this process.
void compile_in_child(const std::string& c_text, TccObject& object, size_t part, PartQueue& queue,
                      const std::stop_token& stop) {
    ChildCompile child;
    try {
        object.fd = new_object_file(object.error);
        if (object.fd < 0) return;
        if (!start_child_compile(c_text, object, child)) {
            close_object(object);
            object.error.clear();
            std::lock_guard<std::mutex> guard(queue.lock);
            queue.left_here.push_back(part);
            return;
        }
        const bool in_time = await_child_compile(child, stop);
        settle_child_compile(child, object, !in_time);
    } catch (const std::bad_alloc&) {
        if (child.pid >= 0) reap_child(child, true);
        close_object(object);
        object.error = "out of memory while compiling";
    }
}

// One thread's children, one after the other, from its `first` part on. The thread is the children's parent,
// whose end ends them (PR_SET_PDEATHSIG), so it lives until its last child has ended.
void compile_in_children(const std::vector<std::string>& c_texts, std::vector<TccObject>& objects, PartQueue& queue,
                         size_t first, const std::stop_token& stop) {
    size_t part = first;
    do {
        compile_in_child(c_texts[part], objects[part], part, queue, stop);
    } while (!stop.stop_requested() && take_front(queue, part));
}

}  // namespace

bool c_compiler_process_exists() { return !c_compiler_path().empty() && access(c_compiler_path().c_str(), X_OK) == 0; }

TccObject compile_c_to_object(const std::string& c_text) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    TccObject object;
    compile_here(c_text, object);
    return object;
}

std::vector<TccObject> compile_c_to_objects(const std::vector<std::string>& c_texts, unsigned at_once) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    std::vector<TccObject> objects(c_texts.size());
    // The first parts are the threads' from the start, so that this process takes none of them.
    const size_t threads = std::min<size_t>(std::max(1u, at_once) - 1, c_texts.empty() ? 0 : c_texts.size() - 1);
    PartQueue queue{};
    queue.front = threads;
    queue.back = c_texts.size();
    {
        // The children start while this process compiles; should it throw, the threads' stop ends them.
        std::vector<std::jthread> children{};
        for (size_t k = 0; k < threads; ++k) {
            try {
                children.emplace_back(
                    [&, k](std::stop_token stop) { compile_in_children(c_texts, objects, queue, k, stop); });
            } catch (const std::system_error&) {
                // No thread to be had: this process compiles the parts kept for those not started.
                std::lock_guard<std::mutex> guard(queue.lock);
                for (size_t part = k; part < threads; ++part) queue.left_here.push_back(part);
                break;
            }
        }
        for (size_t part = 0; take_back(queue, part);) compile_here(c_texts[part], objects[part]);
        for (std::jthread& thread : children) thread.join();
    }
    for (size_t part : queue.left_here) compile_here(c_texts[part], objects[part]);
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
        // Filled at once, the pages come in one call rather than a fault each as libtcc copies the code in.
        void* at =
            mmap(nullptr, image.mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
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
