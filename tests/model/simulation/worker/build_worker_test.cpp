// The build worker's batches without its thread: draining and coalescing, the
// build-id checks, instruction-set and assembly requests, saving buffers and
// failed requests. Nothing here compiles a simulation program.
#include "model/simulation/worker/build_worker.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/board/memory_manager.hpp"
#include "model/simulation/ordering/ordering_fixture.hpp"

namespace korvella {
namespace {

// A tiny instruction set of our own: one byte of opcode, one of operand.
const std::string PUT_SPEC = "[instructions]\nput %v:U8(immediate)\n0000 0001 %v[7:0]\n";
// The same instruction as the set above under another opcode, so the first assembled byte tells
// which set did the work: "put 3" gives 01 03 with the other and 02 03 with this one.
const std::string MOVE_SPEC = "[instructions]\nput %v:U8(immediate)\n0000 0010 %v[7:0]\n";
// The operand's parenthesis is never closed and no encoding line follows, so parsing has to report
// an error.
const std::string BROKEN_SPEC = "[instructions]\nput %v:U8(\n";

// Starts from a value-initialized input, so a test sets only the fields that its kind of request
// uses and the rest stay empty or zero.
CompileThreadInput request(CompileThreadInputKind kind, int64_t build_id) {
    CompileThreadInput input{};
    input.kind = kind;
    input.build_id = build_id;
    return input;
}

// The build id and the index are separate arguments because an answer treats them differently: it
// returns the index as sent, but the build id plus one.
CompileThreadInput isa_request(int64_t build_id, uint32_t index, const std::string& source, bool overwrite = false) {
    CompileThreadInput input = request(tm_isa, build_id);
    input.isa.index = index;
    input.isa.source = source;
    input.isa.file_name = "spec.isa";
    input.isa.overwrite_always = overwrite;
    return input;
}

// The permanent id names the memory that the program was written for, and it need not exist in the
// context. The index simply follows the build id, as no test here looks at it.
CompileThreadInput asm_request(int64_t build_id, int64_t permanent_id, const AsmSource& source,
                               bool need_reset = false) {
    CompileThreadInput input = request(tm_asm, build_id);
    input.assembly.index = uint32_t(build_id);
    input.assembly.permanent_id = PermanentId{permanent_id};
    input.assembly.assembly = source;
    input.assembly.need_reset = need_reset;
    return input;
}

// Stops at the first empty receive instead of waiting. That is enough here because the batch was
// served on this same thread, so its answers are already in the channel.
std::vector<CompileThreadResult> take_all(Channel<CompileThreadResult>& channel) {
    std::vector<CompileThreadResult> answers{};
    while (auto answer = try_receive(channel)) answers.push_back(std::move(*answer));
    return answers;
}

// The buffer keeps its reset data as an integer address, hence the cast back to a pointer. The
// count must stay within the memory's size, which is 16 bytes for those made by add_buffer.
std::vector<uint8_t> reset_bytes(const LiveBuffer& record, size_t count) {
    std::vector<uint8_t> bytes(count);
    std::memcpy(bytes.data(), reinterpret_cast<const void*>(uintptr_t(record.buffer.reset_data)), count);
    return bytes;
}

// A worker context with no thread, its answers going to a channel of the test's own.
class WorkerBatch : public testing::Test {
protected:
    // Lives for the whole test, so several calls to serve work on one context: the instruction
    // set, its source text and the memories left by one batch are what the next one meets.
    CompileContext glob = init_compile_context();
    Channel<CompileThreadResult> answers{};
    std::filesystem::path folder{};

    // The process id and the test's name keep folders apart when several test processes run at
    // once.
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("korvella_worker_" + std::to_string(::getpid()) + "_" +
                                                      testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        release_compile_context(glob);
        std::filesystem::remove_all(folder);
    }

    // Takes the worker's own route, from channel through drain to batch, so requests are coalesced
    // before they are served and there can be fewer answers than requests. The drain works on the
    // context's last_version, which therefore carries over to the next call.
    std::vector<CompileThreadResult> serve(std::vector<CompileThreadInput> requests) {
        Channel<CompileThreadInput> channel{};
        for (CompileThreadInput& input : requests) send(channel, std::move(input));
        std::vector<CompileThreadInput> batch = drain_requests(channel, glob.last_version);
        stored = serve_batch(glob, batch, answers);
        return take_all(answers);
    }

