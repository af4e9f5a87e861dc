// What an encryption run and a decryption run share: the view, the run state, the texts, the
// progress callback with its total-bar range, the outcome, and the three ways a run ends.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "app/batch_state.h"
#include "app/batch_support.h"
#include "app/batch_view.h"
#include "app/language.h"
#include "app/rows_ahead.h"
#include "platform/path_lock.h"
#include "shredder/file_shredder.h"

namespace vm {

class TBatchRun {
 protected:
  // `cancelled` is the run state's cancel flag of this direction.
  TBatchRun(TBatchView& view, TBatchState& state, const Language& language, bool& cancelled)
      : view_(view),
        state_(state),
        language_(language),
        cancelled_(cancelled),
        progress_(MakeBatchProgressCallback(view, state, totalOffset_, totalMaximum_)) {}

  // Starts a run over `rows` rows: both bars at their start, InProgress set.
  void Begin(int rows) {
    rows_ = rows;
    result_.Rows = rows;
    view_.SetFileProgress(0, 100);
    totalOffset_ = 0;
    totalMaximum_ = rows;
    view_.SetTotalProgress(0, totalMaximum_);
    state_.InProgress = true;
  }

  const std::string& S(int n) const { return language_.Str(n); }

  // The status line while `text` is done to the file `path`.
  void StatusOfFile(TBatchText text, const std::string& path) {
    view_.WorkingOn(path);
    view_.SetStatusText(FillIn(BatchText(language_, text), {path}), TStatusFit::kEllipsisLess10);
    view_.Pump();
  }

  // A row whose output was made but whose follow-up step (times, attributes, shredding, the
  // program) failed; `cause` is the failed step's own message.
  void FailRowAfterOutput(const std::string& source, const std::string& cause) {
    view_.Warn(S(69) + CR + CR + source + CR + CR + cause, false);
    state_.ErrorOccured = true;
    ++result_.Failed;
  }

  // A run never overwrites what it wrote itself (two sources that map to one output, such as
  // "a.vma" and "a.VMA"): true, after a warning naming both rows and counting this row as
  // failed, when `output` was written earlier in this run from another source.
  bool OutputWrittenEarlier(const std::string& output, const std::string& source) {
    const auto earlier = written_.find(output);
    if (earlier == written_.end() || earlier->second == source) return false;
    view_.Warn(BatchText(language_, TBatchText::kOutputOfEarlierRow) + CR + CR + source + CR +
                   earlier->second + CR + CR + output,
               false);
    state_.ErrorOccured = true;
    ++result_.Failed;
    return true;
  }
  // Locks the names a row reads and writes for as long as `locks` lives, so that no other run
  // (nor another row) works on them meanwhile. False, after a warning naming the file and with
  // the row counted as failed, when another run holds one of them or the lock cannot be taken.
  bool LockRow(const std::string& source, std::initializer_list<std::string> names,
               std::vector<platform::PathLock>& locks) {
    try {
      for (const std::string& name : names) {
        std::optional<platform::PathLock> lock = platform::PathLock::TryAcquire(name);
        if (!lock) {
          locks.clear();
          view_.Warn(BatchText(language_, TBatchText::kInUseByOtherRun) + CR + CR + name, false);
          state_.ErrorOccured = true;
          ++result_.Failed;
          return false;
        }
        locks.push_back(std::move(*lock));
      }
      return true;
    } catch (const std::exception& e) {
      locks.clear();
      FailRowAfterOutput(source, e.what());
      return false;
    }
  }

  // Shows the progress calls that an operation made ahead of the row's turn made, as the
  // operation would have shown them at its turn. False when the callback asked to stop before
  // the last of them: the operation would have stopped there.
  bool ReplayProgress(const std::vector<double>& calls) {
    for (std::size_t i = 0; i < calls.size(); ++i) {
      bool abort = false;
      progress_(nullptr, calls[i], abort);
      // As in the operation itself, a stop asked for at its last block comes too late.
      if (abort && i + 1 < calls.size()) return false;
    }
    return true;
  }

