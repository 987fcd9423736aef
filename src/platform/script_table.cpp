#include "platform/script_table.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gb18030.h"
#include "platform/script_filter.h"

namespace paiban::platform {
namespace {

// GB18030 in numbers: two-byte codes have a lead byte 81..FE and a trail byte
// 40..FE but 7F; four-byte codes are 81..FE, 30..39, 81..FE, 30..39, counted
// linearly. Linear indices below kFourByteBmpCount are BMP characters through
// a table; from kSupplementaryBase on they count the supplementary planes.
constexpr uint32_t kTrailCount = 191;
constexpr uint32_t kTwoByteCount = 126 * kTrailCount;
constexpr uint32_t kFourByteBmpCount = 39420;
constexpr uint32_t kSupplementaryBase = 189000;

// A character's code in the trie: a two-byte code's index, or kTwoByteCount
// plus a four-byte code's linear index; 21 bits either way.
//
// An edge slot packs the code (bits 0..20), the parent node (21..41), the
// child node (42..62) and whether the child ends a phrase (63). An empty
// slot is 0, which no edge can be: node 0 is never a parent.
constexpr unsigned kCodeBits = 21;
constexpr uint64_t kNodeLimit = uint64_t{1} << 21;
constexpr uint64_t kKeyMask = (uint64_t{1} << 42) - 1;
constexpr uint64_t kTerminal = uint64_t{1} << 63;

constexpr size_t kCopyBlock = 16 * 1024;

constexpr uint32_t kNoPhrase = 0xFFFFFFFF;
constexpr uint32_t kPhraseRedo = 0x80000000;  // in phrase_of_node_: the phrase does not line up

// Flags of a first character.
constexpr uint8_t kCharRedo = 1;     // its one-character result does not line up
constexpr uint8_t kPhraseAlone = 2;  // the character alone is a phrase key
constexpr uint8_t kCharSet = 4;      // a character dictionary has spoken for it

inline bool IsLead(unsigned b) {
  return b >= 0x81 && b <= 0xFE;
}
inline bool IsTrail(unsigned b) {
  return b >= 0x40 && b <= 0xFE && b != 0x7F;
}
inline bool IsDigit(unsigned b) {
  return b >= 0x30 && b <= 0x39;
}

inline uint32_t TwoByteIndex(unsigned b0, unsigned b1) {
  return (b0 - 0x81) * kTrailCount + (b1 - 0x40);
}
inline uint32_t FourByteIndex(const unsigned char* p) {
  return (((p[0] - 0x81u) * 10 + (p[1] - 0x30u)) * 126 + (p[2] - 0x81u)) * 10 + (p[3] - 0x30u);
}
// Whether four bytes from p have the shape of a four-byte code (p[0] is a lead).
inline bool FourByteShape(const unsigned char* p) {
  return IsDigit(p[1]) && IsLead(p[2]) && IsDigit(p[3]);
}

// Moves past a run of ASCII bytes, sixteen at a time.
inline const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (high != 0) return p + __builtin_ctz(static_cast<unsigned>(high));
    p += 16;
  }
#endif
  while (p < end && *p < 0x80) ++p;
  return p;
}

// Which codes the decoder takes as characters, learnt from the decoder itself
// so that the table splits a text into characters exactly as the crossing to
// UTF-8 does. Every code is followed by a line feed, which no code can absorb:
// a code is a character when exactly one character comes out before it.
struct DecoderView {
  std::vector<bool> two_byte = std::vector<bool>(kTwoByteCount);
  std::vector<uint64_t> four_byte_bmp = std::vector<uint64_t>((kFourByteBmpCount + 63) / 64);
  std::vector<uint32_t> barred;  // linear four-byte indices of characters written with two bytes

  DecoderView() {
    std::string codes;
    codes.reserve(kTwoByteCount * 3);
    for (unsigned b0 = 0x81; b0 <= 0xFE; ++b0) {
      for (unsigned b1 = 0x40; b1 <= 0xFE; ++b1) {
        codes += {static_cast<char>(b0), static_cast<char>(b1), '\n'};  // 7F keeps its index, as no character
      }
    }
    uint32_t i = 0;
    ForEachDecoded(codes, [&](char32_t c) {
      two_byte[i] = c != 0;
      if (c >= 0x10000) barred.push_back(kSupplementaryBase + (c - 0x10000));
      ++i;
    });
    std::sort(barred.begin(), barred.end());

    codes.clear();
    codes.reserve(kFourByteBmpCount * 5);
    for (uint32_t index = 0; index < kFourByteBmpCount; ++index) codes += FourByteCode(index) + '\n';
    i = 0;
    ForEachDecoded(codes, [&](char32_t c) {
      if (c != 0) four_byte_bmp[i / 64] |= uint64_t{1} << (i % 64);
      ++i;
    });
  }

