const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
store(#OUT + 64, U24 0xabcdef)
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
        out(6, U64 Int (p - #OUT))
