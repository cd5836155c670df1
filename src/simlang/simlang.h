/* simlang: the C interface of libsimlang.so, the simulation-language compiler.
 * The host loads the library with dlopen and resolves its entries `compile` and `compile_optimized` (and, where
 * the library has it, `warm_up`); it includes
 * this header for the records the entry reads and fills. Plain C so that any host can use it. */
#ifndef KORVELLA_SIMLANG_H
#define KORVELLA_SIMLANG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Services the compiled program calls at run time. The program embeds the table's address,
 * so the table must stay where it is, unchanged but for `stop_requested`, while the program runs. */
typedef struct SimlangRuntime {
    /* Nonzero asks the running program to end: it returns from its entry at its next loop
     * back-edge, call of sleep or recursive call. Written by the host, read by the program. */
    volatile uint64_t stop_requested;
    /* Handed unchanged to every function below. */
    void* context;
    /* Monotonic clock in nanoseconds. Required. */
    int64_t (*clock_ns)(void* context);
    /* Sleeps about `nanoseconds`; may return early. Required. */
    void (*sleep_ns)(void* context, int64_t nanoseconds);
    /* Told, once, why a program ended on its own fault ("Line 12: stack exhausted"); the
     * program then returns from its entry. May be null. `text` is not NUL-terminated. */
    void (*report_fault)(void* context, const char* text, int64_t length);
    /* Bytes of stack the program may use below the frame that calls its entry; 0 means 1 MiB.
     * Set before the entry is called: at least the `stack_bytes` of the program's SimlangOutput,
     * and more where recursive functions are to go deeper than once. The program refuses to start
     * when it is less, and ends with a fault ("stack exhausted in f") where a recursion would go
     * past it; it never runs past it. */
    uint64_t stack_bytes;
    /* The optimizing tier. The host may store here, while the program runs, a table of code compiled again
     * for the program's segments (the `segments` of a SimlangOutput of `compile_optimized`, as addresses,
     * in order); the program takes it at the start of the next block that calls a segment (in a simulation:
     * between two cycles) and runs that code from then on. The table and its code must stay in place until
     * the program has returned. Null: the program's own segments. */
    void* volatile segments;
    /* Written by the program when it takes a table: that table. */
    void* volatile segments_taken;
} SimlangRuntime;

/* What `compile` gives back. Both pointers are allocated with malloc; the caller frees them. */
typedef struct SimlangOutput {
    /* Position-independent machine code and its data, ready to copy anywhere, then be made
     * read-and-execute. Null when the compile failed. */
    uint8_t* machine_code;
    uint64_t machine_code_size;
    /* Offset in `machine_code` of `void entry(void)`, which runs the whole program. */
    uint32_t entry;
    /* NUL-terminated; empty on success, else one line "Line N: message". Never null. */
    char* error;
    /* Stack that calling the entry takes, measured from the code: the deepest chain of calls, each
     * cycle of recursive calls counted once, plus 64 KiB for the runtime's functions. */
    uint64_t stack_bytes;
    /* Offsets in `machine_code` of the program's segments, `segment_count` of them, in the order of its segment
     * table: the long runs of statements that the program calls through that table. Allocated with malloc;
     * null when there are none. */
    uint32_t* segments;
    uint32_t segment_count;
    /* Equal for both compiles of one text: the records that the program's code shares while it runs (its
     * globals, frames and segment table) have the same layout. */
    uint64_t layout;
} SimlangOutput;

/* Compiles `source` (`source_size` bytes, no terminator needed) for `runtime`. `option` is 0, as
 * the game compiles, or SIMLANG_COMPILE_WHOLE. Returns 0 on success, 1 when `output->error` describes
 * a failure. Not reentrant: one call at a time per process. */
/* The program in one piece: its segments not bounded by the text's size and its C text compiled in one
 * part, the reference that checks of a large program's split compile run beside it. */
#define SIMLANG_COMPILE_WHOLE 1
typedef int (*SimlangCompileFn)(const char* source, uint64_t source_size, int64_t option, const SimlangRuntime* runtime,
                                SimlangOutput* output);

int compile(const char* source, uint64_t source_size, int64_t option, const SimlangRuntime* runtime,
            SimlangOutput* output);

