#include "outline.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "native/threads.hpp"
#include "program_walk.hpp"

namespace simlang {
namespace {

// How blocks are cut. A function of at most `whole_max` nodes stays whole; blocks smaller than `block_min`
// stay whole; runs of statements shorter than `run_min` stay where they are; runs longer than `run_max` are
// cut (0: no limit).
struct OutlineRule {
    int block_min = 0;
    int run_min = 0;
    int run_max = 0;
    bool segments = false;
    int whole_max = 0;
};

constexpr OutlineRule SEGMENT_RULE{SEGMENT_MIN_SIZE, SEGMENT_MIN_SIZE / 4, 0, true};
constexpr OutlineRule CHUNK_RULE{CHUNK_MAX_SIZE, CHUNK_MAX_SIZE / 8, CHUNK_MAX_SIZE, false};

// Functions smaller than this are measured and placed on one thread; statements are measured in ranges of
// at least MEASURE_RANGE_MIN, and their variables' users found in ranges of at least USERS_RANGE_MIN, some
// USERS_RANGES_PER_THREAD a thread, taken in turn.
constexpr int THREADED_FUNCTION_MIN_SIZE = 20'000;
constexpr size_t MEASURE_RANGE_MIN = 1'024;
constexpr size_t USERS_RANGE_MIN = 512;
constexpr unsigned MAX_OUTLINE_THREADS = 8;
constexpr size_t USERS_RANGES_PER_THREAD = 3;

struct Outliner {
    Program& p;
    OutlineRule rule{};
    unsigned threads = 1;
    // Per value and statement, once measured: its size times two, plus one when it holds a call (0: not
    // measured yet). Read and written through atomic_ref: the first measure runs on several threads.
    std::vector<int> value_marks{};
    std::vector<int> action_marks{};
    std::vector<int> made{};  // the functions made from the function being cut
};

// ---- sizes ----

constexpr int mark_of(int size, bool holds_call) { return size * 2 + int(holds_call); }
constexpr int size_of_mark(int mark) { return mark / 2; }
constexpr bool call_in_mark(int mark) { return (mark & 1) != 0; }

int load_mark(std::vector<int>& marks, int at) {
    return std::atomic_ref<int>(marks[size_t(at)]).load(std::memory_order_relaxed);
}
void store_mark(std::vector<int>& marks, int at, int mark) {
    std::atomic_ref<int>(marks[size_t(at)]).store(mark, std::memory_order_relaxed);
}

int value_mark(Outliner& o, int value) {
    if (value < 0) return 0;
    if (size_t(value) >= o.value_marks.size()) o.value_marks.resize(o.p.values.size(), 0);
    if (const int known = load_mark(o.value_marks, value); known > 0) return known;
    const Value& v = o.p.values[size_t(value)];
    int size = 1;
    bool calls = v.kind == vk_call;
    auto add = [&](int inner) {
        const int mark = value_mark(o, inner);
        size += size_of_mark(mark);
        calls = calls || call_in_mark(mark);
    };
    add(v.a);
    add(v.b);
    add(v.c);
    for (int i = 0; i < v.count; ++i) add(o.p.value_lists[size_t(v.first + i)]);
    store_mark(o.value_marks, value, mark_of(size, calls));
    return mark_of(size, calls);
}

int action_mark(Outliner& o, int action);

int block_mark(Outliner& o, int block) {
    if (block < 0) return 0;
    const ActionBlock& b = o.p.blocks[size_t(block)];
    int size = 0;
    bool calls = false;
    for (int i = 0; i < b.count; ++i) {
        const int mark = action_mark(o, o.p.action_lists[size_t(b.first + i)]);
        size += size_of_mark(mark);
        calls = calls || call_in_mark(mark);
    }
    return mark_of(size, calls);
}

int action_mark(Outliner& o, int action) {
    if (size_t(action) >= o.action_marks.size()) o.action_marks.resize(o.p.actions.size(), 0);
    if (const int known = load_mark(o.action_marks, action); known > 0) return known;
    const Action a = o.p.actions[size_t(action)];
    int size = 1;
    bool calls = false;
    auto add = [&](int mark) {
        size += size_of_mark(mark);
        calls = calls || call_in_mark(mark);
    };
    add(value_mark(o, a.a));
    add(value_mark(o, a.b));
    add(block_mark(o, a.body));
    add(block_mark(o, a.else_body));
    if (a.kind == ak_switch) {
        for (int k = 0; k < a.count; ++k) {
            const SwitchCase c = o.p.switch_cases[size_t(a.first + k)];
            add(block_mark(o, c.body));
            for (int i = 0; i < c.count; ++i) add(value_mark(o, o.p.value_lists[size_t(c.first + i)]));
        }
    }
    store_mark(o.action_marks, action, mark_of(size, calls));
    return mark_of(size, calls);
}

int block_size(Outliner& o, int block) { return size_of_mark(block_mark(o, block)); }
int action_size(Outliner& o, int action) { return size_of_mark(action_mark(o, action)); }

// ---- walks ----

// Whether a statement can run in a function of its own: it returns nowhere and leaves no loop it does
// not hold. `loops` holds the loops entered on the way down.
bool stays_inside(const Program& p, int action, std::vector<int>& loops) {
    const Action& a = p.actions[size_t(action)];
    if (a.kind == ak_return) return false;
    if (a.kind == ak_break || a.kind == ak_continue) {
        for (int loop : loops)
            if (loop == a.loop) return true;
        return false;
    }
    const bool is_loop = a.kind == ak_while || a.kind == ak_for;
    if (is_loop) loops.push_back(a.loop);
    bool inside = true;
    for (int block : inner_blocks(p, a)) {
        const ActionBlock& b = p.blocks[size_t(block)];
        for (int i = 0; i < b.count && inside; ++i)
            inside = stays_inside(p, p.action_lists[size_t(b.first + i)], loops);
    }
    if (is_loop) loops.pop_back();
    return inside;
}

bool can_move(const Program& p, int action) {
    std::vector<int> loops{};
    return stays_inside(p, action, loops);
}

// The calls a run of statements makes, in order; what holds none is not walked.
void collect_calls(Outliner& o, int value, std::vector<int>& callees) {
    if (value < 0 || !call_in_mark(value_mark(o, value))) return;
    const Value& v = o.p.values[size_t(value)];
    if (v.kind == vk_call) callees.push_back(v.id);
    collect_calls(o, v.a, callees);
    collect_calls(o, v.b, callees);
    collect_calls(o, v.c, callees);
    for (int i = 0; i < v.count; ++i) collect_calls(o, o.p.value_lists[size_t(v.first + i)], callees);
}

void collect_block_calls(Outliner& o, int block, std::vector<int>& callees);

void collect_action_calls(Outliner& o, int action, std::vector<int>& callees) {
    if (!call_in_mark(action_mark(o, action))) return;
    const Action& a = o.p.actions[size_t(action)];
    collect_calls(o, a.a, callees);
    collect_calls(o, a.b, callees);
    for (int block : inner_blocks(o.p, a)) collect_block_calls(o, block, callees);
}

void collect_block_calls(Outliner& o, int block, std::vector<int>& callees) {
    const ActionBlock& b = o.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) collect_action_calls(o, o.p.action_lists[size_t(b.first + i)], callees);
}

// ---- cutting ----

// A function nested in `owner` that runs the statements; returns the statement that calls it.
int move_into_function(Outliner& o, int owner, const std::vector<int>& run) {
    Program& p = o.p;
    const int line = p.actions[size_t(run.front())].line;
    p.blocks.push_back({int(p.action_lists.size()), int(run.size())});
    p.action_lists.insert(p.action_lists.end(), run.begin(), run.end());
    Function f{};
    f.name = p.functions[size_t(owner)].name;
    f.line = line;
    f.body = int(p.blocks.size()) - 1;
    f.parent = owner;
    f.chunk = !o.rule.segments;
    const int id = int(p.functions.size());
    if (o.rule.segments) {
        f.segment = int(p.segments.size());
        p.segments.push_back(id);
    }
    p.functions.push_back(f);
    o.made.push_back(id);
    std::vector<int> callees{};
    for (int action : run) collect_action_calls(o, action, callees);
    p.calls.push_back({owner, id});
    for (int callee : callees) p.calls.push_back({id, callee});
    Value call{vk_call, 0, line, TYPE_VOID};
    call.id = id;
    call.first = int(p.value_lists.size());
    p.values.push_back(call);
    p.actions.push_back({ak_eval, line, int(p.values.size()) - 1});
    return int(p.actions.size()) - 1;
}

void cut_block(Outliner& o, int owner, int block);

// The run so far moves into a function of its own when it is long enough, else it stays.
void end_run(Outliner& o, int owner, std::vector<int>& run, int& run_size, std::vector<int>& kept) {
    if (!run.empty() && run_size >= o.rule.run_min)
        kept.push_back(move_into_function(o, owner, run));
    else
        kept.insert(kept.end(), run.begin(), run.end());
    run.clear();
    run_size = 0;
}

enum class Place : uint8_t { movable, stays, large };

// Where the run of movable statements from `first` on ends, and the size of its statements.
std::pair<size_t, int64_t> movable_stretch(const std::vector<int>& sizes, const std::vector<Place>& places,
                                           size_t first) {
    int64_t size = 0;
    size_t end = first;
    for (; end < sizes.size() && places[end] == Place::movable; ++end) size += sizes[end];
    return {end, size};
}

// A large statement that holds blocks is not moved whole: its blocks are cut in turn. Under a segment bound a
// stretch of movable statements is cut into as few segments as keep within it, of about equal size: filled to
// the bound one after the other, the last took the rest, and the C text's parts, which wait for their largest
// segment, came out uneven (one segment of 59,000 nodes beside one of 18,600).
void cut_block(Outliner& o, int owner, int block) {
    if (block < 0 || block_size(o, block) < o.rule.block_min) return;
    const ActionBlock b = o.p.blocks[size_t(block)];
    const std::vector<int> actions(o.p.action_lists.begin() + b.first, o.p.action_lists.begin() + b.first + b.count);
    std::vector<int> sizes(actions.size());
    std::vector<Place> places(actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        sizes[i] = action_size(o, actions[i]);
        const bool large = sizes[i] >= o.rule.block_min && !inner_blocks(o.p, o.p.actions[size_t(actions[i])]).empty();
        places[i] = large ? Place::large : can_move(o.p, actions[i]) ? Place::movable : Place::stays;
    }
    const bool balanced = o.rule.segments && o.rule.run_max > 0;
    std::vector<int> kept{};
    std::vector<int> run{};
    int run_size = 0;
    // The stretch being cut: where it ends, its size, its segments, and the size of its statements so far.
    size_t stretch_end = 0;
    int64_t stretch_size = 0, stretch_runs = 1, stretch_done = 0, runs_done = 0;
    for (size_t i = 0; i < actions.size(); ++i) {
        const int action = actions[i];
        const int size = sizes[i];
        if (places[i] != Place::movable) {
            end_run(o, owner, run, run_size, kept);
            if (places[i] == Place::large)
                for (int inner : inner_blocks(o.p, o.p.actions[size_t(action)])) cut_block(o, owner, inner);
            kept.push_back(action);
            continue;
        }
        if (balanced && i >= stretch_end) {
            std::tie(stretch_end, stretch_size) = movable_stretch(sizes, places, i);
            stretch_runs = std::max<int64_t>(1, (stretch_size + o.rule.run_max - 1) / o.rule.run_max);
            stretch_done = 0;
            runs_done = 0;
        }
        // A balanced run ends where the next statement's middle would pass its share of the stretch.
        const bool past_share = balanced && 2 * stretch_done + size > 2 * stretch_size * (runs_done + 1) / stretch_runs;
        if (o.rule.run_max > 0 && !run.empty() && (run_size + size > o.rule.run_max || past_share)) {
            end_run(o, owner, run, run_size, kept);
            ++runs_done;
        }
        run.push_back(action);
        run_size += size;
        stretch_done += size;
    }
    end_run(o, owner, run, run_size, kept);
    if (kept == actions) return;
    o.p.blocks[size_t(block)] = {int(o.p.action_lists.size()), int(kept.size())};
    o.p.action_lists.insert(o.p.action_lists.end(), kept.begin(), kept.end());
}

// ---- measuring and placing on several threads ----

// Whether the block holds, at any depth, a block of MEASURE_RANGE_MIN statements or more.
bool holds_long_block(const Program& p, int block) {
    const ActionBlock& b = p.blocks[size_t(block)];
    if (b.count >= int(MEASURE_RANGE_MIN)) return true;
    for (int i = 0; i < b.count; ++i)
        for (int inner : inner_blocks(p, p.actions[size_t(p.action_lists[size_t(b.first + i)])]))
            if (holds_long_block(p, inner)) return true;
    return false;
}

// The statements to measure side by side: those of the block, and in place of each that holds a long block
// at some depth, the statements of its blocks, gathered alike.
void gather_measured(const Program& p, int block, std::vector<int>& actions) {
    const ActionBlock& b = p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) {
        const int action = p.action_lists[size_t(b.first + i)];
        const std::vector<int> inner = inner_blocks(p, p.actions[size_t(action)]);
        if (std::none_of(inner.begin(), inner.end(), [&](int b) { return holds_long_block(p, b); })) {
            actions.push_back(action);
            continue;
        }
        for (int inner_block : inner) gather_measured(p, inner_block, actions);
    }
}

