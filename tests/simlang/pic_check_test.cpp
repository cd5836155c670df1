// Code that moves and code that holds an address, told from the object's relocations, and the same told
// from two layouts of the code, which differ where the link wrote an address.
#include "pic_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace simlang;

// Offset of the first byte in which two layouts of the same code differ; -1 when none does.
int64_t first_difference(const LinkedImage& a, const LinkedImage& b) {
    // Layouts that cannot be compared byte for byte count as differing at offset 0, so 0 does not
    // prove that the first bytes differ. A caller that only asks whether the layouts are the same
    // tests for a negative result.
    if (a.size != b.size || a.entry != b.entry) return 0;
    for (size_t i = 0; i < a.size; ++i)
        if (a.at[i] != b.at[i]) return int64_t(i);
    return -1;
}

// Wraps a vector as an image without copying it: the vector keeps the memory, must outlive the
// image and must not be resized meanwhile. The non-const reference keeps a temporary from being
// passed.
LinkedImage image_of(std::vector<uint8_t>& bytes, uint64_t entry = 0) {
    LinkedImage image{};
    image.at = bytes.data();
    image.size = bytes.size();
    image.mapped = bytes.size();
    image.entry = entry;
    return image;
}

struct DifferenceCase {
    const char* name;
    std::vector<size_t> changed_bytes;
    int64_t expected;
};

