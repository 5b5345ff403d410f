/*
 * Sets two signal dispositions for the whole process; an ignored SIGINT would pass through exec to
 * children unless their start resets it.
 */
#include "platform/signals.h"

#include <csignal>

namespace platform {

void ignore_interrupt_signal() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void default_child_signal() {
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
}

}  // namespace platform