// Measures the function's statements in ranges before it is cut, which then finds them measured. A value
// two statements share is measured by both alike.
void measure_function(Outliner& o, int owner) {
    std::vector<int> actions{};
    gather_measured(o.p, o.p.functions[size_t(owner)].body, actions);
    if (actions.size() < 2 * MEASURE_RANGE_MIN) return;
    o.value_marks.resize(o.p.values.size(), 0);
    o.action_marks.resize(o.p.actions.size(), 0);
    korvella::on_ranges(actions.size(), MEASURE_RANGE_MIN, o.threads, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) action_mark(o, actions[i]);
    });
}

constexpr int NO_USER = -1, SEVERAL_USERS = -2;

// A range of the top-level statements of one of the functions that may use the owner's variables.
struct UsersRange {
    int function = -1;
    int first = 0;
    int last = 0;
};

int top_level_statements(const Program& p, int function) {
    return p.blocks[size_t(p.functions[size_t(function)].body)].count;
}

// The owner's body and those of the functions made from it, in ranges of about `range_size` statements.
std::vector<UsersRange> users_ranges(const Outliner& o, int owner, size_t range_size) {
    std::vector<int> users{owner};
    users.insert(users.end(), o.made.begin(), o.made.end());
    std::vector<UsersRange> ranges{};
    for (int function : users) {
        const int count = top_level_statements(o.p, function);
        const int64_t pieces = std::max<int64_t>(1, int64_t(size_t(count) / range_size));
        for (int64_t k = 0; k < pieces; ++k)
            ranges.push_back({function, int(count * k / pieces), int(count * (k + 1) / pieces)});
    }
    return ranges;
}

