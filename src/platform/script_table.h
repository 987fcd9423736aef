#pragma once

// Simplified ↔ traditional conversion straight on the internal text's bytes.
//
// OpenCC's s2t and t2s configurations come down to one rule: at each place
// take the longest key of the phrase dictionary; where none matches, convert
// one character through the character dictionaries; always take an entry's
// first value. A ScriptDictionary holds those dictionaries as internal text,
// with each entry's value already read back one for one (script_filter.h),
// and a ScriptTable built from it walks the text once, byte codes and all,
// without crossing to Unicode. It gives exactly what OpenCC's answer gives
// through the one-for-one rule, piece cuts included.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chinese_script.h"

namespace paiban::platform {

// One dictionary entry in internal text.
struct ScriptEntry {
  std::string key;          // GB18030 bytes; no ASCII, no U+FFFD
  std::string replacement;  // as long as `key`: what the one-for-one rule writes in its place
  // False when OpenCC's value cannot be read against the key character for
  // character (another length, or a changed character that is not Chinese):
  // a piece of text that meets this entry is then redone through OpenCC.
  bool lines_up = true;

  bool operator==(const ScriptEntry&) const = default;
};

struct ScriptDictionary {
  std::vector<ScriptEntry> phrases;     // the longest that matches wins; keys of one character too
  std::vector<ScriptEntry> characters;  // keys of one character, for where no phrase matches

  bool operator==(const ScriptDictionary&) const = default;
};

// What one OpenCC entry (UTF-8 key, the value it converts to) becomes.
enum class EntryFate {
  Kept,         // `entry` holds it
  NeverMet,     // a key character has no GB18030 code, so no text can hold the key
  Unsupported,  // the key holds ASCII or U+FFFD, which the byte tables cannot match
};
struct ScriptEntryResult {
  EntryFate fate;
  ScriptEntry entry;
};
ScriptEntryResult MakeScriptEntry(std::string_view key_utf8, std::string_view value_utf8);

// The four bytes of the four-byte GB18030 code with linear index `index`
// (below 1,587,600), whether or not it stands for a character.
std::string FourByteCode(uint32_t index);

class ScriptTable {
 public:
  // The table of a dictionary; nothing when it holds more than the table's
  // codes can number (about two million trie nodes).
  static std::optional<ScriptTable> Build(const ScriptDictionary& dictionary);

  // The converted text, of the same byte length. A piece met by an entry that
  // does not line up goes through `redo` under the one-for-one rule (and
  // stays as it was when there is no `redo`).
  std::string Convert(std::string_view text, const Utf8Conversion* redo = nullptr) const;

  // The bytes that the character at `pos` takes as the crossing to Unicode
  // splits the text: 1 for ASCII and for a byte that starts no character.
  // The table reads every text this way.
  static size_t CharacterLength(std::string_view text, size_t pos);

  // Whether some entry does not line up, so that Convert may need `redo`.
  bool NeedsRedo() const { return needs_redo_; }
  // Bytes held by the table's arrays.
  size_t MemoryBytes() const;

 private:
  // Per two-byte code (lead 81..FE, trail 40..FE but 7F): the trie node of
  // the phrases that start with it, the one-character result, and whether it
  // is a character at all.
  struct TwoByte {
    uint32_t node;
    char replacement[2];
    uint8_t length;  // 2, or 0 for a code that is no character
    uint8_t flags;
  };
  // The same for the four-byte characters that some key holds, by linear index.
  struct FourByte {
    uint32_t index;
    uint32_t node;
    char replacement[4];
    uint8_t flags;
  };

  ScriptTable() = default;
  uint32_t NewNode();
  bool AddPhrase(const ScriptEntry& entry);
  FourByte& FourByteSlot(uint32_t index, const char* bytes);
  const FourByte* FindFourByte(uint32_t index) const;
  // The two steps of the walk through a text, defined beside Convert.
  inline uint64_t FindEdge(uint32_t node, uint32_t code) const;
  inline size_t Match(const unsigned char* q, const unsigned char* end, const unsigned char* limit,
                      uint32_t node, uint32_t* phrase) const;

  std::vector<TwoByte> two_byte_;
  std::vector<FourByte> four_byte_;
  // The trie below the first character: open addressing over (node, code) →
  // child, one 64-bit word per slot (see script_table.cpp).
  std::vector<uint64_t> edges_;
  unsigned edge_shift_ = 64;
  // One bit per edge, by another hash of the same key: a clear bit means no edge.
  std::vector<uint64_t> filter_;
  unsigned filter_shift_ = 64;
  uint32_t node_count_ = 1;  // node 0 stands for "none"
  // Per node: where its phrase's replacement starts in `pool_`, or kNoPhrase.
  std::vector<uint32_t> phrase_of_node_;
  std::string pool_;
  bool needs_redo_ = false;
};

}  // namespace paiban::platform
