/*
 * Reads and writes whole files through one opener that keeps trying until the file can be opened.
 * file_get_bytes picks the source, opens it and passes the stream to read_open_file;
 * write_file_bytes uses the same opener in a mode that empties the file first.
 */
#include "model/files/save_monger/file_access.hpp"

#include <array>
#include <filesystem>
#include <system_error>
#include <thread>

namespace korvella {

namespace {

constexpr size_t READ_CHUNK = 64 * 1024;

std::ios::openmode open_mode(FileMode mode) {
    switch (mode) {
    case fm_read: return std::ios::in | std::ios::binary;
    case fm_write: return std::ios::out | std::ios::trunc | std::ios::binary;
    case fm_read_write: return std::ios::in | std::ios::out | std::ios::trunc | std::ios::binary;
    }
    internal_fault("unknown file mode");
}

// Directories and missing paths are not files to read.
bool is_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::fstream open_when_ready(const std::string& path, FileMode mode, const OpenRetry& retry) {
    for (int tries = 1;; ++tries) {
        std::fstream file(path, open_mode(mode));
        if (file.is_open()) return file;
        // Tested after an attempt, so even a count of 0 tries once. The defaults, 5000 attempts 1
        // ms apart, wait about five seconds or more.
        if (tries >= retry.attempts) throw FileError("File locked: " + path);
        std::this_thread::sleep_for(retry.pause);
    }
}

ByteString file_get_bytes(const std::string& path, const std::string& fallback_path) {
    std::string source = path;
    // Checked before opening, since a missing file would otherwise use up all the retries and end
    // in FileError.
    if (!is_file(path)) {
        if (fallback_path.empty() || !is_file(fallback_path)) return {};
        source = fallback_path;
    }
    std::fstream file = open_when_ready(source, fm_read);
    return read_open_file(file, source);
}

// Reads to the end rather than trusting a size taken first: a file that changes
// meanwhile gives the bytes really read, never a zero-filled tail.
ByteString read_open_file(std::fstream& file, const std::string& path) {
    ByteString bytes{};
    std::array<char, READ_CHUNK> chunk{};
    while (file) {
        file.read(chunk.data(), chunk.size());
        // gcount is what this read delivered: a file of 100000 bytes arrives as 65536 and then
        // 34464.
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + file.gcount());
    }
    // The short read at the end sets the fail bit as well, so only bad() marks a real error.
    if (file.bad()) throw FileError("Failed to read " + path);
    return bytes;
}

void write_file_bytes(const std::string& path, const ByteString& bytes) {
    std::fstream file = open_when_ready(path, fm_write);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a failed write may show only now; the test has to follow it.
    file.close();
    if (file.fail()) throw FileError("Failed to write " + path);
}

}  // namespace korvella
