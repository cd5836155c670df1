const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
def present() Int { return 5 }
        var r = 0
        #if in_scope(present) {
            r += present()
        }
        #if in_scope(absent) {
            r += absent(1, 2)
        } else {
            r += 100
        }
        if in_scope(absent) {
            r += absent()
        }
        out(0, U64 r)
