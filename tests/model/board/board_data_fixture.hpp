// Shared set-up of the tests of the board's derived data: unique custom ids
// (the run's custom prototype map keeps every id for the whole process),
// building schematics and schematic files, and capturing log lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/board/custom_prototype_list.hpp"
#include "model/board/scores.hpp"
#include "model/core/random.hpp"
#include "model/core/schematic.hpp"
#include "model/files/save_monger/file_access.hpp"
#include "model/files/save_monger/save_monger.hpp"
#include "support/temp_folder.hpp"

namespace korvella::board_test {

// Ids above 2^40, so the few ids a test writes by hand never meet them.
inline int64_t unique_custom_id() { return random_int(int64_t{1} << 40, std::numeric_limits<int64_t>::max()); }

inline Component part(ComponentKind kind, Point position, std::vector<uint64_t> settings = {}) {
    Component component{};
    component.kind = kind;
    component.position = position;
    component.permanent_id = new_permanent_id();
    component.settings = std::move(settings);
    return component;
}

inline Component custom_part(int64_t custom_id, Point position) {
    Component component = part(com_custom, position);
    component.custom_id = custom_id;
    return component;
}

// A schematic holding the reserved slot 0 and the given parts.
inline Schematic schematic_of(const std::vector<Component>& parts) {
    Schematic schematic{};
    schematic.components.emplace_back();
    schematic.components.insert(schematic.components.end(), parts.begin(), parts.end());
    return schematic;
}

inline ByteString schematic_file(int64_t custom_id, const Schematic& schematic, const std::string& description = "",
                                 int64_t delay = 7) {
    return state_to_binary(custom_id, schematic, Design{}, 0, delay, true, 1000, description, 0, "", ss_never_uploaded,
                           {});
}

// A version byte the reader knows, followed by bytes that do not decompress.
inline ByteString damaged_file() { return {CURRENT_SCHEMATIC_VERSION, 0xFF, 0xFF, 0xFF, 0x07}; }
inline ByteString newer_version_file() { return {CURRENT_SCHEMATIC_VERSION + 1, 1, 2, 3}; }

inline std::vector<std::string> file_names(const std::string& folder) {
    std::vector<std::string> names{};
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

inline std::string captured_log(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

// A scratch folder; takes the ids a test stored out of the live list and empties the cost store.
class CustomPrototypeTest : public TempFolder {
protected:
    void TearDown() override {
        for (int64_t custom_id : stored_) custom_prototypes_del(custom_id);
        replace_cost_store({});
        TempFolder::TearDown();
    }
    int64_t fresh_id() {
        stored_.push_back(unique_custom_id());
        return stored_.back();
    }
    int64_t track(int64_t custom_id) {
        stored_.push_back(custom_id);
        return custom_id;
    }
    std::vector<int64_t> stored_{};
};

}  // namespace korvella::board_test
