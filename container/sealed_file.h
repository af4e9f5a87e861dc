// The streaming operations of the authenticated container (docs/container-format-2.md) over
// open files; the container operations of container.h call them for that format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "container/container.h"
#include "platform/file.h"
#include "sealed/file_keys.h"
#include "sealed/header.h"

namespace vm {

// Asked after each block or chunk with the bytes of the source handled so far; true stops the
// operation. Both formats' streaming loops report through it.
using StopAfter = std::function<bool(int64_t done)>;

// Writes the header and the chunks of `source`, read front to back up to its end, to `dest`;
// the chunks are compressed and sealed on the pipeline's workers. `size` is the source's length
// when known, -1 otherwise; it only sizes the pipeline. Needs a password. False when `stop`
// stopped it before the last chunk.
bool EncodeSealed(platform::File& source, int64_t size, platform::File& dest,
                  const std::string& sourceName, const std::string& destName,
                  const std::string& password, uint8_t level, sealed::KdfParams kdf,
                  const StopAfter& stop);

// The keys of the container whose header is `header`. Raises the container's messages for a
// header this reader refuses, a missing password and a wrong password (or a changed header).
sealed::FileKeys OpenSealedHeader(const sealed::HeaderBytes& header, const std::string& sourceName,
                                  const std::string& password);

// Hands the plain content of the chunks after the header to `consume`, read front to back: first
// the `aheadSize` bytes at `ahead`, which were read together with the header, then `source`. The
// chunks are opened and decoded on the pipeline's workers for `level` (the header's); `total` is
// the container's length when known, -1 otherwise, and only sizes the pipeline. Every chunk is
// verified before a byte of it is handed on. False when `stop` stopped it before the last chunk.
bool DecodeSealedChunks(platform::File& source, int64_t total, const uint8_t* ahead,
                        std::size_t aheadSize, uint8_t level, const sealed::FileKeys& keys,
                        const TECLPlainSink& consume, const std::string& sourceName,
                        const StopAfter& stop);

}  // namespace vm
