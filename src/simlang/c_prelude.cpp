/*
 * Supplies two fixed pieces of C source as string literals, which are compiled as part of the
 * emitted program and not with this code. The base text must come first, since the runtime text
 * uses its integer types, SlStr, memmove and sl_longjmp. Between the two the emitter has to define
 * G, RT, SL_RING and sl_stack_need, which the runtime text names but does not declare. Stops and
 * faults share one way out: both jump through the buffer g->jb, with 1 for a stop and 2 for a
 * fault, so sl_setjmp must have filled that buffer before a helper can leave through it.
 */
#include "c_prelude.hpp"

namespace simlang {

// The integer helpers expect a width of 1 to 64. Shifting a 64-bit value by 64 is undefined in C,
// so sl_mask returns early for the full width and sl_rotate for a count that reduces to 0. sl_asr
// moves the sign bit to the top and back: 0xF0 at width 8 becomes -16, shifted by 2 it is -4,
// masked 0xFC; counts of the width or more leave only copies of the sign. sl_str_at compares
// unsigned, so a negative index also lands past the end and reads as 0.
const char* c_prelude_base() {
    // The jump buffer is eight words: rbx, rbp and r12 to r15, then the stack pointer as it is
    // after sl_setjmp returns, then the return address. SL_CHECK_STACK reads word 6, so the layout
    // cannot change here alone. sl_setjmp returns 0 at first and the jump's value later, which
    // must therefore not be 0, and the function that called it must still be running. memmove
    // copies upwards or downwards by which address is lower, so overlapping ranges survive. The
    // clear and copy helpers skip negative lengths, which would become huge as size_t.
    return R"C(typedef unsigned long long u64;
typedef long long i64;
typedef unsigned int u32;
typedef unsigned short u16;
typedef unsigned char u8;
typedef volatile u8* P8;
typedef volatile u16* P16;
typedef volatile u32* P32;
typedef volatile u64* P64;
typedef unsigned long size_t;
typedef struct SlStr { const u8* p; i64 n; } SlStr;
#define SL_SX(x, s) ((i64)((u64)(x) << (s)) >> (s))
#define SL_LIT(text, n) ((SlStr){(const u8*)(text), (n)})
/* prefetcht0 16384(%rip), as its bytes: libtcc takes them in half the time of the instruction's name. */
#define SL_PREFETCH_CODE() __asm__(".byte 15,24,13,0,64,0,0")

static void* memmove(void* to, const void* from, size_t n) {
    u8* d = to;
    const u8* s = from;
    if (d == s || n == 0) return to;
    if (d < s) {
        for (; n >= 8; n -= 8, d += 8, s += 8) *(u64*)d = *(const u64*)s;
        while (n--) *d++ = *s++;
    } else {
        d += n;
        s += n;
        for (; n >= 8; n -= 8) { d -= 8; s -= 8; *(u64*)d = *(const u64*)s; }
        while (n--) *--d = *--s;
    }
    return to;
}
static void* memcpy(void* to, const void* from, size_t n) { return memmove(to, from, n); }
static void* memset(void* to, int c, size_t n) {
    u8* d = to;
    u64 word = (u8)c * 0x0101010101010101ULL;
    for (; n >= 8; n -= 8, d += 8) *(u64*)d = word;
    while (n--) *d++ = (u8)c;
    return to;
}

static u64 sl_setjmp(u64* buffer);
static void sl_longjmp(u64* buffer, u64 value);
__asm__(".text\n"
        "sl_setjmp:\n"
        "  movq %rbx, 0(%rdi)\n  movq %rbp, 8(%rdi)\n  movq %r12, 16(%rdi)\n  movq %r13, 24(%rdi)\n"
        "  movq %r14, 32(%rdi)\n  movq %r15, 40(%rdi)\n  leaq 8(%rsp), %rdx\n  movq %rdx, 48(%rdi)\n"
        "  movq (%rsp), %rdx\n  movq %rdx, 56(%rdi)\n  xorl %eax, %eax\n  ret\n"
        "sl_longjmp:\n"
        "  movq %rsi, %rax\n  movq 0(%rdi), %rbx\n  movq 8(%rdi), %rbp\n  movq 16(%rdi), %r12\n"
        "  movq 24(%rdi), %r13\n  movq 32(%rdi), %r14\n  movq 40(%rdi), %r15\n  movq 48(%rdi), %rsp\n"
        "  jmp *56(%rdi)\n");

static u64 sl_load_bytes(u64 at, int n) {
    u64 v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | *(volatile u8*)(at + i);
    return v;
}
static void sl_store_bytes(u64 at, u64 v, int n) {
    for (int i = 0; i < n; ++i) *(volatile u8*)(at + i) = (u8)(v >> (8 * i));
}
static void sl_memory_clear(u64 at, i64 n) { if (n > 0) memset((void*)at, 0, (size_t)n); }
static void sl_memory_copy(u64 from, u64 to, i64 n) { if (n > 0) memmove((void*)to, (const void*)from, (size_t)n); }

static u64 sl_mask(u64 v, i64 w) { return w >= 64 ? v : v & ((1ULL << w) - 1); }
/* Zero bits of the 64-bit value, from the top and from the bottom; 64 for 0. */
static i64 sl_clz(u64 v) {
    if (v == 0) return 64;
    i64 n = 0;
    if (!(v >> 32)) { n += 32; v <<= 32; }
    if (!(v >> 48)) { n += 16; v <<= 16; }
    if (!(v >> 56)) { n += 8; v <<= 8; }
    if (!(v >> 60)) { n += 4; v <<= 4; }
    if (!(v >> 62)) { n += 2; v <<= 2; }
    return n + !(v >> 63);
}
static i64 sl_ctz(u64 v) {
    if (v == 0) return 64;
    i64 n = 0;
    if (!(v & 0xffffffffULL)) { n += 32; v >>= 32; }
    if (!(v & 0xffffULL)) { n += 16; v >>= 16; }
    if (!(v & 0xffULL)) { n += 8; v >>= 8; }
    if (!(v & 0xfULL)) { n += 4; v >>= 4; }
    if (!(v & 0x3ULL)) { n += 2; v >>= 2; }
    return n + !(v & 1);
}
static i64 sl_popcount(u64 v, i64 w) {
    v = sl_mask(v, w);
    i64 n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}
static u64 sl_asr(u64 v, u64 s, i64 w) {
    i64 x = SL_SX(v, 64 - w);
    x >>= s >= (u64)w ? w - 1 : (i64)s;
    return sl_mask((u64)x, w);
}
static u64 sl_rotate(u64 v, u64 s, i64 w, int left) {
    v = sl_mask(v, w);
    s %= (u64)w;
    if (s == 0) return v;
    return sl_mask(left ? (v << s) | (v >> (w - s)) : (v >> s) | (v << (w - s)), w);
}
static u64 sl_str_at(SlStr s, i64 i) { return (u64)i < (u64)s.n ? s.p[i] : 0; }
static int sl_str_cmp(SlStr a, SlStr b) {
    i64 n = a.n < b.n ? a.n : b.n;
    for (i64 i = 0; i < n; ++i)
        if (a.p[i] != b.p[i]) return a.p[i] < b.p[i] ? -1 : 1;
    return a.n < b.n ? -1 : a.n > b.n;
}
static int sl_str_eq(SlStr a, SlStr b) {
    if (a.n != b.n) return 0;
    for (i64 i = 0; i < a.n; ++i)
        if (a.p[i] != b.p[i]) return 0;
    return 1;
}
)C";
}

