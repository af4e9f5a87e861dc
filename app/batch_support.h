// Pieces that both batches use: the progress callback of the container operations, secure
// deletion with its progress on the file bar, flushing a file to the disk, self-extracting
// programs, and the texts the message table lacks.
#pragma once

#include <cstdint>
#include <string>

#include "app/batch_state.h"
#include "app/batch_view.h"
#include "container/container.h"
#include "shredder/file_shredder.h"

namespace vm {

class Language;

// One carriage return: the line break inside messages.
inline constexpr char CR[] = "\r";

// The callback handed to the container encoder and decoder: both the file bar and, while
// `totalOffset` is not 0, the total bar (percentage plus offset, of `totalMaximum`) follow the
// percentage; then the view is pumped, and the operation is asked to stop once either cancel
// flag is set. The referenced values are read at every call.
TECLProgressEvent MakeBatchProgressCallback(TBatchView& view, const TBatchState& state,
                                            const int& totalOffset, const int& totalMaximum);

// Shreds `path` at `level` with `statusText` on the status line and the shredder's progress on
// the file bar; cancelling is disabled meanwhile (and enabled again on every way out). The file
// is made writable first. Returns the shredder's result; raises its errors, and
// platform::FileHasOtherLinks, with nothing changed, for a file with other hard links. With
// `expected`, only that file (same object and size) is shredded.
bool ShredInBatch(const std::string& path, TSecurityLevel level, const std::string& statusText,
                  TBatchView& view, TBatchState& state,
                  const platform::EntryInfo* expected = nullptr);

// Decodes `container` with `password` and compares its plain data with the file `original`,
// both read as streams, so memory stays within a few chunks. Returns when they match; raises
// vm::Exception with the cause otherwise (a difference, a decoding or reading failure).
void VerifyContainer(const std::string& container, const std::string& original,
                     const std::string& password, const TECLProgressEvent& progress);

// Flushes the file's data and its folder entry to the disk, so that it survives a power loss
// once the file it replaces is gone. Raises vm::Exception when that fails.
// With `dataOnDisk` (the data was flushed before the file got its name) only the folder entry is.
void FlushToDisk(const std::string& path, bool dataOnDisk = false);

// Makes the self-extracting program `programPath`: a copy of `stubPath` with the container
// appended as payload, with the container's permissions plus the owner's execute permission,
// flushed to the disk. It takes its name only when complete, so a failure never leaves a
// half-made program and never touches a file that stood there. Raises
// vm::Exception (or a subclass) on failure.
void MakeSelfExtractingProgram(const std::string& stubPath, const std::string& containerPath,
                               const std::string& programPath);

// Texts the message table has no entry for; the language files hold them in their [Batch]
// group under the key BatchTextKey gives.
enum class TBatchText {
  kPasswordNotRepresentable,  // the password has characters the password set lacks
  kPayloadTooLarge,           // followed by CR CR and the container path
  kArchiveStubMissing,        // followed by CR CR and the stub's path
  kSfxStubMissing,            // followed by CR CR and the stub's path
  kProgramNotMade,            // followed by CR CR and the program path, CR CR, the reason
  kOutputOfEarlierRow,        // followed by CR CR, both sources, CR CR and the output
  kNotVerified,               // followed by CR CR, the original, CR CR and the reason
  kOtherLinksKeepPlainData,   // followed by CR CR and the original's path
  kInUseByOtherRun,           // followed by CR CR and the path another run is working on
  kShredIncomplete,           // followed by CR CR, the file, CR, where it is kept, CR CR, the cause
  kChangedWhileEncrypted,     // followed by CR CR and the original's path
  kShredOriginalsQuestion,    // asked before a run that shreds originals; %1 the file count
  kEncryptingFile,            // the status while a file is encrypted; %1 its path
  kVerifyingFile,             // the status while its container is checked; %1 the file's path
  kDecryptingFile,            // the status while a container is decrypted; %1 its path
};
inline constexpr TBatchText kAllBatchTexts[] = {TBatchText::kPasswordNotRepresentable,
                                                TBatchText::kPayloadTooLarge,
                                                TBatchText::kArchiveStubMissing,
                                                TBatchText::kSfxStubMissing,
                                                TBatchText::kProgramNotMade,
                                                TBatchText::kOutputOfEarlierRow,
                                                TBatchText::kNotVerified,
                                                TBatchText::kOtherLinksKeepPlainData,
                                                TBatchText::kInUseByOtherRun,
                                                TBatchText::kShredIncomplete,
                                                TBatchText::kChangedWhileEncrypted,
                                                TBatchText::kShredOriginalsQuestion,
                                                TBatchText::kEncryptingFile,
                                                TBatchText::kVerifyingFile,
                                                TBatchText::kDecryptingFile};
const char* BatchTextKey(TBatchText text);
std::string BatchText(const Language& language, TBatchText text);

}  // namespace vm
