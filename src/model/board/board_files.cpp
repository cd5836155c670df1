/*
 * Gives the board layer its reads, listings and whole-file writes. The questions and reads first
 * wait for pending saves at their path, so they don't look at a file whose save is still under
 * way. Replacing writes hand the bytes to the text-file helpers or rename a finished temporary
 * file over the target. Setting aside and copying instead try numbered names in turn until one is
 * free.
 */
#include "model/board/board_files.hpp"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "model/core/globals.hpp"
#include "model/store/saver.hpp"
#include "model/store/text_files.hpp"

namespace fs = std::filesystem;

namespace korvella {

namespace {

constexpr size_t CHUNK_SIZE = 64 * 1024;

std::string_view as_text(const ByteString& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string numbered(const std::string& base, int n) { return n == 0 ? base : base + "_" + std::to_string(n); }

}  // namespace

bool is_file_at(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool is_folder_at(const std::string& path) {
    wait_for_saves_at(path);
    std::error_code error;
    // Asks about the entry itself without following a link, so a link to a folder reports as a
    // link and fails the test. is_file_at does follow links.
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

std::vector<std::string> list_plain_folders(const std::string& folder) {
    std::vector<std::string> names{};
    if (!is_folder_at(folder)) return names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // Kept apart from the loop's error, so an entry whose type can't be read is skipped
        // instead of ending the listing.
        std::error_code type_error;
        if (it->symlink_status(type_error).type() == fs::file_type::directory) {
            names.push_back(it->path().filename().string());
        }
    }
    if (error) throw FileError("Failed to list " + folder + ": " + error.message());
    std::sort(names.begin(), names.end());
    return names;
}

ByteString read_whole_file(const std::string& path) {
    wait_for_saves_at(path);
    return file_get_bytes(path, "");
}

void read_file_chunks(const std::string& path, uint64_t limit, const ChunkSink& take) {
    wait_for_saves_at(path);
    std::fstream file = open_when_ready(path, fm_read);
    std::array<char, CHUNK_SIZE> chunk{};
    uint64_t left = limit;
    while (file && left > 0) {
        // Capped by what is left of the limit: with 100000 bytes allowed, the reads ask for 65536
        // and then 34464. A short read at the end of the file is still passed on, and then the
        // stream's fail state ends the loop.
        file.read(chunk.data(), static_cast<std::streamsize>(std::min<uint64_t>(chunk.size(), left)));
        auto got = static_cast<size_t>(file.gcount());
        if (got > 0) take(reinterpret_cast<const uint8_t*>(chunk.data()), got);
        left -= got;
    }
    // Reaching the end sets the eof and fail bits but not bad, so a file shorter than the limit is
    // no error.
    if (file.bad()) throw FileError("Failed to read " + path);
}

void replace_file(const std::string& path, const std::function<void(const ChunkSink& put)>& produce) {
    write_file_in_pieces(path, [&](const TextSink& put) {
        produce([&](const uint8_t* data, size_t size) { put({reinterpret_cast<const char*>(data), size}); });
    });
}

void replace_file_bytes(const std::string& path, const ByteString& bytes) {
    write_file_atomically(path, as_text(bytes));
}

void replace_file_bytes_through(const std::string& path, const std::string& temporary_path, const ByteString& bytes) {
    write_file_atomically(temporary_path, as_text(bytes));
    if (::rename(temporary_path.c_str(), path.c_str()) == 0) return;
    // The message is built before the unlink, which could overwrite errno.
    FileError error("Failed to replace " + path + ": " + std::strerror(errno));
    ::unlink(temporary_path.c_str());
    throw error;
}

std::optional<std::string> move_aside_as_broken(const std::string& path) {
    // Tries the plain name first, then suffixes _1 to _999.
    for (int n = 0; n < FREE_NAME_ATTEMPTS; ++n) {
        std::string target = numbered(path + "_broken", n);
        if (rename_no_replace(path, target)) return target;
    }
    log("Failed to set aside " + path + ": every broken name is taken");
    return std::nullopt;
}

std::optional<std::string> create_free_copy(const std::string& folder, const std::string& stem,
                                            const std::string& extension, const ByteString& bytes) {
    for (int n = 0; n < FREE_NAME_ATTEMPTS; ++n) {
        std::string target = folder + "/" + numbered(stem, n) + extension;
        if (create_file_exclusively(target, as_text(bytes))) return target;
    }
    log("Failed to copy " + folder + "/" + stem + extension + ": every numbered name is taken");
    return std::nullopt;
}

}  // namespace korvella
