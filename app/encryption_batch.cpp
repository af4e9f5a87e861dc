#include "app/encryption_batch.h"

#include <exception>
#include <optional>
#include <string>

#include "app/batch_run.h"
#include "app/batch_support.h"
#include "app/copy_layout.h"
#include "app/compression_levels.h"
#include "app/rows_ahead.h"
#include "app/language.h"
#include "app/zip_archive.h"
#include "container/container.h"
#include "container/pipeline_threads.h"
#include "payload/payload.h"
#include "payload/payload_names.h"
#include "platform/file.h"
#include "platform/file_attributes.h"
#include "platform/file_times.h"
#include "platform/password.h"
#include "platform/paths.h"
#include "platform/shred_io.h"
#include "platform/temp_folder.h"
#include "sealed/password_key.h"

namespace vm {
namespace {

enum class Step { kGoOn, kStop };

int64_t SizeOf(const std::string& path) {
  platform::File file = platform::File::OpenRead(path, false);
  return file ? file.Size() : -1;
}

class EncryptionRun : public TBatchRun {
 public:
  EncryptionRun(const TEncryptionOptions& options, TBatchView& view, TBatchState& state,
                const Language& language)
      : TBatchRun(view, state, language, state.EncryptionCancelled),
        options_(options),
        copies_(options.Files, options.OutputDir) {}

  TBatchResult Run() {
    Begin(static_cast<int>(options_.Files.size()));
    try {
      level_ = CompressionLevelFor(options_.Compression, options_.Priority);
      view_.SetSummaryText(S(43) + std::to_string(rows_) + S(44));
      view_.Pump();
      std::optional<SecretBytes> password =
          platform::PasswordBytesForEncryption(options_.Password.str());
      if (!password) {
        view_.Warn(BatchText(language_, TBatchText::kPasswordNotRepresentable), false);
        return Stop();
      }
      password_ = std::move(*password);
      return options_.Mode == EncryptionMode::kArchive ? Archive() : PerFile();
    } catch (const std::exception& e) {
      // Nothing above is expected to raise; should it, the run still ends cleanly.
      view_.Warn(e.what(), false);
      return Stop();
    }
  }

 private:
  std::string SingleFileStub() const {
    return options_.ProgramFolder + std::string(SingleFileStubName(options_.Target));
  }

  TBatchResult PerFile() {
    // Without the stub no self-decrypting program can be made: say so before any work is done,
    // the output folder's making included.
    if (options_.SelfExtracting && !platform::IsRegularFile(SingleFileStub())) {
      view_.Warn(BatchText(language_, TBatchText::kSfxStubMissing) + CR + CR + SingleFileStub(),
                 true);
      return Stop();
    }
    if (options_.Mode == EncryptionMode::kCopies && !platform::IsFolder(options_.OutputDir)) {
      platform::ForceDirectories(options_.OutputDir);
    }
    // Small rows are encrypted ahead of their turn, several at once.
    std::optional<TRowsAhead<TRowMadeAhead>> ahead;
    if (const int workers = RowsAheadWorkers(PipelineWorkers(level_)); workers > 1 && rows_ > 1) {
      ahead.emplace(
          rows_, workers, [this](int index, TRowMadeAhead& made) { return Claim(index, made); },
          [this](TRowMadeAhead& made) { EncryptAhead(made); });
    }
    for (const TFileEntry& row : options_.Files) {
      if (state_.EncryptionCancelled) break;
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
      view_.SetSummaryText(S(70) + std::to_string(result_.Done) + S(71) + std::to_string(rows_) +
                           S(58));
      view_.Pump();
    }
    return EndOfRun(S(73), S(31));
  }

  // The container of `row` in `folder`, the row's output folder.
  std::string ContainerOf(const TFileEntry& row, const std::string& folder) const {
    return folder + row.Name + std::string(kContainerSuffix);
  }

