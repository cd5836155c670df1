/*
 * Turns a component into a gate count and a delay. A base cost for word size 8 comes from the
 * default table or from the kind's frontier in a CostStore, and a rule per kind scales it to the
 * real word size. A frontier is a list of trade-offs with rising gates and falling delays; the
 * frontiers lie back to back in one buffer in kind order. The store in use is an immutable
 * snapshot behind a mutex: readers share it, while writers copy it, change the copy and publish
 * that. Sums over a circuit expand custom components into their parts.
 */
#include "model/board/scores.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "model/board/custom_prototype_list.hpp"
#include "model/core/checked_math.hpp"
#include "model/core/errors.hpp"
#include "model/core/globals.hpp"
#include "model/core/model_state.hpp"
#include "model/core/prototype_list.hpp"

namespace korvella {

namespace {

// How a kind scales its base gate count and base delay with the word size.
enum GateRule : uint8_t { gr_base, gr_per_bit, gr_double, gr_compare, gr_linear, gr_square, gr_shift, gr_delay_line };
// The base rule must stay first in both enums: rule_table starts from zeroed entries, so a kind
// without a row gets enumerator 0 and keeps its base value at any word size.
enum DelayRule : uint8_t { dr_base, dr_equal, dr_linear, dr_shift };

// These kinds have no row in DEFAULT_COST_ROWS and join the fixed set below, so their base cost is
// zero.
constexpr ComponentKind RETIRED[] = {
    com_deleted_1,  com_deleted_2,  com_deleted_3,  com_deleted_7,  com_deleted_8,  com_deleted_9,
    com_deleted_10, com_deleted_11, com_deleted_12, com_deleted_13, com_deleted_14, com_deleted_15,
    com_deleted_16, com_deleted_17, com_deleted_18, com_deleted_19, com_deleted_20,
};

// For these kinds choose_base_cost returns the default cost without looking at a frontier. Some do
// have a cost, such as com_time; those without a default row come out as zero.
constexpr ComponentKind FIXED_COST_KINDS[] = {
    com_none,
    com_off,
    com_on,
    com_and_bit,
    com_nand_bit,
    com_or_bit,
    com_nor_bit,
    com_switch_bit,
    com_delay_line_bit,
    com_maker_bit_8,
    com_splitter_bit_8,
    com_level_output_8_pin,
    com_level_delay_gate,
    com_constant,
    com_splitter_word_2,
    com_maker_word_2,
    com_probe_wire_asm,
    com_push_button,
    com_cc_level_output,
    com_level_gate,
    com_level_input_1_pin,
    com_level_input_word,
    com_level_input_switched,
    com_level_input_2_pin,
    com_level_input_3_pin,
    com_level_input_4_pin,
    com_level_output_1_pin,
    com_level_output_word,
    com_level_output_switched,
    com_level_output_2_pin,
    com_level_output_3_pin,
    com_level_output_4_pin,
    com_level_output_counter,
    com_custom,
    com_cc_input,
    com_cc_input_buffer,
    com_cc_output,
    com_probe_memory_bit,
    com_probe_memory_word,
    com_probe_wire_bit,
    com_probe_wire_word,
    com_halt,
    com_segment_display,
    com_static_value,
    com_screen,
    com_time,
    com_keyboard,
    com_static_eval,
    com_verilog_input,
    com_verilog_output,
    com_maker_word_4,
    com_maker_word_8,
    com_splitter_word_4,
    com_splitter_word_8,
    com_static_indexer,
    com_cc_level_input,
    com_splitter_bit_2,
    com_splitter_bit_4,
    com_maker_bit_2,
    com_maker_bit_4,
    com_concatenator_2,
    com_concatenator_4,
    com_concatenator_8,
    com_static_indexer_config,
};

// Costs offered for these kinds through add_cost or import_costs are dropped without an error.
// com_xor_word, com_xnor_word and com_register_word_config still get a frontier, because add_cost
// derives theirs from a related kind and inserts it directly.
constexpr ComponentKind COST_IGNORED_KINDS[] = {
    com_none,
    com_and_bit,
    com_nand_bit,
    com_or_bit,
    com_nor_bit,
    com_switch_bit,
    com_delay_line_bit,
    com_maker_bit_8,
    com_splitter_bit_8,
    com_or_word,
    com_and_word,
    com_nand_word,
    com_nor_word,
    com_xor_word,
    com_xnor_word,
    com_switch_word,
    com_decoder_2,
    com_splitter_word_2,
    com_maker_word_2,
    com_register_word_config,
    com_pipelined_load_port,
    com_load_port,
    com_delay_line_word,
    com_store_port,
    com_probe_memory_bit,
    com_probe_memory_word,
    com_time,
    com_keyboard,
    com_maker_word_4,
    com_maker_word_8,
    com_splitter_word_4,
    com_splitter_word_8,
    com_static_indexer,
    com_concatenator_2,
    com_concatenator_4,
    com_concatenator_8,
    com_static_indexer_config,
    com_ram,
    com_delay_line_word_config,
};

// Indexed by the kind's number, with no bounds check of its own; a kind that comes from data
// should go through index_of first.
template <typename T>
using KindTable = std::array<T, COMPONENT_KIND_COUNT>;

// Evaluated at compile time for both tables below, so a listed kind that lies outside the table
// stops the build.
template <size_t N>
constexpr KindTable<bool> kind_set(const ComponentKind (&kinds)[N], bool with_retired) {
    KindTable<bool> table{};
    for (ComponentKind kind : kinds) table[kind] = true;
    if (with_retired) {
        for (ComponentKind kind : RETIRED) table[kind] = true;
    }
    return table;
}

constexpr KindTable<bool> FIXED_COST = kind_set(FIXED_COST_KINDS, true);
constexpr KindTable<bool> COST_IGNORED = kind_set(COST_IGNORED_KINDS, false);

struct KindCost {
    ComponentKind kind = com_none;
    Cost cost{};
};

// Each row is gates, then delay, at word size 8. A kind without a row costs zero and so counts as
// free in a budget. For com_ram and the memory ports the component overloads ignore the base, but
// a row that is not zero keeps these kinds from being free.
constexpr KindCost DEFAULT_COST_ROWS[] = {
    {com_not_bit, {1, 1}},
    {com_and_bit, {1, 1}},
    {com_and_3_bit, {2, 2}},
    {com_nand_bit, {1, 1}},
    {com_or_bit, {1, 1}},
    {com_or_3_bit, {2, 2}},
    {com_nor_bit, {1, 1}},
    {com_xor_bit, {4, 3}},
    {com_xnor_bit, {4, 3}},
    {com_switch_bit, {2, 1}},
    {com_delay_line_bit, {5, 4}},
    {com_register_bit, {10, 6}},
    {com_full_adder, {8, 4}},
    {com_not_word, {8, 1}},
    {com_or_word, {8, 1}},
    {com_and_word, {8, 1}},
    {com_nand_word, {8, 1}},
    {com_nor_word, {8, 1}},
    {com_xor_word, {32, 3}},
    {com_xnor_word, {32, 3}},
    {com_switch_word, {16, 1}},
    {com_equal, {50, 10}},
    {com_less_u, {100, 18}},
    {com_less_s, {100, 18}},
    {com_neg, {100, 25}},
    {com_add, {100, 50}},
    {com_mul, {400, 200}},
    {com_div, {656, 273}},
    {com_mod, {656, 273}},
    {com_time, {95, 14}},
    {com_lsl, {150, 13}},
    {com_lsr, {150, 13}},
    {com_rol, {150, 13}},
    {com_ror, {150, 13}},
    {com_asr, {150, 13}},
    {com_counter, {170, 20}},
    {com_register_word, {120, 6}},
    {com_register_word_config, {120, 6}},
    {com_mux, {50, 4}},
    {com_decoder_1, {1, 1}},
    {com_decoder_2, {4, 2}},
    {com_decoder_3, {20, 3}},
    {com_clz, {35, 16}},
    {com_ctz, {35, 16}},
    {com_pipelined_load_port, {1, 5}},
    {com_load_port, {1, 5}},
    {com_store_port, {1, 5}},
    {com_ram, {1, 5}},
    {com_delay_line_word, {40, 4}},
    {com_delay_line_word_config, {40, 4}},
    {com_inc, {40, 10}},
};

constexpr KindTable<Cost> default_cost_table() {
    KindTable<Cost> table{};
    // If a kind had two rows, the later one would win.
    for (const KindCost& row : DEFAULT_COST_ROWS) table[row.kind] = row.cost;
    return table;
}

template <typename Rule>
struct KindRule {
    ComponentKind kind = com_none;
    Rule rule{};
};

// A kind missing here keeps its base gate count at any word size. A new kind that grows with the
// word needs a row here and, if its delay grows too, one in DELAY_RULE_ROWS.
constexpr KindRule<GateRule> GATE_RULE_ROWS[] = {
    {com_not_word, gr_per_bit},
    {com_or_word, gr_per_bit},
    {com_and_word, gr_per_bit},
    {com_nand_word, gr_per_bit},
    {com_nor_word, gr_per_bit},
    {com_xor_word, gr_per_bit},
    {com_xnor_word, gr_per_bit},
    {com_equal, gr_per_bit},
    {com_register_word, gr_per_bit},
    {com_mux, gr_per_bit},
    {com_register_word_config, gr_per_bit},
    {com_switch_word, gr_double},
    {com_less_u, gr_compare},
    {com_less_s, gr_compare},
    {com_neg, gr_compare},
    {com_counter, gr_compare},
    {com_inc, gr_compare},
    {com_add, gr_linear},
    {com_clz, gr_linear},
    {com_ctz, gr_linear},
    {com_mul, gr_square},
    {com_div, gr_square},
    {com_mod, gr_square},
    {com_lsl, gr_shift},
    {com_lsr, gr_shift},
    {com_rol, gr_shift},
    {com_ror, gr_shift},
    {com_asr, gr_shift},
    {com_delay_line_word, gr_delay_line},
    {com_delay_line_word_config, gr_delay_line},
};

// The bitwise words, registers, com_mux, com_switch_word and the delay lines have no row: their
// gates grow with the word size but their delay stays at the base.
constexpr KindRule<DelayRule> DELAY_RULE_ROWS[] = {
    {com_equal, dr_equal}, {com_less_u, dr_linear}, {com_less_s, dr_linear}, {com_neg, dr_linear},
    {com_add, dr_linear},  {com_mul, dr_linear},    {com_div, dr_linear},    {com_mod, dr_linear},
    {com_ctz, dr_linear},  {com_clz, dr_linear},    {com_inc, dr_linear},    {com_counter, dr_linear},
    {com_lsl, dr_shift},   {com_lsr, dr_shift},     {com_rol, dr_shift},     {com_ror, dr_shift},
    {com_asr, dr_shift},
};

template <typename Rule, size_t N>
constexpr KindTable<Rule> rule_table(const KindRule<Rule> (&rows)[N]) {
    KindTable<Rule> table{};
    for (const KindRule<Rule>& row : rows) table[row.kind] = row.rule;
    return table;
}

constexpr KindTable<GateRule> GATE_RULES = rule_table(GATE_RULE_ROWS);
constexpr KindTable<DelayRule> DELAY_RULES = rule_table(DELAY_RULE_ROWS);

constexpr int64_t MAX_SCORE = std::numeric_limits<int64_t>::max();

// Rounds up and truncates to an integer; a value outside 64 bits (or not a number) is an overflow.
int64_t ceil_to_int(double value) {
    double rounded = std::ceil(value);
    // Written as a negated range test so that NaN, which fails both comparisons, is caught as
    // well. The upper bound is exclusive because 2 to the power 63 no longer fits the result.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0)) {
        throw OverflowError("cost out of range");
    }
    return static_cast<int64_t>(rounded);
}

// Turns a kind number beyond the tables into a KeyError before it can be used as an index.
size_t index_of(ComponentKind kind) {
    if (kind >= COMPONENT_KIND_COUNT) throw KeyError("component kind " + std::to_string(int{kind}) + " unknown");
    return kind;
}

// Words below 4 bits per byte of base cost round down: q·w + r, else (q + 1)·w + (r − 8).
int64_t per_bit_gates(int64_t w, int64_t e) {
    // For e = 50 and w = 16, q = 6 and r = 2 give 98; for e = 47, r = 7 gives 6 * 16 - 1 = 95. At
    // w = 8 both forms return e. Narrow words can go below zero, as e = 4 and w = 1 give -3, which
    // get_gate_cost raises to 0.
    int64_t q = e / 8;
    int64_t r = e % 8;
    if (r < 4) return checked_add(checked_mul(q, w), r);
    return checked_add(checked_mul(checked_add(q, int64_t{1}), w), r - 8);
}

int64_t compare_gates(int64_t w, int64_t e) {
    // Each bit above 8 costs a seventh of the base, each bit below 8 saves an eighth. With e =
    // 100, 16 bits give 100 + ceil(8 * 14.29) = 215 and 4 bits give 100 - 50 = 50.
    double g = w > 8 ? static_cast<double>(e) / 7.0 : static_cast<double>(e) / 8.0;
    return checked_add(e, ceil_to_int(static_cast<double>(checked_sub(w, int64_t{8})) * g));
}

// 16 bits with e = 100 give 200. The product is formed in floating point, so a result too large
// for the integer is caught by ceil_to_int.
int64_t linear_cost(int64_t w, int64_t e) { return ceil_to_int(static_cast<double>(w) * static_cast<double>(e) / 8.0); }

// Linear up to 8 bits and quadratic above; both forms give e at 8 bits, so the cost does not jump
// there. With e = 400, 4 bits give 200 and 16 bits give 256 * 400 / 64 = 1600.
int64_t square_gates(int64_t w, int64_t e) {
    if (w <= 8) return linear_cost(w, e);
    double wide = static_cast<double>(w);
    return ceil_to_int(wide * wide * static_cast<double>(e) / 64.0);
}

// Above 8 bits the cost grows with w * log2(w); the divisor 24 is 8 * 3, so the curve meets the
// linear part at w = 8. With e = 150, 16 bits give 16 * 4 * 150 / 24 = 400. The linear branch also
// keeps a word size of 0 away from the logarithm.
int64_t shift_gates(int64_t w, int64_t e) {
    if (w <= 8) return linear_cost(w, e);
    double wide = static_cast<double>(w);
    return ceil_to_int(wide * std::log2(wide) * static_cast<double>(e) / 24.0);
}

// gr_double and gr_delay_line ignore the base, so a cheaper frontier entry changes nothing in
// their gates. At 8 bits they give 16 and 40, the same as the default rows of their kinds.
int64_t scaled_gates(GateRule rule, int64_t w, int64_t e) {
    switch (rule) {
    case gr_base: return e;
    case gr_per_bit: return per_bit_gates(w, e);
    case gr_double: return checked_mul(int64_t{2}, w);
    case gr_compare: return compare_gates(w, e);
    case gr_linear: return linear_cost(w, e);
    case gr_square: return square_gates(w, e);
    case gr_shift: return shift_gates(w, e);
    case gr_delay_line: return checked_mul(int64_t{5}, w);
    }
    internal_fault("unknown gate rule");
}

// Words narrower than 8 bits gain no speed: the scaled rules do not go below c. dr_equal adds one
// per doubling, so 32 bits give c + 2. dr_linear doubles c = 50 to 100 at 16 bits. dr_shift turns
// c = 13 into ceil(4 * 13 / 3) = 18 at 16 bits and keeps 13 at 4 bits.
int64_t scaled_delay(DelayRule rule, int64_t w, int64_t c) {
    double wide = static_cast<double>(w);
    switch (rule) {
    case dr_base: return c;
    case dr_equal: return checked_add(c, std::max<int64_t>(0, ceil_to_int(std::log2(wide / 8.0))));
    case dr_linear: return std::max(c, linear_cost(w, c));
    case dr_shift: return std::max(c, ceil_to_int(std::log2(wide) * static_cast<double>(c) / 3.0));
    }
    internal_fault("unknown delay rule");
}

// The computed size wins over the component's own as soon as it is not 0; a size still left at
// AUTO_SIZE is costed as 8 bits.
int64_t gate_word_size(const Component& component) {
    Bits size = component.computed_word_size.amount != 0 ? component.computed_word_size : component.word_size;
    return size == AUTO_SIZE ? 8 : size.amount;
}

// Looks at the computed size alone. Sizes below 1 become 8, which also keeps log2 of zero out of
// the dr_equal and dr_shift rules, where it would end in an OverflowError.
int64_t delay_word_size(const Component& component) {
    Bits size = component.computed_word_size;
    return size == AUTO_SIZE || size.amount < 1 ? 8 : size.amount;
}

// Read for com_ram, where the value selects the cost formula; a RAM without settings throws and
// does not read past the list.
uint64_t first_setting(const Component& component) {
    if (component.settings.empty()) throw IndexError("index 0 not in 0 .. -1");
    return component.settings[0];
}

// Memory ports carry their cost in calculated_gate and calculated_delay, so the component
// overloads return those fields and ignore the base.
bool is_memory_port(ComponentKind kind) {
    return kind == com_pipelined_load_port || kind == com_load_port || kind == com_store_port;
}

// A RAM of fewer than 2 bytes has no second logarithm; it counts as 0.
int64_t ram_delay(const Component& component) {
    // Integer division: depth 0 gives 128, depth 1 gives 64 and depth 3 gives 32. With a first
    // setting of 0 the delay depends on the size instead: 256 gives log2(8) = 3, plus 6, so 9, and
    // 65536 gives 10.
    if (first_setting(component) != 0) return 128 / (get_ram_pipeline_depth(component) + 1);
    double levels = std::log2(std::log2(static_cast<double>(component.buffer.size.amount)));
    return checked_add(std::isfinite(levels) ? ceil_to_int(levels) : int64_t{0}, int64_t{6});
}

// The least scaled gate count; among equals the least scaled delay, and among those the later entry.
Cost min_gate_entry(const Component& component, const std::vector<Cost>& frontier) {
    // Needs a frontier with at least one entry. Entries are compared after scaling because
    // rounding can make them equal: on a linear kind at word size 1, base gates of 10 and 11 both
    // become 2, and then the delay decides. The entry returned is still unscaled, since the caller
    // scales it.
    Cost best = frontier.front();
    Cost best_scaled{get_gate_cost(component, best.gate), get_delay_cost(component, best.delay)};
    for (size_t i = 1; i < frontier.size(); ++i) {
        Cost scaled{get_gate_cost(component, frontier[i].gate), get_delay_cost(component, frontier[i].delay)};
        bool better =
            scaled.gate < best_scaled.gate || (scaled.gate == best_scaled.gate && scaled.delay <= best_scaled.delay);
        if (!better) continue;
        best = frontier[i];
        best_scaled = scaled;
    }
    return best;
}

// Starts at the last entry, which has the least base delay, and steps back as long as the scaled
// delay gets no worse. On a tie this ends at the entry with fewer gates.
Cost min_delay_entry(const Component& component, const std::vector<Cost>& frontier) {
    size_t i = frontier.size() - 1;
    while (i > 0 && get_delay_cost(component, frontier[i - 1].delay) <= get_delay_cost(component, frontier[i].delay)) {
        --i;
    }
    return frontier[i];
}

// The saved choice is a base cost, not a scaled one. The first entry no worse in both values is
// taken, so a choice of {100, 50} moves to {95, 45} once the frontier holds that. When no entry
// matches, the one with the fewest gates is used.
Cost explicit_entry(const CostVariant& variant, const std::vector<Cost>& frontier) {
    for (const Cost& entry : frontier) {
        if (entry.gate <= variant.cost.gate && entry.delay <= variant.cost.delay) return entry;
    }
    return frontier.front();
}

Cost pick_entry(const Component& component, const std::vector<Cost>& frontier) {
    switch (component.cost_variant.kind) {
    case cvk_min_gate: return min_gate_entry(component, frontier);
    case cvk_min_delay: return min_delay_entry(component, frontier);
    case cvk_explicit: return explicit_entry(component.cost_variant, frontier);
    }
    internal_fault("unknown cost variant");
}

// The base cost (at word size 8) the component is scaled from.
Cost choose_base_cost(const CostStore& store, const Component& component) {
    // Both load ports look up the same default cost and the same frontier.
    ComponentKind kind = component.kind == com_pipelined_load_port ? com_load_port : component.kind;
    Cost fallback = DEFAULT_COMPONENT_SCORES[index_of(kind)];
    // Indexing by kind without a check works here because index_of on the line above has already
    // thrown for an unknown kind.
    if (FIXED_COST[kind]) return fallback;
    std::vector<Cost> frontier = get_frontier(store, kind);
    if (!frontier.empty()) return pick_entry(component, frontier);
    // With no frontier, a kind whose built-in prototype has size kind sk_none costs nothing; other
    // kinds fall back to the default.
    return get_builtin_prototype(kind).size_kind == sk_none ? Cost{} : fallback;
}

// Swaps one kind's segment inside the packed buffer. The capacity test comes before the first
// change, so an IndexError leaves the store as it was. With 10 entries in the buffer, replacing 3
// by 5 gives a new total of 12.
void set_frontier(CostStore& store, ComponentKind kind, const std::vector<Cost>& frontier) {
    CostSegment& segment = store.component_costs[index_of(kind)];
    auto& buffer = store.component_cost_buffer;
    int64_t new_total = static_cast<int64_t>(buffer.size()) - segment.length + static_cast<int64_t>(frontier.size());
    if (new_total > COST_BUFFER_CAPACITY) {
        throw IndexError("index " + std::to_string(COST_BUFFER_CAPACITY) + " out of bounds of the cost store");
    }
    auto start = buffer.begin() + segment.start;
    buffer.erase(start, start + segment.length);
    // The position is taken from begin() again because the erase can invalidate the earlier
    // iterator.
    buffer.insert(buffer.begin() + segment.start, frontier.begin(), frontier.end());
    // Must be computed before the length is overwritten on the next line; otherwise it would be 0
    // and the later segments would not move.
    int64_t delta = static_cast<int64_t>(frontier.size()) - segment.length;
    segment.length = static_cast<int64_t>(frontier.size());
    // Segments follow each other in kind order, so those of higher kinds shift by the change in
    // length. Empty segments are shifted too, since a later insert uses their start.
    for (size_t later = index_of(kind) + 1; later < store.component_costs.size(); ++later) {
        store.component_costs[later].start += delta;
    }
}

// Custom components expand into their parts; one that contains itself is not expanded again.
struct GateWalk {
    // The store is held by reference and must outlive the walk. totals keeps finished sums by
    // custom id, so a part used many times is expanded once; open holds the ids now being
    // expanded, which is how a cycle is noticed.
    const CostStore& store;
    std::map<int64_t, int64_t> totals{};
    std::set<int64_t> open{};
};

// Declared ahead because this function and custom_gates call each other.
int64_t sum_gates(GateWalk& walk, const std::vector<Component>& components, bool skip_custom);

int64_t custom_gates(GateWalk& walk, int64_t custom_id) {
    // An id met inside its own expansion adds 0, which ends the recursion.
    if (walk.open.contains(custom_id)) return 0;
    auto known = walk.totals.find(custom_id);
    if (known != walk.totals.end()) return known->second;
    walk.open.insert(custom_id);
    std::shared_ptr<const Prototype> prototype = share_prototype(com_custom, custom_id);
    int64_t total = sum_gates(walk, prototype->schematic.components, false);
    walk.open.erase(custom_id);
    walk.totals[custom_id] = total;
    return total;
}

// Sums the parts of custom components anew with the walk's store, whereas get_gate_cost for one
// custom component reads the stored custom_gate_total. With skip_custom set, custom components add
// 0.
int64_t sum_gates(GateWalk& walk, const std::vector<Component>& components, bool skip_custom) {
    int64_t total = 0;
    for (const Component& component : components) {
        int64_t gates = 0;
        if (component.kind != com_custom)
            gates = get_component_gate(walk.store, component);
        else if (!skip_custom)
            gates = custom_gates(walk, component.custom_id);
        total = checked_add(total, gates);
    }
    return total;
}

// The mutex guards only the pointer. The store behind it is const and is replaced as a whole, so a
// reader can go on using its snapshot after the lock is released.
struct RunCostStore {
    std::mutex lock{};
    std::shared_ptr<const CostStore> current = std::make_shared<const CostStore>();
};

// A local static is built on first use, so code running during static initialisation of other
// units can already reach it.
RunCostStore& run_cost_store() {
    static RunCostStore instance{};
    return instance;
}

// Changes a copy and publishes it; a failed change publishes nothing.
template <typename Change>
void change_run_store(Change change) {
    // The lock is held from the copy to the publishing, so two writers cannot lose each other's
    // changes. The change must not call cost_store_snapshot or another function that takes this
    // lock, because the mutex is not recursive.
    RunCostStore& run = run_cost_store();
    std::lock_guard guard(run.lock);
    CostStore copy = *run.current;
    change(copy);
    run.current = std::make_shared<const CostStore>(std::move(copy));
}

}  // namespace

