// Storing a chosen value into a file or a variable.
#pragma once

#include <string>

#include "base/environment.h"

// What a store came to: its code, and when it failed the message to show
// the user (to be answered by a key before the menus come back).
struct StoreResult {
  int code = 0;         // 0 done (or nothing to do); -1, -2, -3 as below
  std::string message;  // empty when code is 0
};

// Stores `value` as an item's store option `target` says: ">file" writes,
// ">>file" appends (a file part env_mark NAME names the file through the
// variable NAME), env_mark NAME sets the variable in the own and the parent
// environment.  Codes: 0 done, or nothing to do; -1 the file did not open
// or take the value; -2 the own environment is full; -3 the parent
// environment failed.  Nothing is shown here.
StoreResult store_chosen_value(const char* target, const char* value, char env_mark);
