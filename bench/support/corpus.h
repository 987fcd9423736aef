#pragma once

// Realistic generated text for benchmarks, as internal text (GB18030), the
// same for the same size and seed.

#include <cstddef>
#include <string>

namespace paiban::bench {

// Chinese prose with ASCII words, digits and punctuation, in CR LF lines.
std::string ChineseProse(size_t bytes, unsigned seed = 1);
// The same prose wrapped in web-page markup: paragraphs, links, spans, line
// breaks, entities, and a head with a style and a script now and then.
std::string ChineseHtml(size_t bytes, unsigned seed = 1);

}  // namespace paiban::bench