  bool FourByteIsCharacter(uint32_t index) const {
    if (index < kFourByteBmpCount) return (four_byte_bmp[index / 64] >> (index % 64)) & 1;
    if (index < kSupplementaryBase || index - kSupplementaryBase >= 0x100000) return false;
    return !std::binary_search(barred.begin(), barred.end(), index);
  }

  size_t MemoryBytes() const {
    return two_byte.capacity() / 8 + four_byte_bmp.capacity() * sizeof(uint64_t) +
           barred.capacity() * sizeof(uint32_t);
  }

  // Calls `take` for each line-feed-ended code with its character, or 0.
  template <typename Take>
  static void ForEachDecoded(std::string_view codes, Take take) {
    const std::u16string units = Gb18030ToUtf16(codes);
    size_t from = 0;
    for (size_t k = 0; k < units.size(); ++k) {
      if (units[k] != u'\n') continue;
      const std::u16string_view one(units.data() + from, k - from);
      char32_t c = 0;
      if (one.size() == 1 && (one[0] < 0xD800 || one[0] > 0xDFFF)) {
        c = one[0];
      } else if (one.size() == 2 && one[0] >= 0xD800 && one[0] <= 0xDBFF && one[1] >= 0xDC00 &&
                 one[1] <= 0xDFFF) {
        c = 0x10000 + ((one[0] - 0xD800) << 10) + (one[1] - 0xDC00);
      }
      take(c);
      from = k + 1;
    }
  }
};

const DecoderView& Decoder() {
  static const DecoderView view;
  return view;
}

// The character a key's bytes start with: its trie code and byte length, or
// a length of 0 when the bytes start no character the table can hold.
struct KeyChar {
  uint32_t code;
  size_t length;
};
KeyChar KeyCharAt(std::string_view key, size_t pos) {
  const auto* p = reinterpret_cast<const unsigned char*>(key.data()) + pos;
  const size_t left = key.size() - pos;
  if (left >= 2 && IsLead(p[0]) && IsTrail(p[1])) {
    const uint32_t index = TwoByteIndex(p[0], p[1]);
    if (Decoder().two_byte[index]) return {index, 2};
  } else if (left >= 4 && IsLead(p[0]) && FourByteShape(p)) {
    const uint32_t index = FourByteIndex(p);
    if (Decoder().FourByteIsCharacter(index)) return {kTwoByteCount + index, 4};
  }
  return {0, 0};
}

}  // namespace

std::string FourByteCode(uint32_t index) {
  std::string bytes(4, '\0');
  bytes[3] = static_cast<char>(0x30 + index % 10);
  index /= 10;
  bytes[2] = static_cast<char>(0x81 + index % 126);
  index /= 126;
  bytes[1] = static_cast<char>(0x30 + index % 10);
  bytes[0] = static_cast<char>(0x81 + index / 10);
  return bytes;
}

ScriptEntryResult MakeScriptEntry(std::string_view key_utf8, std::string_view value_utf8) {
  const std::vector<char32_t> key = Utf8CodePoints(key_utf8);
  const std::vector<char32_t> value = Utf8CodePoints(value_utf8);
  ScriptEntryResult result{EntryFate::Kept, {}};
  if (key.empty()) return {EntryFate::NeverMet, {}};
  for (const char32_t c : key) {
    if (c < 0x80 || c == 0xFFFD) return {EntryFate::Unsupported, {}};
  }
  bool lines_up = value.size() == key.size();
  for (size_t i = 0; lines_up && i < key.size(); ++i) lines_up = IsHanCodePoint(key[i]) || value[i] == key[i];
  result.entry.lines_up = lines_up;
  char16_t units[2];
  for (size_t i = 0; i < key.size(); ++i) {
    const std::string bytes = CodePointToGb18030(key[i]);
    // The bytes must cross back to the same character, or no text holds it.
    const size_t n = key[i] >= 0x10000 ? 2 : 1;
    if (n == 1) {
      units[0] = static_cast<char16_t>(key[i]);
    } else {
      units[0] = static_cast<char16_t>(0xD800 + ((key[i] - 0x10000) >> 10));
      units[1] = static_cast<char16_t>(0xDC00 + ((key[i] - 0x10000) & 0x3FF));
    }
    if ((bytes.size() != 2 && bytes.size() != 4) || Gb18030ToUtf16(bytes) != std::u16string_view(units, n)) {
      return {EntryFate::NeverMet, {}};
    }
    result.entry.key += bytes;
    std::string converted;
    if (lines_up && value[i] != key[i]) converted = CodePointToGb18030(value[i]);
    result.entry.replacement += converted.size() == bytes.size() ? converted : bytes;
  }
  return result;
}

