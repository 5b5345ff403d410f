/*
 * Keeps a fixed stack of callbacks and unwinds it from the newest down; both runners share one
 * flag, so a hook that starts another run gets an immediate return.
 */
#include "platform/exit_hooks.h"

#include <csignal>

namespace platform {
namespace {

constexpr int kMaxHooks = 16;

struct Slot {
  ExitHook hook;
  bool signal_safe;
};

// Run at exit and by the fatal-signal handlers.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
Slot hooks[kMaxHooks];
volatile sig_atomic_t hook_count = 0;
volatile sig_atomic_t running = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

void push_exit_hook(ExitHook hook, bool signal_safe) {
  if (hook_count < kMaxHooks) {
    hooks[hook_count] = {hook, signal_safe};
    hook_count = hook_count + 1;
  }
}

void run_exit_hooks() {
  if (running) return;
  running = 1;
  while (hook_count > 0) {
    // Taken off before the call, so a hook that never returns is already off the stack.
    hook_count = hook_count - 1;
    hooks[hook_count].hook();
  }
  running = 0;
}

void run_signal_safe_exit_hooks() {
  if (running) return;
  running = 1;
  for (int i = hook_count - 1; i >= 0; --i) {
    if (hooks[i].signal_safe) hooks[i].hook();
  }
  // The flag stays set here, so later runs of either kind do nothing.
  hook_count = 0;
}

void clear_exit_hooks() { hook_count = 0; }

}  // namespace platform
