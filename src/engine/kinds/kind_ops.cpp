/*
 * Links each kind to its preparation and application through one static table of function
 * pointers, which OpsFor indexes by the kind's numeric value, so a run looks up a kind's pair once
 * and calls them in that order.
 */
#include "engine/kinds/kind_ops.h"

#include <array>

#include "engine/kinds/web_cleanup.h"
#include "engine/kinds/text_replacement.h"
#include "engine/kinds/blank_space_indent.h"
#include "engine/kinds/char_conversion.h"
#include "engine/kinds/line_insertion.h"
#include "engine/kinds/punctuation.h"
#include "engine/kinds/char_deletion.h"
#include "engine/kinds/dedup_shuffle.h"
#include "engine/kinds/keyword_insertion.h"
#include "engine/kinds/positional_insertion.h"

namespace paiban::engine {

// Entries must follow the order of the Kind values, because the kind cast to int selects the
// entry.
const KindOps& OpsFor(Kind kind) {
  // In kind order, as the tab pages.
  static constexpr std::array<KindOps, kKindCount> kOps = {{
      {&web_cleanup::Prepare, &web_cleanup::Apply},
      {&text_replacement::Prepare, &text_replacement::Apply},
      {&blank_space_indent::Prepare, &blank_space_indent::Apply},
      {&char_conversion::Prepare, &char_conversion::Apply},
      {&line_insertion::Prepare, &line_insertion::Apply},
      {&punctuation::Prepare, &punctuation::Apply},
      {&char_deletion::Prepare, &char_deletion::Apply},
      {&dedup_shuffle::Prepare, &dedup_shuffle::Apply},
      {&keyword_insertion::Prepare, &keyword_insertion::Apply},
      {&positional_insertion::Prepare, &positional_insertion::Apply},
  }};
  // There is no bounds check, so the kind must lie in 0 to kKindCount - 1.
  return kOps[static_cast<int>(kind)];
}

}  // namespace paiban::engine
