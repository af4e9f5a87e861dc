// The version of the running program and its text form.
#pragma once

#include <string>

namespace vm {

struct ProgramVersion {
  int Major = 0;
  int Minor = 0;
  int Release = 0;
  int Build = 0;
};

// The version the program was built as.
ProgramVersion CurrentProgramVersion();

// Major, ".", then minor, release and build run together: 3.0.0.2 reads "3.002",
// 3.0.10.0 reads "3.0100".
std::string VersionText(const ProgramVersion& version);

}  // namespace vm
