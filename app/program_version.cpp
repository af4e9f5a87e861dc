#include "app/program_version.h"

#ifndef VM_VERSION_MAJOR
#error "VM_VERSION_MAJOR, VM_VERSION_MINOR, VM_VERSION_RELEASE and VM_VERSION_BUILD come from CMake"
#endif

namespace vm {

ProgramVersion CurrentProgramVersion() {
  return {VM_VERSION_MAJOR, VM_VERSION_MINOR, VM_VERSION_RELEASE, VM_VERSION_BUILD};
}

std::string VersionText(const ProgramVersion& version) {
  return std::to_string(version.Major) + "." + std::to_string(version.Minor) +
         std::to_string(version.Release) + std::to_string(version.Build);
}

}  // namespace vm
