// Every level that judges a circuit, played with a reference solution built here on its template: the circuit
// goes through the build worker and the compiler and wins every test; a variant with one fault loses, and the
// script says why. Every kind a solution places is one the level offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "campaign/campaign_fixture.hpp"
#include "model/board/budget.hpp"
#include "model/campaigns/level_status.hpp"
#include "model/game/utilities/build_services.hpp"
#include "model/game/utilities/level_completion.hpp"
#include "model/game/utilities/level_loading.hpp"
#include "model/game/utilities/load_morph.hpp"
#include "model/game/utilities/run_control.hpp"
#include "model/simulation/host/controller.hpp"
#include "model/simulation/host/shared_areas.hpp"
#include "model/simulation/host/simlang_loader.hpp"
#include "model/simulation/worker/build_requests.hpp"
#include "model/simulation/worker/build_results.hpp"
#include "model/simulation/worker/program_requests.hpp"
#include "presenter/flows/board/queries/component_queries.hpp"
#include "presenter/flows/levels/level_design.hpp"
#include "presenter/frame/stream_values.hpp"
#include "presenter/screens/board/bottom_panel/user_defined_ui/ui_values.hpp"
#include "support/sim_circuits/campaign_computer.hpp"
#include "support/sim_circuits/circuit_parts.hpp"

namespace korvella {
namespace {

constexpr auto VERDICT_LIMIT = std::chrono::seconds(30);

class CampaignPlay : public campaign_test::BuiltCampaignTest {
protected:
    void SetUp() override {
        BuiltCampaignTest::SetUp();
        load_compiler(SIMLANG_LIBRARY_PATH);
        start();
    }

    void restart_on_fresh_save() {
        stop_threads();
        std::filesystem::remove_all(save_path());
        restart();
    }

    void open(const std::string& level_id) {
        load_level(model_ctx, level_id);
        ASSERT_EQ(loaded_level, level_id);
    }

    // Every kind placed must be one the level offers once everything before it is done.
    void expect_offered(const std::string& level_id) {
        std::vector<std::string> completed{};
        for (const auto& [id, level] : campaign.levels) completed.push_back(id);
        const Budget budget = get_budget(level_id, completed, campaign.levels, false, true, false);
        for (const Component& component : board().components) {
            if (component.kind == com_none || component.is_immutable) continue;
            EXPECT_TRUE(budget_count(budget, component.kind).has_value())
                << to_text(component.kind) << " is not offered in " << level_id;
        }
    }

