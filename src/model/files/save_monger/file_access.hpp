// file_access: opening files that another writer may still hold, and reading
// or writing a whole file at once. Failures are FileError, never decode damage:
// a caller must not treat a lock or a read error as a broken file.
#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "model/core/errors.hpp"
#include "model/core/serialize.hpp"

namespace korvella {

inline constexpr int OPEN_ATTEMPTS = 5000;
inline constexpr std::chrono::milliseconds OPEN_PAUSE{1};

// Write and read-write create the file or empty an existing one.
enum FileMode : uint8_t { fm_read = 0, fm_write = 1, fm_read_write = 2 };

// A file that could not be opened, read or written.
struct FileError : ModelError {
    using ModelError::ModelError;
};

struct OpenRetry {
    int attempts = OPEN_ATTEMPTS;
    std::chrono::milliseconds pause = OPEN_PAUSE;
};

// Opening: retries while the open fails, then FileError "File locked: " and the path.
std::fstream open_when_ready(const std::string& path, FileMode mode, const OpenRetry& retry = {});

// Whole files: a missing file reads as no bytes; fallback_path is tried when path is
// not a file and fallback_path is not empty.
ByteString file_get_bytes(const std::string& path, const std::string& fallback_path);
ByteString read_open_file(std::fstream& file, const std::string& path);
void write_file_bytes(const std::string& path, const ByteString& bytes);

}  // namespace korvella
