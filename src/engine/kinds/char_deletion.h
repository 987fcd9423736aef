#pragma once

// 删除字符: addresses, digits, letters, Chinese characters, links.

#include <string>
#include <string_view>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/random.h"
#include "platform/regex.h"

namespace paiban::engine::char_deletion {

struct Prepared {
  platform::Pattern deletion;  // the chosen classes; empty when none is on
  bool emails = false;         // the deletion asks an e-mail gate at "(?C1)"
  std::string tag_marker;      // stands in for tags while deleting
  bool links = false;
  platform::Pattern link_tags;

  std::vector<const platform::Pattern*> Patterns() const { return {&deletion, &link_tags}; }
};

// Builds and compiles the deletion pattern and the link pattern, and draws
// the marker that stands in for tags while deleting.
Prepared Prepare(const CharDeletionBlock& block, platform::RandomSource& random = platform::ProcessRandom());
// Deletes the chosen classes outside tags, then the link tags when asked.
std::string Apply(const Prepared& step, std::string text, Workspace& work);

// What the deletion pattern, with its guards and its gate, deletes from a
// text, tags and all.
std::string DeleteClasses(const Prepared& step, std::string_view text, platform::MatchScratch& scratch);

// The deletion pattern of a block's options: the chosen classes in a fixed
// order (web addresses, e-mail addresses, digit runs, letters, Chinese
// characters, digits, everything else) joined by "|"; empty when none is on.
std::string DeletionPattern(const CharDeletionBlock& block);

}  // namespace paiban::engine::char_deletion
