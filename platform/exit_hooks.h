// An undo stack of things to put back before the process ends: the
// terminal's mode, the keypad, the cursor, the saved environment.  Every
// way out of the program runs it once, the normal end, the fatal exits, and
// the signal handlers (which only run the hooks marked signal-safe).
#pragma once

namespace platform {

using ExitHook = void (*)();

// Pushes a hook; hooks run in the reverse order of registration.
// signal_safe hooks are also run from a fatal signal handler and must use
// only async-signal-safe calls.
void push_exit_hook(ExitHook hook, bool signal_safe);

// Runs every hook not yet run, newest first.  Safe to call more than once.
void run_exit_hooks();

// The part that a signal handler may run.
void run_signal_safe_exit_hooks();

// Forgets every hook (tests).
void clear_exit_hooks();

}  // namespace platform
