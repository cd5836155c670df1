/*
 * Checks how source text becomes machine code: label distances and jump sizes, padding, the error
 * a line reports, descriptions, and instructions left pending until their label is known. Most
 * tests parse a small instruction set with read_spec, hand it with a source to assemble_text and
 * compare the exact bytes or numbered errors. The look-ahead bookkeeping tests and the end-of-file
 * test instead fill an AssemblyState by hand and call single steps on it, where order matters
 * because each call changes the state the next one reads. Tests that use mark_text clear the
 * entries again, since the marking outlives the call.
 */
#include "model/isa_spec/instruction_lines.hpp"

#include <gtest/gtest.h>

#include "model/isa_spec/asm_test_helpers.hpp"
#include "model/isa_spec/look_ahead.hpp"

namespace korvella {
namespace {

// Errors carry the 1-based source line in front of their text. A line that fails writes no bytes,
// so a case can expect both bytes and errors.
struct LineCase {
    const char* name;
    std::string source;
    std::vector<uint8_t> bytes;
    std::vector<std::string> errors;
};

// The short form is 0x40 and a signed byte counted from the jump's own first byte: in the first
// case the jump is at 1 and x at 0, giving -1 or 0xFF. The long form is 0x41 and the target's
// absolute address, high byte first. In the last case jmp b writes nothing, so a lands at 2. The
// two long cases leave their bytes empty because the test builds them.
const LineCase LABEL_CASES[] = {
    {"backward, short", "x: nop\njmp x", bytes_of({0, 0x40, 0xFF}), {}},
    {"backward, long", "x: nop\n@200\njmp x", {}, {}},
    {"forward, short and rewritten", "jmp end\nnop\nend: nop", bytes_of({0x40, 3, 0, 0}), {}},
    {"forward over a padding, long", "jmp far\n@300\nfar: nop", {}, {}},
    {"forward to itself on the same line", "x: jmp x", bytes_of({0x40, 0}), {}},
    {"relative operands", "jmp .+2\njmp .-2", bytes_of({0x40, 2, 0x40, 0xFE}), {}},
    {"undefined", "jmp nowhere\nnop", bytes_of({0}), {"1: Undefined label nowhere"}},
    {"undefined after the look-ahead found another",
     "jmp a\njmp b\na: nop",
     bytes_of({0x40, 2, 0}),
     {"2: Undefined label b"}},
};

// Zero-fills head up to size, so tail starts exactly at address size. A head longer than size
// would be cut by the resize.
std::vector<uint8_t> padded(std::vector<uint8_t> head, size_t size, std::vector<uint8_t> tail) {
    head.resize(size, 0);
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

TEST(InstructionLines, LabelsBackwardForwardAndRelative) {
    IsaSpec spec = read_spec(ASM_SPEC);
    for (const LineCase& c : LABEL_CASES) {
        SCOPED_TRACE(c.name);
        AssemblyResult result = assemble_text(spec, c.source);
        std::vector<uint8_t> expected = c.bytes;
        // The distance from 200 back to 0 does not fit a signed byte, so the long form is due,
        // holding address 0 and not the distance.
        if (std::string(c.name) == "backward, long") expected = padded({0}, 200, {0x41, 0, 0});
        // 0x012C is 300, the address the padding moves far to.
        if (std::string(c.name) == "forward over a padding, long") expected = padded({0x41, 0x01, 0x2C}, 300, {0});
        EXPECT_EQ(result.machine_code, expected);
        EXPECT_EQ(top_errors(result), c.errors);
    }
}

// Sizes the look-ahead had to assume are corrected once the lines are written,
// so every estimate meets its label: nothing needs a second look.
TEST(InstructionLines, EstimatesMeetTheirLabels) {
    IsaSpec spec = read_spec(ASM_SPEC);
    std::string source;
    for (int i = 0; i < 10; ++i) source += "jmp end\n";
    source += "@40\nU8 1\n\"ab\"\n";
    for (int i = 0; i < 10; ++i) source += "jmp end\n";
    source += "end: nop\n";
    AssemblyResult result = assemble_text(spec, source);
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    // Ten short jumps, padding to 40, three bytes, ten more jumps, end at 63.
    ASSERT_EQ(result.machine_code.size(), 64u);
    // The first group starts at addresses 0 to 18 and the second at 43 to 61, so the distances to
    // end shrink by 2 per jump: 63 down to 45, then 20 down to 2. All of them fit the short form.
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(result.machine_code[2 * k], 0x40);
        EXPECT_EQ(result.machine_code[2 * k + 1], 63 - 2 * k);
        EXPECT_EQ(result.machine_code[43 + 2 * k], 0x40);
        EXPECT_EQ(result.machine_code[44 + 2 * k], 20 - 2 * k);
    }
}

TEST(InstructionLines, PaddingStaysInStepWithTheLookAhead) {
    IsaSpec spec = read_spec(ASM_SPEC);
    // The look-ahead assumes 3 bytes for the jump and finds @3 no move; the
    // main pass writes 2 and pads one byte.
    AssemblyResult result = assemble_text(spec, "jmp end\n@3\nend: jmp end2\nnop\nend2: nop");
    EXPECT_EQ(all_errors(result), std::vector<std::string>{});
    // The first jump and its padding fill addresses 0 to 2, which puts end at 3. The second jump
    // starts there and reaches end2 at 6, again a distance of 3.
    EXPECT_EQ(result.machine_code, bytes_of({0x40, 3, 0, 0x40, 3, 0, 0}));
}

TEST(LookAheadBookkeeping, ClosedSpansAreCorrectedOpenOnesAreNot) {
    AssemblyState state;
    state.look_ahead.estimates["x"] = {false, 50};
    // A span holds the source lines it still covers, the bytes assumed for them and whether it is
    // closed. These three cover 2 + 1 + 1 lines, one for each take_span_line call below.
    state.look_ahead.spans = {{2, 3, true}, {1, 0, true}, {1, 0, false}};
    // Only the last line of a closed span returns true, which is the moment its real size can be
    // compared with the assumed one.
    EXPECT_FALSE(take_span_line(state));
    EXPECT_TRUE(take_span_line(state));
    settle_span_line(state, true, 2);
    // Two bytes written where three were assumed: 2 - 3 = -1.
    EXPECT_EQ(state.look_ahead.address_shift, -1);
    EXPECT_TRUE(take_span_line(state));  // a padding the look-ahead did not move over
    settle_span_line(state, true, 4);
    // Corrections add up across spans: -1 + (4 - 0) = 3.
    EXPECT_EQ(state.look_ahead.address_shift, 3);
    // The last line of an open span returns false and leaves the shift alone.
    EXPECT_FALSE(take_span_line(state));
    EXPECT_EQ(state.look_ahead.address_shift, 3);

    // The estimate 50 plus the shift 3 is 53, so the label is where it was expected. Reaching it
    // uses the estimate up, which is why the same call then returns false.
    EXPECT_TRUE(reach_estimated_label(state, "x", 53));
    EXPECT_FALSE(reach_estimated_label(state, "x", 53));
}

TEST(LookAheadBookkeeping, AWrongEstimateOrAnOvertakenLookAheadIsDropped) {
    AssemblyState missed;
    // No span has shifted anything, so x is due at 50 and reaching it at 51 is a miss. The call
    // still returns true because an estimate existed, but the single miss also discards the
    // estimate for y.
    missed.look_ahead.estimates = {{"x", {false, 50}}, {"y", {false, 60}}};
    missed.pending_instructions.push_back({});
    EXPECT_TRUE(reach_estimated_label(missed, "x", 51));
    EXPECT_TRUE(missed.look_ahead.estimates.empty());
    EXPECT_TRUE(missed.resolve_without_estimates);

    AssemblyState overtaken;
    overtaken.look_ahead.estimates["x"] = {false, 50};
    // A span with no lines left that is not closed means the main pass has caught up. Taking a
    // line then switches the look-ahead off, although x still had an estimate.
    overtaken.look_ahead.spans = {{0, 0, false}};
    EXPECT_FALSE(take_span_line(overtaken));
    EXPECT_FALSE(look_ahead_active(overtaken));
}

struct PriorityCase {
    const char* name;
    const char* source;
    std::string error;
};

// odd() yields 2 + 4 = 6 bits, which makes wide 10 bits; the spec is still accepted and the width
// is refused when the line is assembled. The two op instructions differ only in their operand's
// field type, so one bad operand fails both in the same way.
const char* const PRIORITY_SPEC = R"([fields]
reg
 r1 01

cc
 z 0

[patterns]
pattern odd()
 %x(reg)
 %x[1:0] 0000

[instructions]
op %a(reg)
0000 00aa

op %b(cc)
0000 000b

wide %p[odd()]
0000 %p

chk %v:U8(immediate)
assert(%v > 5, "too small")
assert(%v != 20)
when %v < 10: 0000 0001 vvvvvvvv
0000 0010 vvvvvvvv
)";

// For op xx the reg version is defined before the cc one and so supplies the message. chk 3 stops
// at the first assert, while 20 passes it and fails the second, whose message is built from the
// condition's own source text.
const PriorityCase PRIORITY_CASES[] = {
    {"equal priorities: the first instruction", "op xx", "'xx' is not a 'reg'"},
    {"a layout error beats matching errors", "wide r1",
     "The width of instruction 'wide' is 10 bits, but only multiples of 8 are supported"},
    {"an assert's own message", "chk 3", "too small"},
    {"an assert without a message", "chk 20", "Assert (%v != 20) did not match"},
    {"nothing matches", "what", "Invalid instruction"},
};

TEST(InstructionLines, TheBestErrorOfALine) {
    IsaSpec spec = read_spec(PRIORITY_SPEC);
    for (const PriorityCase& c : PRIORITY_CASES) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(top_errors(assemble_text(spec, c.source)), std::vector<std::string>{"1: " + c.error});
    }
    // The first branch's condition fails, the second branch is written.
    EXPECT_EQ(assemble_text(spec, "chk 6\nchk 12").machine_code, bytes_of({1, 6, 2, 12}));
}