    // Makes a 16-byte memory and enters it in the context under its id. The source is only
    // recorded, not assembled, so the reset bytes stay zero until a request loads code. The file
    // path is only a name at this point; no file is created.
    LiveBuffer& add_buffer(int64_t id, InitialDataKind kind, bool sandbox = true, const AsmSource& source = {}) {
        LiveBuffer record{};
        record.info = {bytes(16), true, kind, 0};
        record.buffer = buf_alloc(record.info);
        record.assembly = source;
        record.in_sandbox = sandbox;
        record.store_kind = kind;
        record.file_path = (folder / ("memory_" + std::to_string(id))).string();
        return glob.buffers[id] = record;
    }

    // The ids that the latest call to serve reported as saved; each call replaces them.
    std::vector<int64_t> stored{};
};

// Kinds and build ids of a drain, in batch order.
struct Entry {
    CompileThreadInputKind kind = tm_do;
    int64_t build_id = 0;
    // Lets a whole batch be compared in one expectation, order included.
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a kind and an id for a mismatch
// instead of raw bytes.
void PrintTo(const Entry& entry, std::ostream* out) { *out << to_text(entry.kind) << " " << entry.build_id; }

// What the table pins down: a compile removes the do requests and compiles queued before it, an
// instruction set removes older instruction sets, and whatever stays keeps its order of arrival.
// Assembly and saving requests outlast a later compile because they act on the memories, not on
// the program being replaced.
TEST(WorkerDrain, CoalescesAsNewerRequestsSupersedeOlderOnes) {
    struct Case {
        const char* name;
        std::vector<Entry> arrivals;
        std::vector<Entry> batch;
    };
    // Assembly and instruction-set requests carry their editors' numbers (here 40 and up).
    const std::vector<Case> cases = {
        {"a compile drops the do before it", {{tm_do, 5}, {tm_compile_and_run, 6}}, {{tm_compile_and_run, 6}}},
        {"do requests after a compile stay",
         {{tm_compile_and_run, 7}, {tm_do, 8}, {tm_do, 9}},
         {{tm_compile_and_run, 7}, {tm_do, 8}, {tm_do, 9}}},
        {"assembly survives a compile",
         {{tm_do, 5}, {tm_asm, 40}, {tm_asm, 41}, {tm_compile_and_run, 6}},
         {{tm_asm, 40}, {tm_asm, 41}, {tm_compile_and_run, 6}}},
        {"only the newest instruction set stays",
         {{tm_isa, 40}, {tm_compile_and_run, 6}, {tm_do, 7}, {tm_isa, 41}},
         {{tm_compile_and_run, 6}, {tm_do, 7}, {tm_isa, 41}}},
        {"two compiles keep the newest",
         {{tm_compile_and_run, 5}, {tm_do, 6}, {tm_save_buffers, 0}, {tm_compile_and_run, 7}},
         {{tm_save_buffers, 0}, {tm_compile_and_run, 7}}},
        {"a do drops nothing", {{tm_isa, 40}, {tm_asm, 41}, {tm_do, 5}}, {{tm_isa, 40}, {tm_asm, 41}, {tm_do, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel<CompileThreadInput> channel{};
        int64_t first = 0;
        for (const Entry& entry : c.arrivals) {
            // Zero means "none found yet", which works because the simulation requests in the
            // table are numbered from 5. Assembly, instruction-set and saving requests are passed
            // over, since their numbers are not part of this sequence.
            if ((entry.kind == tm_do || entry.kind == tm_compile_and_run) && first == 0) first = entry.build_id;
            send(channel, request(entry.kind, entry.build_id));
        }
        // One below the first simulation request, so that the drain meets that request in order: a
        // case starting with do 5 begins at 4.
        int64_t last_version = first - 1;
        std::vector<Entry> batch{};
        for (const CompileThreadInput& input : drain_requests(channel, last_version)) {
            batch.push_back({input.kind, input.build_id});
        }
        EXPECT_EQ(batch, c.batch);
        // Superseded requests must leave the channel too; one left behind would come back in the
        // next drain.
        EXPECT_FALSE(has_message(channel));
    }
}

// The heap warm-up after a load stops for a build request only: the game sends a refresh just before that request,
// which must not end the warm-up before it has begun.
TEST(WorkerDrain, OnlyABuildRequestCountsAsABuildWaiting) {
    struct Case {
        const char* name;
        std::vector<CompileThreadInputKind> waiting;
        bool build_waits;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, false},
        {"the refresh before a build", {tm_do}, false},
        {"instruction set, assembly and saving", {tm_isa, tm_asm, tm_save_buffers}, false},
        {"a build behind the refresh", {tm_do, tm_compile_and_run}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Channel<CompileThreadInput> channel{};
        for (CompileThreadInputKind kind : c.waiting) send(channel, request(kind, 1));
        EXPECT_EQ(has_build_request(channel), c.build_waits);
        // The question must only look: a request taken out here would never reach the drain.
        EXPECT_EQ(channel.messages.size(), c.waiting.size());
    }
}

// An id is in order when it is exactly one above the last. Otherwise the result is false, but the
// last version still moves up to a higher id and never down: from 4, a 7 gives false and leaves 7,
// while a repeated 4 gives false and leaves 4. Editor-numbered kinds skip the check, so an
// instruction set numbered 99 leaves 4 untouched.
TEST(WorkerDrain, BuildIdsOutOfOrderAreLoggedAndStillTaken) {
    struct Case {
        const char* name;
        int64_t last_version;
        Entry entry;
        bool in_order;
        int64_t last_version_after;
    };
    const std::vector<Case> cases = {
        {"next compile", 4, {tm_compile_and_run, 5}, true, 5},
        {"next do", 4, {tm_do, 5}, true, 5},
        {"a gap moves on to the request", 4, {tm_do, 7}, false, 7},
        {"a repeat never moves back", 4, {tm_compile_and_run, 4}, false, 4},
        {"assembly numbers are the editor's", 4, {tm_asm, 0}, true, 4},
        {"instruction-set numbers are the editor's", 4, {tm_isa, 99}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the check updates the version it is given and the table is const.
        int64_t last_version = c.last_version;
        EXPECT_EQ(check_build_id(last_version, request(c.entry.kind, c.entry.build_id)), c.in_order);
        EXPECT_EQ(last_version, c.last_version_after);
    }
}

// The newest is decided by arrival, not by number: the request with build id 0 comes second and
// displaces the one with id 3. The answer then carries 0 + 1 = 1, together with the index 4 of the
// request that survived.
TEST_F(WorkerBatch, OnlyTheNewestInstructionSetIsParsedAndAnsweredWithItsIdPlusOne) {
    const auto answers = serve({isa_request(3, 3, MOVE_SPEC), isa_request(0, 4, PUT_SPEC)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, tr_isa);
    EXPECT_EQ(answers[0].build_id, 1);
    EXPECT_EQ(answers[0].isa.index, 4u);
    EXPECT_EQ(answers[0].isa.parse_info.error.message, "");
    EXPECT_TRUE(answers[0].isa.need_reset);
    EXPECT_EQ(glob.last_isa_source, PUT_SPEC);
    EXPECT_EQ(glob.isa_spec, answers[0].isa.parse_info.spec);
}

TEST_F(WorkerBatch, TheSpecInForceChangesOnlyOnANewTextOrWhenOverwriting) {
    serve({isa_request(1, 1, PUT_SPEC)});
    // A copy to compare against, as the later batches may change the context's own.
    const IsaSpec put_spec = glob.isa_spec;

    // The same text: parsed and returned, but nothing to reset.
    auto answers = serve({isa_request(2, 2, PUT_SPEC)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].isa.need_reset);
    // The parsed set is still returned in full; only the reset is spared.
    EXPECT_FALSE(answers[0].isa.parse_info.spec.instructions.empty());
    EXPECT_EQ(glob.isa_spec, put_spec);

    // A text that does not parse leaves the instruction set in force.
    answers = serve({isa_request(3, 3, BROKEN_SPEC)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_NE(answers[0].isa.parse_info.error.message, "");
    EXPECT_FALSE(answers[0].isa.need_reset);
    EXPECT_EQ(glob.isa_spec, put_spec);
    // The rejected text is not remembered either, so later texts are still compared with the one
    // in force.
    EXPECT_EQ(glob.last_isa_source, PUT_SPEC);

    // Overwriting with it empties the parsed instruction set.
    answers = serve({isa_request(4, 4, BROKEN_SPEC, true)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].isa.need_reset);
    EXPECT_EQ(glob.isa_spec, IsaSpec{});
    // When overwriting, the text is recorded even though it failed to parse, so the remembered
    // source and the now empty set change together.
    EXPECT_EQ(glob.last_isa_source, BROKEN_SPEC);
}

// The first and third requests carry the same program, which the memory already has, so neither
// calls for a reset by itself. The new instruction set between them does, and the third answer
// reports it as well. The order of the batch is what is tested: the first answer, given before the
// set changed, stays false.
TEST_F(WorkerBatch, NeedResetCarriesToEveryLaterAnswerOfTheBatch) {
    const AsmSource program{"put 5\n", "programs", "main.asm"};
    add_buffer(11, ini_assembler, true, program);
    const auto answers =
        serve({asm_request(7, 11, program, true), isa_request(20, 20, PUT_SPEC), asm_request(8, 11, program, true)});
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].kind, tr_asm);
    EXPECT_FALSE(answers[0].assembly.need_reset);  // the same source as the memory's
    EXPECT_EQ(answers[0].build_id, 8);
    EXPECT_TRUE(answers[1].isa.need_reset);
    EXPECT_TRUE(answers[2].assembly.need_reset);
    EXPECT_EQ(answers[2].build_id, 9);
}

// Two things are needed for a reset here: a source that differs from the memory's and a request
// with need_reset set. The edit to "put 6" has only the first, the edit to "put 7" has both.
TEST_F(WorkerBatch, ANewProgramForAKnownMemoryAsksForAResetOnlyWhenTheRequestSaysSo) {
    serve({isa_request(1, 1, PUT_SPEC)});
    add_buffer(11, ini_assembler, true, {"put 5\n", "programs", "main.asm"});
    const AsmSource edited{"put 6\n", "programs", "main.asm"};

    auto answers = serve({asm_request(0, 11, edited, false)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].build_id, 1);
    EXPECT_FALSE(answers[0].assembly.need_reset);
    // The new source is kept even without a reset, so the next request is compared with "put 6"
    // and no longer with "put 5".
    EXPECT_EQ(glob.buffers.at(11).assembly, edited);
    EXPECT_TRUE(answers[0].assembly.parse_info.machine_code.empty());  // it sits in the memory
    // The opcode 0000 0001 is the first byte and the operand 6 the second.
    EXPECT_EQ(reset_bytes(glob.buffers.at(11), 2), (std::vector<uint8_t>{0x01, 0x06}));

    const AsmSource again{"put 7\n", "programs", "main.asm"};
    answers = serve({asm_request(1, 11, again, true)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].assembly.need_reset);
}

// Memories are matched by folder and file name together, and only those of the assembler kind take
// the code. Memory 12 shows that its older text does not matter, 13 that the name alone is not
// enough, and 14 that even an identical source does not load a hex-editor memory.
TEST_F(WorkerBatch, AssemblyLoadsEveryAssemblerMemoryOfThatVeryFile) {
    serve({isa_request(1, 1, PUT_SPEC)});
    const AsmSource program{"put 9\n", "programs", "main.asm"};
    add_buffer(11, ini_assembler, true, program);
    add_buffer(12, ini_assembler, true, {"put 1\n", "programs", "main.asm"});
    add_buffer(13, ini_assembler, true, {"put 1\n", "other", "main.asm"});  // same name, another folder
    add_buffer(14, ini_hex_editor, true, program);

    // The request's memory is unknown, yet it is assembled and every memory of the file takes the code.
    const auto answers = serve({asm_request(5, 99, program)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].build_id, 6);
    EXPECT_TRUE(answers[0].assembly.parse_info.errors.empty());
    EXPECT_EQ(reset_bytes(glob.buffers.at(11), 2), (std::vector<uint8_t>{0x01, 0x09}));
    EXPECT_EQ(reset_bytes(glob.buffers.at(12), 2), (std::vector<uint8_t>{0x01, 0x09}));
    EXPECT_EQ(reset_bytes(glob.buffers.at(13), 2), (std::vector<uint8_t>{0x00, 0x00}));
    EXPECT_EQ(reset_bytes(glob.buffers.at(14), 2), (std::vector<uint8_t>{0x00, 0x00}));
}

// Memory 11 has no source until the request supplies one, 12 has its own and is not mentioned in
// the request, and 13 is mentioned but is not an assembler memory. With a nonzero build id the
// first two are assembled and the third is left alone.
TEST_F(WorkerBatch, ANumberedInstructionSetReassemblesEveryAssemblerMemory) {
    add_buffer(11, ini_assembler);
    add_buffer(12, ini_assembler, true, {"put 3\n", "programs", "b.asm"});
    add_buffer(13, ini_persistent);
    CompileThreadInput unnumbered = isa_request(0, 0, PUT_SPEC);
    unnumbered.isa.asm_source[PermanentId{11}] = {"put 2\n", "programs", "a.asm"};
    unnumbered.isa.asm_source[PermanentId{13}] = {"put 2\n", "programs", "a.asm"};

    // Build id 0: the text is parsed and answered, no memory is touched.
    serve({unnumbered});
    EXPECT_EQ(glob.buffers.at(11).assembly, AsmSource{});
    EXPECT_EQ(reset_bytes(glob.buffers.at(12), 2), (std::vector<uint8_t>{0x00, 0x00}));

    // serve was given a copy, so the request still has its sources and only the number and the
    // text need changing.
    CompileThreadInput numbered = unnumbered;
    numbered.build_id = 1;
    // A different opcode proves that the new set was used for the assembly: memory 12 must become
    // 02 03, not 01 03.
    numbered.isa.source = MOVE_SPEC;
    const auto answers = serve({numbered});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].build_id, 2);
    EXPECT_EQ(reset_bytes(glob.buffers.at(11), 2), (std::vector<uint8_t>{0x02, 0x02}));
    EXPECT_EQ(reset_bytes(glob.buffers.at(12), 2), (std::vector<uint8_t>{0x02, 0x03}));
    EXPECT_EQ(reset_bytes(glob.buffers.at(13), 2), (std::vector<uint8_t>{0x00, 0x00}));
}

// A memory is written only if it belongs to the sandbox and is of one of the three stored kinds.
// Saving sends no answer; the ids come back from serve_batch instead.
TEST_F(WorkerBatch, SavingStoresEachSandboxMemoryOfAStoredKindOnceWithoutAnswering) {
    for (int64_t id : {1, 2, 3, 4, 5, 6}) {
        // The stored kinds come first, so ids 1 to 3 are exactly the memories expected on disk and
        // 4 to 6 are not.
        const InitialDataKind kinds[] = {ini_punch_card, ini_hex_editor, ini_persistent,
                                         ini_assembler,  ini_file,       ini_zeroes};
        LiveBuffer& record = add_buffer(id, kinds[id - 1]);
        reinterpret_cast<uint8_t*>(uintptr_t(record.buffer.reset_data))[0] = uint8_t(id);
        reinterpret_cast<uint8_t*>(uintptr_t(record.buffer.data))[0] = uint8_t(id);
    }
    add_buffer(7, ini_punch_card, false);  // a campaign level's memory

    // Two saves in one batch must still list each id once, and the instruction set between them
    // accounts for the single answer.
    const auto answers = serve({request(tm_save_buffers, 0), isa_request(1, 1, PUT_SPEC), request(tm_save_buffers, 0)});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].kind, tr_isa);
    EXPECT_EQ(stored, (std::vector<int64_t>{1, 2, 3}));
    for (int64_t id = 1; id <= 7; ++id) {
        // Memory 7 is a punch card, a stored kind, so its missing file shows that being outside
        // the sandbox is enough to exclude it.
        EXPECT_EQ(std::filesystem::exists(glob.buffers.at(id).file_path), id <= 3) << id;
    }
}

// The failure must stay within its own request. Its answer has the kind that a compile would have
// given, with the build id unchanged (1, not 1 + 1), so the receiver can tell which build failed.
TEST_F(WorkerBatch, AFailingRequestIsAnsweredWithAnErrorOfItsKindAndTheBatchGoesOn) {
    CompileThreadInput broken = request(tm_compile_and_run, 1);
    broken.components.resize(2);
    broken.components[1].kind = ComponentKind(250);  // no such kind
    broken.components[1].permanent_id = PermanentId{5};
    const auto answers = serve({broken, isa_request(1, 1, PUT_SPEC)});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].kind, tr_preordered);
    EXPECT_EQ(answers[0].build_id, 1);
    // Looks for the opening words only, as the detail after them depends on the cause.
    EXPECT_NE(answers[0].error_message.find("The circuit could not be built: "), std::string::npos)
        << answers[0].error_message;
    EXPECT_EQ(answers[1].kind, tr_isa);
    EXPECT_EQ(answers[1].isa.parse_info.error.message, "");
}

// A warm-up readies the ordering's kept lists for a board just loaded; its first ordering must fill those very
// blocks, or the warm-up only added memory: lists sized short of what the ordering reserves are replaced.
TEST(WorkerWarmUp, TheFirstOrderingOfABoardFillsTheListsReadiedForIt) {
    using namespace ordering_test;
    // A chain of forty adders, each fed by the sum before it and by a constant of its own, which
    // gives the ordering enough components and wire ends for a list reserved too short to show.
    Circuit circuit{};
    int64_t last = add_constant(circuit, 0, 8, 3);
    for (int64_t slot = 1; slot <= 40; ++slot) {
        const int64_t adder = add(circuit, com_add, slot_point(slot), bits(8));
        link(circuit, last, 0, adder, 0);
        link(circuit, add_constant(circuit, 100 + slot, 8, uint64_t(slot)), 0, adder, 1);
        last = adder;
    }
    CompileContext glob = init_compile_context();
    ready_ordering_lists(glob, circuit.components.size(), circuit.wires.size());
    // Readied means reserved, not filled: the lists have no elements yet, but their storage is
    // allocated, so its address can be noted now and compared later.
    EXPECT_TRUE(glob.spare_component_results.empty());
    EXPECT_TRUE(glob.spare_point_entries.empty());
    const ComponentResult* const records = glob.spare_component_results.data();
    const WiresAtEntry* const points = glob.spare_point_entries.data();
    // Ready already: a second warm-up for the board keeps them.
    ready_ordering_lists(glob, circuit.components.size(), circuit.wires.size());
    EXPECT_EQ(glob.spare_component_results.data(), records);
    EXPECT_EQ(glob.spare_point_entries.data(), points);

    PreorderServices services = test_services();
    // The two lists travel differently. The points are lent by pointer and must be found in the
    // context again afterwards, whereas the component records are moved into the result, and the
    // move hands over the block itself.
    services.spare_point_entries = &glob.spare_point_entries;
    PreorderResult result{};
    result.component_results = std::move(glob.spare_component_results);
    preorder("campaign", circuit.components, circuit.wires, services, "", "", 1, result);
    // Stops here on a failed ordering, since the lists would then say nothing about whether their
    // sizes were right.
    ASSERT_EQ(result.build_error, "");
    EXPECT_EQ(result.component_results.size(), circuit.components.size());
    // An unchanged address means that the ordering never needed more room than was reserved,
    // because growing past it would have moved the records to another block.
    EXPECT_EQ(result.component_results.data(), records) << "the component records went into a new block";
    EXPECT_EQ(glob.spare_point_entries.data(), points) << "the points went into a new block";
}

}  // namespace
}  // namespace korvella