    WinCheck next_verdict() {
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            WinCheck check = check_win_state(model_ctx);
            if (check.state == TestState::win || check.state == TestState::fail) return check;
            // A short circuit stops the run without a verdict.
            if (get_simulation_setting(sim_short_circuit_component_id_1) != 0) {
                ADD_FAILURE() << "a short circuit";
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the simulation gave no verdict";
        return {};
    }

    void build() {
        EXPECT_TRUE(preorder(model_ctx, board_lookups, ""));
        EXPECT_TRUE(await_build_result(model_ctx).has_value());
        EXPECT_EQ(model_ctx.build_error_text, "");
    }

    // The instruction set as the editor saves it, parsed again; a numbered parse assembles every memory anew.
    void compile_instruction_set() {
        model_ctx.isa_editor_undo_id = 1;
        asm_isa_compile(model_ctx, false);
        take_answers_until(tr_isa);
    }

    // Runs the test already chosen. A run asked for before the reset is taken would stop after one cycle.
    TestState run_test_as_set() {
        wait_for_sim_sync(model_ctx);
        EXPECT_TRUE(run_fast_cycle(model_ctx));
        return next_verdict().state;
    }

    TestState run_test(int64_t test) {
        set_sim_test(model_ctx, uint64_t(test), true);
        return run_test_as_set();
    }

    // Builds the board and runs every test of the level; the first test that does not win ends the run.
    TestState play(const std::string& level_id) {
        build();
        const int64_t tests = std::max<int64_t>(1, campaign.levels.at(level_id).tests);
        for (int64_t test = 0; test < tests; ++test) {
            const TestState verdict = run_test(test);
            if (verdict != TestState::win) return verdict;
        }
        EXPECT_TRUE(is_all_tests_passed());
        return TestState::win;
    }
};

struct LevelSolution {
    std::string level_id;
    // Builds the solution on the opened template; `broken` builds the variant with one fault.
    std::function<void(CampaignPlay&, bool broken)> build;
    // The faulty variant works but is over the level's limits, which the script does not judge.
    bool fault_is_size = false;
};

std::string name_of(const testing::TestParamInfo<LevelSolution>& info) { return info.param.level_id; }

class LevelSolutions : public CampaignPlay, public testing::WithParamInterface<LevelSolution> {};

using campaign_test::gate;
using campaign_test::inverter;
using sim_circuits::ComputerFault;

// A word part of 8 bits fed from the given pins in input order.
int64_t byte_part(CampaignPlay& t, ComponentKind kind, Point at, const std::vector<sim_circuits::PinRef>& inputs) {
    return sim_circuits::place_word_part(t.board(), kind, at, inputs, 8);
}
// A byte input split into bits.
int64_t split(CampaignPlay& t, const std::string& label, Point at) {
    const int64_t splitter = t.add(com_splitter_bit_8, at);
    t.wire(t.labelled(label), 0, splitter, 0, 8);
    return splitter;
}

const std::vector<LevelSolution> SOLUTIONS = {
    {"not_gate",
     [](CampaignPlay& t, bool broken) {
         const int64_t in = t.labelled("Input");
         const int64_t nand = t.add(com_nand_bit, {0, 0});
         t.wire(in, 0, nand, 0);
         if (!broken) t.wire(in, 0, nand, 1);
         t.wire(nand, 0, t.labelled("Output"), 0);
     }},
    {"always_on",
     [](CampaignPlay& t, bool broken) {
         const int64_t in = t.labelled("Input");
         const int64_t other = broken ? in : inverter(t, {-3, 4}, {in, 0});
         t.wire(gate(t, com_nand_bit, {1, 0}, {in, 0}, {other, 0}), 0, t.labelled("Output"), 0);
     }},
    {"and_gate",
     [](CampaignPlay& t, bool broken) {
         const int64_t nand = gate(t, com_nand_bit, {-2, 0}, {t.labelled("Input 1"), 0}, {t.labelled("Input 2"), 0});
         t.wire(broken ? nand : inverter(t, {2, 0}, {nand, 0}), 0, t.labelled("Output"), 0);
     }},
    {"or_gate",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = t.labelled("Input 1");
         const int64_t b = t.labelled("Input 2");
         const int64_t out = broken ? gate(t, com_and_bit, {2, 0}, {a, 0}, {b, 0})
                                    : gate(t, com_nand_bit, {2, 0}, {inverter(t, {-3, -3}, {a, 0}), 0},
                                           {inverter(t, {-3, 3}, {b, 0}), 0});
         t.wire(out, 0, t.labelled("Output"), 0);
     }},
    // Four NAND gates.
    {"xor_gate",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = t.labelled("Input 1");
         const int64_t b = t.labelled("Input 2");
         const int64_t both = gate(t, com_nand_bit, {-4, 0}, {a, 0}, {b, 0});
         const int64_t upper = gate(t, com_nand_bit, {0, -4}, {a, 0}, {both, 0});
         const int64_t lower = gate(t, com_nand_bit, {0, 4}, {broken ? a : b, 0}, {both, 0});
         t.wire(gate(t, com_nand_bit, {4, 0}, {upper, 0}, {lower, 0}), 0, t.labelled("Output"), 0);
     }},
    {"odd_number_of_signals",
     [](CampaignPlay& t, bool broken) {
         const int64_t first = gate(t, com_xor_bit, {-4, -4}, {t.labelled("Input 1"), 0}, {t.labelled("Input 2"), 0});
         const int64_t second = gate(t, broken ? com_or_bit : com_xor_bit, {-4, 4}, {t.labelled("Input 3"), 0},
                                     {t.labelled("Input 4"), 0});
         t.wire(gate(t, com_xor_bit, {4, 0}, {first, 0}, {second, 0}), 0, t.labelled("Output"), 0);
     }},
    {"full_adder",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = t.labelled("A");
         const int64_t b = t.labelled("B");
         const int64_t carry = t.labelled("Carry in");
         const int64_t half = gate(t, com_xor_bit, {-6, -4}, {a, 0}, {b, 0});
         t.wire(gate(t, com_xor_bit, {0, -4}, {half, 0}, {carry, 0}), 0, t.labelled("Sum"), 0);
         const int64_t both = gate(t, com_and_bit, {-6, 4}, {a, 0}, {b, 0});
         const int64_t carried = gate(t, com_and_bit, {-6, 8}, {half, 0}, {carry, 0});
         t.wire(broken ? both : gate(t, com_or_bit, {0, 6}, {both, 0}, {carried, 0}), 0, t.labelled("Carry out"), 0);
     }},
    // Eight full adders in a ripple; the broken one loses the carry between bits 3 and 4.
    {"byte_adder",
     [](CampaignPlay& t, bool broken) {
         const int64_t split_a = t.add(com_splitter_bit_8, {-12, -8});
         const int64_t split_b = t.add(com_splitter_bit_8, {-12, 8});
         t.wire(t.labelled("A"), 0, split_a, 0, 8);
         t.wire(t.labelled("B"), 0, split_b, 0, 8);
         const int64_t maker = t.add(com_maker_bit_8, {12, 0});
         std::pair<int64_t, size_t> carry{t.labelled("Carry in"), 0};
         for (size_t bit = 0; bit < 8; ++bit) {
             const int64_t adder = t.add(com_full_adder, {int16_t(-6 + 2 * int(bit)), int16_t(-12 + 4 * int(bit))});
             if (!(broken && bit == 4)) t.wire(carry.first, carry.second, adder, 0);
             t.wire(split_a, bit, adder, 1);
             t.wire(split_b, bit, adder, 2);
             t.wire(adder, 0, maker, bit);
             carry = {adder, 1};
         }
         t.wire(maker, 0, t.labelled("Sum"), 0, 8);
         t.wire(carry.first, carry.second, t.labelled("Carry out"), 0);
     }},
    // A register that adds one to itself each cycle: the adder's carry in is always on.
    {"counter",
     [](CampaignPlay& t, bool broken) {
         const int64_t reg = t.add(com_register_word, {-4, 0}, 8);
         const int64_t adder = t.add(com_add, {4, -6}, 8);
         const int64_t on = t.add(com_on, {-10, -4});
         t.wire(reg, 0, adder, 0, 8);
         if (!broken) t.wire(on, 0, adder, 2);
         t.wire(adder, 0, reg, 1, 8);
         t.wire(on, 0, reg, 0);
         t.wire(reg, 0, t.labelled("Count"), 0, 8);
     }},
    // Four gates; a full adder's carry gives the same signal at twice the size.
    {"score",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = t.labelled("Input 1");
         const int64_t b = t.labelled("Input 2");
         const int64_t c = t.labelled("Input 3");
         if (broken) {
             const int64_t adder = t.add(com_full_adder, {0, 0});
             t.wire(c, 0, adder, 0);
             t.wire(a, 0, adder, 1);
             t.wire(b, 0, adder, 2);
             t.wire(adder, 1, t.labelled("Output"), 0);
             return;
         }
         const int64_t both = gate(t, com_and_bit, {-4, -4}, {a, 0}, {b, 0});
         const int64_t either = gate(t, com_or_bit, {-4, 2}, {a, 0}, {b, 0});
         const int64_t third = gate(t, com_and_bit, {0, 4}, {c, 0}, {either, 0});
         t.wire(gate(t, com_or_bit, {4, 0}, {both, 0}, {third, 0}), 0, t.labelled("Output"), 0);
     },
     true},
    {"bitwise_bytes",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = split(t, "A", {-8, -8});
         const int64_t b = split(t, "B", {-8, 8});
         const int64_t maker = t.add(com_maker_bit_8, {8, 0});
         for (size_t bit = 0; bit < 8; ++bit) {
             const int16_t y = int16_t(-14 + 4 * int(bit));
             const std::pair<int64_t, size_t> kept = broken && bit == 6 ? std::pair{b, bit} : std::pair{a, bit};
             const int64_t off = inverter(t, {-3, y}, {b, bit});
             t.wire(gate(t, com_and_bit, {2, y}, kept, {off, 0}), 0, maker, bit);
         }
         t.wire(maker, 0, t.labelled("Output"), 0, 8);
     }},
    // The partial products (A's bits where B's bit is on, moved to its place) added up; the broken one
    // forgets B's bit 3.
    {"multiply",
     [](CampaignPlay& t, bool broken) {
         const int64_t a = split(t, "A", {-34, -10});
         const int64_t b = split(t, "B", {-34, 10});
         std::pair<int64_t, size_t> total{};
         for (size_t row = 0; row < 8; ++row) {
             const int64_t maker = t.add(com_maker_bit_8, {int16_t(-20 + 4 * int(row)), 30});
             for (size_t bit = 0; row + bit < 8; ++bit) {
                 if (broken && row == 3) break;
                 const Point at{int16_t(-14 + 4 * int(bit)), int16_t(-36 + 4 * int(row))};
                 t.wire(gate(t, com_and_bit, at, {a, bit}, {b, row}), 0, maker, row + bit);
             }
             total = row == 0 ? std::pair{maker, size_t{0}}
                              : std::pair{byte_part(t, com_add, {28, int16_t(-34 + 8 * int(row))}, {total, {maker, 0}}),
                                          size_t{0}};
         }
         t.wire(total.first, total.second, t.labelled("Product"), 0, 8);
     }},
    // Result = ((c1 and zero) or (c2 and negative)) xor c0: codes come in pairs whose low bit turns the test
    // around. The broken one takes bit 6 for the sign.
    {"overture_conditions",
     [](CampaignPlay& t, bool broken) {
         const int64_t code = split(t, "Condition", {-8, -8});
         const int64_t value = split(t, "Value", {-8, 8});
         std::pair<int64_t, size_t> any{value, 0};
         for (size_t bit = 1; bit < 8; ++bit) {
             any = {gate(t, com_or_bit, {0, int16_t(-20 + 4 * int(bit))}, any, {value, bit}), 0};
         }
         const int64_t zero = inverter(t, {4, 12}, any);
         const std::pair<int64_t, size_t> negative{value, broken ? 6u : 7u};
         const int64_t tests_zero = gate(t, com_and_bit, {6, -12}, {code, 1}, {zero, 0});
         const int64_t tests_sign = gate(t, com_and_bit, {6, -6}, {code, 2}, negative);
         const int64_t base = gate(t, com_or_bit, {10, -9}, {tests_zero, 0}, {tests_sign, 0});
         t.wire(gate(t, com_xor_bit, {10, -3}, {base, 0}, {code, 0}), 0, t.labelled("Result"), 0);
     }},
    // Every operation worked out at once; the code's lowest three bits switch one onto the output. The
    // broken one adds where it should subtract.
    {"overture_alu_1",
     [](CampaignPlay& t, bool broken) {
         const int64_t code = split(t, "Instruction", {-24, -16});
         const std::pair<int64_t, size_t> a{t.labelled("Input 1"), 0};
         const std::pair<int64_t, size_t> b{t.labelled("Input 2"), 0};
         const int64_t minus_b = byte_part(t, com_neg, {-8, 20}, {b});
         const std::pair<int64_t, size_t> subtrahend = broken ? b : std::pair{minus_b, size_t{0}};
         const std::vector<int64_t> results = {
             byte_part(t, com_nand_word, {-4, -12}, {a, b}), byte_part(t, com_or_word, {-4, -6}, {a, b}),
             byte_part(t, com_and_word, {-4, 0}, {a, b}),    byte_part(t, com_nor_word, {-4, 6}, {a, b}),
             byte_part(t, com_add, {-4, 12}, {a, b}),        byte_part(t, com_add, {-4, 20}, {a, subtrahend}),
         };
         std::vector<int64_t> inverted{};
         for (size_t bit = 0; bit < 3; ++bit)
             inverted.push_back(inverter(t, {int16_t(-18), int16_t(-20 + 4 * int(bit))}, {code, bit}));
         for (size_t op = 0; op < results.size(); ++op) {
             std::vector<std::pair<int64_t, size_t>> bits{};
             for (size_t bit = 0; bit < 3; ++bit) {
                 bits.push_back((op >> bit) & 1 ? std::pair{code, bit} : std::pair{inverted[bit], size_t{0}});
             }
             const int16_t y = int16_t(-12 + 6 * int(op));
             const int64_t low = gate(t, com_and_bit, {4, y}, bits[0], bits[1]);
             const int64_t enable = gate(t, com_and_bit, {8, y}, {low, 0}, bits[2]);
             const int64_t gate_out = t.add(com_switch_word, {12, y}, 8);
             t.wire(enable, 0, gate_out, 0);
             t.wire(results[op], 0, gate_out, 1, 8);
             t.wire(gate_out, 0, t.labelled("Output"), 0, 8);
         }
     }},
    // Each digit a minterm of the four bits; each area the OR of the digits that light it. The broken one
    // leaves the middle of the 8 dark.
    {"rivoruvu_decoder",
     [](CampaignPlay& t, bool broken) {
         constexpr int DIGITS[16] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07,
                                     0x7F, 0x6F, 0x77, 0x7C, 0x39, 0x5E, 0x79, 0x71};
         const int64_t value = split(t, "Value", {-20, 0});
         std::vector<int64_t> inverted{};
         for (size_t bit = 0; bit < 4; ++bit)
             inverted.push_back(inverter(t, {-16, int16_t(-30 + 2 * int(bit))}, {value, bit}));
         std::vector<std::pair<int64_t, size_t>> minterms{};
         for (int digit = 0; digit < 16; ++digit) {
             const auto literal = [&](size_t bit) {
                 return (digit >> bit) & 1 ? std::pair{value, bit} : std::pair{inverted[bit], size_t{0}};
             };
             const int16_t y = int16_t(-44 + 5 * digit);
             int64_t term = gate(t, com_and_bit, {-12, y}, literal(0), literal(1));
             term = gate(t, com_and_bit, {-8, y}, {term, 0}, literal(2));
             minterms.push_back({gate(t, com_and_bit, {-4, y}, {term, 0}, literal(3)), 0});
         }
         const int64_t maker = t.add(com_maker_bit_8, {-20, 30});
         int slot = 0;
         for (size_t area = 0; area < 7; ++area) {
             std::pair<int64_t, size_t> lit{-1, 0};
             for (int digit = 0; digit < 16; ++digit) {
                 if (!((DIGITS[digit] >> area) & 1) || (broken && area == 6 && digit == 8)) continue;
                 if (lit.first < 0) {
                     lit = minterms[size_t(digit)];
                     continue;
                 }
                 const Point at{int16_t(2 + 4 * (slot % 6)), int16_t(-44 + 4 * (slot / 6))};
                 ++slot;
                 lit = {gate(t, com_or_bit, at, lit, minterms[size_t(digit)]), 0};
             }
             t.wire(lit.first, lit.second, maker, area);
         }
         t.wire(maker, 0, t.labelled("Segments"), 0, 8);
     }},
    // Restoring division, a bit of A a stage from the top: the remainder doubled with the bit brought down
    // (its ninth bit the adder's carry), less B where that fits (the subtraction's carry or the ninth bit),
    // chosen by multiplying with the fit and its opposite. The broken one subtracts one too many.
    {"byte_divide",
     [](CampaignPlay& t, bool broken) {
         int slot = 0;
         const auto next = [&slot] {
             const Point at{int16_t(-28 + 4 * (slot % 14)), int16_t(-54 + 10 * (slot / 14))};
             ++slot;
             return at;
         };
         const int64_t a = split(t, "A", next());
         const int64_t b = split(t, "B", next());
         const int64_t not_b = t.add(com_maker_bit_8, next());
         for (size_t bit = 0; bit < 8; ++bit) t.wire(inverter(t, next(), {b, bit}), 0, not_b, bit);
         const int64_t on = t.add(com_on, next());
         const int64_t quotient = t.add(com_maker_bit_8, next());
         std::pair<int64_t, size_t> remainder{};
         for (size_t stage = 0; stage < 8; ++stage) {
             const size_t bit = 7 - stage;
             const int64_t doubled =
                 byte_part(t, com_add, next(),
                           stage == 0 ? std::vector<std::pair<int64_t, size_t>>{} : std::vector{remainder, remainder});
             t.wire(a, bit, doubled, 2);
             const int64_t less = byte_part(t, com_add, next(), {{doubled, 0}, {not_b, 0}});
             if (!broken) t.wire(on, 0, less, 2);
             const int64_t fits = gate(t, com_or_bit, next(), {less, 1}, {doubled, 1});
             t.wire(fits, 0, quotient, bit);
             const int64_t fits_word = t.add(com_maker_bit_8, next());
             t.wire(fits, 0, fits_word, 0);
             const int64_t stays_word = t.add(com_maker_bit_8, next());
             t.wire(inverter(t, next(), {fits, 0}), 0, stays_word, 0);
             const int64_t taken = byte_part(t, com_mul, next(), {{less, 0}, {fits_word, 0}});
             const int64_t kept = byte_part(t, com_mul, next(), {{doubled, 0}, {stays_word, 0}});
             remainder = {byte_part(t, com_add, next(), {{taken, 0}, {kept, 0}}), 0};
         }
         t.wire(quotient, 0, t.labelled("Quotient"), 0, 8);
         t.wire(remainder.first, remainder.second, t.labelled("Remainder"), 0, 8);
     }},
    // The key's code where the key goes down: its value ANDed with the down flag in every bit. The broken one
    // shows the code of a key coming up as well.
    {"keyboard_reader",
     [](CampaignPlay& t, bool broken) {
         const int64_t keyboard = t.labelled("Keyboard");
         t.wire(t.add(com_on, {-18, -14}), 0, keyboard, 0);
         if (broken) {
             t.wire(keyboard, 2, t.labelled("Key"), 0, 8);
             return;
         }
         const int64_t mask = t.add(com_maker_bit_8, {4, -4});
         for (size_t bit = 0; bit < 8; ++bit) t.wire(keyboard, 1, mask, bit);
         t.wire(byte_part(t, com_and_word, {10, 0}, {{keyboard, 2}, {mask, 0}}), 0, t.labelled("Key"), 0, 8);
     }},
    // A keyboard of the player's: each key going down is stored at the counter's place, and the counter keeps
    // its count (overwritten with itself) in every other cycle. The broken one counts every cycle.
    {"typewriter",
     [](CampaignPlay& t, bool broken) {
         int64_t port = 0;
         for (size_t i = 0; i < t.board().components.size(); ++i) {
             if (t.board().components[i].kind == com_store_port) port = int64_t(i);
         }
         const int64_t keyboard = t.add(com_keyboard, {-50, 30});
         t.wire(t.add(com_on, {-60, 28}), 0, keyboard, 0);
         const int64_t counter = t.add(com_counter, {-40, 20}, 32);
         t.wire(keyboard, 1, port, 0);
         t.wire(counter, 0, port, 1, 32);
         t.wire(keyboard, 2, port, 2, 8);
         if (!broken) {
             t.wire(inverter(t, {-46, 16}, {keyboard, 1}), 0, counter, 0);
             t.wire(counter, 0, counter, 1, 32);
         }
     }},
};

