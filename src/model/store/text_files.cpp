/*
 * Whole-file reading, replacing, creating and moving on top of POSIX calls, with failures thrown
 * as FileError. These operations first call wait_for_saves_at for the paths they touch. Both
 * writers end in write_file_in_pieces, which clears old leftovers from the folder, fills a
 * temporary sibling, flushes it and renames it over the target. The sibling's name ties the parts
 * together: temporary_sibling builds it and is_temporary_file_name must recognise it, so the two
 * have to change together.
 */
#include "model/store/text_files.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/store/saver.hpp"

namespace korvella {

namespace {

// Reads errno, so call it straight after the failed call, before anything else can overwrite the
// value.
std::string os_error(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Closes on every path out, so an early throw leaks nothing.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

void write_all(int fd, std::string_view content, const std::string& path) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0 && errno == EINTR) continue;
        // Zero counts as a failure too; retrying it could loop forever.
        if (written <= 0) throw FileError(os_error("Failed to write", path));
        // A write may take only part of the content; the next round goes on with the rest.
        content.remove_prefix(static_cast<size_t>(written));
    }
}

std::string read_all(int fd, const std::string& path) {
    std::string content;
    char chunk[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(os_error("Failed to read", path));
        if (got == 0) return content;
        content.append(chunk, static_cast<size_t>(got));
    }
}

constexpr std::string_view TEMPORARY_INFIX = ".tmp-";
constexpr size_t TEMPORARY_SUFFIX_LENGTH = 6;  // mkstemp's XXXXXX

// A temporary name beside the target that no other writer picks.
std::string temporary_sibling(const std::string& path, FileDescriptor& file) {
    std::filesystem::path target(path);
    // For "settings.txt" this gives ".settings.txt.tmp-XXXXXX". mkstemp needs the X run at the
    // very end and overwrites it in place, so pattern afterwards holds the real name. Staying in
    // the target's folder keeps the later rename within one directory.
    std::string name = "." + target.filename().string() + std::string(TEMPORARY_INFIX) +
                       std::string(TEMPORARY_SUFFIX_LENGTH, 'X');
    std::string pattern = (target.parent_path() / name).string();
    file.fd = ::mkstemp(pattern.data());
    if (file.fd < 0) throw FileError(os_error("Failed to create a temporary file for", path));
    return pattern;
}

bool is_stale(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    // is_regular_file follows links, hence the separate symlink test: a link is never stale,
    // whatever it points to.
    if (!entry.is_regular_file(error) || entry.is_symlink(error)) return false;
    std::filesystem::file_time_type written = entry.last_write_time(error);
    return !error && std::filesystem::file_time_type::clock::now() - written > STALE_TEMPORARY_AGE;
}

bool is_alphanumeric(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::optional<std::string> read_text_file(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    // Tested before error, because status may set error for a missing path as well, and that case
    // must give nothing instead of a throw.
    if (status.type() == std::filesystem::file_type::not_found) return std::nullopt;
    if (error) throw FileError("Failed to read " + path + ": " + error.message());
    if (!std::filesystem::is_regular_file(status)) throw FileError("Not a file: " + path);
    FileDescriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) throw FileError(os_error("Failed to open", path));
    return read_all(file.fd, path);
}

void write_file_atomically(const std::string& path, std::string_view content, unsigned mode) {
    write_file_in_pieces(path, [&](const TextSink& put) { put(content); }, mode);
}

bool is_temporary_file_name(std::string_view name) {
    // Where the infix must start, counted from the end: ".a.tmp-Ab12Cd" has 13 characters, less 6
    // and 5 leaves 2. At least 2 is required, for the dot and one character of the target's name.
    // The min keeps a short name from wrapping below zero; it yields 0 and is refused.
    size_t infix = name.size() - std::min(name.size(), TEMPORARY_SUFFIX_LENGTH + TEMPORARY_INFIX.size());
    if (infix < 2 || name[0] != '.' || name.substr(infix, TEMPORARY_INFIX.size()) != TEMPORARY_INFIX) return false;
    std::string_view suffix = name.substr(infix + TEMPORARY_INFIX.size());
    return std::all_of(suffix.begin(), suffix.end(), is_alphanumeric);
}

void remove_stale_temporary_files(const std::string& folder) {
    std::error_code error;
    // A bare file name has an empty parent path, which stands for the current folder.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        if (!is_temporary_file_name(it->path().filename().string()) || !is_stale(*it)) continue;
        std::error_code ignored;
        std::filesystem::remove(it->path(), ignored);
    }
}

// The temporary file starts private (mkstemp), so a private file is never readable by others on the way.
void write_file_in_pieces(const std::string& path, const std::function<void(const TextSink& put)>& produce,
                          unsigned mode) {
    wait_for_saves_at(path);
    remove_stale_temporary_files(std::filesystem::path(path).parent_path().string());
    FileDescriptor file{};
    std::string temporary = temporary_sibling(path, file);
    try {
        // Pieces go straight to the descriptor, so an exception from produce also lands in the
        // catch below and the target stays untouched.
        produce([&](std::string_view piece) { write_all(file.fd, piece, path); });
        // Flushed before the rename, so that the new name does not reach the disk ahead of its
        // contents.
        if (::fsync(file.fd) != 0) throw FileError(os_error("Failed to flush", path));
        ::fchmod(file.fd, static_cast<mode_t>(mode));
        if (::rename(temporary.c_str(), path.c_str()) != 0) throw FileError(os_error("Failed to replace", path));
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

bool create_file_exclusively(const std::string& path, std::string_view content) {
    wait_for_saves_at(path);
    // O_EXCL makes the test and the creation one step, so of two callers racing for a name only
    // one gets true.
    FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) {
        if (errno == EEXIST) return false;
        throw FileError(os_error("Failed to create", path));
    }
    // From here on the file is this call's own, so a failed write may delete it; the EEXIST return
    // above leaves an existing file alone.
    try {
        write_all(file.fd, content, path);
    } catch (...) {
        ::unlink(path.c_str());
        throw;
    }
    return true;
}

bool rename_no_replace(const std::string& from, const std::string& to) {
    wait_for_saves_at(from);
    wait_for_saves_at(to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // These two codes lead on to the fallback below; others, such as a move across file systems,
    // throw.
    if (errno != EINVAL && errno != ENOSYS) throw FileError(os_error("Failed to move " + from + " to", to));
    // File systems without the no-replace flag: test first, then move.
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) throw FileError(os_error("Failed to move " + from + " to", to));
    return true;
}

}  // namespace korvella
