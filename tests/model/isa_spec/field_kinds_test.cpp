#include "model/isa_spec/field_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "model/isa_spec/test_texts.hpp"

namespace korvella {
namespace {

constexpr uint64_t ALL_ONES = ~uint64_t{0};

uint64_t word(int64_t value) { return static_cast<uint64_t>(value); }

struct RangeCase {
    uint64_t value;
    FieldKind kind;
    bool in;
};

TEST(FieldKinds, InRangeHoldsExactlyTheValuesOfTheKind) {
    const RangeCase cases[] = {
        {0, fk_imm_0, true},
        {1, fk_imm_0, false},
        {1, fk_uimm(1), true},
        {2, fk_uimm(1), false},
        {255, fk_uimm(8), true},
        {256, fk_uimm(8), false},
        {ALL_ONES, fk_uimm_64, true},
        {word(-1), fk_uimm(8), false},
        {word(-1), fk_simm_1, true},
        {0, fk_simm_1, true},
        {1, fk_simm_1, false},
        {127, fk_simm(8), true},
        {word(-128), fk_simm(8), true},
        {128, fk_simm(8), false},
        {word(-129), fk_simm(8), false},
        {uint64_t{1} << 63, fk_simm_64, true},
        {0, fk_label, false},
        {0, fk_var_0, false},
        {5, fk_var_125, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " as " + std::to_string(c.kind));
        EXPECT_EQ(in_range(c.value, c.kind), c.in);
    }
}

// The assembler's form: the generic immediate takes every value, and an
// unsigned reading of a signed kind takes its bits as they are.
TEST(FieldKinds, InRangeWithAnUnsignedReading) {
    struct Case {
        uint64_t value;
        FieldKind kind;
        bool as_unsigned;
        bool in;
    } cases[] = {
        {ALL_ONES, fk_imm_0, false, true}, {ALL_ONES, fk_uimm_64, false, true}, {256, fk_uimm(8), false, false},
        {255, fk_uimm(8), true, true},     {word(-1), fk_simm(8), false, true}, {word(-1), fk_simm(8), true, false},
        {255, fk_simm(8), true, true},     {255, fk_simm(8), false, false},     {ALL_ONES, fk_simm_64, true, true},
        {0, fk_label, false, false},       {0, fk_var_0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " as " + std::to_string(c.kind) + (c.as_unsigned ? " unsigned" : ""));
        EXPECT_EQ(in_range(c.value, c.kind, c.as_unsigned), c.in);
    }
}

struct ExtendCase {
    FieldKind from;
    FieldKind to;
    bool extendable;
};

TEST(FieldKinds, ExtendableToWiderKindsOnly) {
    const ExtendCase cases[] = {
        {fk_imm_0, fk_simm_1, true},      {fk_imm_0, fk_imm_0, true},      {fk_imm_0, fk_label, false},
        {fk_uimm(8), fk_uimm(8), true},   {fk_uimm(8), fk_uimm(7), false}, {fk_uimm(8), fk_simm(8), false},
        {fk_uimm(8), fk_simm(9), true},   {fk_uimm(63), fk_simm_64, true}, {fk_uimm(63), fk_uimm_64, true},
        {fk_uimm_64, fk_simm_64, false},  {fk_uimm_64, fk_uimm_64, true},  {fk_simm(8), fk_simm(16), true},
        {fk_simm(8), fk_uimm(16), false}, {fk_label, fk_label, false},     {fk_var_0, fk_var_0, false},
    };
    for (const ExtendCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(is_extendable_to(c.from, c.to), c.extendable);
    }
}

TEST(FieldKinds, TightestUnsignedKindCountsSignificantBits) {
    EXPECT_EQ(get_tighest_uimm(0), fk_imm_0);
    EXPECT_EQ(get_tighest_uimm(1), fk_uimm(1));
    EXPECT_EQ(get_tighest_uimm(3), fk_uimm(2));
    EXPECT_EQ(get_tighest_uimm(255), fk_uimm(8));
    EXPECT_EQ(get_tighest_uimm(256), fk_uimm(9));
    EXPECT_EQ(get_tighest_uimm(ALL_ONES), fk_uimm_64);
}

// A positive value needs its sign bit too: +200 is a 9-bit signed number and
// must not pass as an 8-bit one.
TEST(FieldKinds, TightestSignedKindHoldsTheValue) {
    const std::pair<int64_t, FieldKind> cases[] = {
        {-1, fk_simm_1},    {0, fk_simm_1},     {-2, fk_simm(2)},        {-4, fk_simm(3)}, {-5, fk_simm(4)},
        {-128, fk_simm(8)}, {-129, fk_simm(9)}, {INT64_MIN, fk_simm_64}, {1, fk_simm(2)},  {127, fk_simm(8)},
        {128, fk_simm(9)},  {200, fk_simm(9)},  {INT64_MAX, fk_simm_64},
    };
    for (const auto& [value, kind] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(get_tighest_simm(value), kind);
        EXPECT_TRUE(in_range(word(value), kind));
    }
    EXPECT_FALSE(is_extendable_to(get_tighest_simm(200), fk_simm(8)));
}

TEST(FieldKinds, DecimalTextIsUnmaskedAndSignedOnlyForSignedKinds) {
    EXPECT_EQ(to_string(word(-5), fk_uimm(8)), "18446744073709551611");
    EXPECT_EQ(to_string(word(-5), fk_simm(8)), "-5");
    EXPECT_EQ(to_string(uint64_t{1} << 63, fk_simm_64), "-9223372036854775808");
    EXPECT_EQ(to_string(ALL_ONES, fk_imm_0), "18446744073709551615");
    EXPECT_EQ(to_string(7, fk_label), "");
    EXPECT_EQ(to_string(7, fk_var_0), "");
}

class FieldKindNames : public WithTexts {};

TEST_F(FieldKindNames, NameTheWidthOrTheTypeNumber) {
    EXPECT_EQ(to_text(fk_imm_0), "unsigned 0-bit immediate");
    EXPECT_EQ(to_text(fk_uimm_64), "unsigned 64-bit immediate");
    EXPECT_EQ(to_text(fk_simm_1), "signed 1-bit immediate");
    EXPECT_EQ(to_text(fk_var(7)), "variable 7");
    EXPECT_EQ(to_text(fk_label), "label");
    mark_text(3133718299156828551);
    EXPECT_EQ(to_text(fk_simm_64), marker_text(3133718299156828551));
}

TEST(BitFieldKinds, OperandBitsAreTheFirst252Values) {
    EXPECT_TRUE(is_variable(fk_var_125));
    EXPECT_FALSE(is_variable(fk_label));
    EXPECT_TRUE(is_variable(bfk_var_251));
    EXPECT_FALSE(is_variable(bfk_zero));
    EXPECT_FALSE(is_variable(bfk_invalid));
    EXPECT_EQ(to_bit_field_kind(7), BitFieldKind{7});
    EXPECT_EQ(to_variable_index(bfk_var_251), 251);
    EXPECT_THROW(to_bit_field_kind(252), InternalError);
    EXPECT_EQ(to_text(otk_pattern), "otk_pattern");
    EXPECT_EQ(to_text(OperandTypeKind{3}), "");
}

}  // namespace
}  // namespace korvella
