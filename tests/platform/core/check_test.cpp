// The log-and-return check: a missing binding is said with what and where, and the caller
// returns its safe value.

#include <gtest/gtest.h>

#include "platform/core/check.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"

namespace {

int* bound = nullptr;

int Doubled() {
  CHECK_OR_RETURN(bound, "the bound number", -1);
  return *bound * 2;
}

TEST(Check, AMissingBindingIsSaidWithItsPlaceAndTheSafeValueReturned) {
  platform::LogCapture log;
  EXPECT_EQ(Doubled(), -1);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("missing: the bound number")) << log.lines()[0];
  EXPECT_TRUE(log.Contains("Doubled")) << log.lines()[0];
  EXPECT_TRUE(log.Contains("check_test.cpp:")) << log.lines()[0];
  int n = 21;
  bound = &n;
  EXPECT_EQ(Doubled(), 42);
  EXPECT_EQ(log.lines().size(), 1u) << "nothing said when it is there";
  bound = nullptr;
}

}  // namespace
