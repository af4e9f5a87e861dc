// The encryption batch: what the finish button of the encryption wizard starts. It runs on the
// calling thread, pumping the view between steps, and reads nothing but its options.
#pragma once

#include "app/batch_state.h"
#include "app/batch_view.h"
#include "app/encryption_options.h"

namespace vm {

class Language;

// Runs the encryption of every row of `options` in one of the three modes and reports through
// `view` with the texts of `language`. `state` holds the flags that the cancel button sets
// (CancelEncryption) and that the wizard reads; InProgress is set for the whole run and
// cleared on every way out. Returns when the run has ended, been stopped or cancelled.
TBatchResult RunEncryptionBatch(const TEncryptionOptions& options, TBatchView& view,
                                TBatchState& state, const Language& language);

}  // namespace vm