  // Claims row `index` ahead of its turn: locks its names as its turn would. A row whose source
  // is no plain file or whose output folder does not exist yet (its turn makes it, and a name's
  // lock depends on its folder) is left to its turn, and the rows after it wait for that.
  bool Claim(int index, TRowMadeAhead& made) const {
    const TFileEntry& row = options_.Files[static_cast<std::size_t>(index)];
    const std::string source = row.FullPath();
    const std::optional<platform::EntryInfo> entry = platform::LookUpEntry(source);
    const std::string folder =
        options_.Mode == EncryptionMode::kOriginals ? row.Folder : copies_.FolderFor(row);
    if (!entry || entry->kind != platform::EntryKind::kRegular || !platform::IsFolder(folder)) {
      return false;
    }
    const std::string container = ContainerOf(row, folder);
    if (!ClaimLocks({source, container, SelfExtractingProgramPath(container, options_.Target)},
                    made)) {
      return false;
    }
    made.sourcePath = source;
    made.outputPath = container;
    made.small = entry->size <= ECLChunkSize(level_);
    return true;
  }

  // On a worker: what the row's turn would do up to the naming of its container.
  void EncryptAhead(TRowMadeAhead& made) const {
    if (made.locks.empty() || !made.small) return;
    const ECLOneWorkerOnThisThread oneWorker;
    try {
      made.times = platform::GetFileTimes(made.sourcePath);
      const std::optional<platform::EntryInfo> entry = platform::LookUpEntry(made.sourcePath);
      if (!entry) return;
      made.source = *entry;
      made.sourceEncrypted = ECLIsEncryptedFile(made.sourcePath);
      made.made = made.sourceEncrypted ||
                  ECLEncodeToOutput(made.sourcePath, made.outputPath, password_.str(), level_,
                                    made.Recorder(), options_.Container, &made.output);
      if (made.output && options_.Mode == EncryptionMode::kOriginals) made.FlushOutput();
    } catch (const std::exception&) {
      // The row's turn does it again and meets the failure itself.
      made.output.Discard();
    }
  }

