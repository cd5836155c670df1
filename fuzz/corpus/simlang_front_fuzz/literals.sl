const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
out(0, 1_000_000)
        out(1, 0xff_ff)
        out(2, 0b1010)
        out(3, 18446744073709551615)
        out(4, U64 ( 300 & 0b11111111))
        out(5, U64 len("a\"b"))
        out(6, U64 len('it\'s'))
        out(7, U64 len(`raw \n`))
        out(8, U64 "\x41"[0]) // a comment
    
