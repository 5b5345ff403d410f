// Starting one stage: internal commands and batch files go to the command
// interpreter, programs are searched for along PATH and started directly,
// cd and chdir are done by the shell itself.  A stage is started and later
// waited for, so that the stages of a pipeline run at the same time.
//
// Run results: 0 or more, the program ran (its exit code); -1, no program
// file was found or it did not start; -2, the command needed the
// interpreter, which did not start.  A stage that does not start says why
// on standard error, as a shell does ("menu: prog: command not found").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "menu/runner/command_stage.h"

inline constexpr int kRunNotFound = -1;
inline constexpr int kRunNoInterpreter = -2;

// The commands that only the command interpreter knows, in match order.
inline constexpr const char* internal_commands[] = {
    // word
    "dir",    "type", "rem",  "ren",   "rename", "erase", "del", "copy",  "pause", "date",   "time",
    "ver",    "vol",  "cd",   "chdir", "md",     "mkdir", "rd",  "rmdir", "break", "verify", "set",
    "prompt", "path", "exit", "ctty",  "echo",   "if",    "for", "cls",   "goto",  "shift",
};

// The table word that the program word names (DIR, dir/w, cd.., echo.), or
// null when it names none.
const char* internal_command_match(const char* word);
bool is_internal_command(const char* word);

// The extension of a program word: from the first '.' after its last
// directory separator; null when there is none.
const char* program_extension(const char* word);

// The search path: one candidate for each PATH element: the element, a
// separator unless it ends in one, the word.  An empty element (a leading
// or trailing ':', or "::") gives the bare word, that is the current
// directory, as "." does.
struct PathSearch {
  const char* word;
  const char* next_element;  // null when PATH is used up (or unset)
};
PathSearch path_search_begin(const char* word, const char* path_variable);
// Writes the next candidate into the buffer; false at the end.  Candidates
// that do not fit the buffer are passed over.
bool path_search_next(PathSearch& search, char* buffer, size_t size);

// The name the shell's own messages begin with.
inline constexpr char kShellName[] = "menu";

// Why a stage did not start: the first program file that was found and
// refused to run, with the system's text.
struct StartFailure {
  bool noted = false;
  std::string path;
  std::string reason;
};

// One stage being started: the stage, the arguments that a program
// started directly gets, why it did not start, and the child once it has.
struct StageRun {
  const CommandStage& stage;
  const std::vector<std::string>& arguments;
  StartFailure start_failure;
  bool started = false;
  long child = 0;
  std::string started_path;
};

// How a stage's start went: a child to wait for, or its run result at once
// (cd, or a stage that did not start, which has been told).
struct StageStart {
  bool started = false;
  long child = 0;
  int result = kRunNotFound;  // when nothing was started
  std::string path;           // the file started, for a wait that fails
};

// Starts the stage; a program started directly gets the arguments given,
// which the caller takes with program_arguments before it carries out the
// stage's redirections, as a shell expands a command's words first.  The
// search functions give 0 once a child has started (in the run), else the
// run result.
StageStart start_stage(const CommandStage& stage, const std::vector<std::string>& arguments);
// The stage's run result: its child's exit code once it has ended (a wait
// that fails is told and gives -1), or the result it had at once.
int finish_stage(const StageStart& start);
int run_with_extensions(const char* base_name, StageRun& run);
int run_via_interpreter(StageRun& run);
char switch_character();
// The command interpreter: COMSPEC, else the system's shell.
const char* command_interpreter();

// cd and chdir: table_word is the internal command that the program word
// begins with.  Without a directory the current one is written to handle 1.
int run_change_directory(const CommandStage* stage, const char* table_word);
