#include "stubs/terminal/carried_window.h"

#include <zlib.h>

#include <vector>

#include "platform/embedded_program.h"

namespace vm::stubs {
namespace {

// The window program is carried compressed (gzip): it is the larger part of the program.
std::vector<unsigned char> Unpacked(const unsigned char* begin, const unsigned char* end) {
  std::vector<unsigned char> program;
  z_stream stream{};
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return program;
  stream.next_in = const_cast<unsigned char*>(begin);
  stream.avail_in = static_cast<uInt>(end - begin);
  int status = Z_OK;
  while (status == Z_OK) {
    const size_t done = program.size();
    program.resize(done + (1 << 20));
    stream.next_out = program.data() + done;
    stream.avail_out = 1 << 20;
    status = inflate(&stream, Z_NO_FLUSH);
    program.resize(done + (1 << 20) - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) program.clear();
  return program;
}

}  // namespace

std::optional<int> RunCarriedWindow(const unsigned char* begin, const unsigned char* end,
                                    const std::string& programName,
                                    const std::string& ownProgramPath) {
  const std::vector<unsigned char> image = Unpacked(begin, end);
  if (image.empty()) return std::nullopt;
  const platform::EmbeddedProgram window =
      platform::EmbeddedProgram::Load(image.data(), image.size(), "vaultmere-window");
  if (!window.valid()) return std::nullopt;
  // What keeps the window from opening (a missing library, no display) is said by the loader
  // or by Qt on standard error; the trial run's error goes nowhere, the terminal takes over.
  if (window.RunQuietlyAndWait({programName, "--probe"}) != 0) return std::nullopt;
  window.Exec({programName, "--program", ownProgramPath});
  return std::nullopt;
}

}  // namespace vm::stubs