const std::array<Cost, COMPONENT_KIND_COUNT> DEFAULT_COMPONENT_SCORES = default_cost_table();

// Decided by the default costs alone: a frontier or a word size makes no difference. com_custom
// counts as free here, so callers that charge for custom components must handle that kind first.
bool is_free_component_type(ComponentKind kind) { return DEFAULT_COMPONENT_SCORES[index_of(kind)] == Cost{}; }

bool is_fixed_cost_kind(ComponentKind kind) { return FIXED_COST[index_of(kind)]; }

bool is_cost_ignored_kind(ComponentKind kind) { return COST_IGNORED[index_of(kind)]; }

// A gate count is never negative, whatever the word size or the base.
int64_t get_gate_cost(ComponentKind kind, Bits word_size, int64_t base_gate) {
    return std::max<int64_t>(0, scaled_gates(GATE_RULES[index_of(kind)], word_size.amount, base_gate));
}

// Unlike the gate overload this one sets no lower limit. A word size of 0 throws an OverflowError
// for kinds under dr_equal or dr_shift.
int64_t get_delay_cost(ComponentKind kind, Bits word_size, int64_t base_delay) {
    return scaled_delay(DELAY_RULES[index_of(kind)], word_size.amount, base_delay);
}

// The late version test comes first, so such a component has no gates whatever its kind. Custom
// components, memory ports and RAM ignore base_gate. A RAM of size 256 costs 12800 gates when its
// first setting is 0 and 256 otherwise.
int64_t get_gate_cost(const Component& component, int64_t base_gate) {
    if (component.is_late_version) return 0;
    if (component.kind == com_custom) return share_prototype(com_custom, component.custom_id)->custom_gate_total;
    if (is_memory_port(component.kind)) return component.calculated_gate;
    if (component.kind == com_ram) {
        return checked_mul(component.buffer.size.amount, first_setting(component) == 0 ? int64_t{50} : int64_t{1});
    }
    return get_gate_cost(component.kind, bits(gate_word_size(component)), base_gate);
}

