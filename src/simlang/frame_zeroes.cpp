#include "frame_zeroes.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <iterator>

#include "native/threads.hpp"
#include "program_walk.hpp"

namespace simlang {
namespace {

constexpr unsigned MAX_WALK_THREADS = 8;

bool is_piece(const Function& f) { return f.segment >= 0 || f.chunk; }

// ---- variables named by functions nested in the owner ----

// A piece runs where it was cut from its function, so the variables of that function (and of the one a chunk's
// segment was cut from) are read there in the function's own order. A variable of a function further out is
// read whenever the nested function that holds the piece is called: it keeps its zero.
void mark_named_from_nested(const Program& p, std::vector<uint8_t>& zero) {
    for (size_t f = 0; f < p.functions.size(); ++f) {
        int home = int(f);
        while (is_piece(p.functions[size_t(home)])) home = p.functions[size_t(home)].parent;
        if (p.functions[size_t(home)].parent < 0) continue;  // nothing further out has a frame
        auto name = [&](int var) {
            const Variable& v = p.variables[size_t(var)];
            if (!v.captured || v.function < 0) return;
            for (int at = int(f); at != p.functions[size_t(home)].parent; at = p.functions[size_t(at)].parent)
                if (at == v.function) return;
            zero[size_t(var)] = 1;
        };
        visit_block(p, p.functions[f].body, name);
    }
}

// ---- reads before writes in the owner's own order ----

// Walks the owner's body with the frame variables written on every path so far. Writes are kept in a journal,
// so that what a branch wrote is taken back after it and only what every arm wrote stays.
enum FrameState : uint8_t { fs_elsewhere, fs_unwritten, fs_written };

struct FrameWalk {
    const Program& p;
    std::vector<uint8_t>& zero;
    std::vector<uint8_t>& state;  // per variable: a FrameState, fs_elsewhere for all but the owner's frame
    std::vector<int> journal{};
};

void walk_reads(FrameWalk& w, int value) {
    if (value < 0) return;
    const Value& v = w.p.values[size_t(value)];
    if (v.kind == vk_variable && w.state[size_t(v.id)] == fs_unwritten) w.zero[size_t(v.id)] = 1;
    walk_reads(w, v.a);
    walk_reads(w, v.b);
    walk_reads(w, v.c);
    for (int i = 0; i < v.count; ++i) walk_reads(w, w.p.value_lists[size_t(v.first + i)]);
}

void walk_write(FrameWalk& w, int var) {
    if (w.state[size_t(var)] != fs_unwritten) return;
    w.state[size_t(var)] = fs_written;
    w.journal.push_back(var);
}

// The variables written since the journal held `mark` entries, in order, taken back.
std::vector<int> take_back(FrameWalk& w, size_t mark) {
    std::vector<int> since(w.journal.begin() + std::ptrdiff_t(mark), w.journal.end());
    for (int var : since) w.state[size_t(var)] = fs_unwritten;
    w.journal.resize(mark);
    std::sort(since.begin(), since.end());
    return since;
}

void walk_block(FrameWalk& w, int block);

// Exactly one of the arms runs (-1: an arm that does nothing); after them stands what all of them wrote.
void walk_arms(FrameWalk& w, const std::vector<int>& arms) {
    const size_t mark = w.journal.size();
    std::vector<int> all{};
    for (size_t k = 0; k < arms.size(); ++k) {
        if (arms[k] >= 0) walk_block(w, arms[k]);
        std::vector<int> arm = take_back(w, mark);
        if (k == 0) {
            all = std::move(arm);
            continue;
        }
        std::vector<int> both{};
        std::set_intersection(all.begin(), all.end(), arm.begin(), arm.end(), std::back_inserter(both));
        all = std::move(both);
    }
    for (int var : all) walk_write(w, var);
}

// A loop's body may not run at all, and its test is read first with what stood before it.
void walk_loop_body(FrameWalk& w, int block) {
    const size_t mark = w.journal.size();
    walk_block(w, block);
    take_back(w, mark);
}

void walk_action(FrameWalk& w, int action) {
    const Action& a = w.p.actions[size_t(action)];
    switch (a.kind) {
    case ak_eval: {
        const Value& v = w.p.values[size_t(a.a)];
        if (v.kind == vk_call && is_piece(w.p.functions[size_t(v.id)]) && v.count == 0)
            return walk_block(w, w.p.functions[size_t(v.id)].body);
        return walk_reads(w, a.a);
    }
    case ak_declare: walk_reads(w, a.a); return walk_write(w, a.var);
    case ak_assign: {
        walk_reads(w, a.b);
        const Value& place = w.p.values[size_t(a.a)];
        // A field or an element written keeps the rest of the variable as it was.
        if (place.kind == vk_variable) return walk_write(w, place.id);
        return walk_reads(w, a.a);
    }
    case ak_if: walk_reads(w, a.a); return walk_arms(w, {a.body, a.else_body});
    case ak_while: walk_reads(w, a.a); return walk_loop_body(w, a.body);
    case ak_for:
        walk_reads(w, a.a);
        walk_reads(w, a.b);
        walk_write(w, a.var);
        return walk_loop_body(w, a.body);
    case ak_break:
    case ak_continue: return;  // what follows is taken as reachable, which only loses writes
    case ak_return: return walk_reads(w, a.a);
    case ak_switch: {
        walk_reads(w, a.a);
        std::vector<int> arms{};
        for (int k = 0; k < a.count; ++k) arms.push_back(w.p.switch_cases[size_t(a.first + k)].body);
        arms.push_back(a.else_body);
        return walk_arms(w, arms);
    }
    }
}

void walk_block(FrameWalk& w, int block) {
    const ActionBlock& b = w.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) walk_action(w, w.p.action_lists[size_t(b.first + i)]);
}

}  // namespace

