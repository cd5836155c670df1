#include "model/simulation/ordering/ready_queue.hpp"

#include <atomic>
#include <exception>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "model/core/errors.hpp"
#include "model/simulation/ordering/ordering_threads.hpp"
#include "native/threads.hpp"

namespace korvella {

namespace {

SolveFacts facts_of(const Component& component) {
    return {component.word_size, component.computed_word_size, component.other_version,
            component.kind,      component.cost_variant.kind,  component.is_late_version};
}

bool ready_with(const OrderingState& state, const SolveFacts& facts, int64_t component_index) {
    if (facts.kind == com_custom) return true;
    if (facts.is_late_version) {
        check_index(facts.other_version, state.is_ordered.size(), "component");
        if (!state.is_ordered[static_cast<size_t>(facts.other_version)]) return false;
    }
    check_index(component_index, list_count(state.input_clusters), "component");
    for (int64_t cluster : list_at(state.input_clusters, static_cast<size_t>(component_index))) {
        check_index(cluster, state.open_drivers.size(), "cluster");
        if (state.open_drivers[static_cast<size_t>(cluster)] > 0) return false;
    }
    return true;
}

struct ReadyQueue {
    std::vector<int64_t> ready_components{};  // a stack: the last entry is taken first
    std::vector<char> queued_components{};    // by component index: ever pushed
};

void push_if_ready(const OrderingState& state, ReadyQueue& queue, int64_t index) {
    check_index(index, queue.queued_components.size(), "component");
    if (queue.queued_components[static_cast<size_t>(index)]) return;
    if (!ready_with(state, state.solve_facts[static_cast<size_t>(index)], index)) return;
    queue.ready_components.push_back(index);
    queue.queued_components[static_cast<size_t>(index)] = 1;
}

int64_t pop(std::vector<int64_t>& list) {
    const int64_t last = list.back();
    list.pop_back();
    return last;
}

using StepHandler = std::function<void(const SolveStep&)>;

void take(OrderingState& state, int64_t index, const StepHandler& on_step) {
    state.solve_steps.push_back({false, index});
    if (state.is_ordered[static_cast<size_t>(index)]) {
        internal_check_failed(__FILE__, __LINE__, "component_id notin initial_solve_order", std::to_string(index));
    }
    state.is_ordered[static_cast<size_t>(index)] = 1;
    state.initial_solve_order.push_back(index);
    if (on_step) on_step(state.solve_steps.back());
}

// A component with two pins on one net counts once, so that it cannot complete a net of two drivers alone.
bool drives_earlier_pin(std::span<const int64_t> outputs, size_t pin) {
    for (size_t earlier = 0; earlier < pin; ++earlier) {
        if (outputs[earlier] == outputs[pin]) return true;
    }
    return false;
}

void count_driver(OrderingState& state, int64_t cluster, const StepHandler& on_step) {
    int32_t& open = state.open_drivers[static_cast<size_t>(cluster)];
    open -= 1;
    if (open != 0) return;
    state.solve_steps.push_back({true, cluster});
    if (on_step) on_step(state.solve_steps.back());
}

// Every output pin, also one on cluster 0, examines its readers and the late copy.
void release_readers(OrderingState& state, ReadyQueue& queue, int64_t index, const StepHandler& on_step) {
    const std::span<const int64_t> outputs = list_at(state.output_clusters, static_cast<size_t>(index));
    const int64_t other_version = state.solve_facts[static_cast<size_t>(index)].other_version;
    for (size_t pin = 0; pin < outputs.size(); ++pin) {
        const int64_t cluster = outputs[pin];
        check_index(cluster, state.clusters.size(), "cluster");
        if (!drives_earlier_pin(outputs, pin)) count_driver(state, cluster, on_step);
        for (int64_t reader : list_at(state.cluster_readers, static_cast<size_t>(cluster))) {
            push_if_ready(state, queue, reader);
        }
        if (other_version != 0) push_if_ready(state, queue, other_version);
    }
}

}  // namespace

bool is_ready(const OrderingState& state, int64_t component_index) {
    return ready_with(state, facts_of(component_at(state, component_index)), component_index);
}

void order_components(OrderingState& state, const StepHandler& on_step) {
    const size_t count = state.components.size();
    // The ready test reads these for every input of every reader of a finished net: a small list of their own.
    state.open_drivers.resize(state.clusters.size());
    for (size_t k = 0; k < state.clusters.size(); ++k) state.open_drivers[k] = state.clusters[k].input_count;
    state.is_ordered.assign(count, 0);
    // Each record is its own component's: ranges of components side by side.
    state.solve_facts.resize(count);
    run_ranges(range_count(state.threads, count), count, [&](size_t, size_t from, size_t to) {
        for (size_t index = from; index < to; ++index) state.solve_facts[index] = facts_of(state.components[index]);
    });
    ReadyQueue queue{{}, std::vector<char>(count, 0)};
    for (size_t index = 0; index < count; ++index) push_if_ready(state, queue, static_cast<int64_t>(index));
    while (!queue.ready_components.empty()) {
        const int64_t index = pop(queue.ready_components);
        take(state, index, on_step);
        // A custom's parts carry its behaviour; it completes no net.
        if (state.solve_facts[static_cast<size_t>(index)].kind != com_custom) {
            release_readers(state, queue, index, on_step);
        }
    }
}

// The steps reach the handler in batches: fewer hand-overs between the threads' caches.
constexpr size_t HANDED_STEPS = 256;

void order_components_beside(OrderingState& state, const StepHandler& on_step) {
    // Each component is taken once and each net completed once, so the steps never outgrow this room: the
    // handler's thread reads them where the loop wrote them while the loop adds more.
    state.solve_steps.reserve(state.solve_steps.size() + state.components.size() + state.clusters.size());
    const SolveStep* const steps = state.solve_steps.data();
    std::atomic<size_t> handed{0};
    std::atomic<bool> loop_ended{false};
    std::exception_ptr loop_error{};
    // The loop is slice 0, which never waits: the slices may run one after the other.
    const std::vector<std::exception_ptr> errors = on_threads(2, [&](size_t slice) {
        if (slice == 0) {
            try {
                order_components(state, [&](const SolveStep&) {
                    const size_t count = state.solve_steps.size();
                    if (count % HANDED_STEPS == 0) handed.store(count, std::memory_order_release);
                });
            } catch (...) {
                loop_error = std::current_exception();
            }
            handed.store(state.solve_steps.size(), std::memory_order_release);
            loop_ended.store(true, std::memory_order_release);
            return;
        }
        size_t next = 0;
        for (;;) {
            const bool last = loop_ended.load(std::memory_order_acquire);
            const size_t count = handed.load(std::memory_order_acquire);
            if (next == count && !last) std::this_thread::yield();
            while (next < count) on_step(steps[next++]);
            if (last) return;
        }
    });
    KV_CHECK(state.solve_steps.data() == steps, "the ordering loop's steps stay where the handler reads them");
    // A step the handler failed on came before the loop's failure, as it would on one thread.
    if (errors[1]) std::rethrow_exception(errors[1]);
    if (loop_error) std::rethrow_exception(loop_error);
}

}  // namespace korvella