// A truth table's history rows (a row of one cell) show what the circuit gave, cycle by cycle: after a win,
// each holds what the table's "Expected" row of the same place in order says.
void expect_history_as_expected(const Level& level) {
    for (const UiElement& element : level.level_ui.ui_elements) {
        if (element.kind != ui_table) continue;
        const UiTable& table = element.table;
        std::vector<const std::vector<UiTableText>*> expected{};
        for (const std::vector<UiTableText>& row : table.cells) {
            if (row.size() > 1 && row.front().text.value.starts_with("Expected")) expected.push_back(&row);
        }
        const auto outputs = static_cast<size_t>(table.dimension.row_output);
        ASSERT_EQ(expected.size(), outputs) << "an expected row for each history row";
        for (size_t r = 0; r < outputs; ++r) {
            for (size_t k = 1; k < expected[r]->size(); ++k) {
                const auto [is_z, value] = get_output_history(int64_t((k - 1) * outputs + r));
                EXPECT_FALSE(is_z);
                EXPECT_EQ(std::to_string(value), (*expected[r])[k].text.value)
                    << "history row " << r << ", cycle " << k - 1;
            }
        }
    }
}

TEST_P(LevelSolutions, TheReferenceWinsEveryTest) {
    const LevelSolution& solution = GetParam();
    open(solution.level_id);
    solution.build(*this, false);
    expect_offered(solution.level_id);
    EXPECT_EQ(play(solution.level_id), TestState::win) << get_sim_error();
    expect_history_as_expected(campaign.levels.at(solution.level_id));
}