std::vector<std::vector<int>> frame_zeroes(const Program& program) {
    const Program& p = program;
    std::vector<std::vector<int>> frame(p.functions.size());
    for (size_t v = 0; v < p.variables.size(); ++v)
        if (p.variables[v].function >= 0 && p.variables[v].captured)
            frame[size_t(p.variables[v].function)].push_back(int(v));
    std::vector<uint8_t> zero(p.variables.size(), 0);
    mark_named_from_nested(p, zero);
    // Each owner's walk marks the zeroes of its own frame's variables alone, so the owners (the cycle's
    // function and the refresh's, in a circuit's program) are walked side by side, each thread with its state.
    std::vector<int> owners{};
    for (size_t f = 0; f < p.functions.size(); ++f)
        if (p.functions[f].has_nested &&
            std::any_of(frame[f].begin(), frame[f].end(), [&](int var) { return !zero[size_t(var)]; }))
            owners.push_back(int(f));
    std::atomic<size_t> next{0};
    const size_t threads = std::min<size_t>(owners.size(), std::min(korvella::usable_cores(), MAX_WALK_THREADS));
    const std::vector<std::exception_ptr> errors = korvella::on_threads(threads, [&](size_t) {
        std::vector<uint8_t> state(p.variables.size(), fs_elsewhere);
        for (size_t k = next++; k < owners.size(); k = next++) {
            const Function& fn = p.functions[size_t(owners[k])];
            for (int var : frame[size_t(owners[k])]) state[size_t(var)] = fs_unwritten;
            FrameWalk w{p, zero, state};
            for (int param : fn.params) walk_write(w, param);
            walk_block(w, fn.body);
            for (int var : frame[size_t(owners[k])]) state[size_t(var)] = fs_elsewhere;
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    for (std::vector<int>& vars : frame)
        vars.erase(std::remove_if(vars.begin(), vars.end(), [&](int var) { return !zero[size_t(var)]; }), vars.end());
    return frame;
}

}  // namespace simlang