TEST(InstructionLines, FallbackMessages) {
    IsaSpec none = read_spec("[instructions]\nnop\n00000000\n");
    // With the list emptied after parsing there is no candidate whose failure could be reported,
    // so the line gets a separate message, recognised here by its id.
    none.instructions.clear();
    mark_text(3133723413102374088);
    EXPECT_EQ(top_errors(assemble_text(none, "nop")), std::vector<std::string>{"1: #3133723413102374088"});
    replace_translation_entries({});
    // Every alternative of a pattern refused at once leaves an empty message.
    IsaSpec spec = read_spec(R"([fields]
reg
 r1 01

[patterns]
pattern br()
 [%x(reg)]
 %x[1:0] 000000

[instructions]
ld %p[br()]
0000 0000 %p
)");
    EXPECT_EQ(top_errors(assemble_text(spec, "ld r1")), std::vector<std::string>{"1: Invalid instruction"});
}

TEST(InstructionLines, DescriptionsFillWholeNamesAndEscapeMarkup) {
    // %ab starts with the whole of %a, so filling in by prefix would leave the register followed
    // by a stray b. %abc names no operand and stays as written. The value [hl] contains a bracket
    // that markup would read as a tag, so it has to come out escaped.
    IsaSpec spec = read_spec(R"([fields]
reg
 r1 01
 "[hl]" 10

[instructions]
ld %a(reg), %ab:U8(immediate)
0000 00 %a[1:0] %ab[7:0]
# %a gets %ab (not %abc), %a.

nodesc %a(reg)
0001 00aa
)");
    AssemblyResult result = assemble_text(spec, "ld [hl], 5\nnodesc r1");
    ASSERT_EQ(result.top_file_descriptions.size(), 2u);
    EXPECT_EQ(result.top_file_descriptions[0].line, 1);
    EXPECT_EQ(result.top_file_descriptions[0].message,
              "[color_weak=#{tk_field_name}]\\[hl][/color_weak] gets [color_weak=#{tk_number}]5[/color_weak] "
              "(not %abc), [color_weak=#{tk_field_name}]\\[hl][/color_weak].");
    // An instruction without a description still gets an entry, with an empty message.
    EXPECT_EQ(result.top_file_descriptions[1].message, "");
}

