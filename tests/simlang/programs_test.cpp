// Small programs compiled through the loaded library and run; each writes its results as 64-bit
// words at #OUT, which the table compares. Where a result could be folded while compiling, the
// program computes it both from constants and through a function, so both paths are checked.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "outline.hpp"
#include "simlang_loader.hpp"

namespace {

using simlang_test::Tier;
using simlang_test::tier_fast;
using simlang_test::tier_optimized;

// Both suites below take their tiers from this table, so a tier added here runs every program and
// every run-time rule.
const Tier TIERS[] = {tier_fast, tier_optimized};

// One program and the words it must leave at #OUT, counted from word 0. The output buffer has 16
// words, so `expected` may not be longer than that; words past its end are not compared, which
// lets a program use them as scratch memory.
struct ProgramCase {
    // Becomes part of the test's name with every character other than a letter or digit turned
    // into an underscore, so two names must differ in more than punctuation.
    const char* name;
    const char* text;
    std::vector<uint64_t> expected;
};

// Every bit set, which is also -1 as a 64-bit word. Small negative results can be written from it:
// -1 times 3 is -3, given in the table as ALL - 2.
constexpr uint64_t ALL = ~uint64_t(0);

// `def v(x)` helpers hide constants from the folder: v8(x) is a U8 known only at run time.
const char* const HELPERS = R"(
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
)";

