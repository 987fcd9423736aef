'use strict';
// The ECMAScript side of the pattern differential test. Reads one case a line
// from the file named by the first argument: pattern, flags, template and
// subject, tab-separated, each but the flags as the hex of its UTF-8 bytes.
// Writes one line a case: the subject after String.prototype.replace, then
// the count and the texts of String.prototype.match with "g" added, hex
// again; or "error" when the pattern is none.
const fs = require('fs');

const hex = (text) => Buffer.from(text, 'utf8').toString('hex');
const unhex = (digits) => Buffer.from(digits, 'hex').toString('utf8');

const out = [];
for (const line of fs.readFileSync(process.argv[2], 'latin1').split('\n')) {
  if (line === '') continue;
  const [pattern, flags, template, subject] = line.split('\t').map((field, i) => (i === 1 ? field : unhex(field)));
  let replace;
  let match;
  try {
    replace = new RegExp(pattern, flags);
    match = new RegExp(pattern, flags.includes('g') ? flags : flags + 'g');
  } catch (e) {
    out.push('error');
    continue;
  }
  const matches = subject.match(match) || [];
  out.push([hex(subject.replace(replace, template)), matches.length, matches.map(hex).join(',')].join('\t'));
}
process.stdout.write(out.join('\n') + '\n');
