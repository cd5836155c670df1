#pragma once
// same_table: two of the compiler's tables compared row by row, for the tests that check that a step on
// several threads gives what it gives on one.
#include <gtest/gtest.h>

#include <cstddef>

namespace simlang_test {

// `fields(row)` gives a row's fields as a tuple.
template <typename List, typename Fields>
::testing::AssertionResult same_table(const char* table, const List& got, const List& want, const Fields& fields) {
    if (got.size() != want.size())
        return ::testing::AssertionFailure() << table << ": " << got.size() << " rows, not " << want.size();
    for (size_t i = 0; i < got.size(); ++i)
        if (!(fields(got[i]) == fields(want[i]))) return ::testing::AssertionFailure() << table << " row " << i;
    return ::testing::AssertionSuccess();
}

}  // namespace simlang_test
