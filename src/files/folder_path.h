#pragma once

#include <filesystem>

namespace paiban::files {

// Creates every missing folder along the path (the output folder of a batch
// and those above it). Answers whether the whole path now exists as folders.
bool MakeFolderPath(const std::filesystem::path& path);

}  // namespace paiban::files
