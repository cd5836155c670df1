#include "model/networking/exchange.hpp"

#include <gtest/gtest.h>

#include "model/networking/loopback_server.hpp"

namespace korvella {
namespace {

// Reads that can bring nothing more are not waited through one by one, each reporting progress.
TEST(ReadFrame, AConnectionThatEndsInTheBodyFailsTheFrameAtOnce) {
    LoopbackServer server({{{first_bytes(frame(ByteString(2048, 7)), 8 + 1024 + 100)}}});
    ExchangeSettings settings{};
    settings.server = parse_server_address(server.address());
    std::optional<Connection> connection = deliver(frame({req_cast_vote}), settings);
    ASSERT_TRUE(connection);

    std::vector<int64_t> reports{};
    auto report = [&](int64_t received, int64_t length) {
        EXPECT_EQ(length, 2048);
        reports.push_back(received);
    };
    EXPECT_EQ(read_frame(*connection, settings, report), std::nullopt);
    EXPECT_EQ(reports, std::vector<int64_t>{1024});
}

}  // namespace
}  // namespace korvella
