#include "engine/kinds/web_cleanup.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/entities.h"
#include "engine/replace_pairs.h"
#include "engine/text.h"
#include "platform/gb18030.h"

namespace paiban::engine::web_cleanup {
namespace {

// A tag name is an ASCII letter followed by letters and digits ("h1", "tbody").
// Whatever else a list holds (blanks, stray digits, punctuation, other
// separators) belongs to no name and is dropped, so that it can never become
// a piece of pattern of its own, such as a bare "1" that deletes every digit 1.
constexpr std::string_view kTagNamePattern = "[a-zA-Z][a-zA-Z0-9]*";

// "$1" stands for the tag name. Names hold only letters and digits, so they
// need no escaping inside a pattern.
constexpr std::string_view kElementTemplate = "<$1\\b[\\s\\S]*?>[\\s\\S]*?</$1>";
constexpr std::string_view kKeepTemplate = "</$1>|<$1>|<$1 ";
constexpr std::string_view kListedTemplate = "</$1>|<$1\\b[\\s\\S]*?>";

// Deleting every tag would run paragraphs together, so a line break goes in
// front of the paragraph and line-break tags first. "<p" also catches "<pre".
constexpr std::string_view kBreakSources = "<p|</p>|<br>|</ br>|</br>";
constexpr std::string_view kBreakTargets = "\r\n<p|\r\n</p>|\r\n<br>|\r\n</ br>|\r\n</br>";

std::vector<std::string> TagNames(RegexWrapper& tag_name_regex, std::string_view list) {
  std::vector<std::string> names;
  const int count = tag_name_regex.Execute(list);
  for (int i = 1; i <= count; ++i) names.push_back(tag_name_regex.MatchText(i));
  return names;
}

// One template per name, joined by "|"; no names give the empty pattern.
std::string DerivePattern(const std::vector<std::string>& names, std::string_view template_text) {
  std::string pattern;
  for (const std::string& name : names) {
    if (!pattern.empty()) pattern += '|';
    pattern += ReplaceText(template_text, "$1", name, 0, Case::Sensitive);
  }
  return pattern;
}

const std::string& Marker() {
  static const std::string marker = platform::Gb("⊥");
  return marker;
}

// "⊥1⊥|⊥2⊥|…|⊥n⊥", one per keep token.
std::string PlaceholderList(size_t count) {
  std::string list;
  for (size_t i = 1; i <= count; ++i) {
    if (i > 1) list += '|';
    list += Marker() + std::to_string(i) + Marker();
  }
  return list;
}

// Kept tags wait behind placeholders while every other tag is deleted. Were
// the text to hold "⊥1⊥" of its own, that text would come back as a tag; so a
// text that holds the marker gets placeholders built on a mark it lacks.
std::string PlaceholdersFor(std::string_view text, const std::string& placeholders) {
  if (!FindText(text, Marker(), Case::Sensitive)) return placeholders;
  static const std::array<std::string, 8> kOtherMarks = {
      platform::Gb("※"), platform::Gb("¤"), platform::Gb("◎"), platform::Gb("§"),
      platform::Gb("〓"), platform::Gb("♂"), platform::Gb("♀"), platform::Gb("‖")};
  for (const std::string& mark : kOtherMarks) {
    if (!FindText(text, mark, Case::Sensitive)) return ReplaceText(placeholders, Marker(), mark, 0, Case::Sensitive);
  }
  return placeholders;
}

}  // namespace

void Prepare(FunctionItem& item) {
  WebCleanupBlock& b = item.web;
  b.tag_name_regex.SetPattern(kTagNamePattern);
  if (b.delete_elements) {
    b.element_tags = DerivePattern(TagNames(b.tag_name_regex, b.element_tags), kElementTemplate);
    b.element_regex.SetPattern(b.element_tags);
  }
  b.placeholders.clear();
  if (b.delete_all && b.keep_some) {
    b.kept_tags = DerivePattern(TagNames(b.tag_name_regex, b.kept_tags), kKeepTemplate);
    if (!b.kept_tags.empty()) b.placeholders = PlaceholderList(CountOccurrences(b.kept_tags, "|") + 1);
  } else {
    b.kept_tags.clear();
  }
  if (b.delete_listed) {
    b.listed_tag_regex.SetPattern(DerivePattern(TagNames(b.tag_name_regex, b.listed_tags), kListedTemplate));
  }
}

std::string Apply(FunctionItem& item, std::string text, KindContext& context) {
  WebCleanupBlock& b = item.web;
  // A wrapper never given a pattern (an empty list) leaves the text alone.
  if (b.delete_elements) text = b.element_regex.Replace(text, "");
  if (b.delete_listed) text = b.listed_tag_regex.Replace(text, "");
  if (b.delete_all) {
    if (!b.keep_some) text = ReplacePairs(text, kBreakSources, kBreakTargets);
    const bool keep = !b.kept_tags.empty();
    const std::string placeholders = keep ? PlaceholdersFor(text, b.placeholders) : std::string();
    if (keep) text = ReplacePairs(text, b.kept_tags, placeholders);
    // A kept start tag with attributes ("<p class=x>") survives: its "<p " is
    // hidden, and what is left of it no longer starts with "<".
    text = context.tags.HideTags(text, "", TagFate::Discard);
    if (keep) text = ReplacePairs(text, placeholders, b.kept_tags);
  }
  if (b.decode_entities) text = DecodeEntities(text, EntitySteps::NamedAndNumeric);
  return text;
}

}  // namespace paiban::engine::web_cleanup
