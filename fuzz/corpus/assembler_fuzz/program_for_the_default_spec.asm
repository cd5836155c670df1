; the instruction set built into the fuzzer
const N = 10
start:
    li r1, N
    li r2, -3
loop:
    add r2, r1
    jmp loop
data:
    U16 0xBEEF
    "ok"
@32
    U8 7
    nop