TEST(InstructionLines, APendingInstructionThatNoLongerFits) {
    IsaSpec spec = read_spec(R"([instructions]
jmp %t(label)
%d = %t - $start
assert(%d > 4)
01000000 %d[7:0]
)");
    // The second jump fails, so end comes two bytes before its estimate and
    // the first jump, written from the estimate, no longer holds.
    AssemblyResult result = assemble_text(spec, "jmp end\njmp end\n\"ab\"\nend:");
    EXPECT_EQ(top_errors(result), (std::vector<std::string>{"2: Assert (%d > 4) did not match",
                                                            "1: Could not assemble instruction on resolving label end: "
                                                            "Assert (%d > 4) did not match"}));
    // The estimate for end is 2 + 2 + 2 = 6, which the first jump is written with. The second
    // jump, at 2, sees 6 - 2 = 4, fails its assert and writes nothing, so end lands at 4. Redoing
    // the first jump with 4 fails too, and its earlier bytes stay.
    EXPECT_EQ(result.machine_code, bytes_of({0x40, 6, 'a', 'b'}));
}

TEST(InstructionLines, EncodingMessagesCarryTheirIds) {
    IsaSpec spec = read_spec(R"([instructions]
jmp %t(label)
%d = %t - $start
assert(%d > 4)
01000000 %d[7:0]

big %x:U8(immediate)
%y = $end
assert(%y != 2)
0000 0000 %x[7:0]
)");
    // big fills two bytes from address 0, so $end is 2 and its assert fails.
    struct Case {
        const char* source;
        int64_t id;
    } cases[] = {
        {"jmp end\njmp end\n\"ab\"\nend:", 3133751460031660101},
        {"big 1", 3133730066682696902},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        mark_text(c.id);
        std::vector<std::string> errors = top_errors(assemble_text(spec, c.source));
        ASSERT_FALSE(errors.empty());
        // The jump source reports two errors and the marked one comes last. Only the ending is
        // compared because the line number stands in front.
        EXPECT_TRUE(errors.back().ends_with(marker_text(c.id))) << errors.back();
    }
    replace_translation_entries({});
}