TEST_P(LevelSolutions, AFaultLosesAndTheScriptSaysWhy) {
    const LevelSolution& solution = GetParam();
    open(solution.level_id);
    solution.build(*this, true);
    EXPECT_EQ(play(solution.level_id), TestState::fail);
    if (!solution.fault_is_size) {
        EXPECT_NE(get_sim_error(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelSolutions, testing::ValuesIn(SOLUTIONS), name_of);

// ---- Trivial boards ---------------------------------------------------------------------------------------------

// The cycles a trivial board is given to win a test: far more than any reference takes to win it.
constexpr int64_t TRIVIAL_CYCLES = 3000;

std::string level_script(const std::string& level_id) {
    std::ifstream file(std::filesystem::path(KORVELLA_CAMPAIGN_DIR) / level_id / "test.si");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The levels whose script judges what the circuit gives.
std::vector<std::string> judged_levels() {
    std::vector<std::string> levels{};
    for (const auto& entry : std::filesystem::directory_iterator(KORVELLA_CAMPAIGN_DIR)) {
        const std::string id = entry.path().filename().string();
        if (entry.is_directory() && level_script(id).find("def check_output") != std::string::npos) {
            levels.push_back(id);
        }
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

// A level pin of the template and the width of its wire.
struct TemplatePin {
    int64_t index = 0;
    int64_t width = 1;
    std::string label{};
};
struct TemplatePins {
    std::vector<TemplatePin> inputs{};
    std::vector<TemplatePin> outputs{};
};

TemplatePins template_pins(const Schematic& board) {
    TemplatePins pins{};
    for (size_t i = 0; i < board.components.size(); ++i) {
        const Component& component = board.components[i];
        if (!component.is_immutable || !is_level_pin_kind(component.kind)) continue;
        const bool bit = component.kind == com_level_input_1_pin || component.kind == com_level_output_1_pin;
        const TemplatePin pin{int64_t(i), bit ? 1 : component.word_size.amount, component.user_label};
        const Prototype& prototype = get_builtin_prototype(component.kind);
        (prototype.output_pins.empty() ? pins.outputs : pins.inputs).push_back(pin);
    }
    return pins;
}

// A trivial board: what is placed on the opened template.
struct TrivialBoard {
    std::string name{};
    std::function<void(CampaignPlay&)> build{};
};

// Each output fed straight from one input of its width, for every choice of those inputs (an output that no
// input can reach stays open); the empty board among them.
std::vector<TrivialBoard> wired_boards(const TemplatePins& pins) {
    std::vector<std::vector<std::pair<TemplatePin, TemplatePin>>> choices{{}};
    for (const TemplatePin& output : pins.outputs) {
        std::vector<std::vector<std::pair<TemplatePin, TemplatePin>>> longer{};
        for (const auto& chosen : choices) {
            bool reached = false;
            for (const TemplatePin& input : pins.inputs) {
                if (input.width != output.width) continue;
                reached = true;
                longer.push_back(chosen);
                longer.back().emplace_back(input, output);
            }
            if (!reached) longer.push_back(chosen);
        }
        choices = longer;
    }
    std::vector<TrivialBoard> boards{{"the empty board", [](CampaignPlay&) {}}};
    for (const auto& wires : choices) {
        if (wires.empty()) continue;
        std::string name{};
        for (const auto& [input, output] : wires) {
            name += (name.empty() ? "" : ", ") + input.label + " to " + output.label;
        }
        boards.push_back({name, [wires](CampaignPlay& t) {
                              for (const auto& [input, output] : wires) {
                                  t.wire(input.index, 0, output.index, 0, input.width);
                              }
                          }});
    }
    return boards;
}

// The computer's levels take the player's own Switched Input and Output: the empty board, and the one wired
// straight to the other with their enables left open, Output's on, or both on.
std::vector<TrivialBoard> switched_boards() {
    const auto placed = [](bool input_on, bool output_on) {
        return [=](CampaignPlay& t) {
            const int64_t input = t.add(com_level_input_switched, {-40, -60}, 8);
            const int64_t output = t.add(com_level_output_switched, {-20, -60}, 8);
            t.wire(input, 0, output, 0, 8);
            const int64_t on = t.add(com_on, {-30, -70});
            if (input_on) t.wire(on, 0, input, 0);
            if (output_on) t.wire(on, 0, output, 1);
        };
    };
    return {{"the empty board", [](CampaignPlay&) {}},
            {"Input to Output", placed(false, false)},
            {"Input to Output, Output on", placed(false, true)},
            {"Input to Output, both on", placed(true, true)}};
}

class TrivialBoards : public CampaignPlay {
protected:
    // The test's verdict, or none when the board has none by TRIVIAL_CYCLES.
    TestState bounded_verdict(const Level& level, int64_t test) {
        set_sim_test(model_ctx, uint64_t(test), true);
        if (!level.test_assembly_component.empty()) take_answers_until(tr_asm);
        wait_for_sim_sync(model_ctx);
        sim_do(model_ctx, SimCommand::run, TRIVIAL_CYCLES);
        const auto began = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            const WinCheck check = check_win_state(model_ctx);
            if (check.state == TestState::win || check.state == TestState::fail) return check.state;
            if (sim_halted() && sim_get_cycle() >= TRIVIAL_CYCLES - 1) return TestState::none;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the simulation neither judged nor reached cycle " << TRIVIAL_CYCLES;
        return TestState::none;
    }

    // Every test of the level is lost: failed, or left without a verdict.
    void expect_every_test_lost(const std::string& level_id, const TrivialBoard& board) {
        SCOPED_TRACE(level_id + ", " + board.name);
        restart_on_fresh_save();
        open(level_id);
        board.build(*this);
        const Level& level = campaign.levels.at(level_id);
        EXPECT_TRUE(preorder(model_ctx, board_lookups, ""));
        EXPECT_TRUE(await_build_result(model_ctx).has_value());
        if (!model_ctx.build_error_text.empty()) return;  // a board that does not build cannot win
        if (!level.default_isa_spec.empty()) compile_instruction_set();
        for (int64_t test = 0; test < std::max<int64_t>(1, level.tests); ++test) {
            EXPECT_NE(bounded_verdict(level, test), TestState::win) << "test " << test;
        }
    }
};

// No level is won by a board that does nothing or only passes its inputs on: the empty board, each output fed
// straight from an input, and on the computer's levels a Switched Input wired to a Switched Output.
TEST_F(TrivialBoards, LoseEveryTestOfEveryJudgedLevel) {
    const std::vector<std::string> levels = judged_levels();
    EXPECT_GT(levels.size(), 25u);
    for (const std::string& level_id : levels) {
        open(level_id);
        const bool computer = campaign.levels.at(level_id).kind == LevelKind::architecture;
        const std::vector<TrivialBoard> boards = computer ? switched_boards() : wired_boards(template_pins(board()));
        for (const TrivialBoard& trivial : boards) expect_every_test_lost(level_id, trivial);
    }
}

// Each round's gate built from the gates outside its family, the way the racer's menu leaves them: the
// round's test wins, and the gate of the round before loses it.
TEST_F(CampaignPlay, EveryGateOfTheRaceIsBuiltWithoutItsFamily) {
    for (int64_t question = 0; question < 6; ++question) {
        SCOPED_TRACE(question);
        open("logic_gate_racer");
        for (const Component& component : board().components) {
            ASSERT_TRUE(component.kind == com_none || component.is_immutable) << "the last round's board stayed";
        }
        campaign_test::build_race_gate(*this, question);
        expect_offered("logic_gate_racer");
        const std::vector<ComponentKind>& family = campaign_test::RACE_ROUNDS[size_t(question)].family;
        for (const Component& component : board().components) {
            EXPECT_EQ(std::count(family.begin(), family.end(), component.kind), 0) << to_text(component.kind);
        }
        build();
        EXPECT_EQ(run_test(question), TestState::win) << get_sim_error();
        EXPECT_EQ(run_test(question == 0 ? 5 : question - 1), TestState::fail);
    }
}

// Where the level ships no test programs of its own, the player writes the program in the program editor:
// its memory's data is theirs, kept in the save folder, and the editor takes typing. Elsewhere the level's
// programs stay read-only.
TEST_F(CampaignPlay, TheProgramIsThePlayersWhereTheLevelShipsNone) {
    for (const char* level_id : {"first_program", "instruction_encoding", "overture_1_registers", "overture_4_program",
                                 "overture_5_conditionals", "binary_programming", "assembly_programming", "tower"}) {
        SCOPED_TRACE(level_id);
        open(level_id);
        const Component& memory = board().components.at(size_t(labelled("Program")));
        const bool level_programs =
            std::filesystem::exists(std::string(KORVELLA_CAMPAIGN_DIR) + "/" + level_id + "/0.asm");
        EXPECT_EQ(is_immutable_data(memory), level_programs);
        if (!level_programs) {
            EXPECT_EQ(get_base_program_path(memory), global_save_arch_path);
        }
    }
}

// The player writes only the program: put 3, 5 and 8 in that order win; another order loses.
TEST_F(CampaignPlay, AFirstProgramPutsItsValuesInOrder) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        open("first_program");
        build();
        compile_instruction_set();
        const Component& memory = board().components.at(size_t(labelled("Program")));
        asm_assemble(model_ctx, get_base_program_path(memory), "new_program.asm",
                     broken ? "put 3\nput 8\nput 5\n" : "put 3\nput 5\nput 8\n", memory.permanent_id, false);
        take_answers_until(tr_asm);
        EXPECT_EQ(run_test(0), broken ? TestState::fail : TestState::win) << get_sim_error();
    }
}

// The machine's counter as the board's part shows it, as the Memory panel shows it, and the put the panel's
// reader line shows, after each cycle of the player's program: the three agree with the cycles run.
TEST_F(CampaignPlay, AFirstProgramShowsTheSameCountOnTheBoardAndInThePanel) {
    open("first_program");
    build();
    compile_instruction_set();
    const Component& memory = board().components.at(size_t(labelled("Program")));
    asm_assemble(model_ctx, get_base_program_path(memory), "new_program.asm", "put 3\nput 5\nput 8\n",
                 memory.permanent_id, false);
    take_answers_until(tr_asm);
    const auto counter = std::ranges::find(board().components, com_counter, &Component::kind);
    ASSERT_NE(counter, board().components.end());
    const int64_t counter_id = int64_t(counter - board().components.begin());
    const UiElement& reader = campaign.levels.at("first_program").level_ui.ui_elements.at(1);
    ASSERT_EQ(reader.kind, ui_disassembly_text);
    struct Shown {
        uint64_t board = 0;
        uint64_t panel = 0;
        std::string reader{};
        bool operator==(const Shown&) const = default;
    };
    const auto shown = [&] {
        const std::vector<WatcheeWrite> writes = watchee_writes(*counter);
        return Shown{
            writes.empty() ? ~uint64_t{0} : writes.front().value, get_component_memory(model_ctx, counter_id),
            get_disassembly(UiPanelForm::level_ui, reader.disassembly_text.instruction, model_ctx.last_spec_result.spec)
                .instruction};
    };
    const auto expect_shown = [&](const Shown& expected) {
        // The panel's line follows once the script has run on the stopped simulation.
        const auto began = std::chrono::steady_clock::now();
        while (shown() != expected && std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const Shown now = shown();
        EXPECT_EQ(now.board, expected.board);
        EXPECT_EQ(now.panel, expected.panel);
        EXPECT_EQ(now.reader, expected.reader);
    };

    ASSERT_EQ(run_test(0), TestState::win) << get_sim_error();
    expect_shown({6, 6, "put 8"});

    reset_cycle(model_ctx);
    wait_for_sim_sync(model_ctx);
    const char* puts[] = {"put 3", "put 3", "put 5", "put 5", "put 8", "put 8"};
    for (int64_t cycle = 0; cycle < 6; ++cycle) {
        SCOPED_TRACE(cycle);
        ASSERT_TRUE(next_cycle(model_ctx));
        const auto began = std::chrono::steady_clock::now();
        while (!(sim_get_cycle() == cycle && sim_halted()) &&
               std::chrono::steady_clock::now() - began < VERDICT_LIMIT) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        expect_shown({uint64_t(cycle + 1), uint64_t(cycle + 1), puts[cycle]});
    }
}

// The player's instruction set puts the code first; each test assembles its own program with it. The level's
// starting set, value first, loses.
TEST_F(CampaignPlay, TheWrittenInstructionSetAssemblesEveryTestProgram) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        open("instruction_encoding");
        build();
        if (!broken) {
            game_test::write_text(global_save_arch_path + "spec.isa",
                                  "[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n");
        }
        compile_instruction_set();
        for (int64_t test = 0; test < 2; ++test) {
            set_sim_test(model_ctx, uint64_t(test), true);
            take_answers_until(tr_asm);
            const TestState verdict = run_test_as_set();
            EXPECT_EQ(verdict, broken ? TestState::fail : TestState::win) << test << ": " << get_sim_error();
            if (broken) break;
        }
        if (!broken) {
            EXPECT_TRUE(is_all_tests_passed());
        }
        std::filesystem::remove(global_save_arch_path + "spec.isa");
    }
}

struct ComputerLevel {
    std::string level_id;
    int stage;
    ComputerFault fault;  // the fault the broken machine has
};

// Both test programs of each computer level run on its machine, in the order they name; a broken machine
// loses at least one of them.
TEST_F(CampaignPlay, TheComputerRunsEveryTestProgram) {
    const std::vector<ComputerLevel> levels = {
        {"overture_1_registers", 1, ComputerFault::wrong_register},
        {"overture_2_alu", 2, ComputerFault::adds_for_sub},
        {"overture_3_immediates", 3, ComputerFault::immediate_to_r1},
        {"overture_4_program", 4, ComputerFault::immediate_to_r1},
        {"overture_5_conditionals", 5, ComputerFault::never_jumps},
    };
    for (const ComputerLevel& level : levels) {
        for (const bool broken : {false, true}) {
            SCOPED_TRACE(level.level_id + (broken ? " broken" : ""));
            // A fresh save folder each time: an architecture comes back from the last one.
            restart_on_fresh_save();
            open(level.level_id);
            sim_circuits::build_computer(board(), level.stage, broken ? level.fault : ComputerFault::none);
            expect_offered(level.level_id);
            build();
            compile_instruction_set();
            int lost = 0;
            for (int64_t test = 0; test < 2; ++test) {
                set_sim_test(model_ctx, uint64_t(test), true);
                take_answers_until(tr_asm);
                const TestState verdict = run_test_as_set();
                if (!broken) {
                    EXPECT_EQ(verdict, TestState::win) << test << ": " << get_sim_error();
                }
                if (verdict == TestState::fail) ++lost;
            }
            if (broken) {
                EXPECT_GT(lost, 0);
            }
        }
    }
}

// The finished computer runs the player's own program: adding pairs in a loop wins; subtracting loses.
TEST_F(CampaignPlay, AProgramInBitsAddsEveryPair) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        restart_on_fresh_save();
        open("binary_programming");
        sim_circuits::build_computer(board(), sim_circuits::FINISHED_COMPUTER, ComputerFault::none);
        build();
        compile_instruction_set();
        // in -> r1, in -> r2, ADD (or SUB), r3 -> out, 0 -> r0, always go to r0
        const std::string program = broken ? "byte 142\nbyte 150\nbyte 69\nbyte 179\nbyte 0\nbyte 193\n"
                                           : "byte 142\nbyte 150\nbyte 68\nbyte 179\nbyte 0\nbyte 193\n";
        const Component& memory = board().components.at(size_t(labelled("Program")));
        asm_assemble(model_ctx, get_base_program_path(memory), "new_program.asm", program, memory.permanent_id, false);
        take_answers_until(tr_asm);
        EXPECT_EQ(run_test(0), broken ? TestState::fail : TestState::win) << get_sim_error();
    }
}

// The finished computer runs programs in the words of its instruction set: the larger of each pair wins; the
// smaller loses.
TEST_F(CampaignPlay, AProgramInWordsWritesTheLargerOfEachPair) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        restart_on_fresh_save();
        open("assembly_programming");
        sim_circuits::build_computer(board(), sim_circuits::FINISHED_COMPUTER, ComputerFault::none);
        expect_offered("assembly_programming");
        build();
        compile_instruction_set();
        const std::string program = std::string("start:\n    mov r1, in\n    mov r2, in\n    sub\n    li second\n") +
                                    (broken ? "    jgt\n" : "    jlt\n") +
                                    "    mov out, r1\n    li start\n    jmp\nsecond:\n    mov out, r2\n"
                                    "    li start\n    jmp\n";
        const Component& memory = board().components.at(size_t(labelled("Program")));
        asm_assemble(model_ctx, get_base_program_path(memory), "new_program.asm", program, memory.permanent_id, false);
        take_answers_until(tr_asm);
        EXPECT_EQ(run_test(0), broken ? TestState::fail : TestState::win) << get_sim_error();
    }
}

