/*
 * Runs parse_server_address over a table that pairs a text with the address it must give, or with
 * nullopt where it must be refused.
 */
#include "model/networking/server_socket.hpp"

#include <gtest/gtest.h>

namespace korvella {
namespace {

struct AddressCase {
    const char* text;
    std::optional<ServerAddress> address;
};

// Without a colon the port is 5005, but a colon with nothing behind it is refused; accepted ports
// end at 65535.
const AddressCase ADDRESS_CASES[] = {
    {"scores.example.org", ServerAddress{"scores.example.org", 5005}},
    {"127.0.0.1:6000", ServerAddress{"127.0.0.1", 6000}},
    {"host:65535", ServerAddress{"host", 65535}},
    {"", std::nullopt},
    {":5005", std::nullopt},
    {"host:", std::nullopt},
    {"host:0", std::nullopt},
    {"host:65536", std::nullopt},
    {"host:50x", std::nullopt},
    {"host:-1", std::nullopt},
};

TEST(ParseServerAddress, HostWithAnOptionalPort) {
    for (const AddressCase& c : ADDRESS_CASES) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_server_address(c.text), c.address);
    }
}

}  // namespace
}  // namespace korvella