TEST(FirstDifference, NamesTheFirstByteThatDiffers) {
    constexpr size_t SIZE = 100'000;
    const DifferenceCase cases[] = {
        {"equal", {}, -1},
        {"first byte", {0}, 0},
        {"a middle byte and a later one", {54'321, 70'000}, 54'321},
        {"last byte", {SIZE - 1}, int64_t(SIZE - 1)},
    };
    std::vector<uint8_t> a(SIZE);
    // Neighbouring bytes differ, since each is 7 more than the last modulo 256: 0, 7, 14 and so
    // on. A comparison that slipped by one byte would therefore not find the equal case equal.
    for (size_t i = 0; i < SIZE; ++i) a[i] = uint8_t(i * 7);
    for (const DifferenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = a;
        // Flipping a bit changes the byte whatever it held, so each listed offset really differs
        // from the first vector.
        for (size_t at : c.changed_bytes) b[at] ^= 0x40;
        EXPECT_EQ(first_difference(image_of(a), image_of(b)), c.expected);
    }
}

// The bytes the two layouts have in common are equal here, so the 0 can come only from the
// comparison of size and entry.
TEST(FirstDifference, LayoutsOfOtherSizesOrEntriesDifferAtTheStart) {
    std::vector<uint8_t> a(64, 1);
    std::vector<uint8_t> same = a;
    std::vector<uint8_t> longer(65, 1);
    EXPECT_EQ(first_difference(image_of(a), image_of(longer)), 0);
    EXPECT_EQ(first_difference(image_of(a, 8), image_of(same, 16)), 0);
}

// Copies the image's bytes out, so that they can be compared with the vector in MovableCode.
std::vector<uint8_t> bytes_of(const LinkedImage& image) { return {image.at, image.at + image.size}; }

// Movable code: calls within the text, small and spanning whole huge pages.
std::string movable_c(int statements) {
    // The number of statements sets the size of the code, as each one adds a line to the body of
    // `step`. The call from `entry` is the reference within the text that the link has to settle.
    std::string text = "static int step(int x) {\n";
    for (int k = 0; k < statements; ++k) text += "    x = x * 3 + " + std::to_string(k) + ";\n";
    return text + "    return x;\n}\nint entry(void) { return step(21); }\n";
}

TEST(PositionIndependentLink, KeepsMovableCodeAsOneLinkLaysItOut) {
    for (const int statements : {1, 400'000}) {
        SCOPED_TRACE(statements);
        // One object goes through both links, so any difference between the two results comes from
        // the linking and not from a second compile.
        TccObject movable = compile_c_to_object(movable_c(statements));
        ASSERT_GE(movable.fd, 0) << movable.error;
        const ElfObject elf = read_elf_object(movable.fd);
        LinkedImage here = link_object(movable, "entry");
        const MovableCode code = link_position_independent(movable, elf, "entry");
        EXPECT_EQ(code.error, "");
        EXPECT_EQ(code.bytes, bytes_of(here));
        EXPECT_EQ(code.entry, here.entry);
        // A missing entry point must come back as an error that names the symbol, even though the
        // same object has just linked well.
        EXPECT_NE(link_position_independent(movable, elf, "no_such_entry").error.find("no entry point no_such_entry"),
                  std::string::npos);
        if (statements > 1) {
            // Guards the premise of the large case: 400,000 statements must give more than 4 MiB,
            // some 10.5 bytes each, or the code would no longer span whole huge pages and the case
            // would repeat the small one.
            EXPECT_GT(code.bytes.size(), size_t(4) << 20);
        }
        unmap_image(here);
        close_object(movable);
    }
}

struct CodeCase {
    const char* name;
    const char* c_text;
    bool relaxed;  // its loads of function addresses made loads of the address itself, as the compiler does
    bool movable;
};

// Each kind of reference the code can make, and whether it moves: the check of the relocations and two
// layouts of the code at different addresses must both tell it.
TEST(PositionIndependentLink, KeepsMovableCodeAndRefusesCodeThatHoldsAnAddress) {
    // The text that returns the address of the global function `f` stands here twice. With its
    // loads relaxed it moves; as compiled it loads the address from the table and is refused. The
    // two rows together show that the relaxing makes the difference.
    const CodeCase cases[] = {
        {"a call of a static function",
         "static int f(int x) { return x + 1; }\n"
         "int entry(void) { return f(1); }\n",
         false, true},
        {"a call of a hidden function",
         "__attribute__((visibility(\"hidden\"))) int f(int x) { return x + 1; }\n"
         "int entry(void) { return f(1); }\n",
         false, true},
        {"a static variable read", "static int counter;\nint entry(void) { return counter; }\n", false, true},
        {"a string literal", "const char* entry(void) { return \"text\"; }\n", false, true},
        {"a floating constant", "double entry(double x) { return x * 1.5; }\n", false, true},
        {"a static function's address", "static int f(int x) { return x; }\nvoid* entry(void) { return f; }\n", false,
         true},
        {"a function's address, relaxed", "int f(int x) { return x; }\nvoid* entry(void) { return f; }\n", true, true},
        {"a call through the runtime's table",
         "struct Runtime { int (*helper)(int); };\nint entry(struct Runtime* rt) { return rt->helper(3); }\n", false,
         true},
        {"a switch",
         "int entry(int x) {\n    switch (x) {\n    case 0: return 5; case 1: return 7; case 2: return 9;\n"
         "    case 3: return 11; case 4: return 13; case 5: return 2; case 6: return 3; default: return 0;\n"
         "    }\n}\n",
         false, true},
        {"a call of a global function, through the table of addresses",
         "int f(int x) { return x + 1; }\nint entry(void) { return f(1); }\n", false, false},
        {"a pointer set to a variable's address",
         "static int counter;\nint* at = &counter;\n"
         "int entry(void) { return *at; }\n",
         false, false},
        {"a table of function addresses",
         "static int f(int x) { return x; }\n"
         "static int (*const table[])(int) = {f};\n"
         "int entry(int k) { return table[k](k); }\n",
         false, false},
        {"a string literal's address in a variable",
         "static const char* const name = \"text\";\n"
         "const char* entry(void) { return name; }\n",
         false, false},
        {"a static variable written, through the table of addresses",
         "static int counter;\n"
         "int entry(void) { return ++counter; }\n",
         false, false},
        {"a hidden global variable, loaded from the table of addresses",
         "__attribute__((visibility(\"hidden\"))) int shared;\n"
         "int entry(void) { return shared; }\n",
         false, false},
        {"a global variable, loaded from the table of addresses",
         "int shared;\n"
         "int entry(void) { return shared; }\n",
         false, false},
        {"a function's address, loaded from the table of addresses",
         "int f(int x) { return x; }\nvoid* entry(void) { return f; }\n", false, false},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TccObject object = compile_c_to_object(c.c_text);
        ASSERT_GE(object.fd, 0) << object.error;
        if (c.relaxed) {
            // A count of zero would mean that the object had no such load to change, and the case
            // would prove nothing about relaxing. The step comes before the object is read and
            // linked, so that the relocations and both layouts are those of the changed code.
            EXPECT_GT(relax_address_loads(object.fd), size_t(0));
        }
        const ElfObject elf = read_elf_object(object.fd);
        LinkedImage first = link_object(object, "entry");
        // The first image is still mapped while the second is made, so the two lie at different
        // addresses. An address written into the code then shows as a differing byte; were the
        // first unmapped earlier, the second could land in its place and hide it.
        LinkedImage second = link_object(object, "entry");
        ASSERT_EQ(first.error + second.error, "");
        // A negative result means equal layouts, so this asks the bytes themselves whether the
        // code moves. The link below must give the same answer from the relocations.
        EXPECT_EQ(first_difference(first, second) < 0, c.movable);
        const MovableCode code = link_position_independent(object, elf, "entry");
        if (c.movable) {
            EXPECT_EQ(code.error, "");
            EXPECT_EQ(code.bytes, bytes_of(first));
        } else {
            EXPECT_NE(code.error.find("is not position-independent"), std::string::npos) << code.error;
            // A refusal must also hand back no bytes, so that a caller cannot take up code that
            // holds an address.
            EXPECT_TRUE(code.bytes.empty());
        }
        unmap_image(first);
        unmap_image(second);
        close_object(object);
    }
}

}  // namespace
