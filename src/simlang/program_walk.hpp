// program_walk: walks over a checked program's statements and values, for the passes that look at what a piece
// of a program names before it is written out.
#pragma once

#include <vector>

#include "ir.hpp"

namespace simlang {

// The blocks a statement holds, in order.
inline std::vector<int> inner_blocks(const Program& p, const Action& a) {
    std::vector<int> blocks{};
    if (a.body >= 0) blocks.push_back(a.body);
    if (a.kind == ak_switch)
        for (int k = 0; k < a.count; ++k) blocks.push_back(p.switch_cases[size_t(a.first + k)].body);
    if (a.else_body >= 0) blocks.push_back(a.else_body);
    return blocks;
}

// The variable a statement writes after its declaration: an assignment's (to it or a field or element of it), a
// loop's counter; -1 for any other statement.
inline int written_variable(const Program& p, const Action& a) {
    if (a.kind == ak_for) return a.var;
    if (a.kind != ak_assign) return -1;
    int place = a.a;
    while (p.values[size_t(place)].kind != vk_variable) place = p.values[size_t(place)].a;
    return p.values[size_t(place)].id;
}

// Calls `visit(variable)` for every variable the values name, `visit.callee(function)` for every call and
// `visit.value(value)` for every value, where the visitor has those.
template <typename Visit>
void visit_value(const Program& p, int value, Visit& visit) {
    if (value < 0) return;
    const Value& v = p.values[size_t(value)];
    if (v.kind == vk_variable) visit(v.id);
    if constexpr (requires { visit.value(0); }) visit.value(value);
    if constexpr (requires { visit.callee(0); })
        if (v.kind == vk_call) visit.callee(v.id);
    visit_value(p, v.a, visit);
    visit_value(p, v.b, visit);
    visit_value(p, v.c, visit);
    for (int i = 0; i < v.count; ++i) visit_value(p, p.value_lists[size_t(v.first + i)], visit);
}

template <typename Visit>
void visit_block(const Program& p, int block, Visit& visit);

template <typename Visit>
void visit_action(const Program& p, int action, Visit& visit) {
    const Action& a = p.actions[size_t(action)];
    if (a.var >= 0) visit(a.var);
    visit_value(p, a.a, visit);
    visit_value(p, a.b, visit);
    if (a.kind == ak_switch)
        for (int k = 0; k < a.count; ++k) {
            const SwitchCase& c = p.switch_cases[size_t(a.first + k)];
            for (int i = 0; i < c.count; ++i) visit_value(p, p.value_lists[size_t(c.first + i)], visit);
        }
    for (int block : inner_blocks(p, a)) visit_block(p, block, visit);
}

template <typename Visit>
void visit_block(const Program& p, int block, Visit& visit) {
    const ActionBlock& b = p.blocks[size_t(block)];
    for (int i = 0; i < b.count; ++i) visit_action(p, p.action_lists[size_t(b.first + i)], visit);
}

}  // namespace simlang
