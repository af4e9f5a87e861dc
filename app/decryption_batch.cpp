#include "app/decryption_batch.h"

#include <algorithm>
#include <exception>
#include <string>

#include "app/batch_run.h"
#include "app/batch_support.h"
#include "app/copy_layout.h"
#include "app/language.h"
#include "app/rows_ahead.h"
#include "container/container.h"
#include "container/format.h"
#include "container/pipeline_threads.h"
#include "payload/payload_names.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/password.h"
#include "platform/paths.h"
#include "platform/shell_open.h"
#include "sealed/password_key.h"

namespace vm {
namespace {

enum class Step { kGoOn, kStop };

// The largest container decrypted ahead of its turn; only one of a single block is.
constexpr int64_t kSmallContainer = 1 << 20;

// The workers that containers of every level can have: the level of each is known only once
// it is read.
int WorkersForAnyLevel() {
  int workers = kMaxPipelineThreads;
  for (uint8_t level = 0; level <= 9; ++level) workers = std::min(workers, PipelineWorkers(level));
  return workers;
}

class DecryptionRun : public TBatchRun {
 public:
  DecryptionRun(const TDecryptionOptions& options, TBatchView& view, TBatchState& state,
                const Language& language)
      : TBatchRun(view, state, language, state.DecryptionCancelled),
        options_(options),
        copies_(options.Files, options.OutputDir) {}

  TBatchResult Run() {
    Begin(static_cast<int>(options_.Files.size()));
    try {
      view_.SetSummaryText(S(22) + std::to_string(rows_) + S(23));
      view_.Pump();
      candidates_ = platform::PasswordBytesForDecryption(options_.Password.str());
      if (!options_.DecryptOriginals && !platform::IsFolder(options_.OutputDir)) {
        platform::ForceDirectories(options_.OutputDir);
      }
      // Small rows are decrypted ahead of their turn, several at once.
      std::optional<TRowsAhead<TRowMadeAhead>> ahead;
      if (const int workers = RowsAheadWorkers(WorkersForAnyLevel()); workers > 1 && rows_ > 1) {
        ahead.emplace(
            rows_, workers, [this](int index, TRowMadeAhead& made) { return Claim(index, made); },
            [this](TRowMadeAhead& made) { DecryptAhead(made); });
      }
      for (const TFileEntry& row : options_.Files) {
        view_.SetSummaryText(S(24) + std::to_string(rows_) + S(25));
        if (state_.DecryptionCancelled) break;
        state_.ErrorOccured = false;
        const std::string source = row.FullPath();
        TRowMadeAhead* made = ahead ? &ahead->Next() : nullptr;
        if (!platform::IsRegularFile(source)) {
          view_.RowPassedOver(source, TPassedOver::kMissing);
        } else if (Row(row, source, made) == Step::kStop) {
          return Stop();
        }
        if (ahead) ahead->Done();
        ++result_.Position;
        view_.SetTotalProgress(result_.Position, totalMaximum_);
        view_.SetSummaryText(S(39) + std::to_string(result_.Done) + S(40) + std::to_string(rows_) +
                             S(41));
        view_.Pump();
      }
      return EndOfRun(S(42), S(26));
    } catch (const std::exception& e) {
      // Nothing above is expected to raise; should it, the run still ends cleanly.
      view_.Warn(e.what(), false);
      return Stop();
    }
  }

 private:
  // Claims row `index` ahead of its turn: locks its names as its turn would. A row whose source
  // is no plain file or whose output folder does not exist yet (its turn makes it, and a name's
  // lock depends on its folder) is left to its turn, and the rows after it wait for that.
  bool Claim(int index, TRowMadeAhead& made) const {
    const TFileEntry& row = options_.Files[static_cast<std::size_t>(index)];
    const std::string source = row.FullPath();
    const std::string name = CutLastFour(row.Name);
    const std::optional<platform::EntryInfo> entry = platform::LookUpEntry(source);
    const std::string folder = options_.DecryptOriginals ? row.Folder : copies_.FolderFor(row);
    if (name.empty() || !entry || entry->kind != platform::EntryKind::kRegular ||
        !platform::IsFolder(folder) || !ClaimLocks({source, folder + name}, made)) {
      return false;
    }
    made.sourcePath = source;
    made.outputPath = folder + name;
    made.small = entry->size <= kSmallContainer;
    return true;
  }