// A pending instruction whose file ends before its label: written when its
// label has come after all, otherwise reported at its own line.
TEST(InstructionLines, PendingInstructionsAtTheEndOfTheirFile) {
    AssemblyState state;
    state.spec = read_spec(ASM_SPEC);
    SourceFile file;
    file.path = "main.asm";
    file.line = 9;
    file.labels["here"] = {false, 1};
    state.sources.push_back(file);
    state.result.machine_code = bytes_of({0x40, 0, 0x40, 0});
    InstructionBits bits;
    // The runs are 1 + 8 + 7 = 16 bits wide, and the word already holds the fixed ones. With the
    // label at 1 the result is 0x8001.
    bits.bits = {{bfk_one, 0, 0, false}, {bfk_zero, 7, 0, false}, {bfk_var_0, 6, 0, false}};
    bits.bit_length = 16;
    bits.words = {0x8000};
    bits.operands = {field_operand("t", {fk_label})};
    // Both entries already have their two bytes in machine_code, at offsets 0 and 2, so finishing
    // overwrites them in place. The unresolved one keeps 0x40, 0.
    state.pending_instructions.push_back({{}, bits, {label_ref("here")}, 0, "main.asm", 3, 0});
    state.pending_instructions.push_back({{}, bits, {label_ref("gone")}, 2, "main.asm", 4, 0});
    finish_pending_instructions(state, state.sources.back());
    EXPECT_TRUE(state.pending_instructions.empty());
    EXPECT_EQ(state.result.machine_code, bytes_of({0x80, 1, 0x40, 0}));
    EXPECT_EQ(top_errors(state.result), std::vector<std::string>{"5: Undefined label gone"});
    EXPECT_TRUE(state.sources.back().has_error);
}

TEST(InstructionLines, TooManyReadingsOfALine) {
    std::string spec_text =
        "[fields]\nreg\n r1 01\n\n[patterns]\npattern e()\n %x(reg)\n %x[1:0] 000000\n"
        "pattern f()\n %x(reg)\n %x[1:0] 111111\n\n[instructions]\nm";
    // Both e() and f() accept the same r1, so 13 operands give 2^13 = 8192 readings, while 12
    // would give exactly 4096 and stay within the limit. Each pattern adds 8 bits, which keeps the
    // total width valid.
    for (char c : std::string("abcdefghijklm")) spec_text += std::string(" %") + c + "[e()|f()]";
    spec_text += "\n";
    for (char c : std::string("abcdefghijklm")) spec_text += std::string("%") + c;
    spec_text += "\n";
    IsaSpec spec = read_spec(spec_text.c_str());
    std::string line = "m";
    for (int i = 0; i < 13; ++i) line += " r1";
    EXPECT_EQ(top_errors(assemble_text(spec, line + "\nU8 1")),
              std::vector<std::string>{
                  "1: This line can be read in too many ways (more than 4096); make its patterns less ambiguous"});
}

}  // namespace
}  // namespace korvella
