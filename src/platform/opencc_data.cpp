#include "platform/opencc_data.h"

#include <fstream>
#include <memory>
#include <opencc/Config.hpp>
#include <opencc/Conversion.hpp>
#include <opencc/ConversionChain.hpp>
#include <opencc/Converter.hpp>
#include <opencc/DictEntry.hpp>
#include <opencc/DictGroup.hpp>
#include <opencc/Exception.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MaxMatchSegmentation.hpp>
#include <vector>

#include "platform/script_filter.h"

namespace paiban::platform {
namespace {

// Whether two dictionaries hold the same entries: the phrase dictionary that
// segments the text must be the one that converts its segments first.
bool SameEntries(const opencc::Dict& a, const opencc::Dict& b) {
  if (&a == &b) return true;
  const opencc::LexiconPtr la = a.GetLexicon();
  const opencc::LexiconPtr lb = b.GetLexicon();
  if (la->Length() != lb->Length()) return false;
  for (size_t i = 0; i < la->Length(); ++i) {
    if (la->At(i)->Key() != lb->At(i)->Key() || la->At(i)->GetDefault() != lb->At(i)->GetDefault())
      return false;
  }
  return true;
}

// Adds a dictionary's entries; false (with the reason) when one of them is
// more than the table can hold.
bool AddEntries(const opencc::Dict& dict, bool one_character, std::vector<ScriptEntry>& into,
                std::string& why) {
  const opencc::LexiconPtr lexicon = dict.GetLexicon();
  into.reserve(into.size() + lexicon->Length());
  for (const auto& e : *lexicon) {
    const std::string key = e->Key();
    if (one_character && Utf8CodePoints(key).size() != 1) {
      why = "a character dictionary holds the longer key " + key;
      return false;
    }
    ScriptEntryResult made = MakeScriptEntry(key, e->GetDefault());
    if (made.fate == EntryFate::Unsupported) {
      why = "the key " + key + " holds ASCII or U+FFFD";
      return false;
    }
    if (made.fate == EntryFate::Kept) into.push_back(std::move(made.entry));
  }
  return true;
}

// The dictionaries of a converter that segments by longest match in one
// dictionary and converts the segments once, through a group that begins
// with that same dictionary and goes on with dictionaries of single
// characters. That is all s2t and t2s do; anything else is left to OpenCC.
std::optional<ScriptDictionary> DictionaryOf(const opencc::Converter& converter, std::string& why) {
  const auto segmentation =
      std::dynamic_pointer_cast<opencc::MaxMatchSegmentation>(converter.GetSegmentation());
  if (!segmentation) {
    why = "the segmentation is not longest match";
    return std::nullopt;
  }
  const opencc::DictPtr phrases = segmentation->GetDict();
  const std::list<opencc::ConversionPtr> chain = converter.GetConversionChain()->GetConversions();
  if (chain.size() != 1) {
    why = "the conversion chain has " + std::to_string(chain.size()) + " steps";
    return std::nullopt;
  }
  std::list<opencc::DictPtr> dicts{chain.front()->GetDict()};
  if (const auto group = std::dynamic_pointer_cast<opencc::DictGroup>(dicts.front()))
    dicts = group->GetDicts();
  for (const opencc::DictPtr& d : dicts) {
    if (std::dynamic_pointer_cast<opencc::DictGroup>(d) ||
        std::dynamic_pointer_cast<opencc::DictGroup>(phrases)) {
      why = "a dictionary group is nested";
      return std::nullopt;
    }
  }
  if (dicts.empty() || !SameEntries(*phrases, *dicts.front())) {
    why = "the conversion does not begin with the segmentation's dictionary";
    return std::nullopt;
  }
  ScriptDictionary dictionary;
  if (!AddEntries(*phrases, false, dictionary.phrases, why)) return std::nullopt;
  for (auto it = std::next(dicts.begin()); it != dicts.end(); ++it) {
    if (!AddEntries(**it, true, dictionary.characters, why)) return std::nullopt;
  }
  return dictionary;
}

}  // namespace

std::optional<std::string> FindOpenccConfig(const std::string& config) {
  for (const std::string& name : {config, std::string(kOpenccDataFolder) + config}) {
    if (std::ifstream(name).is_open()) return name;
  }
  return std::nullopt;
}

OpenccLoad LoadOpenccData(const std::string& config) {
  OpenccLoad load;
  for (const std::string& name : {config, std::string(kOpenccDataFolder) + config}) {
    try {
      std::shared_ptr<opencc::Converter> converter = opencc::Config().NewFromFile(name);
      OpenccData data;
      data.convert = [converter](std::string_view utf8) -> std::optional<std::string> {
        try {
          return converter->Convert(std::string(utf8));
        } catch (...) {
          return std::nullopt;
        }
      };
      data.dictionary = DictionaryOf(*converter, data.why_not);
      load.data = std::move(data);
      load.problem.clear();
      return load;
    } catch (const opencc::Exception& e) {
      if (load.problem.empty()) load.problem = name + ": " + e.what();
    } catch (const std::exception& e) {
      if (load.problem.empty()) load.problem = name + ": " + e.what();
    } catch (...) {
      if (load.problem.empty()) load.problem = name + ": unreadable";
    }
  }
  return load;
}

}  // namespace paiban::platform
