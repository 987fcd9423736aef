#pragma once

// 网页处理: removes elements, tags and character references.

#include <string>
#include <vector>

#include "engine/function_item.h"
#include "engine/workspace.h"
#include "platform/regex.h"

namespace paiban::engine::web_cleanup {

// A block made ready for a run: its tag lists turned into patterns and tokens.
struct Prepared {
  bool delete_elements = false;
  platform::Pattern elements;                 // every listed element with its content
  std::vector<std::string> element_openings;  // "<" and the name of each element, lower case
  bool delete_listed = false;
  platform::Pattern listed_tags;  // the listed tags, their content kept
  bool delete_all = false;
  bool keep_some = false;
  std::string keep_tokens;   // "</p>|<p>|<p " for each kept name, "|"-separated; empty: none kept
  std::string placeholders;  // "⊥1⊥|⊥2⊥|…", one per keep token
  bool decode_entities = false;

  std::vector<const platform::Pattern*> Patterns() const { return {&elements, &listed_tags}; }
};

Prepared Prepare(const WebCleanupBlock& block);
std::string Apply(const Prepared& step, std::string text, Workspace& work);

}  // namespace paiban::engine::web_cleanup
