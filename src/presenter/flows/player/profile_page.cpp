/*
 * Builds a web address from two stored settings and hands it to a program started as a child
 * process. open_profile_page takes the address from get_profile_url, which passes the stored site
 * and token to make_profile_url, and gives it with the opener's name to the starter. start_program
 * is the default starter, and any function of the same signature can stand in for it. Both
 * failures are logged without the address, because it contains the token.
 */
#include "presenter/flows/player/profile_page.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "model/core/globals.hpp"
#include "model/store/progress_store.hpp"

extern char** environ;

namespace korvella {

namespace {

constexpr std::string_view HTTPS_SCHEME = "https://";

bool is_unreserved(char c) {
    // Explicit ASCII ranges are used because isalnum depends on the locale.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The token stays one query value whatever it holds.
std::string percent_encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string encoded{};
    for (char c : text) {
        if (is_unreserved(c)) {
            encoded += c;
            continue;
        }
        // Where char is signed, a byte above 0x7F would be negative and index outside HEX. As an
        // example, '/' is 0x2F and becomes "%2F".
        const auto byte = static_cast<unsigned char>(c);
        encoded += '%';
        encoded += HEX[byte >> 4];
        encoded += HEX[byte & 0xF];
    }
    return encoded;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only the text is lower-cased, so the prefix must be given in lower case.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// "https://host[:port][/path]" with a host, and nothing that could end the address or start a query.
bool is_https_site(std::string_view site) {
    if (!starts_with_ignoring_case(site, HTTPS_SCHEME)) return false;
    const std::string_view rest = site.substr(HTTPS_SCHEME.size());
    // A slash or a colon straight after the scheme means the host is empty.
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    for (char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        // The first two tests drop blanks, control characters and everything outside ASCII. Text
        // before an '@' counts as user information, so the real host would be what follows it, and
        // browsers treat a backslash like a slash.
        if (byte <= ' ' || byte >= 0x7F || c == '?' || c == '#' || c == '@' || c == '\\') return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> make_profile_url(std::string_view site, std::string_view token) {
    if (!is_https_site(site)) return std::nullopt;
    while (site.ends_with('/')) site.remove_suffix(1);
    // PROFILE_PAGE_PATH brings its own leading slash, so those at the end of the site had to go
    // first.
    return std::string(site) + std::string(PROFILE_PAGE_PATH) + percent_encode(token);
}

std::optional<std::string> get_profile_url() {
    return make_profile_url(get_progress_string(setting_profile_page_address),
                            get_progress_string(setting_server_token));
}

bool open_profile_page(ProgramStarter starter) {
    const std::optional<std::string> url = get_profile_url();
    if (!url) {
        log("Failed to open the profile page: no https address is set in setting_profile_page_address");
        return false;
    }
    if (!starter({BROWSER_OPENER, *url})) {
        log(std::string("Failed to open the profile page: ") + BROWSER_OPENER + " could not be started");
        return false;
    }
    return true;
}

bool start_program(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return false;
    std::vector<char*> argv{};
    // posix_spawnp wants non-const pointers but does not change the strings. They point into
    // arguments, which outlives the call.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array must end with a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    // The error comes back as the return value, not through errno. Success means that the child
    // was started, not that a browser opened; its exit status is not passed on.
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The opener may take a while to hand over to the browser; the frame loop must not wait for it.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, and giving up then would leave the ended child as a
        // zombie.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace korvella
