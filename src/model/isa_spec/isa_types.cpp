#include "model/isa_spec/isa_types.hpp"

#include <array>

#include "model/core/enum_text.hpp"
#include "model/core/errors.hpp"

namespace korvella {

namespace {

constexpr std::array<const char*, 3> OPERAND_TYPE_KIND_NAMES{"otk_normal", "otk_virtual", "otk_pattern"};

void check_operand_kind(const OperandType& operand, OperandTypeKind wanted) {
    if (operand.kind == wanted) return;
    internal_fault("field of " + to_text(wanted) + " read from an operand of kind " + to_text(operand.kind));
}

}  // namespace

FieldKind fk_var(int number) {
    KV_CHECK(number >= 0 && number < MAX_FIELD_TYPES, "no such user field kind");
    return static_cast<FieldKind>(number);
}

FieldKind fk_uimm(int width) {
    KV_CHECK(width >= 1 && width <= MAX_FIELD_WIDTH, "no unsigned immediate of that width");
    return static_cast<FieldKind>(fk_imm_0 + width);
}

FieldKind fk_simm(int width) {
    KV_CHECK(width >= 1 && width <= MAX_FIELD_WIDTH, "no signed immediate of that width");
    return static_cast<FieldKind>(fk_uimm_64 + width);
}

const std::vector<FieldKind>& operand_options(const OperandType& operand) {
    check_operand_kind(operand, otk_normal);
    return operand.options;
}

const ExpRef& operand_expr(const OperandType& operand) {
    check_operand_kind(operand, otk_virtual);
    return operand.expr;
}

const std::vector<OperandTypePattern>& operand_patterns(const OperandType& operand) {
    check_operand_kind(operand, otk_pattern);
    return operand.patterns;
}

std::string to_text(OperandTypeKind kind) { return enum_text(OPERAND_TYPE_KIND_NAMES, kind); }

}  // namespace korvella
