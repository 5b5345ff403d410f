/*
 * Checks the process-wide list of exit hooks through a string to which each hook adds its digit.
 */
#include "platform/exit_hooks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string order;
void first() { order += "1"; }
void second() { order += "2"; }

TEST(ExitHooks, RunNewestFirstAndOnlyOnce) {
  platform::clear_exit_hooks();
  order.clear();
  platform::push_exit_hook(first, true);
  platform::push_exit_hook(second, false);
  platform::run_exit_hooks();
  platform::run_exit_hooks();
  EXPECT_EQ(order, "21");
}

// The hook pushed with false is skipped, and the later normal run adds nothing: the signal path
// uses up the whole list.
TEST(ExitHooks, SignalPathRunsOnlySafeHooks) {
  platform::clear_exit_hooks();
  order.clear();
  platform::push_exit_hook(first, true);
  platform::push_exit_hook(second, false);
  platform::run_signal_safe_exit_hooks();
  platform::run_exit_hooks();
  EXPECT_EQ(order, "1");
}

}  // namespace