uint32_t ScriptTable::NewNode() {
  phrase_of_node_.push_back(kNoPhrase);
  return node_count_++;
}

inline uint64_t ScriptTable::FindEdge(uint32_t node, uint32_t code) const {
  const uint64_t key = (uint64_t{node} << kCodeBits) | code;
  const uint64_t bit = (key * 0xD6E8FEB86659FD93ull) >> filter_shift_;
  if (((filter_[bit / 64] >> (bit % 64)) & 1) == 0) return 0;
  const size_t mask = edges_.size() - 1;
  for (size_t i = (key * 0x9E3779B97F4A7C15ull) >> edge_shift_;; i = (i + 1) & mask) {
    const uint64_t slot = edges_[i];
    if ((slot & kKeyMask) == key) return slot;
    if (slot == 0) return 0;
  }
}

ScriptTable::FourByte& ScriptTable::FourByteSlot(uint32_t index, const char* bytes) {
  auto it = std::lower_bound(four_byte_.begin(), four_byte_.end(), index,
                             [](const FourByte& f, uint32_t i) { return f.index < i; });
  if (it == four_byte_.end() || it->index != index) {
    FourByte f{index, 0, {}, 0};
    std::memcpy(f.replacement, bytes, 4);
    it = four_byte_.insert(it, f);
  }
  return *it;
}

bool ScriptTable::AddPhrase(const ScriptEntry& entry) {
  const KeyChar first = KeyCharAt(entry.key, 0);
  if (first.length == 0) return false;
  uint32_t* first_node;
  uint8_t* first_flags;
  if (first.code < kTwoByteCount) {
    first_node = &two_byte_[first.code].node;
    first_flags = &two_byte_[first.code].flags;
  } else {
    FourByte& f = FourByteSlot(first.code - kTwoByteCount, entry.key.data());
    first_node = &f.node;
    first_flags = &f.flags;
  }
  if (node_count_ + entry.key.size() >= kNodeLimit) return false;
  if (*first_node == 0) *first_node = NewNode();
  uint32_t node = *first_node;
  uint64_t* into = nullptr;  // the edge that leads to `node`; none for the first character
  const size_t mask = edges_.size() - 1;
  for (size_t pos = first.length; pos < entry.key.size();) {
    const KeyChar c = KeyCharAt(entry.key, pos);
    if (c.length == 0) return false;
    const uint64_t key = (uint64_t{node} << kCodeBits) | c.code;
    size_t i = (key * 0x9E3779B97F4A7C15ull) >> edge_shift_;
    while (edges_[i] != 0 && (edges_[i] & kKeyMask) != key) i = (i + 1) & mask;
    if (edges_[i] == 0) edges_[i] = key | (uint64_t{NewNode()} << 42);
    into = &edges_[i];
    node = static_cast<uint32_t>((edges_[i] >> 42) & (kNodeLimit - 1));
    pos += c.length;
  }
  // A key met twice keeps its first value.
  if (phrase_of_node_[node] != kNoPhrase) return true;
  if (pool_.size() + entry.replacement.size() >= kPhraseRedo) return false;
  phrase_of_node_[node] = static_cast<uint32_t>(pool_.size()) | (entry.lines_up ? 0 : kPhraseRedo);
  pool_ += entry.replacement;
  if (into) {
    *into |= kTerminal;
  } else {
    *first_flags |= kPhraseAlone;
  }
  return true;
}

