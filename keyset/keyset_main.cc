/*
 * Runs the key recording dialogue and exits with its result, 0 or 1.
 */
#include "keyset/keyset.h"

int main() { return keyset_main(); }
