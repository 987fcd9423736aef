#pragma once

#include <chrono>
#include <cstdint>

namespace paiban::platform {

// Milliseconds on a clock that never jumps; only differences mean anything.
inline int64_t MillisecondsNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace paiban::platform
