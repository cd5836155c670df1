// campaign_fixture: a campaign written by the test into a scratch folder:
// level folders with their files, and campaign map circuits built on a board
// in memory (level gates and logic joined by wires). The globals the loading
// touches are put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "model/board/board_fixture.hpp"
#include "model/board/schematics.hpp"
#include "model/core/model_state.hpp"
#include "support/scratch_folder.hpp"

namespace korvella::campaign_test {

// A campaign map on a board: pins of a level gate at (x - 4, y) in and (x + 4, y) out; of an AND gate at
// (x - 1, y - 1) and (x - 1, y + 1) in and (x + 2, y) out; of a NOT gate at (x - 1, y) in and (x + 2, y) out.
struct CampaignMap {
    Schematic map = board_test::empty_schematic(32767);

    int64_t gate(const std::string& label, Point at, ComponentKind kind = com_level_gate) {
        return board_add_component(map, {.kind = kind, .position = at, .user_label = label});
    }
    int64_t part(ComponentKind kind, Point at) { return board_add_component(map, {.kind = kind, .position = at}); }
    void wire(std::initializer_list<Point> corners) { board_test::add_plain_wire(map, board_test::path_through(corners)); }
};

class CampaignTest : public testing::Test {
protected:
    void SetUp() override {
        board_test::reset_board_globals();
        campaign_name = folder();
    }
    void TearDown() override {
        campaign_name = "campaign";
        campaign = {};
        level_progress.clear();
        board_test::reset_board_globals();
    }

    std::string folder() const { return scratch.path("campaign"); }
    std::string level_folder(const std::string& id) const { return folder() + "/" + id; }
    // A level folder with its description.
    void add_level(const std::string& id, const std::string& meta = "") const {
        scratch.write("campaign/" + id + "/meta.txt", meta);
    }
    void write(const std::string& name, const std::string& text) const { scratch.write("campaign/" + name, text); }
    void save_map(const CampaignMap& built) const {
        std::filesystem::create_directories(folder() + "/main");
        save_state(folder() + "/main/circuit.data", built.map, 1, 0, "", 0, ss_never_uploaded);
    }

    ScratchFolder scratch{};
};

}  // namespace korvella::campaign_test
