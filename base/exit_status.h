// Every way the program ends, with its exact message and exit code.  Each
// of them restores the terminal (the platform exit hooks) before leaving.
#pragma once

// Exit codes.
constexpr int kExitError = 255;         // usage, menu-file errors, bad menu names
constexpr int kExitNoMemory = 3;        // memory exhausted while reading menu files
constexpr int kExitRunnerNoMemory = 1;  // xsystem could not allocate

// Messages (Shift-JIS / ASCII bytes, written as they are).
inline constexpr char kMsgMenumaxOver[] = "MENUMAX over!\r\n";
inline constexpr char kMsgAbnormal[] = "\r\nabnormal program termination\r\n";
inline constexpr char kMsgOpenError[] = "\nmopen error. (%s)\a  \n";
inline constexpr char kMsgInvalidJump[] = "\nInvalid menu name. %s (%c%s->%c%s)\a\n";
inline constexpr char kMsgInvalidName[] = "\r Invalid menu name (%s).\r\n";
inline constexpr char kMsgFileError[] = "%s(%d) %s %s\n";
inline constexpr char kMsgReturnCode[] = "\nreturn code %d\n";
inline constexpr char kMsgEndOfInput[] = "\nend of key input\n";
inline constexpr char kMsgCannotMoveCursor[] = "menu: the terminal (%s) cannot move the cursor\n";

// Restores the terminal, writes the message (may be null) to standard
// error and ends the process with the code.
[[noreturn]] void exit_with_message(int code, const char* message);
[[gnu::format(printf, 2, 3)]] [[noreturn]] void exit_with_format(int code, const char* format, ...);

// The normal end of the run: restores the terminal and exits.
[[noreturn]] void exit_program(int code);

// Memory has run out: restores the terminal, writes "abnormal program
// termination" and exits with kExitNoMemory.  A reserve set aside by
// install_out_of_memory_exit is given back first, so that putting the
// terminal back has the memory it needs.
[[noreturn]] void exit_out_of_memory();

// Every failed operator new from here on ends through exit_out_of_memory.
void install_out_of_memory_exit();
