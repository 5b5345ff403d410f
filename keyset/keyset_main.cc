/*
 * Runs the keyset program, with keyset_main's result as the exit status.
 */
#include "keyset/keyset.h"

int main(int argc, char** argv) { return keyset_main(argc, argv); }
