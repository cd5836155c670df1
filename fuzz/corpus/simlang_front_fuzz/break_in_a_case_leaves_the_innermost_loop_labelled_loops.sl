const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
var n = 0
        outer: while true {
            var i = 0
            while true {
                i += 1
                switch i
                    case 3 { break }
                n += 1
            }
            n += 100
            for k in 0..10 {
                if k == 2 { continue }
                if k == 4 { break outer }
                n += 1000
            }
        }
        out(0, U64 n)
