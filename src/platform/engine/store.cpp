#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/engine_internal.hpp"
#include "platform/engine/engine_log.hpp"
#include "platform/engine/game_engine.hpp"
#include "store_standin.hpp"

namespace korvella {

namespace {

StoreStandIn& store() {
    static StoreStandIn state;
    return state;
}

std::optional<std::string> kept_token() {
    if (!store().account_token) return std::nullopt;
    std::optional<std::string> token = store().account_token();
    if (token && token->empty()) return std::nullopt;
    return token;
}

bool file_has_line(const std::string& text, const std::string& line) {
    std::istringstream lines(text);
    for (std::string entry; std::getline(lines, entry);) {
        if (entry == line) return true;
    }
    return false;
}

// Through a temporary file in the same folder and a rename, like every file the game saves.
bool add_achievement_line(const std::filesystem::path& file, const std::string& id) {
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (file_has_line(text, id)) return true;
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += id + "\n";
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())).flush()) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

}  // namespace

void configure_store(StoreStandIn configuration) { store() = std::move(configuration); }

namespace engine {

const char* steam_get_language() {
    return store().language.empty() ? DEFAULT_STORE_LANGUAGE : store().language.c_str();
}

bool store_has_account_token() { return kept_token().has_value(); }

// A token longer than the buffer is refused rather than cut.
int32_t steam_take_account_token(char* buffer, uint32_t* length) {
    if (buffer == nullptr || length == nullptr) return FAIL;
    std::optional<std::string> token = kept_token();
    if (!token || token->size() > *length) return FAIL;
    std::memcpy(buffer, token->data(), token->size());
    if (token->size() < *length) buffer[token->size()] = '\0';
    *length = static_cast<uint32_t>(token->size());
    return SUCCESS;
}

int32_t steam_unlock_achievement(const char* id) {
    if (id == nullptr || *id == '\0') return FAIL;
    engine_log(std::string("Achievement unlocked: ") + id);
    if (store().save_folder.empty()) return SUCCESS;
    std::filesystem::path file = std::filesystem::path(store().save_folder) / ACHIEVEMENTS_FILE;
    if (add_achievement_line(file, id)) return SUCCESS;
    engine_log("Failed to record achievement " + std::string(id) + " in " + file.string());
    return FAIL;
}

}  // namespace engine

}  // namespace korvella