  // On a worker: what the row's turn would do up to the naming of its output.
  void DecryptAhead(TRowMadeAhead& made) const {
    if (made.locks.empty() || !made.small) return;
    const ECLOneWorkerOnThisThread oneWorker;
    try {
      const std::optional<platform::EntryInfo> entry = platform::LookUpEntry(made.sourcePath);
      if (!entry) return;
      made.source = *entry;
      made.times = platform::GetFileTimes(made.sourcePath);
      made.sourceEncrypted = ECLIsEncryptedFile(made.sourcePath);
      if (made.sourceEncrypted) {
        if (!ECLDecodeToOutput(made.sourcePath, made.outputPath, candidates_, made.Recorder(),
                               &made.output)) {
          return;
        }
        made.outputEncrypted = ECLIsEncryptedFile(made.output.working_path());
        if (options_.DecryptOriginals) made.FlushOutput();
      }
      made.made = true;
    } catch (const std::exception&) {
      // The row's turn does it again and meets the failure itself.
      made.output.Discard();
    }
  }

  Step Row(const TFileEntry& row, const std::string& source, TRowMadeAhead* ahead) {
    StatusOfFile(TBatchText::kDecryptingFile, source);
    // A name of four characters or fewer leaves no name to decrypt to.
    const std::string name = CutLastFour(row.Name);
    if (name.empty()) return Step::kGoOn;
    const std::string output = options_.DecryptOriginals
                                   ? row.Folder + name
                                   : copies_.MadeFolderFor(row) + name;
    if (OutputWrittenEarlier(output, source)) return Step::kGoOn;
    std::vector<platform::PathLock> locks;
    if (ahead && !ahead->locks.empty()) {
      locks = std::move(ahead->locks);
    } else if (!LockRow(source, {source, output}, locks)) {
      return Step::kGoOn;
    }
    // Another run may have finished with the file while this one waited for its turn.
    if (!platform::IsRegularFile(source)) {
      view_.RowPassedOver(source, TPassedOver::kMissing);
      return Step::kGoOn;
    }
    if (platform::FileExists(output) &&
        !view_.Confirm(S(27) + CR + CR + output + CR + CR + S(28) + CR + S(29))) {
      return Step::kStop;
    }
    platform::FileTimes times;
    // What was made ahead serves while the source is what it was as it was read.
    TRowMadeAhead* made = nullptr;
    bool takenOver = false;
    try {
      made = ahead && ahead->StillFits(source) ? ahead : nullptr;
      // Taken before the container is read, which may move its access time.
      times = made ? made->times : platform::GetFileTimes(source);
      if (!(made ? made->sourceEncrypted : ECLIsEncryptedFile(source))) {
        view_.RowPassedOver(source, TPassedOver::kNotEncrypted);
        return Step::kGoOn;
      }
      if (made) {
        takenOver = TakeOver(*made);
      } else {
        ECLDecompressAndDecryptHugeFileWithCandidates(source, output, candidates_, progress_);
      }
    } catch (const std::exception& e) {
      if (dynamic_cast<const format::EPasswordRefused*>(&e)) ++result_.PasswordRefused;
      if (!view_.Confirm(S(32) + CR + CR + source + CR + CR + S(33) + CR + CR + S(34) + CR + S(35) +
                         CR + CR + e.what())) {
        ++result_.Failed;
        return Step::kStop;
      }
      state_.ErrorOccured = true;
      ++result_.Failed;
    }
    try {
      if (state_.ErrorOccured || !platform::FileExists(output) ||
          (takenOver ? made->outputEncrypted : ECLIsEncryptedFile(output))) {
        NoteRowCut();
        return Step::kGoOn;
      }
      NoteOutput(output, source);
      platform::SetFileTimes(output, times);
      view_.Pump();
      ++result_.Done;
      if (options_.OpenAfter) {
        if (options_.DeleteAfterAccess && !options_.DecryptOriginals) {
          platform::ShellOpenAndWait(
              output, [this] { view_.Pump(); }, options_.WaitTiming);
          try {
            ShredInBatch(output, options_.ShredLevel, ShredStatus(), view_, state_);
          } catch (const TShredIncomplete& e) {
            WarnShredIncomplete(output, e);
          }
        } else {
          platform::ShellOpen(output);
        }
      }
      if (options_.DecryptOriginals) {
        // The plain file must be on the disk before the container goes.
        FlushToDisk(output, takenOver && made->outputOnDisk);
        platform::ClearFileAttributes(source);
        platform::DeleteFile(source);
      }
    } catch (const std::exception& e) {
      FailRowAfterOutput(source, e.what());
    }
    return Step::kGoOn;
  }

  std::string ShredStatus() const {
    return TBatchRun::ShredStatus(options_.ShredLevel, 36, 37, 38);
  }

  const TDecryptionOptions& options_;
  const TCopyLayout copies_;
  std::vector<SecretBytes> candidates_;
};

}  // namespace

TBatchResult RunDecryptionBatch(const TDecryptionOptions& options, TBatchView& view,
                                TBatchState& state, const Language& language) {
  const sealed::PasswordKeyCache::Run keys;
  const platform::PathLock::Session locks;
  return DecryptionRun(options, view, state, language).Run();
}

}  // namespace vm