// is_late_version is not looked at here, so such a component keeps its delay although its gates
// count as 0. A com_cc_input brings its own delay with it.
int64_t get_delay_cost(const Component& component, int64_t base_delay) {
    if (is_memory_port(component.kind)) return component.calculated_delay;
    if (component.kind == com_custom) return share_prototype(com_custom, component.custom_id)->custom_delay;
    if (component.kind == com_cc_input) return component.cc_input_custom_delay;
    if (component.kind == com_ram) return ram_delay(component);
    return get_delay_cost(component.kind, bits(delay_word_size(component)), base_delay);
}

// Both values are scaled from the same frontier entry, so the result is a pair the component can
// really have.
Cost get_cost(const CostStore& store, const Component& component) {
    Cost base = choose_base_cost(store, component);
    return {get_gate_cost(component, base.gate), get_delay_cost(component, base.delay)};
}

// The temporary snapshot pointer lives until the call returns, which keeps the store alive even if
// another thread publishes a new one meanwhile.
Cost get_cost(const Component& component) { return get_cost(*cost_store_snapshot(), component); }

int64_t get_component_gate(const CostStore& store, const Component& component) {
    return get_gate_cost(component, choose_base_cost(store, component).gate);
}

int64_t get_gate_cost(const std::vector<Component>& components, bool skip_custom) {
    // One snapshot serves the whole sum, so a cost published halfway cannot mix old and new values
    // in the total.
    std::shared_ptr<const CostStore> store = cost_store_snapshot();
    GateWalk walk{*store};
    return sum_gates(walk, components, skip_custom);
}

