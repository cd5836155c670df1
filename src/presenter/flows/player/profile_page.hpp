// profile_page: the address of the player's profile page on the score
// server's web site, and opening it in the desktop's browser. The address
// carries the account token, which the page needs to log the player in: it is
// built only for an https site, handed to the browser opener as one argument
// (no shell), and never logged or shown. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvella {

inline constexpr std::string_view PROFILE_PAGE_PATH = "/auth?token=";
inline constexpr const char* BROWSER_OPENER = "xdg-open";

// The site of `setting_profile_page_address` joined with "/auth?token=" and the stored token,
// percent-encoded; nothing unless the site is an https address with a host.
std::optional<std::string> get_profile_url();
// The same for a given site and token.
std::optional<std::string> make_profile_url(std::string_view site, std::string_view token);

// Starts a program found on PATH with these arguments, without a shell, and reaps it when it ends; false when
// it could not be started.
bool start_program(const std::vector<std::string>& arguments);
using ProgramStarter = bool (*)(const std::vector<std::string>& arguments);

// Opens the profile page through the starter; false, with a log line that leaves the address out, when there
// is no https site or the opener cannot be started.
bool open_profile_page(ProgramStarter starter = &start_program);

}  // namespace korvella
