const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
let start = get_time()
        sleep(3.ms())
        out(0, U64 (get_time() - start))
        out(1, U64 (2.s() + 5.us()))
        .global_seed = Seed 5
        let first = random()
        .global_seed = Seed 5
        out(2, U64 (random() == first))
        var ok = true
        for i in 0..100 {
            let r = random(6)
            ok = ok && r >= 0 && r < 6
        }
        out(3, U64 ok)
        out(4, U64 (33.ms() > 1.ms()))
