const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
out(0, U64 (U8 250 + U8 10))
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
        out(11, U64 (vi(9223372036854775807) + 1))
