#include <new>

#include "base/exit_status.h"
#include "menu/startup/startup.h"
#include "platform/stack_reserve.h"

// Memory that runs out where no new handler is asked (a size the allocator
// refuses outright) ends the same way as any other shortage.
int main(int argc, char** argv) {
  platform::reserve_stack(platform::kStackReserve);
  try {
    return menu_main(argc, argv);
  } catch (const std::bad_alloc&) {
    exit_out_of_memory();
  }
}
