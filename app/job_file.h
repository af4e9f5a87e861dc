// Job files (".vmf"): the rows of the encryption list and the choices of the encryption
// wizard's steps 2 and 3, never the password. The file is a text of lines, each ended by CR LF:
//   "[" version line "]"
//   "[FILES]"
//   one full path per row, in list order
//   "[SETTINGS]"
//   "true"/"false" encrypt the originals
//   "true"/"false" create encrypted copies
//   the output folder
//   "true"/"false" create an encrypted archive
//   the archive program path
//   "true"/"false" make self-extracting files
// Texts are written as the bytes they are (file names are bytes on this system).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/encryption_options.h"
#include "app/file_list.h"
#include "app/wizard_view.h"

namespace vm {

class EncryptionWizard;
class Language;

// The choices a job keeps; the mode is written as the file's three flags.
struct JobSettings {
  EncryptionMode Mode = EncryptionMode::kOriginals;
  std::string OutputDir;
  std::string ArchiveFile;
  bool SelfExtracting = false;
};

// The content of a job file as read. A settings line that the file does not reach stays
// nullopt; a flag line other than exactly "true" reads as false.
struct JobFileContent {
  std::vector<TFileEntry> Files;
  bool HasSettingsLine = false;  // "[SETTINGS]" was found
  std::optional<bool> EncryptOriginals;
  std::optional<bool> CreateCopies;
  std::optional<std::string> OutputDir;
  std::optional<bool> CreateArchive;
  std::optional<std::string> ArchiveFile;
  std::optional<bool> SelfExtracting;

  // True when every line up to the self-extracting flag was there.
  bool Complete() const { return SelfExtracting.has_value(); }
};

// The bytes of a job file.
std::string FormatJobFile(const std::string& versionLine, const std::vector<TFileEntry>& files,
                          const JobSettings& settings);
// Reads the lines of a job file. Lines may end in CR LF, LF or CR; the first two lines are not
// examined; empty lines in the file list are passed over; a row's name is the part of the line
// after its last "/". Reading stops at the end of the data wherever it is.
JobFileContent ParseJobFile(const std::string& bytes);

// Writes the job file, replacing an existing one only once the new one is complete. False with
// a reason in `*error` when the file cannot be written or a text holds a line break (which the
// format cannot carry); an existing file then stays as it was.
bool WriteJobFile(const std::string& path, const std::string& versionLine,
                  const std::vector<TFileEntry>& files, const JobSettings& settings,
                  std::string* error);
// Reads the whole job file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadJobFileBytes(const std::string& path);

// Saves the job before a run; on failure warns (system-modal) with Str75, CR CR, the path.
// The run starts either way.
bool SaveJob(const std::string& path, const std::vector<TFileEntry>& files,
             const JobSettings& settings, const Language& language, WizardView& view);

// Loads a job into the encryption wizard: clears its list, adds the rows (the count label shows
// the number and Str74 after each, with a pump), then hands the settings to the wizard, which
// makes `path` the job to save back into. A file that cannot be read, or that ends before
// "[SETTINGS]" or before its last settings line, gives a system-modal warning with Str72, CR CR,
// the path; the rows and settings read so far stay. False in those cases.
bool LoadJob(const std::string& path, EncryptionWizard& wizard, const Language& language,
             WizardView& view);

}  // namespace vm