// Results are widened to 64 bits before they are stored, so the expected words show both the
// wrapping and the sign. U8 250 + 10 is 260, which wraps to 4; S8 127 + 1 wraps to -128, and
// widening repeats its sign bit, hence uint64_t(-128). Dividing by zero gives 0, and so does the
// remainder. Shifting by the width or more gives 0, except that a negative signed value shifted
// right becomes all ones.
const ProgramCase PROGRAM_CASES[] = {
    {"wrapping at every width",
     R"(out(0, U64 (U8 250 + U8 10))
        out(1, U64 (v8(250) + U8 10))
        let a = v8(250)
        var b = a
        b += 10
        out(2, U64 b)
        out(3, U64 (U1 1 + U1 1))
        out(4, U64 (U12 4095 + U12 1))
        out(5, U64 (S8 127 + S8 1))
        out(6, U64 (vs8(127) + S8 1))
        out(7, U64 (U64 -1 + U64 1))
        out(8, U64 (v64(U64 -1) * v64(3)))
        out(9, U64 (- v8(1)))
        out(10, U64 ~v8(0))
        out(11, U64 (vi(9223372036854775807) + 1)))",
     {4, 4, 4, 0, 0, uint64_t(-128), uint64_t(-128), 0, ALL - 2, 255, 255, uint64_t(INT64_MIN)}},
    {"division and remainder by zero and overflow",
     R"(out(0, U64 (v8(7) / v8(0)))
        out(1, U64 (v8(7) % v8(0)))
        out(2, U64 (vi(-7) / vi(0)))
        out(3, U64 (vi(-7) % vi(0)))
        out(4, U64 (vs8(-128) / vs8(-1)))
        out(5, U64 (vs8(-128) % vs8(-1)))
        out(6, U64 (vi(-9223372036854775807 - 1) / vi(-1)))
        out(7, U64 (vi(-7) / vi(2)))
        out(8, U64 (vi(-7) % vi(2)))
        out(9, U64 (7 / 0))
        out(10, U64 (S8 -128 / S8 -1)))",
     {0, 0, 0, 0, uint64_t(-128), 0, uint64_t(INT64_MIN), uint64_t(-3), uint64_t(-1), 0, uint64_t(-128)}},
    {"shifts by the width or more",
     R"(out(0, U64 (v8(1) << v8(8)))
        out(1, U64 (v8(128) >> v8(9)))
        out(2, U64 (vs8(-64) >> vs8(9)))
        out(3, U64 (vs8(64) >> vs8(9)))
        out(4, U64 (v8(3) << 7))
        out(5, U64 (v64(1) << vi(-1)))
        out(6, U64 (U8 1 << 8))
        out(7, U64 asr(v8(128), v8(1)))
        out(8, U64 asr(vs8(-64), vs8(100)))
        out(9, U64 asr(S8 -64, S8 100))
        out(10, U64 (vi(-8) >> 1)))",
     {0, 0, ALL, 0, 128, 0, 0, 192, ALL, ALL, uint64_t(-4)}},
    {"rotations and bit counts; clz and ctz count the 64-bit value",
     R"(out(0, U64 rol(v8(0x81), v8(1)))
        out(1, U64 ror(v8(0x81), v8(9)))
        out(2, U64 clz(v8(0)))
        out(3, U64 ctz(v8(0)))
        out(4, U64 clz(v8(1)))
        out(5, U64 ctz(v64(0x100)))
        out(6, U64 popcount(v8(0xff)))
        out(7, U64 clz(U64 0))
        out(8, U64 min(clz(U64 v8(1) << 56), 8))
        out(9, U64 rol(U8 0x81, U8 1))
        out(10, U64 clz(U8 1))
        out(11, U64 clz(vs8(-1)))
        out(12, U64 ctz(S8 -128))
        out(13, U64 ctz(vs8(-128)))
        out(14, U64 clz(v64(1) << 63)))",
     {3, 0xc0, 64, 64, 63, 8, 8, 64, 7, 3, 63, 0, 7, 7, 0}},
    {"rotations take the count modulo the width, and a signed value at its own width",
     R"(let x = v64(0x8000000000000001)
        out(0, rol(x, v64(0)))
        out(1, rol(x, v64(1)))
        out(2, rol(x, v64(64)))
        out(3, rol(x, v64(65)))
        out(4, ror(x, v64(1)))
        out(5, ror(x, v64(127)))
        out(6, rol(x, v64(U64 -1)))
        out(7, U64 rol(U32 v64(0x80000001), U32 v64(33)))
        out(8, U64 ror(U32 v64(0x80000001), U32 v64(32)))
        out(9, U64 rol(U16 v64(0x8001), U16 v64(15)))
        out(10, U64 rol(S16 v64(0x8001), S16 v64(1)))
        out(11, U64 ror(S16 v64(3), S16 v64(1)))
        out(12, U64 rol(vs8(-127), vs8(1)))
        out(13, U64 rol(v8(0x81), U8 vs8(-1)))
        out(14, U64 rol(U12 v64(0x801), U12 v64(13))))",
     {0x8000000000000001, 3, 0x8000000000000001, 3, 0xc000000000000000, 3, 0xc000000000000000, 3, 0x80000001, 0xc000, 3,
      0xffffffffffff8001, 3, 0xc0, 3}},
    // Counts taken from a word the program never writes (the filling of #OUT), which no compiler can know,
    // each rotated both ways; and a constant, which gcc folds.
    {"64-bit rotations by counts known only at run time and by constants, at and past the width",
     R"(def opaque(x: U64) U64 { return x + (load(<U64>, #OUT + 15 * 8) ^ 0xdddddddddddddddd) }
        def both_ways(i: Int, count: U64) {
            let x = opaque(0x0123456789abcdef)
            out(i, rol(x, opaque(count)))
            out(i + 1, ror(x, opaque(count)))
        }
        both_ways(0, 0)
        both_ways(2, 1)
        both_ways(4, 63)
        both_ways(6, 64)
        both_ways(8, 65)
        both_ways(10, 128)
        both_ways(12, U64 -1)
        out(14, rol(opaque(0x0123456789abcdef), U64 0x3db6f32f5dc2f2ad)))",
     {0x0123456789abcdef, 0x0123456789abcdef, 0x02468acf13579bde, 0x8091a2b3c4d5e6f7, 0x8091a2b3c4d5e6f7,
      0x02468acf13579bde, 0x0123456789abcdef, 0x0123456789abcdef, 0x02468acf13579bde, 0x8091a2b3c4d5e6f7,
      0x0123456789abcdef, 0x0123456789abcdef, 0x8091a2b3c4d5e6f7, 0x02468acf13579bde, 0x79bde02468acf135}},
    // One count read by both rotations and a shift, as a circuit's word feeds several parts; past a byte's
    // range too, and signed.
    {"64-bit rotations and a shift sharing one count known only at run time",
     R"(def opaque(x: U64) U64 { return x + (load(<U64>, #OUT + 15 * 8) ^ 0xdddddddddddddddd) }
        def one_count(i: Int, count: U64) {
            let x = opaque(0x0123456789abcdef)
            let c = opaque(count)
            out(i, rol(x, c))
            out(i + 1, ror(x, c))
            out(i + 2, x >> c)
        }
        one_count(0, 5)
        one_count(3, 64)
        one_count(6, 257)
        one_count(9, U64 -65)
        out(12, rol(opaque(0x0123456789abcdef), Int opaque(U64 -1))))",
     {0x2468acf13579bde0, 0x78091a2b3c4d5e6f, 0x91a2b3c4d5e6f, 0x0123456789abcdef, 0x0123456789abcdef, 0,
      0x02468acf13579bde, 0x8091a2b3c4d5e6f7, 0, 0x8091a2b3c4d5e6f7, 0x02468acf13579bde, 0, 0x8091a2b3c4d5e6f7}},
    {"conversions bind tighter than operators",
     R"(out(0, U64 -1)
        out(1, U64 (S16 (U16 0xffff)))
        out(2, U64 (U8 (S8 -1)))
        out(3, U64 (U3 U1 1))
        out(4, U64 (Int v8(200) & 0x0f))
        out(5, U64 (U64 (vs8(-2) < vs8(1))))
        out(6, U64 (v8(5) & 1 == 1 ? 10 : 20))
        out(7, U64 (v8(255) + 1))
        out(8, U64 (S8 300))
        out(9, U64 (U1 true) + U64 (Bool v8(2))))",
     {ALL, ALL, 255, 1, 8, 1, 10, 256, 44, 2}},
    {"operands group as the program writes them, whatever the grouping of C",
     R"(out(0, v64(10) - (v64(3) - v64(2)))
        out(1, v64(1) - v64(2) - v64(3))
        out(2, v64(2) * (v64(3) + v64(4)))
        out(3, v64(12) / (v64(2) * v64(3)))
        out(4, U64 ((v64(6) & v64(3)) == v64(2)))
        out(5, v64(0xff) ^ (v64(0x0f) & v64(0x3c)))
        out(6, (v64(0xff) ^ v64(0x0f)) & v64(0x3c))
        out(7, v64(0xff) & (v64(0x0f) | v64(0x30)))
        out(8, U64 ~(v8(0xf0) | v8(0x0c)))
        out(9, U64 (- (v8(5) - v8(7))))
        out(10, U64 ((v64(1) == v64(1)) == (v64(2) < v64(1))))
        out(11, (v8(5) > v8(3) ? v64(7) : v64(9)) + v64(1))
        out(12, U64 ((vs8(-128) - vs8(1)) < vs8(0)))
        out(13, U64 (U8 (v64(0x1ff) - v64(0x100)) << 4))
        out(14, U64 (v64(1) == v64(1)) << 40)
        store(#OUT + 120, U8 0xfd)
        out(15, U64 (U16 (load(<S8>, #OUT + 120) * vs8(2)))))",
     {9, ALL - 3, 14, 2, 1, 0xf3, 0x30, 0x3f, 3, 2, 0, 8, 0, 0xf0, uint64_t(1) << 40, 0xfffa}},
    {"a signed value made a wider unsigned one wraps at its own width first",
     R"(out(0, U64 (U16 (vs8(100) + vs8(100))))
        out(1, U64 (U32 (vs8(-128) - vs8(1))))
        out(2, U64 (U16 (vs8(127) + vs8(1))))
        out(3, U64 (U32 (vs8(-3) * vs8(2)))))",
     {0xffc8, 0x7f, 0xff80, 0xfffffffa}},
    {"C & 1 + a + b adds the low bit",
     R"(let c = v64(3)
        out(0, (c & 1 + v64(10) + v64(20)))
        out(1, U64 (vi(254) - v64(2)))
        out(2, U64 (U32 5 - 10 + 3)))",
     {31, 252, uint64_t(-2)}},
    {"literals",
     R"(out(0, 1_000_000)
        out(1, 0xff_ff)
        out(2, 0b1010)
        out(3, 18446744073709551615)
        out(4, U64 ( 300 & 0b11111111))
        out(5, U64 len("a\"b"))
        out(6, U64 len('it\'s'))
        out(7, U64 len(`raw \n`))
        out(8, U64 "\x41"[0]) // a comment
    )",
     {1000000, 0xffff, 10, ALL, 44, 3, 4, 6, 65}},
    {"strings",
     R"(let s = "hello"
        out(0, U64 s.len())
        out(1, U64 s[1])
        out(2, U64 s[99])
        out(3, U64 (s == "hello"))
        out(4, U64 ("abc" < "abd"))
        out(5, U64 ("ab" < "a"))
        let t = s + " " + to_string(vi(-42)) + " " + to_string(true)
        out(6, U64 t.len())
        out(7, U64 (t == "hello -42 true"))
        out(8, U64 (to_string(v64(18446744073709551615)) == "18446744073709551615")))",
     {5, 'e', 0, 1, 1, 0, 14, 1, 1}},
    {"switch on strings, enums and integers",
     R"(type Color Enum[red, green, blue]
        def name_code(n: String) Int {
            switch n
                case "red", "rot" { return 1 }
                case "green" { return 2 }
                case "red" { return 99 }
                else { return 0 }
        }
        def color_code(c: Color) Int {
            var r = 0
            switch c
                case red { r = 10 }
                case green, blue { r = 20 }
            return r
        }
        out(0, U64 name_code("rot"))
        out(1, U64 name_code("red"))
        out(2, U64 name_code("green"))
        out(3, U64 name_code("x"))
        out(4, U64 color_code(blue))
        out(5, U64 color_code(Color vi(0)))
        out(6, U64 (to_string(green) == "green"))
        var total = 0
        for i in 0..6 {
            switch vi(i)
                case 1 { total += 1 }
                case 3 { total += 100 }
                case 1 { total += 1000 }
        }
        out(7, U64 total))",
     {1, 1, 2, 0, 20, 10, 1, 101}},
    {"break in a case leaves the innermost loop; labelled loops",
     R"(var n = 0
        outer: while true {
            var i = 0
            while true {
                i += 1
                switch i
                    case 3 { break }
                n += 1
            }
            n += 100
            for k in 0..10 {
                if k == 2 { continue }
                if k == 4 { break outer }
                n += 1000
            }
        }
        out(0, U64 n))",
     {3102}},
    {"overloads by arity and argument type",
     R"(type TestResult Enum[pass, win, fail]
        def max(a: TestResult, b: TestResult) TestResult {
            return TestResult max(U64 a, U64 b)
        }
        def count() Int { return 7 }
        def count(k: TestResult) Int { return 10 + Int k }
        def pick(x: U8) Int { return 1 }
        def pick(x: U16) Int { return 2 }
        out(0, U64 max(win, fail))
        out(1, U64 max(pass, win))
        out(2, U64 max(v64(3), 9))
        out(3, U64 count())
        out(4, U64 count(fail))
        out(5, U64 pick(U8 1))
        out(6, U64 pick(U16 1))
        out(7, U64 min(vi(-1), 4)))",
     {2, 1, 9, 7, 12, 1, 2, ALL}},
    // Each function runs twice at the same depth, so that a frame left as the first run had it would show.
    {"a nested function reads zero before the declaration of what it reads has run",
     R"(def early() Int {
            def peek() Int { return .x }
            let before = peek()
            var x = vi(42)
            return before * 100 + peek()
        }
        def deep() Int {
            def outer() Int {
                def inner() Int { return .y }
                return inner()
            }
            let before = outer()
            var y = vi(7)
            return before * 100 + outer()
        }
        def rounds() Int {
            var sum = 0
            for i in 0..3 {
                def look() Int { return .later }
                sum = sum * 10 + look()
                var later = vi(i + 1)
            }
            return sum
        }
        def cut(c: Bool) Int {
            def peek() Int { return .z }
            if c { return peek() }
            var z = vi(9)
            return peek()
        }
        out(0, U64 early())
        out(1, U64 early())
        out(2, U64 deep())
        out(3, U64 deep())
        out(4, U64 rounds())
        out(5, U64 rounds())
        out(6, U64 cut(false))
        out(7, U64 cut(true)))",
     {42, 42, 7, 7, 12, 12, 9, 0}},
    {"nested functions read and write enclosing locals and globals",
     R"(var total = 0
        def run(limit: Int) Int {
            var hits = 0
            var last = 0
            while hits < limit {
                var step = 2
                def bump() {
                    .hits += 1
                    .last = .step * .hits
                    .total += .last
                }
                def twice() {
                    bump()
                    bump()
                }
                twice()
            }
            return last
        }
        out(0, U64 run(4))
        out(1, U64 total)
        def fact(n: Int) Int {
            def go(k: Int) Int {
                if k <= 1 { return 1 }
                return k * go(k - 1)
            }
            return go(n)
        }
        out(2, U64 fact(10)))",
     {8, 20, 3628800}},
    {"records with defaults",
     R"(type Point { x: Int = 3, y: Int, tag: String = "p", }
        type Box { a: Point, b: Point, flag: Bool }
        def moved(p: Point, dx: Int) Point {
            var q = p
            q.x += dx
            return q
        }
        var p = Point {}
        out(0, U64 p.x)
        out(1, U64 p.y)
        out(2, U64 p.tag.len())
        var box = Box { b: Point { y: 5 } }
        box.a.y = 7
        out(3, U64 (box.a.x + box.a.y + box.b.x + box.b.y))
        out(4, U64 moved(p, 10).x)
        out(5, U64 p.x)
        var later: Box
        out(6, U64 later.a.x))",
     {3, 0, 1, 18, 13, 3, 3}},
    {"arrays",
     R"(const #TABLE = [5, 6, 7]
        def at(i: Int) Int { return #TABLE[i] }
        out(0, U64 at(2))
        out(1, U64 at(3))
        out(2, U64 at(-1))
        var a: [U8; 4]
        a[1] = 200
        a[vi(9)] = 1
        a[2] = a[1] + U8 100
        out(3, U64 a[1] + U64 a[2])
        out(4, U64 a.len())
        var points = [U16 1, 2, 3]
        var copy = points
        copy[0] = 9
        out(5, U64 (points[0] + copy[0]))
        type Cell { v: Int = 4 }
        var cells: [Cell; 2]
        cells[1].v = 8
        out(6, U64 (cells[0].v + cells[1].v)))",
     {7, 0, 0, 244, 4, 10, 8}},
    {"in_scope decides #if and if at compile time",
     R"(def present() Int { return 5 }
        var r = 0
        #if in_scope(present) {
            r += present()
        }
        #if in_scope(absent) {
            r += absent(1, 2)
        } else {
            r += 100
        }
        if in_scope(absent) {
            r += absent()
        }
        out(0, U64 r))",
     {105}},
    {"memory access at every width, views, clear and copy",
     R"(store(#OUT + 64, U24 0xabcdef)
        out(0, U64 load(<U24>, #OUT + 64))
        out(1, U64 load(<S16>, #OUT + 65))
        store(#OUT + 72, true)
        out(2, U64 load(<U8>, #OUT + 72))
        var words = [U64] (#OUT + 80)
        words[1] = 77
        out(3, words[1])
        memory_copy(#OUT + 88, #OUT + 96, 8)
        out(4, load(<U64>, #OUT + 96))
        memory_clear(#OUT + 88, 16)
        out(5, load(<U64>, #OUT + 96))
        let p = #OUT + 8
        out(6, U64 Int (p - #OUT)))",
     {0xabcdef, uint64_t(int16_t(0xabcd)), 1, 77, 77, 0, 8}},
    {"loads and stores at constant addresses and at a constant less an offset",
     R"(store(#OUT + 64, U8 0x81)
        store(#OUT + 66, U16 0x1234)
        store(#OUT + 68, U32 0x89abcdef)
        store(#OUT + 72, U64 0x0123456789abcdef)
        out(0, U64 load(<U8>, #OUT + 64) + U64 load(<U16>, #OUT + 66))
        out(1, U64 load(<U32>, #OUT + 68))
        out(2, load(<U64>, #OUT + 72))
        let x = vi(8)
        store(#OUT + 96 - x, U16 0x5678)
        out(3, U64 load(<U16>, #OUT + 96 - x) + U64 load(<U8>, #OUT + 64 - x))
        out(4, U64 load(<U1>, #OUT + 64)))",
     {0x81 + 0x1234, 0x89abcdef, 0x0123456789abcdef, 0x5678 + 0xdd, 1}},
    {"chains of arithmetic wrap wherever the width shows",
     R"(out(0, U64 (v8(200) + v8(100) + v8(50)))
        out(1, U64 (v8(250) * v8(3) - v8(1)))
        out(2, U64 ((v8(255) + v8(1)) >> 1))
        out(3, U64 (U16 (v8(255) + v8(1))))
        out(4, U64 ((v8(255) + v8(1)) == v8(0)))
        out(5, U64 (S16 (vs8(127) + vs8(1))))
        out(6, U64 (U8 (v64(0x1ff) + v64(1)) + v8(1)))
        out(7, U64 ((v8(1) << v8(7)) << 1))
        store(#OUT + 64, U8 (v8(200) + v8(100)))
        out(8, U64 load(<U8>, #OUT + 64)))",
     {94, 237, 0, 0, 1, uint64_t(-128), 1, 0, 44}},
    {"choices and logic of plain values, and the right side of a logic left out when the left decides",
     R"(var calls = 0
        def side() Bool {
            .calls += 1
            return true
        }
        let a = v8(200)
        let b = v8(100)
        out(0, U64 (a > b ? a : b))
        out(1, U64 (vs8(-3) < vs8(2) ? vs8(-3) : vs8(2)))
        out(2, U64 (a > b && b > v8(50)))
        out(3, U64 (a < b || b == v8(100)))
        let x = v64(U64 -1)
        let y = v64(1)
        let s = x + y
        out(4, U64 (s < x || s < y || (s == x && vi(1) & 1 == 1)))
        out(5, U64 (vi(0) == 1 && side()))
        out(6, U64 (vi(0) == 0 || side()))
        out(7, U64 calls))",
     {200, uint64_t(-3), 1, 1, 1, 0, 1, 0}},
    {"time, sleep and the seeded generator",
     R"(let start = get_time()
        sleep(3.ms())
        out(0, U64 (get_time() - start))
        out(1, U64 (2.s() + 5.us()))
        .global_seed = Seed 5
        let first = random()
        .global_seed = Seed 5
        out(2, U64 (random() == first))
        var ok = true
        for i in 0..100 {
            let r = random(6)
            ok = ok && r >= 0 && r < 6
        }
        out(3, U64 ok)
        out(4, U64 (33.ms() > 1.ms())))",
     {3000000, 2000005000, 1, 1, 1}},
    // Within a function, a value read only by the next statement is written into it: chains longer than one
    // expression takes, complements of values that mask themselves, a reader that writes what the value read,
    // loads moved past nothing that stores, and values that must stay where a store, a loop or a second read
    // comes between.
    {"a value read once by the next statement is the value it was there",
     R"(def fused() {
            let a8 = v8(200)
            let b8 = v8(100)
            var bit = U1 v64(1)
            var n1 = ~bit
            var n2 = ~n1
            var n3 = ~n2
            var n4 = ~n3
            var n5 = ~n4
            var n6 = ~n5
            var n7 = ~n6
            var n8 = ~n7
            var n9 = ~n8
            var n10 = ~n9
            var n11 = ~n10
            store(#OUT, U64 n11)
            var a = U12 v64(0xf0)
            var b = ~a
            var c = b + a
            var d = ~c
            var e = d - a
            store(#OUT + 8, U64 e)
            var s = a8 + b8
            var t = ~s
            store(#OUT + 16, U64 t)
            var p = v8(0x0f)
            let q = v8(0x3c)
            var x = p ^ q
            p = x + U8 1
            store(#OUT + 24, U64 p)
            var old = load(<U64>, #OUT + 64)
            store(#OUT + 64, U64 7)
            store(#OUT + 72, old)
            var k = load(<U8>, #OUT + 80)
            store(#OUT + 80, U8 (k + U8 1))
            var z = ~bit
            if z == 1 { store(#OUT + 88, U64 1) } else { store(#OUT + 88, U64 2) }
            var total = U64 0
            var y = ~a8
            for i in 0..3 { total += U64 y }
            store(#OUT + 96, total)
            var o = ~a8
            store(#OUT + 104, U64 o)
            store(#OUT + 112, U64 (o + U8 1))
        }
        fused())",
     {0, 0xf10, 211, 0x34, 0xdddddddddddddddd, 0xdddddddddddddddd, 0xdddddddddddddddd, 0xdddddddddddddddd, 7,
      0xdddddddddddddddd, 0xddddddddddddddde, 2, 165, 55, 56}},
    {"a value taken by a later statement past others is the value it was where it stood",
     R"(def moved() {
            var m = v8(3)
            var kept = m + U8 1
            m = U8 9
            store(#OUT, U64 kept)
            let a = v8(0x0f)
            let b = v8(0x3c)
            var far = a ^ b
            var between = a & b
            store(#OUT + 8, U64 between)
            store(#OUT + 16, U64 far)
            var c = v8(1)
            def bump() { .c = .c + U8 1 }
            var before_call = c + U8 0
            bump()
            store(#OUT + 24, U64 before_call)
            var before_write = c ^ U8 0
            c = U8 50
            store(#OUT + 32, U64 before_write)
            var low = ~a
            var high = ~b
            var both = low | high
            store(#OUT + 40, U64 both)
        }
        moved())",
     {4, 0x0c, 0x33, 1, 2, 0xf3}},
    // The fast tier lets values whose lives do not overlap share a C variable: each must keep its own
    // until its last read, in a nested block, a loop or a later statement it was written into.
    {"values that take turns in a variable keep theirs until their last read",
     R"(def turns() {
            let a = v8(3)
            var b = a + U8 1
            var c = a + U8 2
            var d = c ^ U8 1
            var e = U8 0
            if a == 3 {
                var f = v8(10)
                var g = f + U8 5
                var h = g + f
                e = h + d
            } else {
                var k = v8(1)
                e = k + k
            }
            var m = v8(7)
            var total = U64 0
            for i in 0..3 {
                var n = m + U8 1
                total += U64 (n + b + n)
            }
            var late = a ^ U8 6
            var p = v8(100)
            var q = p + p
            store(#OUT + 8, U64 q)
            store(#OUT, U64 late)
            out(2, U64 b)
            out(3, U64 e)
            out(4, total)
            out(5, U64 m)
            b = b + U8 1
            out(6, U64 b)
        }
        turns())",
     {5, 200, 4, 29, 60, 7, 5}},
    {"generic functions take the type of their argument",
     R"(def width(x: @T) Int { return size(x) }
        def same(x: @T) @T { return x }
        out(0, U64 width(U16 0))
        out(1, U64 width(true))
        out(2, U64 same(U8 200) + U64 1)
        out(3, U64 size(<U24>)))",
     {16, 1, 201, 24}},
};

// Every program runs on both back ends, which must agree.
class Programs : public testing::TestWithParam<std::tuple<ProgramCase, Tier>> {};

// Puts the output address, the helpers and the case's text together into one program, runs it on
// the tier given, and compares the words it left behind.
TEST_P(Programs, WriteTheExpectedResults) {
    const auto& [c, tier] = GetParam();
    // The filling is part of what the cases expect. A word that was never written shows as 0xdd
    // bytes and not as a plausible 0, some programs load it on purpose, and `opaque` in the
    // rotation cases takes word 15 xor this value to be zero. Another filling, or a buffer shorter
    // than 16 words, would break those cases.
    std::vector<uint64_t> out(16, 0xdddddddddddddddd);
    // The buffer's address goes into the text as a number, so the vector must not grow or move
    // from here until the program has run. #OUT stands ahead of the helpers because `out` names
    // it.
    std::string text = "const #OUT = Ptr " + simlang_test::address_text(out.data()) + HELPERS + c.text + "\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    // An assertion and not an expectation: after a failed compile the words hold only the filling,
    // and comparing them would bury the error under a mismatch for each word.
    ASSERT_EQ(simlang_test::compile_and_run(text, host, tier), "");
    // The bound is the length of the expected list, so a case with more than 16 words would read
    // past the end of `out`.
    for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(out[i], c.expected[i]) << "word " << i;
}

INSTANTIATE_TEST_SUITE_P(Constructs, Programs,
                         testing::Combine(testing::ValuesIn(PROGRAM_CASES), testing::ValuesIn(TIERS)),
                         [](const testing::TestParamInfo<std::tuple<ProgramCase, Tier>>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name and wants each name once. "records with defaults"
                             // becomes records_with_defaults, then an underscore and the tier's
                             // name, which keeps the two runs of one case apart.
                             std::string name;
                             for (const char* p = std::get<0>(info.param).name; *p; ++p)
                                 name += std::isalnum(*p) ? *p : '_';
                             return name + "_" + simlang_test::tier_name(std::get<1>(info.param));
                         });

}  // namespace

namespace {

// The run-time rules hold on both back ends.
class RunTime : public testing::TestWithParam<Tier> {};

// The stop is requested before the program starts, so no second thread is needed. The loop has an
// empty body, which leaves only the loop itself to notice the request; if it did not, this test
// would hang instead of failing.
TEST_P(RunTime, StopRequestEndsALoopThatNeverEnds) {
    uint64_t out = 0;
    std::string text = "store(Ptr " + simlang_test::address_text(&out) + ", U64 1)\nwhile true {\n}\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    host.runtime.stop_requested = 1;
    ASSERT_EQ(simlang_test::compile_and_run(text, host, GetParam()), "");
    // The store ahead of the loop shows that the program did start. A requested stop is an
    // ordinary end, so it must leave no fault behind.
    EXPECT_EQ(out, 1u);
    EXPECT_TRUE(host.faults.empty());
}

TEST_P(RunTime, RunawayRecursionIsReportedAndEndsTheProgram) {
    // The two stores bracket the recursion: 1 says that the program got as far as the call, and 2
    // could be written only if the call returned. Finding 1 at the end proves that the fault ended
    // the whole program and not just the function.
    uint64_t out = 0;
    std::string at = "Ptr " + simlang_test::address_text(&out);
    std::string text = "def deeper(n: Int) Int {\n    return deeper(n + 1) + 1\n}\nstore(" + at +
                       ", U64 1)\n"
                       "let x = deeper(0)\nstore(" +
                       at + ", U64 2)\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    // An empty string here speaks for the compile, not for the run: the fault that ends this
    // program arrives through host.faults.
    ASSERT_EQ(simlang_test::compile_and_run(text, host, GetParam()), "");
    EXPECT_EQ(out, 1u);
    // The fault carries the line of the function's `def`, which is the first of the text, and not
    // the line of the recursive call or of the first call from outside.
    EXPECT_EQ(host.faults, std::vector<std::string>{"Line 1: stack exhausted in deeper"});
}

// More variables shared with a nested function than one group of a frame holds (outline.hpp), and more than
// groups of the least size hold in as many groups: both back ends lay the groups out alike and read and write
// every variable through them.
TEST_P(RunTime, AFrameOfManyGroupsKeepsEveryVariable) {
    for (const int shared : {150, simlang::FRAME_GROUP_SIZE * simlang::FRAME_GROUP_SIZE + 100}) {
        uint64_t out = 0;
        std::string text = "def vi(x: Int) Int { return x }\ndef outer() Int {\n";
        // Variable k starts out as k. It comes from a call of `vi` and not from a bare constant,
        // and the nested function names it, so it has to live in the frame.
        for (int k = 0; k < shared; ++k) text += "    var s" + std::to_string(k) + " = vi(" + std::to_string(k) + ")\n";
        text += "    def inner() Int {\n        var sum = 0\n";
        for (int k = 0; k < shared; ++k) {
            // Each variable is raised by one and then weighted by k + 1, so it adds (k + 1)
            // squared. The weight makes a mix-up show: if two variables traded places in the sum,
            // the total would change, which a plain sum would not reveal.
            text += "        .s" + std::to_string(k) + " += 1\n        sum += .s" + std::to_string(k) + " * " +
                    std::to_string(k + 1) + "\n";
        }
        // The first and the last variable are read again by the outer function, after the nested
        // one has changed them. This checks that its writes went to the shared frame and not to
        // copies.
        text += "        return sum\n    }\n    return inner() + s0 + s" + std::to_string(shared - 1) + "\n}\n";
        text += "store(Ptr " + simlang_test::address_text(&out) + ", U64 outer())\n";
        // The outer function's own reads give 1 for s0, raised from 0, and `shared` for the last
        // one, raised from shared - 1. The loop below adds the squares. With three variables that
        // would be 1 + 3 + 1 + 4 + 9 = 18.
        uint64_t expected = 1 + uint64_t(shared);
        for (int k = 0; k < shared; ++k) expected += uint64_t(k + 1) * uint64_t(k + 1);
        // Nothing when the program compiled, ran and summed every variable; else what went wrong.
        const auto compile_and_check = [&]() -> std::string {
            // The outcome is returned as text and not checked in here, because this body also runs
            // in a child process, which can hand back only an exit code and what it printed.
            simlang_test::FakeHost host;
            simlang_test::init_fake_host(host);
            const std::string error = simlang_test::compile_and_run(text, host, GetParam());
            if (!error.empty()) return error;
            return out == expected ? "" : "read " + std::to_string(out) + ", expected " + std::to_string(expected);
        };
        // The number repeats the smaller size in the list above: that size runs in this process
        // and anything larger in a child. If the list changes, this has to follow.
        if (shared > 150) {
            // After a compile this large the leak checker's tracer at exit now and then crashes (the tool, not
            // the program; seen on both tiers), so the case runs in a child that ends without it.
            testing::FLAGS_gtest_death_test_style = "threadsafe";
            // In the threadsafe style GoogleTest starts the test program again and runs this test
            // anew up to the EXPECT_EXIT. The child therefore builds its own text with the address
            // of its own `out`, and goes through the small size once more on its way.
            const auto run_in_child = [&] {
                const std::string failure = compile_and_check();
                std::fputs(failure.c_str(), stderr);
                // _Exit skips the handlers that run at a normal exit, among them the leak check.
                // It flushes no streams either, but stderr is unbuffered, so the message is
                // already out.
                std::_Exit(failure.empty() ? 0 : 1);
            };
            // The empty pattern matches whatever the child prints, so the exit code alone decides.
            // The printed text still appears in the report when the code is wrong.
            EXPECT_EXIT(run_in_child(), testing::ExitedWithCode(0), "") << shared;
        } else {
            EXPECT_EQ(compile_and_check(), "") << shared;
        }
    }
}

// A function long enough to be cut into segments, whose pieces share values through its frame, while a nested
// function reads one of them before its declaration has run: that one reads zero on every call, the shared ones
// what the pieces wrote. On the optimizing tier the shorter segment stays one function and the longer one is
// cut into chunks.
TEST_P(RunTime, ACutFunctionReadsZeroOnlyWhereNothingWroteFirst) {
    for (const int steps : {1'500, 4'000}) {
        SCOPED_TRACE(steps);
        // Two words for two calls of the same function. The second call can find on the stack what
        // the first left there, so a frame that is not cleared shows up in the second word.
        std::vector<uint64_t> out(2, 0);
        std::string text =
            "def vi(x: Int) Int { return x }\ndef work(seed: Int) Int {\n"
            "    def peek() Int { return .late }\n    var first = peek()\n    var total = seed\n";
        // Each step adds 1 to the total through a variable of its own, so the function grows by
        // two statements a step while its result stays easy to tell: the seed plus the number of
        // steps.
        for (int k = 0; k < steps; ++k) {
            const std::string n = std::to_string(k);
            text += "    let t" + n + " = vi(1) + total\n    total = t" + n + "\n";
        }
        // The early read is multiplied by a million so that it cannot hide in the sum. If the
        // second call read the 1505 that the first one left with 1,500 steps, the result would be
        // off by 1,505,000,000.
        text += "    var late = total\n    return first * 1000000 + total + peek()\n}\n";
        for (int call = 0; call < 2; ++call)
            text += "store(Ptr " + simlang_test::address_text(&out[size_t(call)]) + ", U64 work(5))\n";
        simlang_test::FakeHost host;
        simlang_test::init_fake_host(host);
        ASSERT_EQ(simlang_test::compile_and_run(text, host, GetParam()), "");
        // The early read gives 0, and `late` then equals the total, so the sum is twice 5 + steps:
        // 3,010 for 1,500 steps, and the same for both calls.
        EXPECT_EQ(out, std::vector<uint64_t>(2, 2 * (5 + steps)));
    }
}

// A function long enough to be cut into chunks, whose loops read and write values the chunks share, leave by
// continue and break, and are followed by more of those values: the optimizing back end's memory barriers land
// inside loops and arms and after jumps, and change nothing the program computes.
TEST_P(RunTime, ChunksSharingManyValuesAcrossLoopsAndJumpsComputeAsWritten) {
    constexpr int STEPS = 600;
    // Keeps the arithmetic far from overflow, in the program and in its C++ twin alike. The total
    // stays below 1,000,003 and each `a` below it plus 600, so the sum taken before the remainder
    // stays near five million at most.
    constexpr int64_t MODULUS = 1'000'003;
    uint64_t out = 0;
    std::string text = "def work(seed: Int) Int {\n    var total = seed\n";
    for (int k = 0; k < STEPS; ++k) {
        // Half of k reaches back to a value from much earlier: step 599 reads a299. This is what
        // makes distant chunks depend on each other's values; for step 0 it is the variable
        // declared in that same step.
        const std::string n = std::to_string(k), half = std::to_string(k / 2);
        text += "    var a" + n + " = total + " + n + "\n    var i" + n + " = 0\n    while i" + n +
                " < 3 {\n        i" + n + " += 1\n        if i" + n + " == 2 { continue }\n        total = (total + a" +
                n + " * 3 + a" + half + ") % " + std::to_string(MODULUS) +
                "\n        if total % 7 == 0 { break }\n    }\n";
    }
    text += "    return total\n}\nstore(Ptr " + simlang_test::address_text(&out) + ", U64 work(5))\n";
    // The same computation in C++, which gives the expected result. It must follow the text
    // statement by statement, so a change to one has to be made in the other.
    std::vector<int64_t> a(STEPS);
    int64_t total = 5;
    for (int k = 0; k < STEPS; ++k) {
        // Set before the inner loop, as in the text, because at k = 0 the loop reads this same
        // element as a[k / 2].
        a[size_t(k)] = total + k;
        // The program raises its counter at the top of the body, so the body sees 1, 2 and 3. In
        // step 0 the total goes from 5 to 5 + 15 + 5 = 25 at 1, is left alone at 2, and becomes 45
        // at 3; neither 25 nor 45 is a multiple of 7, so the loop does not break.
        for (int i = 1; i <= 3; ++i) {
            if (i == 2) continue;
            total = (total + a[size_t(k)] * 3 + a[size_t(k / 2)]) % MODULUS;
            if (total % 7 == 0) break;
        }
    }
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    ASSERT_EQ(simlang_test::compile_and_run(text, host, GetParam()), "");
    EXPECT_EQ(out, uint64_t(total));
}

// An index the optimizer cannot see through, so that the large frames below stay in the code.
const uint64_t ZERO_WORD = 0;

// Returns program text, not a value: a load from the address of the word above. The compiled
// program sees only a number used as an address, so the zero is known at run time alone. The word
// lives as long as the process, so the address stays valid however late the program runs.
std::string opaque_zero() { return "Int load(<U64>, Ptr " + simlang_test::address_text(&ZERO_WORD) + ")"; }

// A frame larger than the whole stack of this thread (8 MiB): refused before it is entered.
std::string huge_frame() {
    // 1,200,000 words of 8 bytes are 9,600,000 bytes, above the 8,388,608 of an 8 MiB stack. The
    // index adds up to the last element, which is written and then read back, so the array is
    // really used.
    return "def fill() U64 {\n    var words: [U64; 1200000]\n    words[" + opaque_zero() +
           " + 1199999] = 7\n    return words[1199999]\n}\n";
}

TEST_P(RunTime, AProgramNeedingMoreStackThanGivenIsRefusedBeforeItRuns) {
    uint64_t out = 0;
    std::string text = huge_frame() + "store(Ptr " + simlang_test::address_text(&out) + ", fill())\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);  // stack_bytes 0: 1 MiB
    // Compiles and runs in separate steps, unlike compile_and_run, because the stack size the
    // program reports has to be read in between.
    simlang_test::CompiledProgram program = simlang_test::compile_text(text, host.runtime, GetParam());
    ASSERT_EQ(program.error, "");
    // The array alone sets this lower bound. A report below it would mean that the large frame was
    // left out of the count, and the refusal further down would rest on a wrong number.
    EXPECT_GT(program.stack_bytes, 1200000u * 8);
    simlang_test::run_program(program);
    simlang_test::release_program(program);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(host.faults, std::vector<std::string>{"Line 0: the program needs more stack than the host gives"});
}

// Exactly the stack it reports is enough; a byte less and it does not start.
TEST_P(RunTime, TheStackItReportsIsWhatItNeeds) {
    uint64_t out = 0;
    // Two frames are live at once: `fill` with 300,000 words calls `inner` with 1,000 more. The
    // reported size has to cover the sum along the call, at least 2,408,000 bytes, and not just
    // the largest frame. The results 7 and 3 add up to 10.
    std::string text = "def fill() U64 {\n    var words: [U64; 300000]\n    words[" + opaque_zero() +
                       " + 299999] = 7\n    return words[299999] + inner()\n}\n"
                       "def inner() U64 {\n    var pad: [U64; 1000]\n    pad[" +
                       opaque_zero() +
                       " + 999] = 3\n    return pad[999]\n}\n"
                       "store(Ptr " +
                       simlang_test::address_text(&out) + ", fill())\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    simlang_test::CompiledProgram program = simlang_test::compile_text(text, host.runtime, GetParam());
    ASSERT_EQ(program.error, "");
    EXPECT_GT(program.stack_bytes, 300000u * 8 + 1000 * 8);
    // Changes the limit after the compile and before the run: the program must compare its need
    // with what the host gives at the time it starts. The same compiled program then runs again
    // with the full amount.
    host.runtime.stack_bytes = program.stack_bytes - 1;
    simlang_test::run_program(program);
    EXPECT_EQ(out, 0u);
    // Faults add up in the host across runs. The refused run leaves one, and the count must still
    // be one after the second run, which shows that it added none.
    EXPECT_EQ(host.faults.size(), 1u);
    host.runtime.stack_bytes = program.stack_bytes;
    simlang_test::run_program(program);
    simlang_test::release_program(program);
    EXPECT_EQ(out, 10u);
    EXPECT_EQ(host.faults.size(), 1u);
}

TEST_P(RunTime, RecursionWhoseFramesOutgrowTheStackEndsWithAFault) {
    uint64_t out = 0;
    std::string at = "Ptr " + simlang_test::address_text(&out);
    // Each frame holds 2.4 MB of words, and the host claims more stack than this thread's 8 MiB: a few
    // frames would pass its end, but the check stops the recursion before the frame is used.
    std::string text =
        "def deeper(n: Int) Int {\n    var pad: [U64; 300000]\n    pad[n] = n\n"
        "    return deeper(n + 1) + pad[n]\n}\nstore(" +
        at +
        ", U64 1)\n"
        "let x = deeper(0)\nstore(" +
        at + ", U64 2)\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    simlang_test::CompiledProgram program = simlang_test::compile_text(text, host.runtime, GetParam());
    ASSERT_EQ(program.error, "");
    // The margin is added to what the program itself reports, so it is not refused at the start as
    // in the tests above. What ends it has to be the check made as the recursion goes deeper.
    host.runtime.stack_bytes = program.stack_bytes + 4'000'000;
    simlang_test::run_program(program);
    simlang_test::release_program(program);
    // The first store has run and the second has not: the program started, and the fault in the
    // recursion ended all of it.
    EXPECT_EQ(out, 1u);
    EXPECT_EQ(host.faults, std::vector<std::string>{"Line 1: stack exhausted in deeper"});
}

TEST_P(RunTime, TheSameCodeRunsAtAnyAddress) {
    uint64_t out = 0;
    // The program reaches for a constant table, a string and a function defined after its use,
    // three things whose place could end up in the code as an address. They add 4, 3 and 10, which
    // makes 17.
    std::string text = "const #TABLE = [3, 4]\nstore(Ptr " + simlang_test::address_text(&out) +
                       ", U64 (#TABLE[1] + len(\"abc\")) + out())\ndef out() U64 { return 10 }\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    simlang_test::CompiledProgram first = simlang_test::compile_text(text, host.runtime, GetParam());
    ASSERT_EQ(first.error, "");
    // The first program is still held here, so the second has to get memory of its own. Released
    // earlier, the first could leave its address to the second, and equal bytes would then prove
    // nothing.
    simlang_test::CompiledProgram second = simlang_test::compile_text(text, host.runtime, GetParam());
    ASSERT_NE(first.code, second.code);
    simlang_test::run_program(first);
    EXPECT_EQ(out, 17u);
    // Cleared between the runs, so that the second 17 must come from the second copy and not from
    // the first run's store.
    out = 0;
    simlang_test::run_program(second);
    EXPECT_EQ(out, 17u);
    // Equal bytes at two addresses mean that the code holds nothing that depends on its own place.
    // The address of `out` does stand in it, but it is the same in both, as both were compiled
    // from one text.
    EXPECT_EQ(std::vector<uint8_t>(first.code, first.code + first.size),
              std::vector<uint8_t>(second.code, second.code + second.size));
    simlang_test::release_program(first);
    simlang_test::release_program(second);
}

TEST_P(RunTime, ConstantAddressesOnBothSidesOfATwoGibibyteBoundaryReachTheirBytes) {
    // Below 2 GiB the code takes 32-bit displacements, from 2 GiB up the long forms; far up, a 64-bit
    // address's low half crosses 2 GiB. A page on each side of a boundary; where something else lies there
    // (under the address sanitizer, its shadow from just below 2 GiB), the boundary has nothing to run on.
    const uintptr_t boundaries[] = {uintptr_t(1) << 30, uintptr_t(1) << 31, uintptr_t(0x7f0080000000)};
    // One store and one load at a place near the boundary. The entries must not overlap, because
    // all the stores run before the first load, and each must lie within 16 bytes of the boundary
    // on either side, since only those 32 bytes are compared afterwards.
    struct Access {
        int64_t offset;  // from the boundary
        const char* stored;
        const char* loaded;
        uint64_t value;
        int bytes;
    };
    // The word at -2 spans the boundary; the three bytes at 8 are stored and loaded through the helpers.
    const Access accesses[] = {
        {-16, "U64 0x0123456789abcdef", "U64", 0x0123456789abcdef, 8},
        {-2, "U32 0x89abcdef", "U32", 0x89abcdef, 4},
        {4, "U8 0x5a", "U8", 0x5a, 1},
        {5, "true", "U1", 1, 1},
        {-5, "U16 0x1234", "U16", 0x1234, 2},
        {8, "U24 0xabcdef", "U24", 0xabcdef, 3},
    };
    // Counts the boundaries that could really be mapped, so that a run in which none could is
    // reported as skipped and not as passed.
    int tried = 0;
    for (const uintptr_t boundary : boundaries) {
        SCOPED_TRACE(boundary);
        const size_t page = 4096;
        // MAP_FIXED_NOREPLACE asks for exactly this address but fails where something is already
        // mapped. Plain MAP_FIXED would silently replace those pages, which might belong to this
        // very process.
        void* at = mmap(reinterpret_cast<void*>(boundary - page), 2 * page, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (at == MAP_FAILED) continue;
        // A kernel that does not know the flag takes the address as a mere hint and may map the
        // pages elsewhere. They are then given back and the boundary is skipped, as the constant
        // addresses in the program would not point at them.
        if (at != reinterpret_cast<void*>(boundary - page)) {
            munmap(at, 2 * page);
            continue;
        }
        ++tried;
        // Writes the address as a decimal constant in the program's text, so that the sum is
        // already done when the compiler sees it: offset -2 at the 2 GiB boundary gives
        // 2147483646.
        auto near = [&](int64_t offset) { return "(Ptr " + std::to_string(int64_t(boundary) + offset) + ")"; };
        std::vector<uint64_t> out(std::size(accesses), 0);
        // The loads stand in a function of their own, which holds its own bases.
        std::string stores{}, loads{};
        for (size_t k = 0; k < std::size(accesses); ++k) {
            const Access& a = accesses[k];
            // The stores collect in the main program and the loads in the body of `copy_back`,
            // which is called after them. Each load therefore reads its bytes once all the stores
            // are done.
            stores += "store(" + near(a.offset) + ", " + a.stored + ")\n";
            loads += "    store(#OUT + " + std::to_string(8 * k) + ", U64 load(<" + a.loaded + ">, " + near(a.offset) +
                     "))\n";
        }
        const std::string text = "const #OUT = Ptr " + simlang_test::address_text(out.data()) + "\n" + stores +
                                 "def copy_back() {\n" + loads + "}\ncopy_back()\n";
        simlang_test::FakeHost host;
        simlang_test::init_fake_host(host);
        const std::string error = simlang_test::compile_and_run(text, host, GetParam());
        const auto* bytes = static_cast<const uint8_t*>(at) + page;
        // The bytes on both sides of the boundary are copied before the pages are unmapped, and
        // the pages go before the first assertion, because a failing ASSERT leaves the function at
        // once and would leave them mapped.
        const std::vector<uint8_t> around(bytes - 16, bytes + 16);
        munmap(at, 2 * page);
        ASSERT_EQ(error, "");
        std::vector<uint64_t> expected_out{};
        // The fresh pages read as zero, so each byte that no store names must still be zero. This
        // catches a store wider than its type, such as four bytes written for a U24.
        std::vector<uint8_t> expected(32, 0);
        for (const Access& a : accesses) {
            expected_out.push_back(a.value);
            // Index 16 is the boundary, and the lowest byte of a value comes first. The U32
            // 0x89abcdef at -2 puts ef and cd at 14 and 15, just below the boundary, and ab and 89
            // at 16 and 17, just above it.
            for (int k = 0; k < a.bytes; ++k) expected[size_t(16 + a.offset + k)] = uint8_t(a.value >> (8 * k));
        }
        EXPECT_EQ(out, expected_out);
        EXPECT_EQ(around, expected);
    }
    if (tried == 0) GTEST_SKIP() << "the pages are taken";
}

// A function long enough to be cut into chunks that stores to and loads from constant addresses below 2 GiB,
// mostly a few bytes after the last and now and then far off, at every width: what it stores lands on its
// bytes, and what it loads is what the bytes held.
TEST_P(RunTime, ChunksStoreAndLoadTheBytesOfTheConstantAddressesTheyName) {
    constexpr size_t BYTES = 1 << 16;
    // MAP_32BIT asks for a place in the first 2 GiB of the address space, which this test needs
    // for its constant addresses. Where there is none the test is skipped, since other addresses
    // would check something else.
    void* at = mmap(nullptr, BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
    if (at == MAP_FAILED) GTEST_SKIP() << "no room below 2 GiB";
    const auto base = reinterpret_cast<uintptr_t>(at);
    // A model of the mapped bytes, all zero like the fresh pages. It is brought up to date as each
    // statement is written into the text, in the order in which the program will run them, so a
    // load can be given its value on the spot.
    std::vector<uint8_t> expected(BYTES, 0);
    // The fixed seed gives the same program on every run, so a failure can be repeated. The
    // numbers are used raw with %, as the standard fixes the generator's output but not that of
    // its distributions.
    std::mt19937 random(7);
    uint64_t out = 0, sum = 0;
    std::string text = "def work() U64 {\n    var sum = U64 0\n";
    size_t next = 64;
    for (int k = 0; k < 6'000; ++k) {
        // One of 1, 2, 4 or 8 bytes, which gives the types U8, U16, U32 and U64 below.
        const int bytes = 1 << (random() % 4);
        // About one access in eight jumps anywhere in the block; the others go on from where the
        // last one ended. Staying below BYTES - 8 keeps even an 8-byte access inside the block.
        const size_t offset = random() % 8 == 0 ? random() % (BYTES - 8) : next;
        // Leaves a gap of 0 to 23 bytes after this access: 4 bytes at offset 64 put the next one
        // between 68 and 91. After a far jump the run continues from the new place, and at the end
        // of the block it wraps to the start.
        next = (offset + size_t(bytes) + random() % 24) % (BYTES - 8);
        const std::string type = "U" + std::to_string(8 * bytes);
        const std::string address = "(Ptr " + std::to_string(base + offset) + ")";
        uint64_t value = 0;
        if (k % 2 == 0) {
            // The product wraps at 64 bits, and the shift keeps its top bits, as many as the type
            // has: a shift of 56 leaves 0 to 255 for one byte, and a shift of 0 keeps all of it
            // for eight. The constant therefore fits its type.
            value = uint64_t(random()) * 0x9e3779b97f4a7c15u >> (64 - 8 * bytes);
            text += "    store(" + address + ", " + type + " " + std::to_string(value) + ")\n";
            std::memcpy(&expected[offset], &value, size_t(bytes));
        } else {
            text += "    sum = sum * 3 + U64 load(<" + type + ">, " + address + ")\n";
            // `value` was set to zero, so the bytes that a narrow load does not fill stay zero,
            // just as the program's conversion to U64 fills them. The bytes may come from stores
            // of other widths that cover them only in part.
            std::memcpy(&value, &expected[offset], size_t(bytes));
            // Must stay the same formula as in the text above, wrapping at 64 bits in both.
            // Multiplying by 3 before each addition makes the order of the loads count, so two
            // values that trade places change the result.
            sum = sum * 3 + value;
        }
    }
    text += "    return sum\n}\nstore(Ptr " + simlang_test::address_text(&out) + ", work())\n";
    simlang_test::FakeHost host;
    simlang_test::init_fake_host(host);
    const std::string error = simlang_test::compile_and_run(text, host, GetParam());
    // The whole block is copied out, and the mapping released, before the assertion that may leave
    // the function.
    const std::vector<uint8_t> written(static_cast<const uint8_t*>(at), static_cast<const uint8_t*>(at) + BYTES);
    munmap(at, BYTES);
    ASSERT_EQ(error, "");
    EXPECT_EQ(out, sum);
    // Compares all 64 KiB and not only the stored places, so a store that landed on a wrong
    // address in the block, or wrote too many bytes, is found even if no load read it back.
    EXPECT_EQ(written, expected);
}

// With the tier as the only parameter, its name alone is enough to tell the two runs of a test
// apart.
INSTANTIATE_TEST_SUITE_P(BothTiers, RunTime, testing::ValuesIn(TIERS),
                         [](const testing::TestParamInfo<Tier>& info) { return simlang_test::tier_name(info.param); });

}  // namespace
