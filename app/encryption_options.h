// The choices of an encryption run, filled by the wizard (or the command line) when it starts.
#pragma once

#include <string>
#include <vector>

#include "app/file_list.h"
#include "base/secure_wipe.h"
#include "container/container.h"
#include "payload/payload_names.h"
#include "shredder/file_shredder.h"

namespace vm {

// What an encryption run makes: the originals encrypted (then shredded), encrypted copies in an
// output folder, or one self-extracting archive of everything.
enum class EncryptionMode { kOriginals, kCopies, kArchive };

struct TEncryptionOptions {
  // The rows to process, in list order.
  std::vector<TFileEntry> Files;
  EncryptionMode Mode = EncryptionMode::kOriginals;
  // Output folder of the copies; a trailing "/" is added where missing.
  std::string OutputDir;
  // Full path of the archive program; ends in ".run" or ".exe", which says the system it is for.
  std::string ArchiveFile;
  // The password as typed (UTF-8); converted to the password character set by the run.
  SecretBytes Password;
  // Turn each container into a self-decrypting program (originals and copies only).
  bool SelfExtracting = false;
  // The system the self-decrypting programs are made for.
  SfxTarget Target = kNativeSfxTarget;
  // 0 ZLib, 1 BZip, 2 PPM, 3 none.
  int Compression = 0;
  // 0 favours speed, 2 favours size.
  int Priority = 0;
  // The format of the containers written (and the key derivation's cost for format 2).
  ContainerWriteOptions Container;
  // slNormal, slHigher or slHighest.
  TSecurityLevel ShredLevel = slNormal;
  // Decode each new container and compare it with its original before the original is
  // shredded (encrypt the originals only).
  bool VerifyBeforeShred = true;
  // The folder holding the stub programs (the running program's folder), with a trailing "/".
  std::string ProgramFolder;
  // Where the archive mode makes the private folder of its temporary files (a trailing "/");
  // empty for the user's temporary folder.
  std::string TempPath;
};

}  // namespace vm