  Step Row(const TFileEntry& row, const std::string& source, TRowMadeAhead* ahead) {
    StatusOfFile(TBatchText::kEncryptingFile, source);
    const std::string container = options_.Mode == EncryptionMode::kOriginals
                                      ? source + std::string(kContainerSuffix)
                                      : ContainerOf(row, copies_.MadeFolderFor(row));
    if (OutputWrittenEarlier(container, source)) return Step::kGoOn;
    std::vector<platform::PathLock> locks;
    if (ahead && !ahead->locks.empty()) {
      locks = std::move(ahead->locks);
    } else if (!LockRow(source,
                        {source, container, SelfExtractingProgramPath(container, options_.Target)},
                        locks)) {
      return Step::kGoOn;
    }
    // Another run may have finished with the file while this one waited for its turn.
    if (!platform::IsRegularFile(source)) {
      view_.RowPassedOver(source, TPassedOver::kMissing);
      return Step::kGoOn;
    }
    if (platform::FileExists(container) &&
        !view_.Confirm(S(59) + CR + CR + container + CR + CR + S(60) + CR + S(61))) {
      return Step::kStop;
    }
    try {
      // What was made ahead serves while the source is what it was as it was read.
      TRowMadeAhead* made = ahead && ahead->StillFits(source) ? ahead : nullptr;
      // Taken before the source is read, which may move its access time.
      const platform::FileTimes times = made ? made->times : platform::GetFileTimes(source);
      // What the source is as encoding begins: it is shredded only if it is still that.
      const std::optional<platform::EntryInfo> before =
          made ? made->source : platform::LookUpEntry(source);
      if (!before) {
        view_.RowPassedOver(source, TPassedOver::kMissing);
        return Step::kGoOn;
      }
      if (made ? made->sourceEncrypted : ECLIsEncryptedFile(source)) {
        view_.RowPassedOver(source, TPassedOver::kAlreadyEncrypted);
        return Step::kGoOn;
      }
      bool encoderFailed = false;
      bool written = false;
      try {
        written = made ? TakeOver(*made)
                       : ECLCompressAndEncryptHugeFile(source, container, password_.str(), level_,
                                                       progress_, options_.Container);
      } catch (const std::exception& e) {
        view_.Warn(S(62) + CR + CR + source + CR + CR + e.what(), false);
        state_.ErrorOccured = true;
        encoderFailed = true;
      }
      if (encoderFailed) ++result_.Failed;
      // The encoder tells whether it wrote the container, which is an encrypted one when it was
      // given a password: reading its header back would tell no more.
      if (state_.ErrorOccured || !written || password_.empty()) {
        NoteRowCut();
        return Step::kGoOn;
      }
      NoteOutput(container, source);
      if (options_.Mode == EncryptionMode::kOriginals && options_.VerifyBeforeShred &&
          !Verified(container, source)) {
        return Step::kGoOn;
      }
      platform::SetFileTimes(container, times);
      view_.Pump();
      std::string output = container;
      if (options_.SelfExtracting) {
        const std::string stub = SingleFileStub();
        if (platform::IsRegularFile(stub)) {
          const std::string program = SelfExtractingProgramPath(container, options_.Target);
          if (OutputWrittenEarlier(program, source)) {
            platform::DeleteFile(container);
            return Step::kGoOn;
          }
          if (!PayloadFits(SizeOf(container))) {
            view_.Warn(BatchText(language_, TBatchText::kPayloadTooLarge) + CR + CR + container,
                       false);
          } else {
            if (platform::FileExists(program) &&
                !view_.Confirm(S(63) + CR + CR + program + CR + CR + S(64) + CR + S(65))) {
              platform::DeleteFile(container);
              return Step::kStop;
            }
            MakeSelfExtractingProgram(stub, container, program);
            view_.Pump();
            platform::SetFileTimes(program, times);
            view_.Pump();
            platform::DeleteFile(container);
            NoteOutput(program, source);
            output = program;
          }
        }
      }
      if (options_.Mode == EncryptionMode::kOriginals) {
        if (ChangedSince(*before, source)) {
          platform::DeleteFile(output);
          view_.Warn(BatchText(language_, TBatchText::kChangedWhileEncrypted) + CR + CR + source,
                     false);
          state_.ErrorOccured = true;
          ++result_.Failed;
          return Step::kGoOn;
        }
        // The encrypted form must be on the disk before the only plain copy goes.
        FlushToDisk(output, made && made->outputOnDisk && output == container);
        try {
          ShredInBatch(source, options_.ShredLevel, ShredStatus(), view_, state_, &*before);
        } catch (const TShredIncomplete& e) {
          // The container is whole and verified: the row is done, with what is left said.
          WarnShredIncomplete(source, e);
        } catch (const platform::FileHasOtherLinks& e) {
          // Overwriting would destroy the data of the other names too: only this name goes.
          if (!platform::DeleteFile(source)) throw;
          view_.Warn(BatchText(language_, TBatchText::kOtherLinksKeepPlainData) + CR + CR + source,
                     false);
        }
      }
      ++result_.Done;
    } catch (const std::exception& e) {
      FailRowAfterOutput(source, e.what());
    }
    return Step::kGoOn;
  }

  // Whether the new container decodes to its original. When it does not, the original stays,
  // the container goes and the row counts as failed.
  bool Verified(const std::string& container, const std::string& source) {
    const auto progress = [this](void*, double percent, bool&) {
      view_.SetFileProgress(static_cast<int>(percent), 100);
      view_.Pump();
    };
    StatusOfFile(TBatchText::kVerifyingFile, source);
    try {
      VerifyContainer(container, source, password_.str(), progress);
      return true;
    } catch (const std::exception& e) {
      platform::DeleteFile(container);
      view_.Warn(
          BatchText(language_, TBatchText::kNotVerified) + CR + CR + source + CR + CR + e.what(),
          false);
      state_.ErrorOccured = true;
      ++result_.Failed;
      return false;
    }
  }

  // Whether the source is no longer what `before` describes: another object under its name, or
  // written to (size or status-change time moved) since encoding began.
  static bool ChangedSince(const platform::EntryInfo& before, const std::string& source) {
    const std::optional<platform::EntryInfo> now = platform::LookUpEntry(source);
    return !now || now->device != before.device || now->inode != before.inode ||
           now->size != before.size || now->changeNs != before.changeNs;
  }

  std::string ShredStatus() const {
    return TBatchRun::ShredStatus(options_.ShredLevel, 66, 67, 68);
  }

