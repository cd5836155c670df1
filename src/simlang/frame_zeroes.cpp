#include "frame_zeroes.hpp"

#include <algorithm>
#include <iterator>

namespace simlang {
namespace {

bool is_piece(const Function& f) { return f.segment >= 0 || f.chunk; }

// ---- variables named by functions nested in the owner ----

// Calls `name(variable)` for every variable a value, statement or block names.
template <typename Name>
void name_in_value(const Program& p, int value, Name& name) {
    if (value < 0) return;
    const Value& v = p.values[size_t(value)];
    if (v.kind == vk_variable) name(v.id);
    name_in_value(p, v.a, name);
    name_in_value(p, v.b, name);
    name_in_value(p, v.c, name);
    for (int i = 0; i < v.count; ++i) name_in_value(p, p.value_lists[size_t(v.first + i)], name);
}

template <typename Name>
void name_in_block(const Program& p, int block, Name& name);

template <typename Name>
void name_in_action(const Program& p, int action, Name& name) {
    const Action& a = p.actions[size_t(action)];
    if (a.var >= 0) name(a.var);
    name_in_value(p, a.a, name);
    name_in_value(p, a.b, name);
    if (a.body >= 0) name_in_block(p, a.body, name);
    if (a.else_body >= 0) name_in_block(p, a.else_body, name);
    if (a.kind == ak_switch)
        for (int k = 0; k < a.count; ++k) name_in_block(p, p.switch_cases[size_t(a.first + k)].body, name);
}

template <typename Name>
void name_in_block(const Program& p, int block, Name& name) {
    const ActionBlock& b = p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) name_in_action(p, p.action_lists[size_t(b.first + i)], name);
}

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
        name_in_block(p, p.functions[f].body, name);
    }
}

// ---- reads before writes in the owner's own order ----

// Walks the owner's body with the frame variables written on every path so far. Writes are kept in a journal,
// so that what a branch wrote is taken back after it and only what every arm wrote stays.
struct FrameWalk {
    const Program& p;
    int owner = -1;
    std::vector<uint8_t>& zero;
    std::vector<uint8_t>& written;  // per variable; all clear between owners
    std::vector<int> journal{};
};

bool in_owner_frame(const FrameWalk& w, int var) {
    const Variable& v = w.p.variables[size_t(var)];
    return v.function == w.owner && v.captured;
}

void walk_reads(FrameWalk& w, int value) {
    if (value < 0) return;
    const Value& v = w.p.values[size_t(value)];
    if (v.kind == vk_variable && in_owner_frame(w, v.id) && !w.written[size_t(v.id)]) w.zero[size_t(v.id)] = 1;
    walk_reads(w, v.a);
    walk_reads(w, v.b);
    walk_reads(w, v.c);
    for (int i = 0; i < v.count; ++i) walk_reads(w, w.p.value_lists[size_t(v.first + i)]);
}

void walk_write(FrameWalk& w, int var) {
    if (!in_owner_frame(w, var) || w.written[size_t(var)]) return;
    w.written[size_t(var)] = 1;
    w.journal.push_back(var);
}

// The variables written since the journal held `mark` entries, in order, taken back.
std::vector<int> take_back(FrameWalk& w, size_t mark) {
    std::vector<int> since(w.journal.begin() + std::ptrdiff_t(mark), w.journal.end());
    for (int var : since) w.written[size_t(var)] = 0;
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
    std::vector<uint8_t> zero(p.variables.size(), 0);
    mark_named_from_nested(p, zero);
    std::vector<uint8_t> written(p.variables.size(), 0);
    for (size_t f = 0; f < p.functions.size(); ++f) {
        const Function& fn = p.functions[f];
        if (!fn.has_nested) continue;
        FrameWalk w{p, int(f), zero, written};
        for (int param : fn.params) walk_write(w, param);
        walk_block(w, fn.body);
        take_back(w, 0);
    }
    std::vector<std::vector<int>> zeroes(p.functions.size());
    for (size_t v = 0; v < p.variables.size(); ++v) {
        const Variable& var = p.variables[v];
        if (var.function >= 0 && var.captured && zero[v]) zeroes[size_t(var.function)].push_back(int(v));
    }
    return zeroes;
}

}  // namespace simlang
