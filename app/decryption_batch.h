// The decryption batch: what the finish button of the decryption wizard starts. It runs on the
// calling thread, pumping the view between steps, and reads nothing but its options.
#pragma once

#include "app/batch_state.h"
#include "app/batch_view.h"
#include "app/decryption_options.h"

namespace vm {

class Language;

// Decrypts every container among the rows of `options`, in place or as copies, optionally
// opening each result and shredding a copy once its program has let go of it. Reports through
// `view` with the texts of `language`; `state` as for RunEncryptionBatch, with
// CancelDecryption.
TBatchResult RunDecryptionBatch(const TDecryptionOptions& options, TBatchView& view,
                                TBatchState& state, const Language& language);

}  // namespace vm