  TZipEvents ZipEvents() {
    TZipEvents events;
    events.OnStartZip = [this](const std::string& path) {
      view_.SetStatusText(path, TStatusFit::kEllipsis);
      view_.Pump();
    };
    events.OnFilePercentDone = [this](int percent) {
      view_.SetFileProgress(percent, 100);
      view_.Pump();
    };
    events.OnTotalPercentDone = [this](int percent) {
      view_.SetTotalProgress(percent + totalOffset_, totalMaximum_);
      view_.Pump();
    };
    events.OnSkippingFile = [this](const std::string& path) {
      const bool retry = view_.AskYesNo(S(106) + CR + S(107) + CR + CR + path + CR + CR + S(108));
      view_.Pump();
      return retry;
    };
    events.OnBadCRC = [this](const std::string& entry) {
      view_.Warn(S(103) + entry + "\"." + CR + CR + S(104), true);
      view_.Pump();
    };
    events.OnNoSuchFile = [this](const std::string& path) {
      view_.Warn(S(105) + path + "\"." + CR + CR + S(104), true);
      view_.Pump();
    };
    events.OnShortRead = [this](const std::string& path) {
      view_.Warn(S(103) + path + "\"." + CR + CR + S(104), true);
      view_.Pump();
    };
    events.Cancelled = [this] { return state_.EncryptionCancelled; };
    return events;
  }

  // The archive mode: every row into one ZIP file in the temporary folder, the ZIP tested,
  // encrypted into a container and that made into the archive program.
  TBatchResult Archive() {
    ArchiveFiles files;
    if (PrepareArchive(&files) == Step::kStop || ZipRows(files) == Step::kStop ||
        TestZip(files) == Step::kStop || EncryptZip(files) == Step::kStop ||
        WriteArchiveProgram(files) == Step::kStop) {
      return Stop();
    }
    view_.SetTotalProgress(300, totalMaximum_);
    view_.SetSummaryText(S(56) + std::to_string(result_.Done) + S(57) + std::to_string(rows_) +
                         S(58));
    // The archive holds every row.
    result_.Position = rows_;
    return EndOfRun(S(42), S(31));
  }

  // The files of an archive run: the stub, the ZIP file and its container, both temporary in
  // a folder of this run's own, made fresh and removed with anything left in it however the
  // run ends.
  struct ArchiveFiles {
    std::string stub;
    std::optional<platform::PrivateTempFolder> temp;
    std::string zip;
    std::string container;
  };

  // A message of the archive step: `text` and, when known, its cause after a blank line.
  static std::string WithCause(const std::string& text, const std::string& cause) {
    return cause.empty() ? text : text + CR + CR + cause;
  }

  Step PrepareArchive(ArchiveFiles* files) {
    const std::string& archive = options_.ArchiveFile;
    // Without the stub no archive program can be made: say so before any work is done, and
    // before the archive's folder is made.
    // The program's suffix says the system it is for.
    files->stub =
        options_.ProgramFolder +
        std::string(ArchiveStubName(SfxTargetOfProgram(archive).value_or(options_.Target)));
    if (!platform::IsRegularFile(files->stub)) {
      view_.Warn(BatchText(language_, TBatchText::kArchiveStubMissing) + CR + CR + files->stub,
                 true);
      return Step::kStop;
    }
    const std::string archiveFolder = platform::FolderOf(archive);
    if (!archiveFolder.empty() && !platform::IsFolder(archiveFolder)) {
      platform::ForceDirectories(archiveFolder);
    }
    const std::string name = CutLastFour(platform::NameOf(archive));
    try {
      files->temp.emplace(platform::PrivateTempFolder::Create(options_.TempPath));
    } catch (const platform::OsError& e) {
      view_.Warn(WithCause(S(45) + e.Path() + "/" + name + ".zip" + S(48), e.what()), true);
      return Step::kStop;
    }
    files->zip = files->temp->path() + name + ".zip";
    files->container = files->temp->path() + name + std::string(kContainerSuffix);
    view_.Pump();
    return Step::kGoOn;
  }

