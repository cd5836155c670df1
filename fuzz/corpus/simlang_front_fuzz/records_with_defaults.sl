const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
type Point { x: Int = 3, y: Int, tag: String = "p", }
        type Box { a: Point, b: Point, flag: Bool }
        def moved(p: Point, dx: Int) Point {
            var q = p
            q.x += dx
            return q
        }
        var p = Point {}
        out(0, U64 p.x)
        out(1, U64 p.y)
        out(2, U64 p.tag.len())
        var box = Box { b: Point { y: 5 } }
        box.a.y = 7
        out(3, U64 (box.a.x + box.a.y + box.b.x + box.b.y))
        out(4, U64 moved(p, 10).x)
        out(5, U64 p.x)
        var later: Box
        out(6, U64 later.a.x)
