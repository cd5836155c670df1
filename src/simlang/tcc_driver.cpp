#include "tcc_driver.hpp"

#include <libtcc.h>
#include <sys/mman.h>
#include <unistd.h>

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

}  // namespace

TccObject compile_c_to_object(const std::string& c_text) {
    std::lock_guard<std::mutex> guard(tcc_lock());
    TccObject object;
    TCCState* s = new_state(object.error, "-nostdlib -nostdinc");
    if (s == nullptr) {
        object.error = "libtcc could not start";
        return object;
    }
    tcc_set_output_type(s, TCC_OUTPUT_OBJ);
    int fd = -1;
    if (tcc_compile_string(s, c_text.c_str()) == 0) {
        fd = memfd_create("simlang-object", MFD_CLOEXEC);
        if (fd < 0) object.error = "could not create an in-memory file";
        else if (tcc_output_file(s, object_path(fd).c_str()) != 0) {
            close(fd);
            fd = -1;
        }
    }
    tcc_delete(s);
    object.fd = fd;
    return object;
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
        if (entry == nullptr) image.error = std::string("no entry point ") + entry_name;
        else image.entry = uint64_t(static_cast<uint8_t*>(entry) - image.at);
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
