// The standard error stream (handle 2).  Every message of the program goes
// through here, so that the console encoding can be applied in one place.
#pragma once

#include <cstddef>

namespace platform {

void error_write(const char* bytes, size_t length);
void error_puts(const char* text);
[[gnu::format(printf, 1, 2)]] void error_printf(const char* format, ...);

// Replaces the byte sink (the console encoding installs a converting one;
// tests install a capture).  Null puts back the plain write to handle 2.
using ErrorSink = void (*)(const char* bytes, size_t length);
void set_error_sink(ErrorSink sink);

// Writes the bytes whole to the standard error stream itself, past any
// sink (what a sink uses to pass its bytes on).
void error_write_direct(const char* bytes, size_t length);

// Writes the bytes whole to the standard output stream, unbuffered.
void output_write(const char* bytes, size_t length);

}  // namespace platform
