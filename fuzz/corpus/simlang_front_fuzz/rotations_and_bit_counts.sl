const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
out(0, U64 rol(v8(0x81), v8(1)))
        out(1, U64 ror(v8(0x81), v8(9)))
        out(2, U64 clz(v8(0)))
        out(3, U64 ctz(v8(0)))
        out(4, U64 clz(v8(1)))
        out(5, U64 ctz(v64(0x100)))
        out(6, U64 popcount(v8(0xff)))
        out(7, U64 clz(U64 0))
        out(8, U64 min(clz(U64 v8(1) << 56), 8))
        out(9, U64 rol(U8 0x81, U8 1))