  // Gives the output made ahead its name at the row's turn, after showing its progress; false,
  // with the output dropped, when a stop at that progress would have stopped the operation.
  // Raises the operation's failure to write it.
  bool TakeOver(TRowMadeAhead& made) {
    if (!ReplayProgress(made.progress)) {
      made.output.Discard();
      return false;
    }
    ECLCommitOutput(made.output);
    return true;
  }

  // Locks the names a row claims ahead of its turn, in row order; false, with none held, when
  // one of them is taken (by an earlier row still in hand, or by another run) or the lock
  // cannot be taken, and the row's turn must lock them itself.
  static bool ClaimLocks(std::initializer_list<std::string> names, TRowMadeAhead& made) {
    try {
      for (const std::string& name : names) {
        std::optional<platform::PathLock> lock = platform::PathLock::TryAcquire(name);
        if (!lock) break;
        made.locks.push_back(std::move(*lock));
      }
      if (made.locks.size() == names.size()) return true;
    } catch (const std::exception&) {
    }
    made.locks.clear();
    return false;
  }

  // A shredding that stopped part-way: `file` was not deleted, and the warning says where what is
  // left of it is kept.
  void WarnShredIncomplete(const std::string& file, const TShredIncomplete& e) {
    view_.Warn(BatchText(language_, TBatchText::kShredIncomplete) + CR + CR + file + CR +
                   e.KeptAs() + CR + CR + e.what(),
               false);
    state_.ErrorOccured = true;
    ++result_.Failed;
  }

  void NoteOutput(const std::string& output, const std::string& source) {
    written_.emplace(output, source);
  }

  // The status line while shredding at `level`: message `normal`, `higher` or `highest`.
  std::string ShredStatus(TSecurityLevel level, int normal, int higher, int highest) const {
    switch (level) {
      case slHigher:
        return S(higher);
      case slHighest:
        return S(highest);
      default:
        return S(normal);
    }
  }

  // True when a cancel kept a row from its end or rows from being handled. A cancel that came
  // only after the last row had finished changes nothing of the run.
  bool CancelTookEffect() const {
    return cancelled_ && (rowCutByCancel_ || result_.Position < rows_);
  }

  // Called where a row ends early: the cancel (if set) is what cut it.
  void NoteRowCut() {
    if (cancelled_) rowCutByCancel_ = true;
  }

  // Every way out: the view's end of run, the cancel flag and InProgress cleared.
  void Finish() {
    view_.EndOfRun(S(30));
    result_.Cancelled = result_.Cancelled || CancelTookEffect();
    cancelled_ = false;
    state_.InProgress = false;
  }

  // A run that went through its rows, or that a cancel ended between rows: then the summary
  // `cancelledText` is all that is said of its end.
  TBatchResult EndOfRun(const std::string& status, const std::string& cancelledText) {
    const bool cancelled = CancelTookEffect();
    Finish();
    if (cancelled) {
      // Said once, in the summary; the total bar shows the rows that were done.
      view_.SetSummaryText(cancelledText);
      view_.SetStatusText("", TStatusFit::kAsIs);
      if (rowsOnTotalBar_) view_.SetTotalProgress(result_.Done, totalMaximum_);
    } else {
      view_.SetStatusText(status, TStatusFit::kAsIs);
    }
    view_.Pump();
    return result_;
  }

  // A run stopped by a declined overwrite, a cancel or a failed archive step.
  TBatchResult Stop() {
    result_.Cancelled = result_.Cancelled || cancelled_;
    Finish();
    view_.SetSummaryText(S(31));
    result_.Stopped = true;
    view_.Pump();
    return result_;
  }

  TBatchView& view_;
  TBatchState& state_;
  const Language& language_;
  bool& cancelled_;
  int totalOffset_ = 0;
  int totalMaximum_ = 0;
  // The total bar counts rows (the per-file modes), not the steps of the archive mode.
  bool rowsOnTotalBar_ = true;
  const TECLProgressEvent progress_;
  int rows_ = 0;
  bool rowCutByCancel_ = false;
  TBatchResult result_;
  std::map<std::string, std::string> written_;
};

}  // namespace vm
