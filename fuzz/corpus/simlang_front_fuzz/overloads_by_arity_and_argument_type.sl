const #OUT = Ptr 65536
def out(i: Int, x: U64) { store(#OUT + i * 8, x) }
def v8(x: U8) U8 { return x }
def vs8(x: S8) S8 { return x }
def vi(x: Int) Int { return x }
def v64(x: U64) U64 { return x }
type TestResult Enum[pass, win, fail]
        def max(a: TestResult, b: TestResult) TestResult {
            return TestResult max(U64 a, U64 b)
        }
        def count() Int { return 7 }
        def count(k: TestResult) Int { return 10 + Int k }
        def pick(x: U8) Int { return 1 }
        def pick(x: U16) Int { return 2 }
        out(0, U64 max(win, fail))
        out(1, U64 max(pass, win))
        out(2, U64 max(v64(3), 9))
        out(3, U64 count())
        out(4, U64 count(fail))
        out(5, U64 pick(U8 1))
        out(6, U64 pick(U16 1))
        out(7, U64 min(vi(-1), 4))
