const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
const #TABLE = [5, 6, 7]
        def at(i: Int) Int { return #TABLE[i] }
        out(0, U64 at(2))
        out(1, U64 at(3))
        out(2, U64 at(-1))
        var a: [U8; 4]
        a[1] = 200
        a[vi(9)] = 1
        a[2] = a[1] + U8 100
        out(3, U64 a[1] + U64 a[2])
        out(4, U64 a.len())
        var points = [U16 1, 2, 3]
        var copy = points
        copy[0] = 9
        out(5, U64 (points[0] + copy[0]))
        type Cell { v: Int = 4 }
        var cells: [Cell; 2]
        cells[1].v = 8
        out(6, U64 (cells[0].v + cells[1].v))