  Step ZipRows(const ArchiveFiles& files) {
    TZipBuilder builder;
    view_.SetStatusText(S(47), TStatusFit::kAsIs);
    view_.Pump();
    view_.SetFileProgress(0, 100);
    totalMaximum_ = 300;
    rowsOnTotalBar_ = false;
    view_.SetTotalProgress(0, totalMaximum_);

    view_.EnableCancel(false);
    for (const TFileEntry& row : options_.Files) {
      builder.AddPath(row.FullPath());
      view_.Pump();
    }
    view_.EnableCancel(true);
    view_.Pump();

    std::string error;
    const TZipOutcome zipped = builder.Zip(files.zip, ZipEvents(), &error);
    result_.Failed += builder.SkippedFiles();
    if (zipped == TZipOutcome::kCancelled) return Step::kStop;
    if (zipped != TZipOutcome::kDone) {
      view_.Warn(WithCause(S(45) + files.zip + S(48), error), true);
      platform::DeleteFile(files.zip);
      return Step::kStop;
    }
    return Step::kGoOn;
  }

  Step TestZip(const ArchiveFiles& files) {
    totalOffset_ = 100;
    view_.SetTotalProgress(100, totalMaximum_);
    view_.SetStatusText(S(49), TStatusFit::kAsIs);
    view_.Pump();
    int64_t entries = 0;
    std::string error;
    const TZipOutcome checked = CheckZipArchive(files.zip, ZipEvents(), &entries, &error);
    if (checked != TZipOutcome::kDone) {
      if (checked == TZipOutcome::kFailed) {
        view_.Warn(WithCause(S(45) + files.zip + S(50), error), true);
      }
      platform::DeleteFile(files.zip);
      return Step::kStop;
    }
    totalOffset_ = 200;
    view_.SetTotalProgress(200, totalMaximum_);
    view_.Pump();
    result_.Done = static_cast<int>(entries);
    return Step::kGoOn;
  }

  Step EncryptZip(const ArchiveFiles& files) {
    view_.SetStatusText(S(51), TStatusFit::kAsIs);
    view_.Pump();
    try {
      ECLCompressAndEncryptHugeFile(files.zip, files.container, password_.str(), level_, progress_,
                                    options_.Container);
    } catch (const std::exception& e) {
      view_.Warn(WithCause(S(45) + files.zip + S(52), e.what()), false);
      platform::DeleteFile(files.zip);
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    platform::DeleteFile(files.zip);
    view_.Pump();

    // A cancelled encoding leaves a short container, which must never become the archive.
    if (state_.EncryptionCancelled) {
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    if (!platform::IsRegularFile(files.container) || !ECLIsEncryptedFile(files.container)) {
      view_.Warn(S(45) + files.zip + S(52), false);
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    if (!PayloadFits(SizeOf(files.container))) {
      view_.Warn(BatchText(language_, TBatchText::kPayloadTooLarge) + CR + CR + files.container,
                 false);
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    return Step::kGoOn;
  }

  Step WriteArchiveProgram(const ArchiveFiles& files) {
    const std::string& archive = options_.ArchiveFile;
    if (platform::FileExists(archive) &&
        !view_.Confirm(S(53) + CR + CR + archive + CR + CR + S(54) + CR + S(55))) {
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    try {
      MakeSelfExtractingProgram(files.stub, files.container, archive);
    } catch (const std::exception& e) {
      view_.Warn(WithCause(BatchText(language_, TBatchText::kProgramNotMade) + CR + CR + archive,
                           e.what()),
                 false);
      platform::DeleteFile(files.container);
      return Step::kStop;
    }
    view_.Pump();
    platform::DeleteFile(files.container);
    return Step::kGoOn;
  }

  const TEncryptionOptions& options_;
  const TCopyLayout copies_;
  uint8_t level_ = 1;
  SecretBytes password_;
};

}  // namespace

TBatchResult RunEncryptionBatch(const TEncryptionOptions& options, TBatchView& view,
                                TBatchState& state, const Language& language) {
  const sealed::PasswordKeyCache::Run keys;
  const platform::PathLock::Session locks;
  return EncryptionRun(options, view, state, language).Run();
}

}  // namespace vm
