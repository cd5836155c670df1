const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
out(0, U64 (v8(1) << v8(8)))
        out(1, U64 (v8(128) >> v8(9)))
        out(2, U64 (vs8(-64) >> vs8(9)))
        out(3, U64 (vs8(64) >> vs8(9)))
        out(4, U64 (v8(3) << 7))
        out(5, U64 (v64(1) << vi(-1)))
        out(6, U64 (U8 1 << 8))
        out(7, U64 asr(v8(128), v8(1)))
        out(8, U64 asr(vs8(-64), vs8(100)))
        out(9, U64 asr(S8 -64, S8 100))
        out(10, U64 (vi(-8) >> 1))
