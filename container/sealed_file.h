// The streaming operations of the authenticated container (docs/container-format-2.md) over
// open files; the container operations of container.h call them for that format.
#pragma once

#include <cstdint>
#include <string>

#include "container/container.h"
#include "platform/file.h"
#include "sealed/file_keys.h"
#include "sealed/header.h"

namespace vm {

// Writes the container of `source` (read from its start) to `dest`, the chunks compressed and
// sealed on the pipeline's workers. Needs a password. False when the callback stopped it before
// the last chunk.
bool EncodeSealedFile(platform::File& source, platform::File& dest, const std::string& sourceName,
                      const std::string& destName, const std::string& password, uint8_t level,
                      sealed::KdfParams kdf, const TECLProgressEvent& onProgress);

// The keys of the container whose header is `header`. Raises the container's messages for a
// header this reader refuses, a missing password and a wrong password (or a changed header).
sealed::FileKeys OpenSealedHeader(const sealed::HeaderBytes& header, const std::string& sourceName,
                                  const std::string& password);

// Hands the plain content of the chunks that follow the header in `source` (positioned after
// it) to `consume`, the chunks opened and decoded on the pipeline's workers for `level` (the
// header's). Every chunk is verified before a byte of it is handed on. False when the callback
// stopped it before the last chunk.
bool DecodeSealedChunks(platform::File& source, uint8_t level, const sealed::FileKeys& keys,
                        const TECLPlainSink& consume, const std::string& sourceName,
                        const TECLProgressEvent& onProgress);

}  // namespace vm
