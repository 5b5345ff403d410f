/*
 * Calls the installed new handler at most once, without a retry.
 */
#include "platform/out_of_memory.h"

#include <new>

namespace platform {

void out_of_memory() {
  if (std::new_handler handler = std::get_new_handler()) handler();
  throw std::bad_alloc();
}

}  // namespace platform