// The tower program (sim_circuits::tower_program): every test (3, 4 and 5 disks) is won; taking AND for the
// second peg as well puts a disk onto a smaller one.
TEST_F(CampaignPlay, TheTowerMovesEveryStackOntoAnotherPeg) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        restart_on_fresh_save();
        open("tower");
        sim_circuits::build_computer(board(), sim_circuits::FINISHED_COMPUTER, ComputerFault::none);
        expect_offered("tower");
        build();
        compile_instruction_set();
        const Component& memory = board().components.at(size_t(labelled("Program")));
        asm_assemble(model_ctx, get_base_program_path(memory), "new_program.asm", sim_circuits::tower_program(broken),
                     memory.permanent_id, false);
        take_answers_until(tr_asm);
        const int64_t tests = broken ? 1 : campaign.levels.at("tower").tests;
        for (int64_t test = 0; test < tests; ++test) {
            EXPECT_EQ(run_test(test), broken ? TestState::fail : TestState::win) << test << ": " << get_sim_error();
        }
        if (broken) {
            EXPECT_NE(get_sim_error().find("onto the smaller disk"), std::string::npos) << get_sim_error();
        }
    }
}

// The devices wait on the map for an adder of bytes whose best delay is below the map's limit of 30: with every
// level before them done and scores on, a best delay of 20 unlocks the keyboard's level; 32, the delay of eight
// full adder parts in a row, does not. (A gate passes its unlock signal on only when its own level is done, so
// the whole path is done here.)
TEST_F(CampaignPlay, TheKeyboardLevelWaitsForAFastAdder) {
    for (const int delay : {20, 32}) {
        SCOPED_TRACE(delay);
        restart_on_fresh_save();
        for (const auto& [id, level] : campaign.levels) {
            if (id != "keyboard_reader" && id != "typewriter" && id != "tower") level_progress[id].completed = true;
        }
        level_progress["byte_adder"].scores = {Score{.gate = 100, .delay = delay, .cycle = 1}};
        open("main");
        build();
        wait_for_sim_sync(model_ctx);
        const Component& keyboard = board().components.at(size_t(labelled("keyboard_reader")));
        EXPECT_EQ(is_unlocked(keyboard), delay == 20);
        EXPECT_TRUE(is_unlocked(board().components.at(size_t(labelled("assembly_programming")))));
    }
}

}  // namespace
}  // namespace korvella
