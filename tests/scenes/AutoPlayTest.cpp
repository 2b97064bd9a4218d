#include <gtest/gtest.h>

#include "scenes/bot/AutoPlay.h"

namespace scenes::bot {
namespace {

// The levels check and scripts read this line; its fields and their order are fixed.
TEST(AutoPlayResult, OneJsonLineWithTheOutcomeAndTheBalances) {
    EXPECT_EQ(AutoPlay::ResultLine(0, 3, 4, true, 2, 2, 71.256, 500, 30, 120, 2),
              "{\"mode\":0,\"level\":3,\"weapon\":4,\"result\":\"win\",\"kills\":2,\"required\":2,\"game_"
              "seconds\":71.26,"
              "\"cash\":500,\"gold\":30,\"xps\":120,\"rank\":2}");
    EXPECT_EQ(AutoPlay::ResultLine(1, 0, 2, false, 0, 1, 9.0, 100, 0, 0, 1),
              "{\"mode\":1,\"level\":0,\"weapon\":2,\"result\":\"loss\",\"kills\":0,\"required\":1,\"game_"
              "seconds\":9.00,"
              "\"cash\":100,\"gold\":0,\"xps\":0,\"rank\":1}");
}

}  // namespace
}  // namespace scenes::bot
