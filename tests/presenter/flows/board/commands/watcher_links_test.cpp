/*
 * Checks how watchers such as probes, screens and RAMs find, accept and store what they show.
 * get_component_best_watchee goes from a board point to a component or one of its parts,
 * is_valid_watchee decides whether a watcher may show it, and the link functions write it into a
 * slot of linked_components. get_watcher_source goes back from a slot to a board point. A watchee
 * is a component index with a part index, -1 meaning the component as a whole; a watcher is a
 * component index with a slot. Slots hold permanent ids, not indexes, so going back means
 * searching the board.
 */
#include "presenter/flows/board/commands/watcher_links.hpp"

#include <gtest/gtest.h>

#include "model/board/component_cells.hpp"
#include "model/game/utilities/build_services.hpp"
#include "presenter/flows/board/queries/helper_fixture.hpp"

namespace korvella {
namespace {

class WatcherLinks : public test::HelperTest {
protected:
    // The word size matters for watchers: an ordinary link takes over the watcher's size, not the
    // size of what it shows.
    int64_t add_kind(ComponentKind kind, int64_t permanent = 0, Bits word_size = Bits{8}) {
        return add(Component{.kind = kind, .permanent_id = PermanentId{permanent}, .word_size = word_size});
    }
    // A custom component at (10, 10), turned once, with two watchable parts 2 cells left and right of it
    // before turning: on the board 2 cells above and below.
    int64_t add_custom_with_parts() {
        Component custom{.kind = com_custom, .position = {10, 10}, .rotation = 1, .permanent_id = PermanentId{0x40}};
        custom.linked_indexes = {LinkedIndex{.position = {-2, 0}, .custom_permanent_id = PermanentId{0x3}},
                                 LinkedIndex{.position = {2, 0}, .custom_permanent_id = PermanentId{0x5}}};
        const int64_t id = add(custom);
        // The cell lookup is filled by hand for (10, 7) to (10, 13), one cell beyond each part, so
        // points that are not on a part still find the component.
        for (int16_t y = 7; y <= 13; ++y) set_value(board_lookups.component_at_cell, {10, y}, id);
        return id;
    }
    // The reference points into the component list, so do not keep it across an add, which may
    // move the list's storage.
    const Component& at(int64_t id) const { return model_ctx.schematic.components[size_t(id)]; }
    std::vector<LinkedComponent>& component_links(int64_t id) {
        return model_ctx.schematic.components[size_t(id)].linked_components;
    }
};

TEST_F(WatcherLinks, TheNearestPartOfACustomComponentWinsAndTiesGoToTheFirst) {
    const int64_t custom = add_custom_with_parts();
    struct Case {
        const char* name;
        Point point;
        int64_t index;
    };
    // On the board the parts lie at (10, 8) and (10, 12). From (10, 7) the distances are 1 and 5,
    // from (10, 13) they are 5 and 1, and from (10, 10) both are 2, where the first part wins.
    const Case cases[] = {
        {"near the first part", {10, 7}, 0},
        {"near the second part", {10, 13}, 1},
        {"halfway", {10, 10}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<BestWatchee> best = get_component_best_watchee(model_ctx, c.point);
        ASSERT_TRUE(best.has_value());
        EXPECT_EQ(best->watchee, (WatcheeId{custom, c.index}));
        EXPECT_EQ(best->component, at(custom));
    }
}

TEST_F(WatcherLinks, OnlyAComponentOnTheBoardIsACandidate) {
    const int64_t reg = add_kind(com_register_word);
    set_value(board_lookups.component_at_cell, {1, 1}, reg);
    set_value(board_lookups.component_at_cell, {2, 2}, 99);  // stale: past the last component
    set_value(board_lookups.component_at_cell, {3, 3}, -1);
    EXPECT_EQ(get_component_best_watchee(model_ctx, {1, 1})->watchee, (WatcheeId{reg, -1}));
    EXPECT_FALSE(get_component_best_watchee(model_ctx, {2, 2}).has_value());
    EXPECT_FALSE(get_component_best_watchee(model_ctx, {3, 3}).has_value());
    // This cell was never written, and an unset cell counts as having no component.
    EXPECT_FALSE(get_component_best_watchee(model_ctx, {4, 4}).has_value());
    // Without parts the search falls back to the whole component, index -1. It is still a mere
    // candidate: is_valid_watchee refuses the same pair in the next test.
    const int64_t bare = add(Component{.kind = com_custom});
    set_value(board_lookups.component_at_cell, {5, 5}, bare);
    EXPECT_EQ(get_component_best_watchee(model_ctx, {5, 5})->watchee, (WatcheeId{bare, -1})) << "no watchable parts";
}

TEST_F(WatcherLinks, WhichWatcheesAreValid) {
    const int64_t probe = add_kind(com_probe_wire_word);
    const int64_t screen = add_kind(com_screen);
    const int64_t ram = add_kind(com_ram);
    const int64_t reg = add_kind(com_register_word);
    const int64_t gate = add_kind(com_and_bit);
    const int64_t custom = add_custom_with_parts();
    const int64_t bare = add(Component{.kind = com_custom});
    struct Case {
        const char* name;
        int64_t watcher;
        WatcheeId watchee;
        bool valid;
    };
    // The custom component has parts 0 and 1, so 2 is past its list. For ordinary components -1 is
    // the accepted index, while a custom component has to be watched through one of its parts.
    const Case cases[] = {
        {"a screen takes a RAM", screen, {ram, -1}, true},
        {"a screen takes nothing else", screen, {reg, -1}, false},
        {"a probe takes a register", probe, {reg, -1}, true},
        {"a probe takes a RAM", probe, {ram, -1}, true},
        {"a gate is not watchable", probe, {gate, -1}, false},
        {"a part of a custom component", probe, {custom, 1}, true},
        {"a custom component as a whole", probe, {custom, -1}, false},
        {"a part past the list", probe, {custom, 2}, false},
        {"a custom component without parts", probe, {bare, -1}, false},
        {"an excluded register", probe, {reg, 7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The exclusion list names the register with index 7. The register with index -1 stays
        // valid under the same list, so index and part must both match to exclude.
        EXPECT_EQ(is_valid_watchee(model_ctx, {c.watcher, 0}, c.watchee, {{reg, 7}}), c.valid);
    }
    // The probe accepted this register above, so the exclusion alone turns the answer to false.
    EXPECT_FALSE(is_valid_watchee(model_ctx, {probe, 0}, {reg, -1}, {{reg, -1}}));
}

TEST_F(WatcherLinks, LinkingWritesTheSlotAndGrowsTheList) {
    const int64_t probe = add_kind(com_probe_wire_word, 0x11, Bits{16});
    const int64_t reg = add_kind(com_register_word, 0x22);
    const int64_t custom = add_custom_with_parts();

    // Slot 2 of an empty list: the list grows to three entries, and slots 0 and 1 are filled with
    // default links. The stored size is the probe's 16 bits, although the register has 8.
    EXPECT_EQ(link_watcher_watchee(model_ctx, {reg, -1}, {probe, 2}, {}), lr_linked);
    ASSERT_EQ(at(probe).linked_components.size(), 3u);
    EXPECT_EQ(at(probe).linked_components[0], LinkedComponent{});
    EXPECT_EQ(at(probe).linked_components[2],
              (LinkedComponent{.permanent_id = PermanentId{0x22}, .inner_id = NO_ID, .word_size = Bits{16}}));

    // Named before linking, to show that a successful link replaces the ids and the size in the
    // slot but leaves the name.
    component_slot(model_ctx.schematic, probe).linked_components[1].name = "acc";
    // Part 1 has the permanent id 0x5. The slot stores the component's id 0x40 and, as inner id,
    // the mix of both, which get_watcher_source later compares against the parts.
    EXPECT_EQ(link_watcher_watchee(model_ctx, {custom, 1}, {probe, 1}, {}), lr_linked);
    EXPECT_EQ(at(probe).linked_components[1], (LinkedComponent{.permanent_id = PermanentId{0x40},
                                                               .inner_id = mix(PermanentId{0x5}, PermanentId{0x40}),
                                                               .name = "acc",
                                                               .word_size = Bits{16}}))
        << "the slot keeps its name";
}

TEST_F(WatcherLinks, AnInvalidWatcheeEmptiesTheSlot) {
    const int64_t probe = add_kind(com_probe_wire_word);
    const int64_t gate = add_kind(com_and_bit, 0x33);
    // The slot starts with a link and a name. A refused watchee resets both, unlike a successful
    // link, and the list keeps its one entry.
    component_slot(model_ctx.schematic, probe).linked_components = {{.permanent_id = PermanentId{9}, .name = "x"}};
    EXPECT_EQ(link_watcher_watchee(model_ctx, {gate, -1}, {probe, 0}, {}), lr_cleared);
    EXPECT_EQ(at(probe).linked_components, std::vector<LinkedComponent>{LinkedComponent{}});
}

TEST_F(WatcherLinks, RamToRamChangesNothing) {
    const int64_t a = add_kind(com_ram, 1);
    const int64_t b = add_kind(com_ram, 2);
    // Reports the pair without writing, so the list does not even grow to slot 4. Links between
    // RAMs are written by link_watcher_assembler_watchee, which also takes a count and a word
    // size.
    EXPECT_EQ(link_watcher_watchee(model_ctx, {a, -1}, {b, 4}, {}), lr_both_rams);
    EXPECT_TRUE(at(b).linked_components.empty());
}

TEST_F(WatcherLinks, AReadOnlyCircuitLinksNothing) {
    board_test::set_loaded_level_kind(LevelKind::misc);
    const int64_t probe = add_kind(com_probe_wire_word);
    const int64_t reg = add_kind(com_register_word, 0x22);
    const int64_t a = add_kind(com_ram, 1);
    const int64_t b = add_kind(com_ram, 2);
    EXPECT_EQ(link_watcher_watchee(model_ctx, {reg, -1}, {probe, 0}, {}), lr_cleared);
    // The same pair gives lr_both_rams on an editable board, so the read-only check has to come
    // before the check for two RAMs.
    EXPECT_EQ(link_watcher_watchee(model_ctx, {a, -1}, {b, 0}, {}), lr_cleared) << "no register-run popup either";
    // This function's result is not looked at here, so the watcher's empty list is the evidence
    // that it did nothing.
    link_watcher_assembler_watchee(model_ctx, {a, 3, Bits{8}}, {b, 0, ""});
    EXPECT_TRUE(at(probe).linked_components.empty());
    EXPECT_TRUE(at(b).linked_components.empty());
}

TEST_F(WatcherLinks, RegisterRuns) {
    struct Case {
        const char* name;
        int64_t count;
        Bits size;
        int64_t buffer_bytes;  // below 8: the RAM's default of 256
        int64_t first_slot;
        std::string prefix;
        std::vector<std::string> names;  // from the first slot on
    };
    // Without a prefix of its own a register is called "reg_" and its number, otherwise the prefix
    // and its number. Numbering starts at 0 whatever the first slot, so a run written from slot 2
    // still begins with reg_0. A zero size or a count of zero or less links nothing.
    const Case cases[] = {
        {"empty prefix", 3, Bits{8}, 0, 0, "", {"reg_0", "reg_1", "reg_2"}},
        {"own prefix", 2, Bits{8}, 0, 0, "r", {"r0", "r1"}},
        {"from a later slot", 1, Bits{8}, 0, 2, "", {"reg_0"}},
        {"no size", 3, Bits{0}, 0, 0, "", {}},
        {"no count", 0, Bits{8}, 0, 0, "", {}},
        {"a negative count", -5, Bits{8}, 0, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new board for each case, so that no links from the previous one remain and both RAMs
        // are added again.
        model_ctx.schematic = board_test::empty_schematic();
        const int64_t watchee = add_kind(com_ram, 0x77);
        const int64_t watcher = add_kind(com_ram, 0x78);
        link_watcher_assembler_watchee(model_ctx, {watchee, c.count, c.size}, {watcher, c.first_slot, c.prefix});
        const std::vector<LinkedComponent>& links = at(watcher).linked_components;
        if (c.names.empty()) {
            // An empty run must not leave default entries behind either, so the list is empty and
            // not merely unnamed.
            EXPECT_TRUE(links.empty());
            continue;
        }
        // Slots before the first one are created as well: first slot 2 with one name gives 2 + 1 =
        // 3 entries. Asserted, because the loop below indexes up to this size.
        ASSERT_EQ(links.size(), size_t(c.first_slot) + c.names.size());
        for (size_t i = 0; i < c.names.size(); ++i) {
            // The offset goes up by one per register, in step with the number in the name: reg_0
            // has 0 and reg_2 has 2.
            EXPECT_EQ(links[size_t(c.first_slot) + i], (LinkedComponent{.permanent_id = PermanentId{0x77},
                                                                        .inner_id = NO_ID,
                                                                        .name = c.names[i],
                                                                        .offset = int64_t(i),
                                                                        .word_size = c.size}));
        }
    }
}

TEST_F(WatcherLinks, AHugeCountStopsAtTheRamsWordsAndTheLimit) {
    const int64_t small = add(Component{.kind = com_ram, .buffer_info = {.size = Bytes{64}}});
    const int64_t large = add(Component{.kind = com_ram, .buffer_info = {.size = Bytes{1 << 20}}});
    const int64_t watcher = add_kind(com_ram);
    // The count has to be limited before it is multiplied: 10^18 times 16 bits no longer fits in
    // 64 signed bits. The RAM's 64 bytes are 512 bits, and 512 / 16 = 32 words.
    link_watcher_assembler_watchee(model_ctx, {small, 1'000'000'000'000'000'000, Bits{16}}, {watcher, 0, ""});
    EXPECT_EQ(at(watcher).linked_components.size(), 32u) << "64 bytes hold 32 words of 16 bits";
    // Here the RAM has 1,048,576 words of 8 bits, so the fixed limit applies and not the RAM's
    // size. The same watcher is written from slot 0 again, and its list grows past the 32 entries
    // of the first call. Numbering from 0, the last name reg_4095 belongs to entry 4096.
    link_watcher_assembler_watchee(model_ctx, {large, 1'000'000'000'000'000'000, Bits{8}}, {watcher, 0, ""});
    EXPECT_EQ(at(watcher).linked_components.size(), size_t(MAX_LINKED_REGISTERS));
    EXPECT_EQ(at(watcher).linked_components.back().name, "reg_4095");
}

TEST_F(WatcherLinks, AnotherWatcherGetsTheFirstWordAtItsSlot) {
    const int64_t ram = add_kind(com_ram, 0x77);
    const int64_t probe = add_kind(com_probe_memory_word);
    // For a watcher that is not a RAM the count 5 and the prefix "r" have no effect: it gets one
    // unnamed link with the requested 32 bits, not the probe's own 8.
    link_watcher_assembler_watchee(model_ctx, {ram, 5, Bits{32}}, {probe, 1, "r"});
    EXPECT_EQ(
        at(probe).linked_components,
        (std::vector<LinkedComponent>{LinkedComponent{}, {.permanent_id = PermanentId{0x77}, .word_size = Bits{32}}}))
        << "a missing slot is made";
}

TEST_F(WatcherLinks, TheSourceOfAWatcherIsWhatItsSlotShows) {
    const int64_t reg =
        add(Component{.kind = com_register_word, .position = {3, 4}, .permanent_id = PermanentId{0x21}});
    // A second register with the same permanent id; the search has to stop at the earlier one, at
    // (3, 4).
    add(Component{.kind = com_register_word, .position = {9, 9}, .permanent_id = PermanentId{0x21}});
    add_custom_with_parts();  // 0x40, its part 0x5 two cells below it on the board
    const int64_t probe = add_kind(com_probe_memory_word);
    // One slot for each outcome: empty, a register, an existing part, a part id 0x9 that the
    // component does not have, and a component id that is not on the board.
    component_links(probe) = {
        LinkedComponent{},
        LinkedComponent{.permanent_id = PermanentId{0x21}},
        LinkedComponent{.permanent_id = PermanentId{0x40}, .inner_id = mix(PermanentId{0x5}, PermanentId{0x40})},
        LinkedComponent{.permanent_id = PermanentId{0x40}, .inner_id = mix(PermanentId{0x9}, PermanentId{0x40})},
        LinkedComponent{.permanent_id = PermanentId{0x99}},
    };
    struct Case {
        const char* name;
        int64_t slot;
        std::optional<Point> source;
    };
    // The part lies at (2, 0) before turning and (0, 2) after one turn, which from (10, 10) gives
    // (10, 12). The last two cases need a range check on the slot before the list is read.
    const Case cases[] = {
        {"an empty slot", 0, std::nullopt},
        {"a register: the first with the id", 1, at(reg).position},
        {"a part of a custom component, turned with it", 2, Point{10, 12}},
        {"a part the component no longer has", 3, std::nullopt},
        {"a component no longer on the board", 4, std::nullopt},
        {"past the last slot", 5, std::nullopt},
        {"a negative slot", -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_watcher_source(model_ctx, {probe, c.slot}), c.source);
    }
}

}  // namespace
}  // namespace korvella