/* The optimizing tier: compiles `source` again with an optimizing back end (libgccjit), for the same
 * runtime. Its segments can take the place of those of the program `compile` gave for the same text while
 * it runs (SimlangRuntime.segments); the code also runs on its own from its entry. Takes seconds rather
 * than milliseconds, so a host runs it in the background. Nonzero `*cancel` asks it to give up: it returns
 * 2 soon after, without code. Returns 0 on success, 1 when `output->error` describes a failure. One call at
 * a time per process, beside which `compile` may run. */
typedef int (*SimlangCompileOptimizedFn)(const char* source, uint64_t source_size, const SimlangRuntime* runtime,
                                         const volatile uint64_t* cancel, SimlangOutput* output);

int compile_optimized(const char* source, uint64_t source_size, const SimlangRuntime* runtime,
                      const volatile uint64_t* cancel, SimlangOutput* output);

/* The optimizing compile for a runtime table that lives in another process, at `runtime_address` there: the
 * table is not read, so the host checks it (as `compile` did for the same table). What the optimizer process
 * calls; the same results as `compile_optimized` otherwise.
 * A large program is compiled in parts: the segments, in table order, are cut into `parts` groups of near equal
 * counts (group g: from count * g / parts up to count * (g + 1) / parts), and each part's code holds only its
 * group. The text is read (parsed, checked, cut into segments) once; then the parts from `first_part` on are
 * compiled one after the other, each in a process of its own that ends with it, and the answer of each (a
 * SimlangOptimizerAnswer, then the machine code, the segment offsets and the error text) is written to
 * `answer_fd` in part order as soon as it is ready. A part's other segments' offsets are SIMLANG_NO_SEGMENT; the
 * code of its segments takes their places in the table as the whole compile's would. One part is the whole
 * program. After a part that fails (a failed text fails its first part), no other is compiled. Returns 0 when
 * every part ended well, 1 after a failed one, 3 when an answer could not be written. */
#define SIMLANG_NO_SEGMENT 0xFFFFFFFFu

typedef int (*SimlangCompileOptimizedPartsFn)(const char* source, uint64_t source_size, uint64_t runtime_address,
                                              uint32_t first_part, uint32_t parts, int answer_fd);

int compile_optimized_parts(const char* source, uint64_t source_size, uint64_t runtime_address, uint32_t first_part,
                            uint32_t parts, int answer_fd);

/* Readies the library for a large compile to come: starts the threads its compiles run on and has each fault in
 * `bytes_per_thread` of its heap, which a compile's tables then fill without a page fault per page (the heaps of
 * threads just started are new). Optional for a library and for a host; may run beside `compile`. */
#define SIMLANG_WARM_UP_ENTRY_NAME "warm_up"

typedef void (*SimlangWarmUpFn)(uint64_t bytes_per_thread);

void warm_up(uint64_t bytes_per_thread);

/* The optimizer process: a program beside the library that runs one optimizing compile, so that the host can end
 * a compile it no longer needs at any moment, and with it all the compile's memory. It is started with the
 * library's path as its one argument, reads a SimlangOptimizerRequest and the source from its standard input,
 * and writes the answers of the parts from `part` to `parts` - 1 (compile_optimized_parts) to its standard
 * output, each a SimlangOptimizerAnswer, then the machine code, the segment offsets (uint32_t each) and the error
 * text; then it ends with status 0. Both sides are on one machine: fields are in its byte order. */
#define SIMLANG_OPTIMIZER_NAME "korvella_optimizer"
#define SIMLANG_OPTIMIZED_PARTS_ENTRY_NAME "compile_optimized_parts"

typedef struct SimlangOptimizerRequest {
    uint64_t runtime_address;
    uint64_t source_size;
    uint32_t part; /* the first part to compile */
    uint32_t parts;
} SimlangOptimizerRequest;

typedef struct SimlangOptimizerAnswer {
    uint32_t status; /* 0: the part ended well; 1: it failed, and the error says why */
    uint32_t entry;
    uint64_t stack_bytes;
    uint64_t layout;
    uint64_t machine_code_size;
    uint64_t segment_count;
    uint64_t error_size; /* bytes of error text, no terminator */
} SimlangOptimizerAnswer;

#ifdef __cplusplus
}
#endif

#endif
