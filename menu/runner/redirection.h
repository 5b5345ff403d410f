// The handle work around the start of each stage: the pipe ends that join
// it to its neighbours, its redirections to files, its n>&m duplications,
// and putting every handle back afterwards.
//
// A saved handle is a private copy of the handle's previous target,
// platform::kHandleClosed when the handle was not open before (restoring
// then closes it), or -1 for nothing to restore.
#pragma once

#include "menu/runner/command_stage.h"
#include "menu/runner/run_state.h"
#include "platform/file_handles.h"

// The ends of the system's pipes that a stage starts on: the one the stage
// before writes into, and the one the stage after reads; -1 where there is
// none.  They belong to the caller.
struct StagePipes {
  int input = -1;
  int output = -1;
};

// Points handles 0 to 9 where the stage asks, as a shell does: the pipe
// ends first, then the stage's own '<' and '>' or '>>' files in their
// place, then its duplications in ascending order, each copying its source
// as it stands at that moment (a duplication from a closed handle leaves
// the target as it was).  Every descriptor that this takes (a saved copy
// of each handle that changes) is taken before any file is opened, so a
// stage refused for want of descriptors has created or emptied no file;
// the output file is opened last.  False, with the reason in the run's
// failure_text, when a handle could not be set up; put_back_handles then
// undoes what was done.
bool set_up_handles(RunState& state, CommandStage* stage, StagePipes pipes);

// Puts back every handle that set_up_handles changed.
void put_back_handles(CommandStage* stage);

// Puts the saved target back onto the handle; always returns -1, so that
// a slot can be emptied in the same statement.
int restore_handle(int saved, int handle);
