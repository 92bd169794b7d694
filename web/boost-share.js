// Boost.Math's share of the engine: the code bytes of the functions whose
// names hold "boost", in a build of the engine that keeps function names
// (emscripten's --profiling-funcs; the code is that of the page's build).
//
//   node web/boost-share.js ENGINE.wasm     prints the bytes
'use strict';
const fs = require('fs');
const bytes = fs.readFileSync(process.argv[2]);
let at = 8;  // magic and version
function leb() {
  let value = 0, shift = 0, byte;
  do { byte = bytes[at++]; value += (byte & 0x7f) * 2 ** shift; shift += 7; } while (byte & 0x80);
  return value;
}
function name() { const n = leb(); const s = bytes.toString('utf8', at, at + n); at += n; return s; }
let imported = 0;
const bodies = [];
const names = new Map();
while (at < bytes.length) {
  const id = bytes[at++];
  const size = leb();
  const end = at + size;
  if (id === 2) {  // imports: the functions among them come first in the index space
    for (let count = leb(); count > 0; count--) {
      name(); name();
      const kind = bytes[at++];
      if (kind === 0) { leb(); imported++; }
      else if (kind === 1) { at++; const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 2) { const flags = leb(); leb(); if (flags & 1) leb(); }
      else if (kind === 3) { at += 2; }
    }
  } else if (id === 10) {  // code: the size of every function body
    for (let count = leb(); count > 0; count--) { const n = leb(); bodies.push(n); at += n; }
  } else if (id === 0 && name() === 'name') {
    while (at < end) {
      const sub = bytes[at++];
      const subSize = leb();
      const subEnd = at + subSize;
      if (sub === 1) for (let count = leb(); count > 0; count--) { const index = leb(); names.set(index, name()); }
      at = subEnd;
    }
  }
  at = end;
}
let boost = 0;
bodies.forEach((n, i) => { if (/boost/.test(names.get(imported + i) || '')) boost += n; });
console.log(boost);
