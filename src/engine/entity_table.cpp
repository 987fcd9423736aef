#include "engine/entity_table.h"

namespace paiban::engine {

// The order matters: "&amp;" comes last, so "&amp;lt;" gives "&lt;".
const std::array<Entity, 40> kEntities = {{
    {"&ndash;", U'\u2013'},  {"&mdash;", U'\u2014'},  {"&ldquo;", U'\u201C'},  {"&rdquo;", U'\u201D'},
    {"&nbsp;", U' '},        {"&lt;", U'<'},          {"&gt;", U'>'},          {"&quot;", U'"'},
    {"&times;", U'\u00D7'},  {"&divide;", U'\u00F7'}, {"&middot;", U'\u00B7'}, {"&hellip;", U'\u2026'},
    {"&lsquo;", U'\u2018'},  {"&rsquo;", U'\u2019'},  {"&permil;", U'\u2030'}, {"&prime;", U'\u2032'},
    {"&Prime;", U'\u2033'},  {"&larr;", U'\u2190'},   {"&uarr;", U'\u2191'},   {"&rarr;", U'\u2192'},
    {"&darr;", U'\u2193'},   {"&radic;", U'\u221A'},  {"&prop;", U'\u221D'},   {"&infin;", U'\u221E'},
    {"&ang;", U'\u2220'},    {"&and;", U'\u2227'},    {"&or;", U'\u2228'},     {"&cap;", U'\u2229'},
    {"&cup;", U'\u222A'},    {"&int;", U'\u222B'},    {"&there4;", U'\u2234'}, {"&sim;", U'\uFF5E'},
    {"&asymp;", U'\u2248'},  {"&ne;", U'\u2260'},     {"&equiv;", U'\u2261'},  {"&le;", U'\u2264'},
    {"&ge;", U'\u2265'},     {"&oplus;", U'\u2295'},  {"&perp;", U'\u22A5'},   {"&amp;", U'&'},
}};

}  // namespace paiban::engine