std::optional<ScriptTable> ScriptTable::Build(const ScriptDictionary& dictionary) {
  const DecoderView& decoder = Decoder();
  ScriptTable table;
  table.two_byte_.resize(kTwoByteCount);
  for (uint32_t i = 0; i < kTwoByteCount; ++i) {
    TwoByte& t = table.two_byte_[i];
    t.node = 0;
    t.replacement[0] = static_cast<char>(0x81 + i / kTrailCount);
    t.replacement[1] = static_cast<char>(0x40 + i % kTrailCount);
    t.length = decoder.two_byte[i] ? 2 : 0;
    t.flags = 0;
  }
  table.phrase_of_node_.push_back(kNoPhrase);  // node 0

  // Characters first: the first dictionary that holds a character speaks for it.
  for (const ScriptEntry& e : dictionary.characters) {
    const KeyChar c = KeyCharAt(e.key, 0);
    if (c.length == 0 || c.length != e.key.size() || e.replacement.size() != e.key.size())
      return std::nullopt;
    table.needs_redo_ |= !e.lines_up;
    const uint8_t redo = e.lines_up ? 0 : kCharRedo;
    if (c.code < kTwoByteCount) {
      TwoByte& t = table.two_byte_[c.code];
      if (t.flags & kCharSet) continue;
      std::memcpy(t.replacement, e.replacement.data(), 2);
      t.flags |= kCharSet | redo;
    } else {
      FourByte& f = table.FourByteSlot(c.code - kTwoByteCount, e.key.data());
      if (f.flags & kCharSet) continue;
      std::memcpy(f.replacement, e.replacement.data(), 4);
      f.flags |= kCharSet | redo;
    }
  }

  // At most one edge per key character after the first (and a character
  // takes two bytes or four); the table stays at most half full, so that a
  // miss ends within a slot or two.
  size_t edge_bound = 0;
  for (const ScriptEntry& e : dictionary.phrases) edge_bound += e.key.size() / 2 - (e.key.size() >= 2);
  const size_t slots = std::bit_ceil(std::max<size_t>(16, edge_bound * 2));
  table.edges_.assign(slots, 0);
  table.edge_shift_ = 64 - std::countr_zero(slots);
  table.phrase_of_node_.reserve(edge_bound + dictionary.phrases.size() + 1);
  for (const ScriptEntry& e : dictionary.phrases) {
    if (e.replacement.size() != e.key.size() || !table.AddPhrase(e)) return std::nullopt;
    table.needs_redo_ |= !e.lines_up;
  }
  // Most characters of a text start some phrase, and most of the characters
  // after them continue none. The edges' table is too big to stay in the
  // processor's cache; a bit per edge among sixteen times as many bits
  // answers most of those misses without it.
  size_t edges = 0;
  for (const uint64_t slot : table.edges_) edges += slot != 0;
  const size_t bits = std::bit_ceil(std::max<size_t>(64, edges * 16));
  table.filter_.assign(bits / 64, 0);
  table.filter_shift_ = 64 - std::countr_zero(bits);
  for (const uint64_t slot : table.edges_) {
    if (slot == 0) continue;
    const uint64_t bit = ((slot & kKeyMask) * 0xD6E8FEB86659FD93ull) >> table.filter_shift_;
    table.filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
  return table;
}

const ScriptTable::FourByte* ScriptTable::FindFourByte(uint32_t index) const {
  auto it = std::lower_bound(four_byte_.begin(), four_byte_.end(), index,
                             [](const FourByte& f, uint32_t i) { return f.index < i; });
  return it != four_byte_.end() && it->index == index ? &*it : nullptr;
}

// How many bytes from q the longest phrase that continues from `node` takes,
// 0 when none does; `phrase` receives the node that ends it. No character of
// a phrase may start at `limit` or later, where the piece ends.
inline size_t ScriptTable::Match(const unsigned char* q, const unsigned char* end, const unsigned char* limit,
                                 uint32_t node, uint32_t* phrase) const {
  size_t best = 0;
  const unsigned char* const from = q;
  while (q < limit && end - q >= 2 && IsLead(q[0])) {
    uint32_t code;
    size_t length;
    if (IsTrail(q[1])) {
      code = TwoByteIndex(q[0], q[1]);
      length = 2;
    } else if (end - q >= 4 && FourByteShape(q)) {
      code = kTwoByteCount + FourByteIndex(q);
      length = 4;
    } else {
      break;
    }
    const uint64_t edge = FindEdge(node, code);
    if (edge == 0) break;
    node = static_cast<uint32_t>((edge >> 42) & (kNodeLimit - 1));
    q += length;
    if (edge & kTerminal) {
      best = static_cast<size_t>(q - from);
      *phrase = node;
    }
  }
  return best;
}

std::string ScriptTable::Convert(std::string_view text, const Utf8Conversion* redo) const {
  // The output takes the original bytes a block at a time, just ahead of
  // the place being converted, so that the characters written over them are
  // still in the processor's cache; a copy of the whole text first would be
  // gone from it on a large text.
  std::string out;
  out.reserve(text.size());
  char* const o = out.data();
  auto copy_to = [&](size_t upto) {
    if (upto <= out.size()) return;
    const size_t stop = std::min(text.size(), std::max(upto, out.size() + kCopyBlock));
    out.append(text.data() + out.size(), stop - out.size());
  };
  const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = begin + text.size();

  // The pieces of text as ConvertChineseScriptWith cuts them: where the one
  // that ends at `stop` met an entry that does not line up, it is redone
  // through the rule over OpenCC.
  size_t piece = 0;
  bool redo_piece = false;
  auto finish_piece = [&](size_t stop) {
    if (redo_piece) {
      copy_to(stop);
      std::memcpy(o + piece, text.data() + piece, stop - piece);
      if (redo) ConvertScriptPiece(text.substr(piece, stop - piece), *redo, o + piece);
    }
    redo_piece = false;
    piece = stop;
  };

  const unsigned char* p = begin;
  while (p < end) {
    const size_t at = static_cast<size_t>(p - begin);
    const size_t used = at - piece;
    if (used >= kScriptPieceBytes && (*p < 0x80 || used >= kScriptPieceBytes + kScriptPieceSlack)) {
      finish_piece(at);
    }
    if (*p < 0x80) {
      const unsigned char* const run_end = SkipAscii(p, end);
      // Every ASCII byte starts a character, so a piece ends inside the run
      // as soon as it is long enough.
      while (piece + kScriptPieceBytes < static_cast<size_t>(run_end - begin))
        finish_piece(piece + kScriptPieceBytes);
      p = run_end;
      continue;
    }
    const unsigned char* const limit =
        begin + std::min(text.size(), piece + kScriptPieceBytes + kScriptPieceSlack);
    if (!IsLead(*p) || end - p < 2) {
      ++p;
      continue;
    }
    uint32_t node = 0;
    uint32_t flags = 0;
    const char* replacement = nullptr;
    size_t length = 0;
    if (IsTrail(p[1])) {
      const TwoByte& t = two_byte_[TwoByteIndex(p[0], p[1])];
      if (t.length == 0) {
        ++p;
        continue;
      }
      node = t.node;
      flags = t.flags;
      replacement = t.replacement;
      length = 2;
    } else if (end - p >= 4 && FourByteShape(p)) {
      const uint32_t index = FourByteIndex(p);
      const FourByte* f = FindFourByte(index);
      if (f == nullptr) {
        p += Decoder().FourByteIsCharacter(index) ? 4 : 1;
        continue;
      }
      node = f->node;
      flags = f->flags;
      replacement = f->replacement;
      length = 4;
    } else {
      ++p;
      continue;
    }
    if (node != 0) {
      uint32_t phrase = node;
      const size_t more = Match(p + length, end, limit, node, &phrase);
      if (more != 0 || (flags & kPhraseAlone)) {
        const uint32_t where = phrase_of_node_[phrase];
        if (where & kPhraseRedo) {
          redo_piece = true;
        } else {
          copy_to(at + length + more);
          std::memcpy(o + at, pool_.data() + where, length + more);
        }
        p += length + more;
        continue;
      }
    }
    copy_to(at + length);
    if (length == 2) {
      std::memcpy(o + at, replacement, 2);
    } else {
      std::memcpy(o + at, replacement, 4);
    }
    redo_piece |= (flags & kCharRedo) != 0;
    p += length;
  }
  finish_piece(text.size());
  copy_to(text.size());
  return out;
}

size_t ScriptTable::CharacterLength(std::string_view text, size_t pos) {
  const KeyChar c = KeyCharAt(text, pos);
  return c.length == 0 ? 1 : c.length;
}

size_t ScriptTable::MemoryBytes() const {
  return two_byte_.capacity() * sizeof(TwoByte) + four_byte_.capacity() * sizeof(FourByte) +
         edges_.capacity() * sizeof(uint64_t) + filter_.capacity() * sizeof(uint64_t) +
         phrase_of_node_.capacity() * sizeof(uint32_t) + pool_.capacity() + Decoder().MemoryBytes();
}

}  // namespace paiban::platform
