#include "platform/text_buffer.h"

#include <utility>

namespace paiban::platform {
namespace {

std::string& Spare() {
  thread_local std::string spare;
  return spare;
}

}  // namespace

std::string TakeTextBuffer(size_t capacity) {
  std::string out = std::exchange(Spare(), std::string());
  out.clear();
  out.reserve(capacity);
  return out;
}

void GiveBackTextBuffer(std::string&& text) {
  std::string& spare = Spare();
  if (text.capacity() > spare.capacity()) spare = std::move(text);
}

// Swapped out rather than assigned over: assigning an empty string would
// keep the storage.
void ReleaseTextBuffer() { std::string().swap(Spare()); }

}  // namespace paiban::platform
