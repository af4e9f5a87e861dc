// The language-file reader: the input is the only language file of a folder, loaded and
// looked up the way the program does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/language.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vm::fuzz::WriteInput(data, size, "xx.ini");
  vm::Language language((vm::fuzz::WorkFolder() / "").string());
  if (!language.Load("xx", nullptr, nullptr)) return 0;
  for (int n : vm::kUsedMessages) vm::FillIn(language.Str(n), {"a", "b"});
  language.FormText("MainForm", "Caption");
  language.FormList("CompressionGroup", "Items");
  language.CliText("CannotShred");
  language.BatchText("NotVerified");
  language.VersionLine();
  language.CrashReporterTexts();
  return 0;
}
