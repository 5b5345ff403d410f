#include "platform/process.h"

namespace platform {

namespace {

void do_nothing() {}

// Around every child: the console is handed over and taken back whoever starts it.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
ChildHook before_hook = do_nothing;
ChildHook after_hook = do_nothing;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

}  // namespace

void set_child_hooks(ChildHook before_child, ChildHook after_child) {
  before_hook = before_child != nullptr ? before_child : do_nothing;
  after_hook = after_child != nullptr ? after_child : do_nothing;
}

void run_before_child_hook() { before_hook(); }

void run_after_child_hook() { after_hook(); }

}  // namespace platform
