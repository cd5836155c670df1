const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
out(0, U64 -1)
        out(1, U64 (S16 (U16 0xffff)))
        out(2, U64 (U8 (S8 -1)))
        out(3, U64 (U3 U1 1))
        out(4, U64 (Int v8(200) & 0x0f))
        out(5, U64 (U64 (vs8(-2) < vs8(1))))
        out(6, U64 (v8(5) & 1 == 1 ? 10 : 20))
        out(7, U64 (v8(255) + 1))
        out(8, U64 (S8 300))
        out(9, U64 (U1 true) + U64 (Bool v8(2)))
