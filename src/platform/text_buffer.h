#pragma once

// A spare buffer for the text a step makes, taken from the text an earlier
// step gave up. A pipeline over a large file makes a new text of about the
// same size at every step and drops the old one; the allocator hands blocks
// that large out as fresh pages and returns them at once, so every step would
// fault its whole text in again. Passing the old text's buffer on to the next
// step keeps two buffers going back and forth instead. One spare per thread.

#include <cstddef>
#include <string>

namespace paiban::platform {

// An empty string with room for at least `capacity` bytes, the spare if there
// is one.
std::string TakeTextBuffer(size_t capacity);

// Offers a text that is no longer needed as the spare; the larger of it and
// the current spare is kept.
void GiveBackTextBuffer(std::string&& text);

// Frees the spare, at the end of a run.
void ReleaseTextBuffer();

}  // namespace paiban::platform
