#include "platform/signals.h"

#include <csignal>

namespace platform {

void ignore_interrupt_signal() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace platform
