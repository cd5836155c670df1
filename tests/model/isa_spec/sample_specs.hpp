// Whole instruction-set texts of our own, shared by the parser, decoder and
// mutation tests.
#pragma once

namespace korvella {

// Our own instruction set with 8-, 16- and 72-bit instructions and decoders.
inline const char* const DECODER_SAMPLE_SPEC = R"([fields]
reg
 r0 00
 r1 01
 r2 10
 r3 11

low
 l0 000
 l1 001
 l2 010
 l3 011

[instructions]
mov %a(reg), %b(reg)
0000aabb

addi %a(reg), %i:S8(immediate)
0101 00aa iiiiiiii

lo %l(low)
0110 0lll

dup %a(reg)
1011 aaaa 0000 0000

neg %i:S4(immediate)
1010 %i[11:0]

big %a(reg), %x:U64(immediate)
1111 %x[63:0] aa 00
# Loads %x into %a.
)";

// Every section, a pattern operand and a description, for the token colours.
inline const char* const TOKEN_SAMPLE_SPEC = R"(; top
[settings]
name = "S"
line_comments = [";"]

[fields]
reg
 r0 0
 r1 1

[patterns]
pattern imm(w)
 %v:{w}(immediate)
 vvvvvvvv

[instructions]
ld %r(reg), %v[imm("U8")]
when 1: 0000000r %v
# d)";

// Most of the language at once: settings, several field types, patterns that
// invoke earlier ones, virtual operands, asserts, when branches, hex literals.
inline const char* const FULL_SAMPLE_SPEC = R"([settings]
name = "Full"
variant = "v1"
endianness = little
line_comments = [";", "//"]
block_comments = {"/*": "*/", "{-": "-}"}

[fields]
reg
 r0 000
 r1 001
 r2 010
 sp 111

cond
 "z" 00
 "nz" 01

[patterns]
pattern off(base)
 {base} %o:S8(immediate)
 oooooooo
pattern mem(w)
 [%r(reg)%p[off("+")|]]
 %r[2:0] %p
 
[instructions]
nop
#x00

mov %a(reg), %b(reg)
00aaabbb
# Moves %b to %a.

ldi %r(reg), %v:S16(immediate|label)
assert(%v != 0, "use clr")
when %v >= 0 && %v < 128: 01000rrr 0vvvvvvv
01001rrr %v[15:0]

jmp %c(cond), %t(label)
%d = %t - $end
assert(%d >= -128 && %d < 128)
1010 0 ? cc %d[7:0]
# Jumps when %c.

big %x:U64(immediate)
#xFF %x[63:0]

ld %d(reg), %m[mem("8")]
10110ddd %m
)";

}  // namespace korvella