// The two lists run in parallel: unscaled entries first, then what the component would cost with
// each. This relies on the frontier order: no earlier entry is as good in both values, so
// explicit_entry finds exactly the entry asked for. A kind without a frontier gives two empty
// lists.
std::pair<std::vector<Cost>, std::vector<Cost>> get_all_costs(const Component& component) {
    std::shared_ptr<const CostStore> store = cost_store_snapshot();
    std::pair<std::vector<Cost>, std::vector<Cost>> result{};
    for (const Cost& entry : get_frontier(*store, component.kind)) {
        Component chosen = component;
        chosen.cost_variant = {cvk_explicit, entry};
        result.first.push_back(entry);
        result.second.push_back(get_cost(*store, chosen));
    }
    return result;
}

// Returns a copy, which callers can edit or keep while the store changes.
std::vector<Cost> get_frontier(const CostStore& store, ComponentKind kind) {
    const CostSegment& segment = store.component_costs[index_of(kind)];
    auto start = store.component_cost_buffer.begin() + segment.start;
    return {start, start + segment.length};
}

// Needs gates strictly rising and delays strictly falling, and keeps them so. Returns the index
// where the caller must still insert the cost, or -1 when nothing is left to do: either the cost
// was no improvement, or it has already replaced an entry in place. With {10, 9} and {20, 5}, a
// cost of {15, 7} gives index 1, while {15, 9} gives -1.
int64_t insert_cost(std::vector<Cost>& frontier, Cost cost) {
    auto at_least = std::find_if(frontier.begin(), frontier.end(), [&](const Cost& c) { return c.gate >= cost.gate; });
    if (at_least == frontier.end()) {
        // More gates than any entry is worth keeping only for a delay below the last one, which is
        // the lowest.
        if (frontier.empty() || cost.delay < frontier.back().delay) return static_cast<int64_t>(frontier.size());
        return -1;
    }
    if (at_least->delay < cost.delay) {
        if (at_least->gate == cost.gate) return -1;
        // The entry before has fewer gates; if it is also no slower, the new cost brings nothing.
        if (at_least != frontier.begin() && std::prev(at_least)->delay <= cost.delay) return -1;
        return at_least - frontier.begin();
    }
    // The new cost dominates this entry and every later one whose delay is not below its own.
    *at_least = cost;
    // Delays fall along the list, so the dominated entries form one run that ends at the first
    // lower delay. In {10, 9}, {20, 5}, {30, 3}, a cost of {12, 4} replaces only {20, 5}, while
    // {12, 2} also removes {30, 3}.
    auto kept = std::find_if(std::next(at_least), frontier.end(), [&](const Cost& c) { return c.delay < cost.delay; });
    frontier.erase(std::next(at_least), kept);
    return -1;
}

