#include <gtest/gtest.h>

#include "app/RunBudget.h"

namespace {

TEST(RunBudget, IsSpentOnlyOnceGameTimeAndRealTimeHaveBothPassed) {
  struct Case {
    double limit, game, real;
    bool spent;
  };
  for (const Case& c :
       {Case{120, 120, 0.3, false},  // headless frames raced ahead of a waiting server
        Case{120, 10, 500, false},   // a slow machine: the game has not played its time
        Case{120, 120, 120, true}, Case{120, 200, 150, true}, Case{0, 1e6, 1e6, false}, Case{-1, 1e6, 1e6, false}}) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", game " << c.game << ", real " << c.real);
    double real = 1000;
    const RunBudget budget(c.limit, [&real] { return real; });
    real += c.real;
    EXPECT_EQ(budget.Spent(c.game), c.spent);
  }
}

}  // namespace