// SL_STACK_SHORT tests for a frame below the floor first, because the unsigned subtraction would
// wrap to a huge distance and pass. A string from the ring lies in one piece and lasts only until
// later strings come round to its bytes. sl_concat cuts its result to a quarter of the ring, the
// left operand taking its share first. sl_str_i64 negates as unsigned, so the lowest i64 prints
// too. sl_random replaces a zero state, from which the xor shifts would never leave.
// SL_TAKE_SEGMENTS switches g->seg before it reports the table as taken.
const char* c_prelude_runtime() {
    return R"C(
static void sl_stop(G* g) { sl_longjmp(g->jb, 1); }
static void sl_fault(G* g, const char* text, i64 n) {
    if (RT->report_fault) RT->report_fault(RT->context, text, n);
    sl_longjmp(g->jb, 2);
}
/* Whether the frame of the function being run, and all it calls, would reach below the floor. */
#define SL_STACK_SHORT(k, floor) ((u64)__builtin_frame_address(0) < (floor) || \
    (u64)__builtin_frame_address(0) - (floor) < sl_stack_need[k])
/* Checked before the frame is used: when it does not fit, the fault is reported from the stack
 * of the entry, which the jump out of the program returns to anyway (jb[6] is its stack pointer). */
#define SL_CHECK_STACK(k, text, n) do { \
    if (SL_STACK_SHORT(k, g->stack_floor)) { \
        __asm__ volatile("movq %0, %%rsp" : : "r"(g->jb[6])); \
        sl_fault(g, text, n); \
    } \
    if (RT->stop_requested) sl_stop(g); \
} while (0)
static void sl_sleep(G* g, i64 t) {
    RT->sleep_ns(RT->context, t);
    if (RT->stop_requested) sl_stop(g);
}
static u8* sl_ring_take(G* g, i64 n) {
    if (g->ring_pos + n > SL_RING) g->ring_pos = 0;
    u8* p = g->ring + g->ring_pos;
    g->ring_pos += n;
    return p;
}
static SlStr sl_concat(G* g, SlStr a, SlStr b) {
    if (a.n > SL_RING / 4) a.n = SL_RING / 4;
    if (b.n > SL_RING / 4 - a.n) b.n = SL_RING / 4 - a.n;
    u8* p = sl_ring_take(g, a.n + b.n);
    memmove(p, a.p, (size_t)a.n);
    memmove(p + a.n, b.p, (size_t)b.n);
    return (SlStr){p, a.n + b.n};
}
static SlStr sl_str_u64(G* g, u64 v) {
    u8 digits[24];
    int n = 0;
    do { digits[n++] = (u8)('0' + v % 10); v /= 10; } while (v);
    u8* p = sl_ring_take(g, n);
    for (int i = 0; i < n; ++i) p[i] = digits[n - 1 - i];
    return (SlStr){p, n};
}
static SlStr sl_str_i64(G* g, i64 v) {
    if (v >= 0) return sl_str_u64(g, (u64)v);
    return sl_concat(g, SL_LIT("-", 1), sl_str_u64(g, 0 - (u64)v));
}
static SlStr sl_str_bool(u64 v) { return v ? SL_LIT("true", 4) : SL_LIT("false", 5); }
static u64 sl_random(G* g) {
    u64 x = g->v0 ? g->v0 : 0x9E3779B97F4A7C15ULL;
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    g->v0 = x;
    return x * 0x2545F4914F6CDD1DULL;
}
static i64 sl_random_below(G* g, i64 n) { return n > 0 ? (i64)(sl_random(g) % (u64)n) : 0; }
#define SL_POLL() do { if (RT->stop_requested) sl_stop(g); } while (0)
/* The store goes through a variable: libtcc cuts a store to a constant address to 32 bits. */
#define SL_TAKE_SEGMENTS() do { \
    SlRuntime* volatile sl_rt = RT; \
    void** sl_t = (void**)sl_rt->segments; \
    if (sl_t && sl_t != g->seg) { g->seg = sl_t; sl_rt->segments_taken = sl_t; } \
} while (0)
)C";
}

}  // namespace simlang
