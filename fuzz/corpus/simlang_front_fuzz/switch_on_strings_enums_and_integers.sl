const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
type Color Enum[red, green, blue]
        def name_code(n: String) Int {
            switch n
                case "red", "rot" { return 1 }
                case "green" { return 2 }
                case "red" { return 99 }
                else { return 0 }
        }
        def color_code(c: Color) Int {
            var r = 0
            switch c
                case red { r = 10 }
                case green, blue { r = 20 }
            return r
        }
        out(0, U64 name_code("rot"))
        out(1, U64 name_code("red"))
        out(2, U64 name_code("green"))
        out(3, U64 name_code("x"))
        out(4, U64 color_code(blue))
        out(5, U64 color_code(Color vi(0)))
        out(6, U64 (to_string(green) == "green"))
        var total = 0
        for i in 0..6 {
            switch vi(i)
                case 1 { total += 1 }
                case 3 { total += 100 }
                case 1 { total += 1000 }
        }
        out(7, U64 total)