// Which function uses each of the owner's variables: none, one (its id) or several. The bodies are walked in
// ranges side by side, and what each range uses is merged in after.
std::vector<int> variable_users(const Outliner& o, int owner, unsigned threads) {
    const Program& p = o.p;
    size_t statements = size_t(top_level_statements(p, owner));
    for (int function : o.made) statements += size_t(top_level_statements(p, function));
    const std::vector<UsersRange> ranges =
        users_ranges(o, owner, std::max(USERS_RANGE_MIN, statements / (threads * USERS_RANGES_PER_THREAD) + 1));
    std::vector<std::vector<int>> used(ranges.size());
    std::atomic<size_t> next{0};
    const std::vector<std::exception_ptr> errors =
        korvella::on_threads(std::min<size_t>(threads, ranges.size()), [&](size_t) {
            std::vector<uint8_t> seen(p.variables.size(), 0);
            for (size_t k = next++; k < ranges.size(); k = next++) {
                const UsersRange& range = ranges[k];
                auto note = [&](int var) {
                    if (p.variables[size_t(var)].function != owner || seen[size_t(var)]) return;
                    seen[size_t(var)] = 1;
                    used[k].push_back(var);
                };
                if (range.function == owner && range.first == 0)
                    for (int param : p.functions[size_t(owner)].params) note(param);
                const ActionBlock& b = p.blocks[size_t(p.functions[size_t(range.function)].body)];
                for (int i = range.first; i < range.last; ++i)
                    visit_action(p, p.action_lists[size_t(b.first + i)], note);
                for (int var : used[k]) seen[size_t(var)] = 0;
            }
        });
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    std::vector<int> user(p.variables.size(), NO_USER);
    for (size_t k = 0; k < ranges.size(); ++k) {
        const int function = ranges[k].function;
        for (int var : used[k]) {
            int& first = user[size_t(var)];
            first = first == NO_USER || first == function ? function : SEVERAL_USERS;
        }
    }
    return user;
}

