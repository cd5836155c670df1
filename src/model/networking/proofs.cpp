/*
 * Keeps proofs as files whose names carry the level id and the expected score. store_proof builds
 * such a name from a request. send_all_proofs lists the folder, and resend_proof takes each name
 * apart, sends the bytes with the current token and passes the answer on under the level and score
 * from the name. delete_proof rebuilds the file name from those answer fields, so a name has to
 * come through proof_file_name and parse_proof_file_name unchanged. No state lives here between
 * calls; the folder is the record.
 */
#include "model/networking/proofs.hpp"

#include <charconv>
#include <exception>
#include <filesystem>
#include <system_error>
#include <vector>

#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/networking/request_encoding.hpp"
#include "model/store/text_files.hpp"

namespace korvella {

namespace fs = std::filesystem;

namespace {

std::string_view as_text(const ByteString& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Turns a FileError into false, so callers choose whether a failed write matters: store_proof
// reports it, read_bare_proof goes on without it.
bool write_private_file(const std::string& path, const ByteString& bytes) {
    try {
        write_file_atomically(path, as_text(bytes), PRIVATE_FILE_MODE);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

// An absent file and an unreadable one give the same empty result. The bytes pass through a
// std::string, which keeps its length, so zero bytes inside a request survive.
std::optional<ByteString> read_proof_file(const std::string& path) {
    try {
        std::optional<std::string> text = read_text_file(path);
        if (!text) return std::nullopt;
        return ByteString(text->begin(), text->end());
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// The whole text has to be one number that fits 64 bits: "12" gives 12 and "-1" gives -1, while
// "", "12a", "+1" and an overflowing number give nothing.
std::optional<int64_t> parse_decimal(std::string_view text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// n underscores give n + 1 pieces, empty ones included: "a__b" becomes "a", "" and "b". The pieces
// are views into `text` and must not outlive it.
std::vector<std::string_view> split_at_underscores(std::string_view text) {
    std::vector<std::string_view> pieces{};
    for (size_t start = 0;;) {
        size_t underscore = text.find('_', start);
        if (underscore == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, underscore - start));
        start = underscore + 1;
    }
}

// Listed first and served after: rewriting a proof must not show it to the listing a second time.
std::vector<fs::path> list_plain_files(const std::string& folder) {
    std::vector<fs::path> files{};
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        std::error_code status_error;
        // symlink_status does not follow links, so a symbolic link is skipped even when it points
        // at a regular file. An entry whose status cannot be read is skipped too, without ending
        // the listing.
        if (fs::is_regular_file(listing->symlink_status(status_error))) files.push_back(listing->path());
    }
    return files;
}

// The answer to a re-sent proof: a validation answer unless the server's bytes say otherwise.
ServerResponse read_proof_answer(Connection& connection, const ExchangeSettings& settings) {
    std::optional<ByteString> body = read_frame(connection, settings);
    std::optional<ServerResponse> answer = body ? decode_answer(*body) : std::nullopt;
    return answer ? *answer : failed_answer(req_validate_schematic);
}

// The proof's bytes without any token, rewritten so when it held one; nothing when they are no request.
std::optional<ByteString> read_bare_proof(const std::string& path) {
    std::optional<ByteString> stored = read_proof_file(path);
    if (!stored) return std::nullopt;
    try {
        ByteString bare = with_account_token(*stored, "");
        // The result of the write is ignored: if it fails, the bare bytes are still sent now, and
        // the next round finds the token in the file and tries again.
        if (bare != *stored) write_private_file(path, bare);
        return bare;
    } catch (const RangeError&) {
        return std::nullopt;
    }
}

bool is_stop_pulled(const ExchangeSettings& settings) { return settings.stop != nullptr && settings.stop->pulled; }

// False when the stop cut the re-send short: it told the server nothing for sure, so it says nothing.
bool resend_proof(const fs::path& path, const std::string& account_token, const ExchangeSettings& settings,
                  const ResponseSink& put) {
    std::optional<ProofName> name = parse_proof_file_name(path.filename().string());
    // The folder may hold other files; true here means "carry on with the next one", not that
    // something was sent.
    if (!name) return true;
    std::optional<ByteString> bare = read_bare_proof(path.string());
    if (!bare) return true;
    // The token goes into a copy in memory only; the file keeps the bare bytes.
    std::optional<Connection> connection = deliver(with_account_token(*bare, account_token), settings);
    // Without a connection the round still goes on to the next proof, unless the stop was pulled.
    if (!connection) return !is_stop_pulled(settings);
    ServerResponse answer = read_proof_answer(*connection, settings);
    // A failure while the stop is pulled may come from the stop itself, so it is not passed on as
    // the server's verdict. A success that arrived before the cut still goes to `put`.
    if (!answer.success && is_stop_pulled(settings)) return false;
    if (answer.kind != req_validate_schematic) {
        log("Invalid request stored as proof");
        return true;
    }
    // The answer's body has no level or score, and the request's body leaves the expected score
    // out, so the file name is the source for these four fields. delete_proof needs them to find
    // this file again.
    answer.validation_level = name->level_id;
    answer.validation_expected_gate = name->gate;
    answer.validation_expected_delay = name->delay;
    answer.validation_expected_cycle = name->cycle;
    put(std::move(answer));
    return true;
}

}  // namespace

bool can_name_proof(std::string_view level_id) {
    if (level_id.find('/') != std::string_view::npos || level_id.find("..") != std::string_view::npos) return false;
    for (char c : level_id) {
        // Compared as unsigned, so the bytes of UTF-8 letters, 0x80 and up, pass; a signed char
        // would make them negative and refuse them as control bytes.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return true;
}

// Both overloads have to yield equal names for a request and its answer, or delete_proof would
// look for another file than store_proof wrote.
ProofName proof_name_of(const ServerRequest& request) {
    return {request.validation_info.level_name, request.validation_expected_gate, request.validation_expected_delay,
            request.validation_expected_cycle};
}

ProofName proof_name_of(const ServerResponse& answer) {
    return {answer.validation_level, answer.validation_expected_gate, answer.validation_expected_delay,
            answer.validation_expected_cycle};
}

std::string proof_file_name(const ProofName& name) {
    return std::string(PROOF_PREFIX) + name.level_id + "_" + std::to_string(name.gate) + "_" +
           std::to_string(name.delay) + "_" + std::to_string(name.cycle) + std::string(PROOF_SUFFIX);
}

std::optional<ProofName> parse_proof_file_name(std::string_view file_name) {
    // The size test keeps the subtraction below from wrapping around.
    if (file_name.size() < PROOF_PREFIX.size() + PROOF_SUFFIX.size() || !file_name.starts_with(PROOF_PREFIX) ||
        !file_name.ends_with(PROOF_SUFFIX)) {
        return std::nullopt;
    }
    std::string_view middle =
        file_name.substr(PROOF_PREFIX.size(), file_name.size() - PROOF_PREFIX.size() - PROOF_SUFFIX.size());
    std::vector<std::string_view> pieces = split_at_underscores(middle);
    if (pieces.size() < 3) return std::nullopt;
    // Counting from the end lets a level id hold underscores. "validation_proof_a_b_2_5_1.req"
    // gives the pieces a, b, 2, 5, 1, so first_number is 2, the score is 2, 5, 1 and the id is
    // joined again as "a_b".
    size_t first_number = pieces.size() - 3;
    std::optional<int64_t> gate = parse_decimal(pieces[first_number]);
    std::optional<int64_t> delay = parse_decimal(pieces[first_number + 1]);
    std::optional<int64_t> cycle = parse_decimal(pieces[first_number + 2]);
    if (!gate || !delay || !cycle) return std::nullopt;
    ProofName name{"", *gate, *delay, *cycle};
    for (size_t i = 0; i < first_number; ++i) {
        if (i > 0) name.level_id += "_";
        name.level_id += pieces[i];
    }
    // The same rule as for writing, so a name taken from the folder never yields an id that
    // store_proof would have refused.
    if (!can_name_proof(name.level_id)) return std::nullopt;
    return name;
}

bool store_proof(const std::string& save_folder, const ServerRequest& request, const ByteString& encoded) {
    ProofName name = proof_name_of(request);
    if (!can_name_proof(name.level_id)) return false;
    // Folder and name are joined without a separator, so `save_folder` has to end in one.
    return write_private_file(save_folder + proof_file_name(name), encoded);
}

bool send_all_proofs(const std::string& save_folder, const std::string& account_token, const ExchangeSettings& settings,
                     const ResponseSink& put) {
    for (const fs::path& path : list_plain_files(save_folder)) {
        if (is_stop_pulled(settings)) return false;
        try {
            // False comes only from a pulled stop, so it ends the round; an ordinary failure
            // returns true or throws, and the loop moves on to the next file.
            if (!resend_proof(path, account_token, settings, put)) return false;
        } catch (const std::exception&) {
            // A proof that cannot be re-sent stays for the next time.
        }
    }
    return true;
}

// Only a success means the server has the solution; a dropped connection must not lose it.
bool delete_proof(const ServerResponse& answer) {
    if (!answer.success || answer.kind != req_validate_schematic) return false;
    ProofName name = proof_name_of(answer);
    if (!can_name_proof(name.level_id)) return false;
    std::error_code error;
    // With the error_code overload a failed removal gives false instead of throwing.
    return fs::remove(global_save_base_path + "/" + proof_file_name(name), error);
}

}  // namespace korvella
