// The choices of the settings panel: compression method, priority, deletion method and the
// check of new containers before their originals are shredded. The
// batches read the panel as it stands when a run starts, applied or not; Apply stores it and
// Cancel reloads it from the settings store.
#pragma once

#include <cstdint>

#include "container/container.h"
#include "payload/payload_names.h"
#include "shredder/file_shredder.h"

namespace vm {

namespace platform {
class AppSettings;
}

enum TCompressionMethod { cmZlib = 0, cmBzip = 1, cmPpm = 2, cmNone = 3 };
enum TDeletionMethod { dmGermanStandard = 0, dmDoD = 1, dmGutmann = 2 };

// The panel holds exactly one method and one deletion choice at any time, so no click can leave
// a group without a checked box.
class SettingsPanel {
 public:
  TCompressionMethod Compression() const { return compression_; }
  int Priority() const { return priority_; }
  TDeletionMethod Deletion() const { return deletion_; }

  // The priority track bar is disabled while "ohne" (no compression) is chosen.
  bool PriorityEnabled() const { return compression_ != cmNone; }
  // The level of the secure deletion: slNormal, slHigher or slHighest.
  TSecurityLevel SecurityLevel() const;

  // A click on one of the method boxes, or a stored value: 0 to 3; other values are ignored.
  void SelectCompression(int method);
  // The track bar position, held to 0 to 2.
  void SetPriority(int position);
  // A click on one of the deletion boxes, or a stored value: 0 to 2; other values are ignored.
  void SelectDeletion(int method);
  // The box "VerifyBeforeShred": decode and compare each new container before its original is
  // shredded. On by default.
  bool VerifyBeforeShred() const { return verifyBeforeShred_; }
  void SetVerifyBeforeShred(bool on) { verifyBeforeShred_ = on; }
  // The format of new containers: 1 (the default) or 2, the authenticated format that only
  // Vaultmere from this version on reads.
  ContainerFormat Format() const { return format_; }
  // A click on one of the format boxes, or a stored value: 1 or 2; other values are ignored.
  void SelectFormat(int format);
  // The system self-extracting programs are made for; at first the one Vaultmere runs on.
  SfxTarget Target() const { return target_; }
  void SelectTarget(SfxTarget target) { target_ = target; }

  // Cancel (and opening the information panel): the stored Compression (then Priority, only
  // when Compression exists), Deletion, VerifyBeforeShred, ContainerFormat and SfxTarget replace
  // the panel's choices; absent or unusable values leave them.
  void Reload(const platform::AppSettings& settings);
  // Apply: writes Compression, Priority, Deletion, VerifyBeforeShred, ContainerFormat and
  // SfxTarget. False
  // when the store cannot be written.
  bool Apply(platform::AppSettings& settings) const;

 private:
  TCompressionMethod compression_ = cmZlib;
  int priority_ = 0;
  TDeletionMethod deletion_ = dmGermanStandard;
  bool verifyBeforeShred_ = true;
  ContainerFormat format_ = ContainerFormat::kFormat1;
  SfxTarget target_ = kNativeSfxTarget;
};

}  // namespace vm
