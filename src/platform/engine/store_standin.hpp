// store_standin: the local stand-in for the store platform. The interface language is the one the game
// hands over (its stored setting), "English" when it has none; the account token is the one the game's token
// store keeps, if any, offered once when start-up asks for a token; achievements are written to
// "achievements.txt" in the save folder, one id a line, each once, and logged.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korvella {

inline constexpr const char* DEFAULT_STORE_LANGUAGE = "English";
inline constexpr const char* ACHIEVEMENTS_FILE = "achievements.txt";

struct StoreStandIn {
    std::string language{};  // empty: DEFAULT_STORE_LANGUAGE
    std::function<std::optional<std::string>()> account_token{};
    std::string save_folder{};  // empty: achievements are only logged
};

void configure_store(StoreStandIn store);

}  // namespace korvella
