const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
def width(x: @T) Int { return size(x) }
        def same(x: @T) @T { return x }
        out(0, U64 width(U16 0))
        out(1, U64 width(true))
        out(2, U64 same(U8 200) + U64 1)
        out(3, U64 size(<U24>))
