const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
var total = 0
        def run(limit: Int) Int {
            var hits = 0
            var last = 0
            while hits < limit {
                var step = 2
                def bump() {
                    .hits += 1
                    .last = .step * .hits
                    .total += .last
                }
                def twice() {
                    bump()
                    bump()
                }
                twice()
            }
            return last
        }
        out(0, U64 run(4))
        out(1, U64 total)
        def fact(n: Int) Int {
            def go(k: Int) Int {
                if k <= 1 { return 1 }
                return k * go(k - 1)
            }
            return go(n)
        }
        out(2, U64 fact(10))
