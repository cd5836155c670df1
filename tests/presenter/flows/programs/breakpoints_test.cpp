/*
 * Checks how set_breakpoints turns breakpoint lines into 16-bit addresses in a program memory's
 * breakpoint area. The fixture lends a local array as that area by storing its address in the
 * memory component's settings, and supplies the line information used for the lookup. The tests
 * then read the array, where word 0 is the count.
 */
#include "presenter/flows/programs/breakpoints.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/core/errors.hpp"

namespace korvella {
namespace {

// A program memory whose breakpoint area is a local block, and the line information of its last assembly:
// main.asm with a line without code, inc.asm included twice, and a line past 64 KiB.
class Breakpoints : public testing::Test {
protected:
    void SetUp() override {
        // The filler makes words that were not written recognisable.
        area.fill(0xBEEF);
        Component memory{.kind = com_ram};
        memory.buffer.settings = static_cast<int64_t>(reinterpret_cast<uintptr_t>(area.data()));
        model_ctx.schematic.components.push_back(memory);
        model_ctx.last_assembly_result.line_info.segments = {
            {0, 10, "main.asm", {0, -1, 4}},
            {10, 20, "inc.asm", {10, 12}},
            {20, 30, "inc.asm", {20, 22}},
            {30, 70010, "main.asm", {-1, -1, -1, 70000}},
        };
    }

    // Word 0's count of addresses, then the addresses.
    std::vector<uint16_t> written() const {
        // Valid only after set_breakpoints has filled the area, since 0xBEEF taken as a count
        // would read far past the array.
        return std::vector<uint16_t>(area.begin() + 1, area.begin() + 1 + area[0]);
    }

    alignas(8) std::array<uint16_t, 2048> area{};
    ModelContext model_ctx{};
};

struct BreakpointCase {
    const char* name;
    BreakpointTable table;
    std::vector<uint16_t> addresses;
};

TEST_F(Breakpoints, LinesBecomeTheLow16BitsOfTheirAddressesInEveryFileOfTheAssembly) {
    // 70000 becomes 4464 because 65536 is cut off. In the last case inc.asm comes first although
    // it is listed second.
    const BreakpointCase cases[] = {
        {"no breakpoints", {}, {}},
        {"a line with code", {{AsmRelativePath{"main.asm"}, {1, 3}}}, {0, 4}},
        {"a line without code, one past the file", {{AsmRelativePath{"main.asm"}, {2, 9}}}, {}},
        {"an included file, twice", {{AsmRelativePath{"inc.asm"}, {2}}}, {12, 22}},
        {"past 64 KiB", {{AsmRelativePath{"main.asm"}, {4}}}, {4464}},
        {"a file the assembly did not take in", {{AsmRelativePath{"other.asm"}, {1}}}, {}},
        {"files in table order", {{AsmRelativePath{"main.asm"}, {3}}, {AsmRelativePath{"inc.asm"}, {1}}}, {10, 20, 4}},
    };
    for (const BreakpointCase& c : cases) {
        SCOPED_TRACE(c.name);
        area.fill(0xBEEF);
        set_breakpoints(model_ctx, 0, c.table);
        EXPECT_EQ(written(), c.addresses);
    }
}

TEST_F(Breakpoints, TheAreaTakes2047AddressesAndSaysSoOnceWhenThereAreMore) {
    FileLineInformation many{0, 6000, "many.asm", {}};
    std::vector<int64_t> lines;
    // Line n lies at address 2n, so the last of the 2047 addresses that fit is 4094.
    for (int64_t line = 1; line <= 3000; ++line) {
        many.l2b.push_back(line * 2);
        lines.push_back(line);
    }
    model_ctx.last_assembly_result.line_info.segments = {many};
    testing::internal::CaptureStdout();
    set_breakpoints(model_ctx, 0, {{AsmRelativePath{"many.asm"}, lines}});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Breakpoints past the first 2047 addresses are ignored\n");
    EXPECT_EQ(area[0], 2047);
    EXPECT_EQ(area[1], 2);
    EXPECT_EQ(area[2047], 4094);
}

TEST_F(Breakpoints, AnIdOutsideTheBoardFailsAndAMemoryWithoutAreaGetsNothing) {
    // The board has one component, with id 0, so 1 is the first id outside it.
    EXPECT_THROW(set_breakpoints(model_ctx, 1, {}), IndexError);
    // Settings of 0 mean that there is no area, and the filler must stay.
    model_ctx.schematic.components[0].buffer.settings = 0;
    set_breakpoints(model_ctx, 0, {{AsmRelativePath{"main.asm"}, {1}}});
    EXPECT_EQ(area[0], 0xBEEF);
}

}  // namespace
}  // namespace korvella
