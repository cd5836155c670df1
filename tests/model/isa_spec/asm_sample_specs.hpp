// An instruction set of our own with nested patterns, its twin written
// without patterns (same encodings, so it has decoders), and a program for
// both, for the end-to-end and mutation tests.
#pragma once

namespace korvella {

inline const char* const NEST_FIELDS = R"([settings]
name = "Nest"
line_comments = [";"]
block_comments = {"/*": "*/"}

[fields]
reg
 r0 000
 r1 001
 r2 010
 r3 011
 sp 111

)";

inline const char* const NEST_COMMON_INSTRUCTIONS = R"(nop
#x00

halt
#xFF

ret
#xC3

li %r(reg), %v:S8(immediate)
0010 0 %r[2:0] %v[7:0]
# Loads %v into %r.

add %a(reg), %b(reg)
0001 0000 00 %a[2:0] %b[2:0]

push %r(reg)
0110 0 %r[2:0]

jmp %t(label)
1000 0000 %t[15:0]

jz %r(reg), %t(label)
1001 0 %r[2:0] %t[15:0]
)";

// A memory operand is a pattern; its offset form invokes another pattern.
inline const char* const NEST_PATTERNS = R"([patterns]
pattern off(sign)
 {sign}%d:U8(immediate)
 %d[7:0]
pattern based()
 [%b(reg)]
 0 0000 %b[2:0]
pattern based_off()
 [%b(reg)%o[off("+")]]
 1 0000 %b[2:0] %o

[instructions]
ld %r(reg), %m[based_off()|based()]
0100 0 %r[2:0] %m

st %m[based_off()|based()], %r(reg)
0101 0 %r[2:0] %m

)";

inline const char* const TWIN_INSTRUCTIONS = R"([instructions]
ld %r(reg), [%b(reg)+%d:U8(immediate)]
0100 0 %r[2:0] 1 0000 %b[2:0] %d[7:0]

ld %r(reg), [%b(reg)]
0100 0 %r[2:0] 0 0000 %b[2:0]

st [%b(reg)+%d:U8(immediate)], %r(reg)
0101 0 %r[2:0] 1 0000 %b[2:0] %d[7:0]

st [%b(reg)], %r(reg)
0101 0 %r[2:0] 0 0000 %b[2:0]

)";

inline const char* const NEST_PROGRAM = R"(; a counting loop, with data in the middle
const N = 10
start:
    li r1, N
    li r2, 0
loop:
    add r2, r1          ; r2 += r1
    ld r3, [r2]
    ld r0, [sp+4]
    st [r3+16], r0
    jz r1, loop
    jmp done            /* forward */
    push r1
data:
    U16 0xBEEF
    "ok"
done:
    li r0, -1
    ld r1, [r0+255]
    st [r1], r2
    jz r0, start
    push sp
    nop
    ret
    halt
@42
    U8 7
)";

}  // namespace korvella
