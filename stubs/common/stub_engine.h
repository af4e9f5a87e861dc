// The engine operations a self-extracting program uses, behind one interface so that the
// windows' controllers can be exercised with scripted failures.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vm::stubs {

// Progress of a decode in whole percent; setting `abort` stops it after the block in hand.
using DecodeProgress = std::function<void(int percent, bool& abort)>;
// Progress of a secure deletion in thousandths.
using ShredProgress = std::function<void(int permille)>;

// Plain data that lives only while the program runs (the decrypted archive): an unnamed file
// where the system has them, so that not even a killed program leaves it behind; else a named
// one that the next start of a Vaultmere program shreds when this run did not.
class TemporaryPlainFile {
 public:
  // Removes the file (without overwriting it) unless it was shredded.
  virtual ~TemporaryPlainFile() = default;
  // A path that reads the file while it lives.
  virtual const std::string& path() const = 0;
  // Overwrites the file at the normal security level and removes it, keeping the window alive.
  // True when it was destroyed; the file is gone afterwards either way.
  virtual bool Shred(const ShredProgress& progress) = 0;
};

class StubEngine {
 public:
  virtual ~StubEngine() = default;

  // Creates (or empties) the file `copyPath` and copies the payload of the program file
  // `programPath` into it. False when the program is missing or carries no payload; raises
  // vm::Exception when reading or writing fails.
  virtual bool CopyPayload(const std::string& programPath, const std::string& copyPath) = 0;

  virtual bool FileExists(const std::string& path) = 0;
  virtual bool FolderExists(const std::string& path) = 0;
  // Creates the folder with all missing parents; true when it exists afterwards.
  virtual bool CreateFolders(const std::string& path) = 0;
  // Removes the folder if it is empty; true when it is gone.
  virtual bool RemoveEmptyFolder(const std::string& path) = 0;

  // True when the file is an encrypted container.
  virtual bool IsEncryptedFile(const std::string& path) = 0;
  // Decodes the container `source` into `target` with the password typed as `passwordText`
  // (UTF-8). Raises vm::Exception on any failure (wrong password, damaged data, write error),
  // leaving nothing at `target` that was not there before; so does an abort. An exception thrown by
  // `progress` ends the decode and passes through like a failure: nothing new at `target`, a file
  // that stood there untouched.
  virtual void Decode(const std::string& source, const std::string& target,
                      const std::string& passwordText, const DecodeProgress& progress) = 0;

  // Decodes the container `source` like Decode into a new TemporaryPlainFile in `folder` (ending
  // in "/") under the name `name`. Raises like Decode, leaving nothing behind.
  virtual std::unique_ptr<TemporaryPlainFile> DecodeToTemporary(const std::string& source,
                                                                const std::string& folder,
                                                                const std::string& name,
                                                                const std::string& passwordText,
                                                                const DecodeProgress& progress) = 0;

  // Gives `to` the times of `from`. Raises vm::Exception on failure.
  virtual void CopyFileTimes(const std::string& from, const std::string& to) = 0;
  // Gives the owner write permission and deletes the file without overwriting it. True when
  // no file stands at `path` afterwards.
  virtual bool DeleteFile(const std::string& path) = 0;
  // Overwrites and deletes the file at the normal security level, keeping the window alive.
  // True when the file was destroyed; raises vm::Exception when it cannot be opened.
  virtual bool ShredFile(const std::string& path, const ShredProgress& progress) = 0;

  // Opens the file with its default application and returns at once.
  virtual void OpenFile(const std::string& path) = 0;
  // Opens the file with its default application and returns when that program has ended,
  // keeping the window alive meanwhile.
  virtual void OpenFileAndWait(const std::string& path) = 0;
};

}  // namespace vm::stubs
