// The handle work around each stage: redirections to files, the pipe files
// that carry one stage's output to the next, the n>&m duplications, and
// putting every handle back afterwards.
//
// A saved handle is a private copy of the handle's previous target,
// platform::kHandleClosed when the handle was not open before (restoring
// then closes it), or -1 for nothing to restore.
#pragma once

#include "menu/runner/command_stage.h"
#include "menu/runner/run_state.h"
#include "platform/file_handles.h"

// The functions below note what they could not do in the run's
// failure_text.
//
// A name in the pipe file directory (TMP, else TMPDIR, else the run's
// default directory, an empty value counting as unset; a relative one
// taken from the current directory now) made from a template ending in six
// X, the X drawn at random, naming no file at this moment; null when no
// such name was found or the run's memory failed.  The caller frees it.
char* make_temp_name(RunState& state, const char* name_template);

// Points the handle at the file opened with the mode; returns the saved
// handle, or -1 (handle unchanged, the failure noted) when the file did
// not open or the handle could not be saved.
int redirect_handle(RunState& state, const char* path, platform::HandleMode mode, int handle);

// Points the handle at an already opened file (taking the file over); -1
// when file is -1 or the handle could not be saved (noted under the name).
int attach_handle(RunState& state, int file, int handle, const char* name);

// Puts the saved target back onto the handle; always returns -1, so that
// a slot can be emptied in the same statement.
int restore_handle(int saved, int handle);

// A duplication onto a closed handle leaves the target as it was; false
// (the failure noted) when a handle could not be saved, the duplications
// after it then not done.  undo_handle_map undoes what was done.
bool apply_handle_map(RunState& state, CommandStage* stage);
void undo_handle_map(CommandStage* stage);

// One of the two pipe files of a command line.  The file is created
// exclusively, mode 0600, before the first stage runs (a name found taken
// moves on to a new random one) and reopened, without following links,
// after that.
struct PipeFile {
  char* name;    // null when no name could be made
  bool created;  // this call created the file
};

PipeFile pipe_file_begin(RunState& state, const char* name_template);
// Creates the file; false (the failure noted) when it cannot be made.
bool pipe_file_create(RunState& state, PipeFile& pipe);
// The opened file for writing (emptied) or reading, or -1 (noted).
int pipe_file_open_output(RunState& state, const PipeFile& pipe);
int pipe_file_open_input(RunState& state, const PipeFile& pipe);
// Deletes the file when this call created it and releases the name.
void pipe_file_end(PipeFile& pipe);

// The four saved-handle slots of a command line, in their order.
struct HandleSlots {
  int pipe_output = -1;  // saved handle 1
  int input = -1;        // saved handle 0
  int output = -1;       // saved handle 1
  int pipe_input = -1;   // saved handle 0
};
