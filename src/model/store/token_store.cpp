/*
 * Keeps the server token in two separate places. A TokenStore is a pair of functions that load and
 * store it through libsecret, or do nothing when no session bus is set. A mutex-guarded string
 * holds the copy that threads share. Neither updates the other, so a caller that changes the token
 * has to call both.
 */
#include "model/store/token_store.hpp"

#include <libsecret/secret.h>

#include <cstdlib>
#include <mutex>

#include "model/core/globals.hpp"

namespace korvella {

namespace {

const SecretSchema& token_schema() {
    static const SecretSchema schema = {
        "org.korvella.ServerToken",
        SECRET_SCHEMA_NONE,
        {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return schema;
}

// Load, store and clear look the item up by this attribute; with another value, tokens already
// stored would no longer be found.
constexpr const char* PURPOSE = "score_server";

// Logs what failed, never the token.
bool succeeded(GError* error, const char* what) {
    // Success is judged by the error alone, not by the call's return value, so clearing when
    // nothing was stored also succeeds. The error is freed here and must not be used afterwards.
    if (error == nullptr) return true;
    log("Failed to", what, "the server token in the Secret Service:", error->message);
    g_error_free(error);
    return false;
}

std::optional<std::string> load_from_secret_service() {
    GError* error = nullptr;
    gchar* token = secret_password_lookup_sync(&token_schema(), nullptr, &error, "purpose", PURPOSE, nullptr);
    // No error and a null token means that nothing is stored.
    if (!succeeded(error, "read") || token == nullptr) return std::nullopt;
    std::string result = token;
    secret_password_free(token);
    return result;
}

bool store_in_secret_service(const std::string& token) {
    GError* error = nullptr;
    // An empty token removes the stored item instead of saving an empty password.
    if (token.empty()) {
        secret_password_clear_sync(&token_schema(), nullptr, &error, "purpose", PURPOSE, nullptr);
        return succeeded(error, "clear");
    }
    secret_password_store_sync(&token_schema(), SECRET_COLLECTION_DEFAULT, "Korvella score server token",
                               token.c_str(), nullptr, &error, "purpose", PURPOSE, nullptr);
    return succeeded(error, "store");
}

}  // namespace

TokenStore memory_only_token_store() {
    return {[] { return std::optional<std::string>{}; }, [](const std::string&) { return false; }};
}

// Without a session bus there is no Secret Service, and asking would try to start one.
TokenStore desktop_token_store() {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || *bus == '\0') return memory_only_token_store();
    return {load_from_secret_service, store_in_secret_service};
}

// The bus is looked up once, on the first call. The reference lets a caller assign another store;
// nothing here locks that assignment.
TokenStore& active_token_store() {
    static TokenStore store = desktop_token_store();
    return store;
}

namespace {

struct SharedToken {
    std::mutex mutex{};
    std::string token{};
};

SharedToken& shared_token() {
    static SharedToken cell;
    return cell;
}

}  // namespace

void share_server_token(const std::string& token) {
    SharedToken& cell = shared_token();
    const std::lock_guard lock(cell.mutex);
    cell.token = token;
}

// Returns a copy made under the lock, so a later share_server_token cannot change it in the
// reader's hands.
std::string shared_server_token() {
    SharedToken& cell = shared_token();
    const std::lock_guard lock(cell.mutex);
    return cell.token;
}

}  // namespace korvella