// A variable of the owner used by one of the new functions alone moves there; one used by several, or by
// the owner and a new function, goes into the owner's frame.
void place_variables(Outliner& o, int owner, unsigned threads) {
    Program& p = o.p;
    const std::vector<int> user = variable_users(o, owner, threads);
    for (size_t var = 0; var < p.variables.size(); ++var) {
        Variable& v = p.variables[var];
        if (v.function != owner || v.captured || user[var] == NO_USER || user[var] == owner) continue;
        if (user[var] == SEVERAL_USERS) {
            v.captured = true;
            v.outlined = true;
        } else {
            v.function = user[var];
        }
    }
}

void outline_function(Outliner& o, int owner) {
    o.made.clear();
    const int body = o.p.functions[size_t(owner)].body;
    if (o.threads > 1) measure_function(o, owner);
    if (block_size(o, body) <= o.rule.whole_max) return;
    const unsigned threads = block_size(o, body) >= THREADED_FUNCTION_MIN_SIZE ? o.threads : 1;
    cut_block(o, owner, body);
    if (o.made.empty()) return;
    o.p.functions[size_t(owner)].has_nested = true;
    place_variables(o, owner, threads);
}

// ---- fingerprint ----

void mix(uint64_t& hash, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash ^= (value >> (8 * i)) & 0xff;
        hash *= 0x100000001b3ULL;
    }
}

}  // namespace

