#include "keyset/keyset.h"

int keyset_main() { return 0; }
