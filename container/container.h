// The container file: a 128-byte file header with a password check followed by blocks of the
// block codec, one per chunk of the source. Every failure raises vm::Exception with a fixed
// English message naming the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/secure_wipe.h"
#include "platform/file.h"
#include "platform/output_file.h"
#include "sealed/layout.h"

namespace vm {

// Progress callback: sender (always null), percent as a whole number 0..100, abort flag that
// the callback sets to stop the operation after the block in hand.
using TECLProgressEvent = std::function<void(void* sender, double percent, bool& abort)>;

// The two container formats: 1 the long-standing one, 2 the authenticated one of
// docs/container-format-2.md, with a salted Argon2id key and every chunk sealed.
enum class ContainerFormat { kFormat1 = 1, kFormat2 = 2 };

struct ContainerWriteOptions {
  ContainerFormat format = ContainerFormat::kFormat1;
  sealed::KdfParams kdf = sealed::kDefaultKdf;  // format 2 only
};

// Writes a container of `sourceName` to `destName`. `password` holds the password bytes (empty
// means no encryption; format 2 needs one). Returns true when the container was written, false
// when the callback stopped it. The container takes its name only when complete: after an abort
// or a failure nothing of it remains and a file that stood at `destName` is untouched. The
// container gets the permission bits of the source.
bool ECLCompressAndEncryptHugeFile(const std::string& sourceName, const std::string& destName,
                                   const std::string& password, uint8_t level,
                                   const TECLProgressEvent& onProgress,
                                   const ContainerWriteOptions& options = {});

// Encodes like ECLCompressAndEncryptHugeFile into `*output`, which is left without its name for
// the caller to give it with ECLCommitOutput (or to drop, which leaves nothing). Returns false,
// with `*output` empty, when the callback stopped it.
bool ECLEncodeToOutput(const std::string& sourceName, const std::string& destName,
                       const std::string& password, uint8_t level,
                       const TECLProgressEvent& onProgress, const ContainerWriteOptions& options,
                       platform::OutputFile* output);

// Gives an output of ECLEncodeToOutput or ECLDecodeToOutput its name; raises the operations'
// failure to write it.
void ECLCommitOutput(platform::OutputFile& output);

// Writes the plain content of the container `sourceName` (either format) to `destName`. The output
// takes its name only when the operation ends normally, so a failure (a wrong password, a damaged
// block) or an abort leaves a file at `destName` untouched and no plain data anywhere. It gets the
// container's permission bits less the process's umask.
void ECLDecompressAndDecryptHugeFile(const std::string& sourceName, const std::string& destName,
                                     const std::string& password,
                                     const TECLProgressEvent& onProgress);

// Receives the plain data of a decoding, block by block and in order; raises to stop it.
using TECLPlainSink = std::function<void(const uint8_t* data, int32_t size)>;

// Decodes the container `sourceName` like ECLDecompressAndDecryptHugeFile, but hands the plain
// data to `consume` instead of writing a file, so that it can be checked without being stored.
// Memory stays within a few chunks. Returns false when the callback stopped the decoding.
bool ECLDecodeHugeFileTo(const std::string& sourceName, const std::string& password,
                         const TECLPlainSink& consume, const TECLProgressEvent& onProgress);

// Progress of the stream operations: `done` bytes of the source handled so far of `total`
// (-1 when the length is not known beforehand, as for a pipe); `abort` as in TECLProgressEvent.
using TECLStreamProgress = std::function<void(int64_t done, int64_t total, bool& abort)>;

// Encodes the open `source` of `size` bytes (-1: up to its end, as from a pipe) into the open
// `dest` in the format of `options`, header first, without seeking either; `sourceName` and
// `destName` name them in messages. False when the callback stopped it: what was written is then
// incomplete, and the caller must not let it pass for a container.
bool ECLEncodeStream(platform::File& source, int64_t size, platform::File& dest,
                     const std::string& sourceName, const std::string& destName,
                     const std::string& password, uint8_t level,
                     const TECLStreamProgress& onProgress,
                     const ContainerWriteOptions& options = {});

// Decodes the open container `source` (either format; its length `size`, -1 when unknown) into
// `consume`, reading it front to back only, with the first of `candidates` whose password check
// passes. False when the callback stopped it.
bool ECLDecodeStream(platform::File& source, int64_t size, const std::string& sourceName,
                     const std::vector<SecretBytes>& candidates, const TECLPlainSink& consume,
                     const TECLStreamProgress& onProgress);

// Decodes like ECLDecompressAndDecryptHugeFile with the first of `candidates` whose password
// check passes (the password bytes of one typed text in several character sets). When none
// passes, the "Invalid password." failure of the first candidate is raised.
void ECLDecompressAndDecryptHugeFileWithCandidates(const std::string& sourceName,
                                                   const std::string& destName,
                                                   const std::vector<SecretBytes>& candidates,
                                                   const TECLProgressEvent& onProgress);

// Decodes like ECLDecompressAndDecryptHugeFileWithCandidates into `*output`, which is left
// without its name as ECLEncodeToOutput leaves it. Returns false, with `*output` empty, when the
// callback stopped it.
bool ECLDecodeToOutput(const std::string& sourceName, const std::string& destName,
                       const std::vector<SecretBytes>& candidates,
                       const TECLProgressEvent& onProgress, platform::OutputFile* output);

// True when the file is a container whose header says it is encrypted (format 2 always is).
bool ECLIsEncryptedFile(const std::string& fileName);

// True when the file begins as a container of either format does, encrypted or not, complete
// or not.
bool ECLIsContainerFile(const std::string& fileName);

}  // namespace vm
