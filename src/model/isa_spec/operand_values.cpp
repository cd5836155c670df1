/*
 * Works through the operands from left to right and stops at the first one that has no number. A
 * label is looked up in the file's own table by its bare name, and only then among the estimates
 * by prefix plus name. A single estimated label moves all numbers of the line from resolved_values
 * to estimated_values, so the caller must look at the result's kind before it takes the numbers.
 */
#include "model/isa_spec/operand_values.hpp"

#include <optional>

#include "model/core/errors.hpp"

namespace korvella {

namespace {

// An address of -1 marks an entry without a usable address and counts as not found, so the search
// goes on with the estimates.
std::optional<Label> find_label(const LabelTable& labels, std::string_view name) {
    auto found = labels.find(name);
    if (found == labels.end() || found->second.address == -1) return std::nullopt;
    return found->second;
}

std::optional<Label> find_estimate(const EstimatedLabels& estimated, std::string_view full_name) {
    if (estimated.labels == nullptr) return std::nullopt;
    return find_label(*estimated.labels, full_name);
}

// From operand p on, the full name of every label the file does not know yet.
OperandActualization unsized(const std::vector<OperandValue>& values, size_t p, const LabelTable& labels,
                             std::vector<std::string> names, const std::string& prefix) {
    // Operands before p already have numbers. The names handed in are the estimated labels met so
    // far, so they come first in the list, and a label used twice is listed twice.
    for (size_t i = p; i < values.size(); ++i) {
        const OperandValue& value = values[i];
        if (value.kind == ok_label_ref && !labels.contains(std::string_view(value.name))) {
            names.push_back(prefix + value.name);
        }
    }
    OperandActualization result;
    result.kind = oak_unsized;
    result.unknown_labels = std::move(names);
    return result;
}

OperandActualization failed_label(OperandActualizationKind kind, const std::string& name) {
    OperandActualization result;
    result.kind = kind;
    (kind == oak_private_label ? result.private_label : result.undefined_label) = name;
    return result;
}

}  // namespace

bool can_be_actualized(const std::vector<OperandValue>& values, const LabelTable& labels) {
    for (const OperandValue& value : values) {
        if (value.kind == ok_label_ref && !labels.contains(std::string_view(value.name))) return false;
    }
    return true;
}

OperandActualization actualize_operand_values(const std::vector<OperandValue>& values, uint64_t address,
                                              const LabelTable& labels, const EstimatedLabels& estimated,
                                              const std::string& prefix, const LabelPrefixTrie& trie) {
    std::vector<uint64_t> numbers;
    std::vector<std::string> estimated_names;
    for (size_t i = 0; i < values.size(); ++i) {
        const OperandValue& value = values[i];
        switch (value.kind) {
        case ok_fixed: numbers.push_back(value.value); continue;
        // The unsigned sum wraps, which makes negative offsets work: offset -4 at address 16 gives
        // 12.
        case ok_relative: numbers.push_back(address + static_cast<uint64_t>(value.offset)); continue;
        case ok_label_ref: break;
        }
        if (std::optional<Label> label = find_label(labels, value.name)) {
            numbers.push_back(static_cast<uint64_t>(label->address));
            continue;
        }
        std::string full_name = prefix + value.name;
        if (std::optional<Label> estimate = find_estimate(estimated, full_name)) {
            // A dot in the name as written makes is_pub count; without a dot the label is accepted
            // either way.
            if (!estimate->is_pub && value.name.find('.') != std::string::npos) {
                return failed_label(oak_private_label, value.name);
            }
            // The stored estimate stays as it was and only the sum is corrected: estimate 100 with
            // shift -3 gives 97.
            numbers.push_back(static_cast<uint64_t>(estimate->address) + static_cast<uint64_t>(estimated.shift));
            estimated_names.push_back(std::move(full_name));
            continue;
        }
        // Must follow both lookups: a resolved name that neither of them found is an error, while
        // any other may still be declared further on.
        if (is_resolved(trie, full_name)) return failed_label(oak_undefined_label, value.name);
        // The numbers collected so far are dropped, since a line is either complete or unsized.
        return unsized(values, i, labels, std::move(estimated_names), prefix);
    }
    OperandActualization result;
    if (estimated_names.empty()) {
        result.resolved_values = std::move(numbers);
        return result;
    }
    result.kind = oak_estimated;
    result.estimated_values = std::move(numbers);
    result.estimated_labels = std::move(estimated_names);
    return result;
}

std::vector<uint64_t> actualize_fixed_operand_values(const std::vector<OperandValue>& values) {
    std::vector<uint64_t> numbers;
    numbers.reserve(values.size());
    for (const OperandValue& value : values) {
        // A label or relative operand here is an error of the caller, as no address is at hand to
        // turn it into a number.
        if (value.kind != ok_fixed) {
            internal_check_failed(__FILE__, __LINE__, "op.kind == ok_fixed",
                                  "This variant is only for fixed operands, " + to_text(value.kind) + " found");
        }
        numbers.push_back(value.value);
    }
    return numbers;
}

// Everything but ok_fixed counts as dependent on addresses; an empty list gives false.
bool is_any_pc_rel(const std::vector<OperandValue>& values) {
    for (const OperandValue& value : values) {
        if (value.kind != ok_fixed) return true;
    }
    return false;
}

}  // namespace korvella
