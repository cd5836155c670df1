#include "c_value_slots.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <queue>

#include "call_facts.hpp"
#include "native/threads.hpp"
#include "program_walk.hpp"
#include "types.hpp"

namespace simlang {
namespace {

constexpr unsigned MAX_SLOT_THREADS = 8;

bool is_own_local(const Program& p, int function, int var) {
    const Variable& v = p.variables[size_t(var)];
    return v.function == function && !v.captured;
}

bool takes_slot(const Program& p, int function, const Action& a, const std::vector<int>& fused) {
    if (a.kind != ak_declare || !is_own_local(p, function, a.var) || fused[size_t(a.var)] >= 0) return false;
    const int type = p.variables[size_t(a.var)].type;
    const TypeInfo& t = type_info(p.types, type);
    return is_scalar_type(p.types, type) && !(t.kind == ty_integer && t.is_signed) && t.kind != ty_time;
}

using FreeSlots = std::priority_queue<int, std::vector<int>, std::greater<>>;

struct SlotWalk {
    const Program& p;
    int function;
    const std::vector<int>& fused;
    std::vector<int>& home;  // per variable: the block whose declaration gives it a shared variable
    std::vector<int>& last;  // per such variable: the last statement of that block that names it
    ValueSlots& slots;
    int count = 0;
};

// Notes statement `at` of `block` as the last to name each of the block's own values it names, through the
// values fused into it.
struct LastUse {
    const SlotWalk& w;
    int block;
    int at = 0;
    void operator()(int var) {
        if (!is_own_local(w.p, w.function, var)) return;
        if (w.home[size_t(var)] == block) w.last[size_t(var)] = at;
        if (w.fused[size_t(var)] >= 0) visit_value(w.p, w.fused[size_t(var)], *this);
    }
};

// A nested block takes from what is free at its statement: the values that statement names last stay
// until the statement ends, and the block's own values end with it, freeing the variables it added too.
void assign_block(SlotWalk& w, int block, FreeSlots free_slots) {
    const ActionBlock& b = w.p.blocks[size_t(block)];
    auto action_at = [&](int k) -> const Action& { return w.p.actions[size_t(w.p.action_lists[size_t(b.first + k)])]; };
    for (int k = 0; k < b.count; ++k)
        if (takes_slot(w.p, w.function, action_at(k), w.fused)) w.home[size_t(action_at(k).var)] = block;
    LastUse uses{w, block};
    for (int k = 0; k < b.count; ++k) {
        uses.at = k;
        visit_action(w.p, w.p.action_lists[size_t(b.first + k)], uses);
    }
    std::vector<std::vector<int>> ending(size_t(b.count));
    auto release = [&](int k) {
        for (int slot : ending[size_t(k)]) free_slots.push(slot);
    };
    for (int k = 0; k < b.count; ++k) {
        const Action& a = action_at(k);
        if (!takes_slot(w.p, w.function, a, w.fused)) {
            const int before = w.count;
            for (int inner : inner_blocks(w.p, a)) assign_block(w, inner, free_slots);
            for (int slot = before; slot < w.count; ++slot) free_slots.push(slot);
            release(k);
            continue;
        }
        release(k);
        int slot = w.count;
        if (free_slots.empty()) {
            ++w.count;
        } else {
            slot = free_slots.top();
            free_slots.pop();
        }
        w.slots.slot[size_t(a.var)] = slot;
        const int end = w.last[size_t(a.var)];
        if (end <= k)
            free_slots.push(slot);
        else
            ending[size_t(end)].push_back(slot);
    }
}

}  // namespace

ValueSlots value_slots(const Program& program, const std::vector<int>& fused) {
    const Program& p = program;
    ValueSlots slots{std::vector<int>(p.variables.size(), -1), std::vector<int>(p.functions.size(), 0)};
    std::vector<int> home(p.variables.size(), -1);
    std::vector<int> last(p.variables.size(), -1);
    // Each function's walk touches its own variables alone, so the functions are walked side by side.
    std::atomic<size_t> next{0};
    const size_t count = p.functions.size();
    const size_t threads = std::min<size_t>(count, std::min(korvella::usable_cores(), MAX_SLOT_THREADS));
    const std::vector<std::exception_ptr> errors = korvella::on_threads(threads, [&](size_t) {
        for (size_t f = next++; f < count; f = next++) {
            if (p.functions[f].body < 0) continue;
            SlotWalk w{p, int(f), fused, home, last, slots};
            assign_block(w, p.functions[f].body, FreeSlots{});
            slots.counts[f] = w.count;
        }
    });
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
    return slots;
}

}  // namespace simlang