int segment_max_size(uint64_t source_bytes) {
    if (source_bytes <= BOUNDED_SEGMENTS_TEXT_BYTES) return 0;
    return int(std::min<uint64_t>(SEGMENT_MAX_SIZE, source_bytes / SEGMENT_TEXT_BYTES_PER_NODE));
}

int whole_segment_max_size(uint64_t source_bytes) {
    return source_bytes <= BOUNDED_SEGMENTS_TEXT_BYTES ? WHOLE_SEGMENT_MAX_SIZE : 0;
}

void outline_segments(Program& program, int max_size) {
    outline_segments_on_threads(program, max_size, std::min(korvella::usable_cores(), MAX_OUTLINE_THREADS));
}

void outline_segments_on_threads(Program& program, int max_size, unsigned threads) {
    OutlineRule rule = SEGMENT_RULE;
    rule.run_max = max_size;
    Outliner o{program, rule, std::max(1u, threads)};
    const size_t count = program.functions.size();
    for (size_t f = 0; f < count; ++f) outline_function(o, int(f));
}

void outline_chunks(Program& program, int whole_max) {
    OutlineRule rule = CHUNK_RULE;
    rule.whole_max = whole_max;
    Outliner o{program, rule, std::min(korvella::usable_cores(), MAX_OUTLINE_THREADS)};
    const std::vector<int> segments = program.segments;
    for (int segment : segments) outline_function(o, segment);
}

int frame_group_size(int64_t captured) {
    int64_t size = FRAME_GROUP_SIZE;
    while (size * size < captured) size += FRAME_GROUP_SIZE;
    return int(size);
}

std::vector<int> frame_groups(const Program& program) {
    std::vector<int> groups(program.variables.size(), -1);
    std::vector<int64_t> captured(program.functions.size(), 0);
    for (const Variable& var : program.variables)
        if (var.function >= 0 && var.captured) ++captured[size_t(var.function)];
    std::vector<int> group_size(program.functions.size());
    for (size_t f = 0; f < program.functions.size(); ++f) group_size[f] = frame_group_size(captured[f]);
    std::fill(captured.begin(), captured.end(), 0);
    for (size_t v = 0; v < program.variables.size(); ++v) {
        const Variable& var = program.variables[v];
        if (var.function < 0 || !var.captured) continue;
        const auto f = size_t(var.function);
        groups[v] = int(captured[f]++ / group_size[f]);
    }
    return groups;
}

uint64_t layout_fingerprint(const Program& program) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const TypeInfo& t : program.types.types) {
        mix(hash, uint64_t(t.kind));
        mix(hash, uint64_t(t.bits));
        mix(hash, t.count);
        mix(hash, uint64_t(int64_t(t.element)));
        for (const Field& f : t.fields) mix(hash, uint64_t(f.type));
    }
    for (size_t v = 0; v < program.variables.size(); ++v) {
        const Variable& var = program.variables[v];
        if (var.function >= 0 && !var.captured) continue;
        mix(hash, v);
        mix(hash, uint64_t(int64_t(var.function)));
        mix(hash, uint64_t(var.type));
    }
    for (const Function& f : program.functions) {
        mix(hash, uint64_t(int64_t(f.parent)));
        mix(hash, uint64_t(f.has_nested));
    }
    for (int segment : program.segments) mix(hash, uint64_t(segment));
    for (int group : frame_groups(program)) mix(hash, uint64_t(int64_t(group)));
    return hash;
}

}  // namespace simlang
