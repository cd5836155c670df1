const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
let c = v64(3)
        out(0, (c & 1 + v64(10) + v64(20)))
        out(1, U64 (vi(254) - v64(2)))
        out(2, U64 (U32 5 - 10 + 3))
