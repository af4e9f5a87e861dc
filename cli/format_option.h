// The value of --format: "1" (the long-standing container) or "2" (the authenticated one).
#pragma once

#include <string>

#include "container/container.h"

namespace vm::cli {

inline bool ParseFormat(const std::string& text, ContainerFormat* format) {
  if (text == "1") {
    *format = ContainerFormat::kFormat1;
  } else if (text == "2") {
    *format = ContainerFormat::kFormat2;
  } else {
    return false;
  }
  return true;
}

}  // namespace vm::cli
