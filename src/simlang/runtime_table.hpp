// runtime_table: how generated C reaches the host's SimlangRuntime (simlang.h): the C
// declaration of the table with the same layout, and the macro that names its fixed address.
#pragma once

#include <string>

#include "simlang.h"

namespace simlang {

// "typedef struct SlRuntime {...} SlRuntime;", field for field the layout of SimlangRuntime.
const char* runtime_table_declaration();

// "#define RT ((SlRuntime*)0x...ULL)": the program embeds the table's address as a number,
// which keeps its code position-independent.
std::string runtime_table_address(const SimlangRuntime* runtime);

}  // namespace simlang