void insert_cost(CostStore& store, ComponentKind kind, Cost cost) {
    std::vector<Cost> frontier = get_frontier(store, kind);
    int64_t position = insert_cost(frontier, cost);
    if (position != -1) frontier.insert(frontier.begin() + position, cost);
    // Written back even when the position is -1, because the frontier may have been changed in
    // place.
    set_frontier(store, kind, frontier);
}

// Passes a cost on to related kinds as well. If a later insert throws, the earlier ones stay in
// this store; the overload for the run's store works on a copy, so there the whole change is
// dropped.
void add_cost(CostStore& store, ComponentKind kind, Cost cost) {
    if (is_cost_ignored_kind(kind)) return;
    insert_cost(store, kind, cost);
    // Eight single-bit gates side by side make one 8-bit word with the same delay: {4, 3} for
    // com_xor_bit becomes {32, 3}, which is also the default for com_xor_word.
    Cost per_word{checked_mul(cost.gate, int64_t{8}), cost.delay};
    if (kind == com_xor_bit) insert_cost(store, com_xor_word, per_word);
    if (kind == com_xnor_bit) insert_cost(store, com_xnor_word, per_word);
    if (kind == com_register_word) insert_cost(store, com_register_word_config, cost);
}

// Replaces the kind's frontier and does not merge with the old one. Related kinds are not updated,
// unlike in add_cost. Ignored kinds report success without a change. The work is done on a copy,
// so a full store leaves the old frontier in place and returns false.
bool import_costs(CostStore& store, ComponentKind kind, const std::vector<Cost>& costs) {
    if (is_cost_ignored_kind(kind)) return true;
    CostStore changed = store;
    try {
        set_frontier(changed, kind, {});
        // The costs may come in any order and include dominated ones; insert_cost sorts them in
        // and drops those.
        for (const Cost& cost : costs) insert_cost(changed, kind, cost);
    } catch (const IndexError&) {
        log("Failed to import the score frontier of " + to_text(kind) + ": the cost store holds at most " +
            std::to_string(COST_BUFFER_CAPACITY) + " entries; the old frontier is kept");
        return false;
    }
    store = std::move(changed);
    return true;
}

