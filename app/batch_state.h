// The run state of the main window that the batches and the wizard share, and the outcome of a
// run.
#pragma once

namespace vm {

// The progress bar that the secure deletion reports to.
enum TProgressBarId { pbFile, pbTotal };

struct TBatchState {
  // True from the start of a run to its end; the wizard does not switch pages meanwhile.
  bool InProgress = false;
  // Set by the cancel buttons during a run; the batches look at them between steps and in
  // their progress callbacks.
  bool EncryptionCancelled = false;
  bool DecryptionCancelled = false;
  // Cleared at the start of every row; set when the row failed or the user cancelled. A row's
  // output is used only while it is clear.
  bool ErrorOccured = false;
  TProgressBarId CurrentProgressBar = pbFile;
};

// A click on the cancel button of a running encryption or decryption.
inline void CancelEncryption(TBatchState& state) {
  state.EncryptionCancelled = true;
  state.ErrorOccured = true;
}
inline void CancelDecryption(TBatchState& state) {
  state.DecryptionCancelled = true;
  state.ErrorOccured = true;
}

// What a run came to, for front ends that report it (the command-line tool's exit code).
struct TBatchResult {
  int Rows = 0;             // rows in the list
  int Position = 0;         // rows handled
  int Done = 0;             // rows (archive mode: ZIP entries) that produced their final output
  int Failed = 0;           // rows that failed (skipped rows are not failures)
  int PasswordRefused = 0;  // of the failed rows, those whose password the container refused
  bool Stopped = false;     // the run was stopped (declined overwrite, cancel, archive failure)
  bool Cancelled = false;   // the user cancelled
};

}  // namespace vm
