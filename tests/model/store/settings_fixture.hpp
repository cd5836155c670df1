// settings_fixture: a fresh progress store whose save folder is a scratch
// folder (USERPROFILE points there too) and whose token store is a fake that
// records what it was given; everything is put back when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "model/core/model_state.hpp"
#include "model/store/progress_store.hpp"
#include "model/store/settings_file.hpp"
#include "model/store/token_store.hpp"
#include "support/scratch_folder.hpp"

namespace korvella {

struct FakeTokenStore {
    std::optional<std::string> held{};
    bool answers = true;  // false: no Secret Service
    std::vector<std::string> stored{};
};

class SettingsTest : public testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("USERPROFILE");
        old_userprofile_ = old ? std::optional<std::string>(old) : std::nullopt;
        ::setenv("USERPROFILE", scratch.path().c_str(), 1);
        old_save_base_ = global_save_base_path;
        global_save_base_path = scratch.path();
        progress_values() = default_progress_values();
        reset_settings_file_state();
        old_token_store_ = active_token_store();
        active_token_store() = TokenStore{[this] { return tokens.held; },
                                          [this](const std::string& token) {
                                              tokens.stored.push_back(token);
                                              if (tokens.answers) tokens.held = token;
                                              return tokens.answers;
                                          }};
    }

    void TearDown() override {
        active_token_store() = old_token_store_;
        progress_values() = default_progress_values();
        reset_settings_file_state();
        global_save_base_path = old_save_base_;
        if (old_userprofile_) ::setenv("USERPROFILE", old_userprofile_->c_str(), 1);
        else ::unsetenv("USERPROFILE");
    }

    std::string settings_text() const { return scratch.read("settings.txt"); }

    ScratchFolder scratch{};
    FakeTokenStore tokens{};

private:
    std::optional<std::string> old_userprofile_{};
    std::string old_save_base_{};
    TokenStore old_token_store_{};
};

}  // namespace korvella