// The lock is held just long enough to copy the pointer; the caller then reads without it.
std::shared_ptr<const CostStore> cost_store_snapshot() {
    RunCostStore& run = run_cost_store();
    std::lock_guard guard(run.lock);
    return run.current;
}

void replace_cost_store(const CostStore& store) {
    change_run_store([&](CostStore& copy) { copy = store; });
}

// An IndexError from a full store reaches the caller, and the store in use stays as it was.
void add_cost(ComponentKind kind, Cost cost) {
    change_run_store([&](CostStore& copy) { add_cost(copy, kind, cost); });
}

void import_costs(ComponentKind kind, const std::vector<Cost>& costs) {
    // The result is dropped: on failure the copy is unchanged, so what gets published holds the
    // same costs as before, and the log line is the only sign.
    change_run_store([&](CostStore& copy) { import_costs(copy, kind, costs); });
}

// The product of gates, delay and cycles. A negative gate count or a product beyond 64 bits gives
// the largest score and does not wrap around. A cycle below 1 counts as 1, so 100 gates, delay 50
// and cycle 0 give 5000, not 0.
int64_t get_level_score(int64_t gate, int64_t delay, int64_t cycle) {
    if (gate < 0) return MAX_SCORE;
    int64_t product = 0;
    if (__builtin_mul_overflow(gate, delay, &product)) return MAX_SCORE;
    if (__builtin_mul_overflow(product, std::max<int64_t>(cycle, 1), &product)) return MAX_SCORE;
    return product;
}

}  // namespace korvella
