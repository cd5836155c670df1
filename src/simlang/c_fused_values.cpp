#include "c_fused_values.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>

#include "call_facts.hpp"
#include "native/threads.hpp"
#include "program_walk.hpp"

namespace simlang {
namespace {

constexpr unsigned MAX_FUSE_THREADS = 8;
// Values of a fused declaration at most: a gate's expression is a handful.
constexpr int FUSED_VALUE_NODES_MAX = 48;

// A value the C text computes without side effects, each operand written once (no temporaries that a
// conditional or a helper would read twice), with at most `budget` nodes.
bool is_pure(const Program& p, int value, int& budget) {
    if (value < 0 || --budget < 0) return false;
    const Value& v = p.values[size_t(value)];
    switch (v.kind) {
    case vk_constant:
    case vk_variable:
    case vk_zero: return is_scalar_type(p.types, v.type);
    case vk_convert: return is_scalar_type(p.types, v.type) && is_pure(p, v.a, budget);
    case vk_unary: return is_pure(p, v.a, budget);
    case vk_binary:
        if (v.op == bo_concat || v.op == bo_div || v.op == bo_mod || v.operand_type == TYPE_STRING) return false;
        return is_pure(p, v.a, budget) && is_pure(p, v.b, budget);
    case vk_builtin:
        // A load from a constant address, as a circuit's state is read.
        return v.op == bi_load && v.count == 1 && is_scalar_type(p.types, v.type) &&
               p.values[size_t(p.value_lists[size_t(v.first)])].kind == vk_constant;
    default: return false;
    }
}

bool is_pure(const Program& p, int value) {
    int budget = FUSED_VALUE_NODES_MAX;
    return is_pure(p, value, budget);
}

// How often a function's body names each of its own plain locals, up to 3: its declaration, and every read
// and write (a place names its variable too).
struct UseCount {
    const Program& p;
    int function;
    std::vector<uint8_t>& uses;
    void operator()(int var) const {
        const Variable& v = p.variables[size_t(var)];
        if (v.function == function && !v.captured && uses[size_t(var)] < 3) ++uses[size_t(var)];
    }
};

// Counts the variable's reads in a value.
int reads_of(const Program& p, int value, int var) {
    int reads = 0;
    auto count = [&](int named) { reads += named == var; };
    visit_value(p, value, count);
    return reads;
}

// The values of a statement that may read a fused value, pure as a whole; -1 when there are none.
struct ReaderValues {
    int first = -1;
    int second = -1;
};

ReaderValues reader_values(const Program& p, const Action& a) {
    switch (a.kind) {
    case ak_declare:
        if (a.a >= 0 && is_pure(p, a.a)) return {a.a, -1};
        return {};
    case ak_assign:
        if (p.values[size_t(a.a)].kind == vk_variable && is_pure(p, a.b)) return {a.b, -1};
        return {};
    case ak_if:
        if (is_pure(p, a.a)) return {a.a, -1};
        return {};
    case ak_eval: {
        const Value& v = p.values[size_t(a.a)];
        if (v.kind != vk_builtin || v.op != bi_store || v.count != 2) return {};
        const int address = p.value_lists[size_t(v.first)], stored = p.value_lists[size_t(v.first + 1)];
        if (!is_pure(p, address) || !is_pure(p, stored)) return {};
        return {address, stored};
    }
    default: return {};
    }
}

struct FuseWalk {
    const Program& p;
    const std::vector<uint8_t>& uses;
    std::vector<int>& fused;
    std::vector<uint8_t>& chain;  // per fused variable: the values fused into one another up to it
};

// The longest chain a value reads through fused variables.
int chain_in(const FuseWalk& w, int value) {
    int longest = 0;
    auto visit = [&](int var) {
        if (w.fused[size_t(var)] >= 0) longest = std::max(longest, int(w.chain[size_t(var)]));
    };
    visit_value(w.p, value, visit);
    return longest;
}

bool is_candidate(const FuseWalk& w, int function, const Action& a) {
    if (a.kind != ak_declare || a.a < 0) return false;
    const Variable& v = w.p.variables[size_t(a.var)];
    return v.function == function && !v.captured && w.uses[size_t(a.var)] == 2 && is_scalar_type(w.p.types, v.type) &&
           w.p.values[size_t(a.a)].type == v.type && is_pure(w.p, a.a);
}

void fuse_block(FuseWalk& w, int function, int block) {
    const ActionBlock& b = w.p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) {
        const Action& a = w.p.actions[size_t(w.p.action_lists[size_t(b.first + i)])];
        for (int inner : inner_blocks(w.p, a)) fuse_block(w, function, inner);
        if (i + 1 >= b.count || !is_candidate(w, function, a)) continue;
        const Action& next = w.p.actions[size_t(w.p.action_lists[size_t(b.first + i + 1)])];
        const ReaderValues reader = reader_values(w.p, next);
        if (reader.first < 0) continue;
        const int reads =
            reads_of(w.p, reader.first, a.var) + (reader.second >= 0 ? reads_of(w.p, reader.second, a.var) : 0);
        if (reads != 1) continue;
        const int chain = chain_in(w, a.a) + 1;
        if (chain > FUSED_CHAIN_MAX) continue;
        w.fused[size_t(a.var)] = a.a;
        w.chain[size_t(a.var)] = uint8_t(chain);
    }
}

}  // namespace

std::vector<int> fused_values(const Program& program) {
    const Program& p = program;
    std::vector<int> fused(p.variables.size(), -1);
    std::vector<uint8_t> uses(p.variables.size(), 0);
    std::vector<uint8_t> chain(p.variables.size(), 0);
    // Each function's walk touches its own variables alone, so the functions are walked side by side.
    std::atomic<size_t> next{0};
    const size_t count = p.functions.size();
    const size_t threads = std::min<size_t>(count, std::min(korvella::usable_cores(), MAX_FUSE_THREADS));
    const std::vector<std::exception_ptr> errors = korvella::on_threads(threads, [&](size_t) {
        for (size_t f = next++; f < count; f = next++) {
            const Function& fn = p.functions[f];
            if (fn.body < 0) continue;
            UseCount counter{p, int(f), uses};
            visit_block(p, fn.body, counter);
            FuseWalk w{p, uses, fused, chain};
            fuse_block(w, int(f), fn.body);
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    return fused;
}

}  // namespace simlang
