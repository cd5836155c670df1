// token_store: where the score-server token lives between runs. It never goes
// into "settings.txt" or a log: the desktop's Secret Service keeps it when one
// answers; otherwise it stays in memory for this session only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace korvella {

struct TokenStore {
    std::function<std::optional<std::string>()> load{};
    // False when nothing kept it; the token then lives in memory only.
    std::function<bool(const std::string& token)> store{};
};

// The Secret Service through libsecret, when a desktop session bus is there;
// otherwise a store that keeps nothing.
TokenStore desktop_token_store();
TokenStore memory_only_token_store();

// The process-wide store; start-up and tests may replace it.
TokenStore& active_token_store();

// The current token for the network thread, which reads no setting: the main
// thread shares it when the settings are loaded and whenever it changes.
void share_server_token(const std::string& token);
std::string shared_server_token();

}  // namespace korvella
