const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
let s = "hello"
        out(0, U64 s.len())
        out(1, U64 s[1])
        out(2, U64 s[99])
        out(3, U64 (s == "hello"))
        out(4, U64 ("abc" < "abd"))
        out(5, U64 ("ab" < "a"))
        let t = s + " " + to_string(vi(-42)) + " " + to_string(true)
        out(6, U64 t.len())
        out(7, U64 (t == "hello -42 true"))
        out(8, U64 (to_string(v64(18446744073709551615)) == "18446744073709551615"))
