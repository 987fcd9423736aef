/*
 * Builds a Stage from a FunctionItem and dispatches its work by kind. Prepare walks the kinds in
 * kAllKinds order and turns the first block in use into one alternative of a variant, held in a
 * shared, immutable Prepared. Later calls reach that value through std::visit. Keyword insertion
 * is the only alternative handed the caller's CarriedState; every other kind goes through its own
 * namespace's Apply. CompileProblem looks only at kinds whose prepared value offers Patterns().
 */
#include "engine/stage.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "engine/catalogue.h"
#include "engine/kinds/blank_space_indent.h"
#include "engine/kinds/char_conversion.h"
#include "engine/kinds/char_deletion.h"
#include "engine/kinds/dedup_shuffle.h"
#include "engine/kinds/line_insertion.h"
#include "engine/kinds/positional_insertion.h"
#include "engine/kinds/punctuation.h"
#include "engine/kinds/text_replacement.h"
#include "engine/kinds/web_cleanup.h"

namespace paiban::engine {

// One alternative per kind, in kind order.
struct Stage::Prepared {
  // make_shared value-initialises Prepared, so the variant first holds a web_cleanup value until
  // the switch in Prepare assigns the real kind.
  std::variant<web_cleanup::Prepared, text_replacement::Prepared, blank_space_indent::Prepared,
               char_conversion::Prepared, line_insertion::Prepared, punctuation::Prepared,
               char_deletion::Prepared, dedup_shuffle::Prepared, keyword_insertion::Prepared,
               positional_insertion::Prepared>
      step;
};

namespace {

// True exactly when Patterns() can be called on a const step. This lets CompileProblem skip, at
// compile time, kinds that have no patterns, instead of requiring every kind to provide the
// method.
template <class Step>
constexpr bool kHasPatterns = requires(const Step& s) {
  s.Patterns();
};

// The kind's own Apply, found by the namespace of its prepared value.
template <class Step>
std::string ApplyStep(const Step& step, std::string text, Workspace& work) {
  // This lives outside Stage on purpose. An unqualified Apply written inside Stage::Apply would be
  // found as the member, and that stops argument-dependent lookup from reaching the kind's
  // namespace.
  return Apply(step, std::move(text), work);
}

}  // namespace

Stage::Stage(std::shared_ptr<const Prepared> prepared, Kind kind, int position, bool enabled)
    : prepared_(std::move(prepared)), kind_(kind), position_(position), enabled_(enabled) {}

std::optional<Stage> Stage::Prepare(const FunctionItem& item, int position, platform::RandomSource& random) {
  // The first kind in use, in kAllKinds order, decides the stage; later blocks of the same item
  // are never prepared.
  for (Kind kind : kAllKinds) {
    if (!item.InUse(kind)) continue;
    // A fresh Prepared for each kind tried, so a keyword block that gives way leaves nothing
    // behind.
    auto prepared = std::make_shared<Prepared>();
    switch (kind) {
      case Kind::WebCleanup: prepared->step = web_cleanup::Prepare(item.web); break;
      case Kind::TextReplacement: prepared->step = text_replacement::Prepare(item.replace); break;
      case Kind::BlankSpaceIndent: prepared->step = blank_space_indent::Prepare(item.layout); break;
      case Kind::CharConversion: prepared->step = char_conversion::Prepare(item.convert); break;
      case Kind::LineInsertion: prepared->step = line_insertion::Prepare(item.lines); break;
      case Kind::Punctuation: prepared->step = punctuation::Prepare(item.punctuation); break;
      // Deletion is the only kind that draws randomness, and it draws here, once. Every text of
      // the run therefore sees the same draws.
      case Kind::CharDeletion: prepared->step = char_deletion::Prepare(item.deletion, random); break;
      case Kind::DedupShuffle: prepared->step = dedup_shuffle::Prepare(item.dedup); break;
      case Kind::KeywordInsertion:
        if (std::optional<keyword_insertion::Prepared> keywords = keyword_insertion::Prepare(item.keywords)) {
          prepared->step = std::move(*keywords);
          break;
        }
        // Inside the switch, `continue` moves the for loop on to the next kind, while each `break`
        // leaves only the switch and reaches the return below.
        continue;
      case Kind::PositionalInsertion: prepared->step = positional_insertion::Prepare(item.insert); break;
    }
    // A disabled item still yields a prepared stage carrying its flag.
    return Stage(std::move(prepared), kind, position, item.enabled);
  }
  return std::nullopt;
}

bool Stage::CarriesState() const {
  const auto* keywords = std::get_if<keyword_insertion::Prepared>(&prepared_->step);
  // The stage carries state only when its step is keyword insertion and that step itself reports
  // carrying some.
  return keywords && keyword_insertion::CarriesState(*keywords);
}

std::optional<PatternProblem> Stage::CompileProblem() const {
  return std::visit(
      [&](const auto& step) -> std::optional<PatternProblem> {
        // Reports the first pattern, in Patterns() order, that failed to compile, with the stage's
        // position and kind name.
        if constexpr (kHasPatterns<std::remove_cvref_t<decltype(step)>>) {
          for (const platform::Pattern* pattern : step.Patterns()) {
            if (pattern->compile_error()) {
              return PatternProblem{position_, KindNameText(kind_), pattern->text(),
                                    *pattern->compile_error()};
            }
          }
        }
        return std::nullopt;
      },
      prepared_->step);
}

std::string Stage::Apply(std::string text, Workspace& work, CarriedState& carried) const {
  return std::visit(
      [&](const auto& step) {
        // Only keyword insertion receives `carried`; no other kind reads or writes it.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(step)>, keyword_insertion::Prepared>) {
          return keyword_insertion::Apply(step, std::move(text), work, carried);
        } else {
          return ApplyStep(step, std::move(text), work);
        }
      },
      prepared_->step);
}

}  // namespace paiban::engine
