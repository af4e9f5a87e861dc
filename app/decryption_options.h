// The choices of a decryption run, filled by the wizard (or the command line) when it starts.
#pragma once

#include <string>
#include <vector>

#include "app/file_list.h"
#include "base/secure_wipe.h"
#include "platform/shell_open.h"
#include "shredder/file_shredder.h"

namespace vm {

struct TDecryptionOptions {
  // The containers to process, in list order.
  std::vector<TFileEntry> Files;
  // Decrypt in place and delete the containers; otherwise decrypt copies into OutputDir.
  bool DecryptOriginals = true;
  // Output folder of the copies; a trailing "/" is added where missing.
  std::string OutputDir;
  // The password as typed (UTF-8).
  SecretBytes Password;
  // Open each decrypted file with its default application.
  bool OpenAfter = false;
  // Shred each decrypted copy once the program it was opened with has let go of it. Counts in
  // copy mode only (the wizard disables it otherwise).
  bool DeleteAfterAccess = false;
  // Level used when a decrypted copy is shredded.
  TSecurityLevel ShredLevel = slNormal;
  // How the wait for an opened program polls.
  platform::ShellWaitTiming WaitTiming;
};

}  // namespace vm
