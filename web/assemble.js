// Puts the browser page together: the page template, the module's loader
// script, its WebAssembly bytes and the two shipped examples, into one HTML
// file that fetches nothing. Prints the size of each part.
//
//   node web/assemble.js --version V --module build-web/l9static.js \
//     --template web/page.html --examples examples --out PAGE --sizes FILE
'use strict';
const fs = require('fs');
const path = require('path');

const options = {};
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
}
for (const name of ['version', 'module', 'template', 'examples', 'out', 'sizes']) {
  if (!options[name]) {
    console.error(`assemble: --${name} missing`);
    process.exit(2);
  }
}

const budget = 2 * 1024 * 1024;
let loader = fs.readFileSync(options.module, 'utf8');
const template = fs.readFileSync(options.template, 'utf8');

// SINGLE_FILE leaves the WebAssembly as a base64 data: address in the loader.
// The page hands the module its bytes itself (the loader would try to fetch
// its own address, which the page's policy refuses), so the bytes stand once
// in the page, as base64 in a script of their own type that no browser runs.
const dataAddress = /"data:application\/octet-stream;base64,([A-Za-z0-9+/=]+)"/;
const found = loader.match(dataAddress);
if (!found) {
  console.error('assemble: no WebAssembly data address in the loader');
  process.exit(2);
}
const wasmBase64 = found[1];
loader = loader.replace(dataAddress, '"data:application/octet-stream;base64,"');

// Both shipped examples, each file as base64, so that bytes go in unchanged
// (line ends included).
const examples = {};
for (const name of ['SPLD4.PAR', 'SPLD4.DAT', 'PAINT.PAR', 'PAINT.DAT']) {
  examples[name] = fs.readFileSync(path.join(options.examples, name)).toString('base64');
}
const examplesJson = JSON.stringify(examples);

// Text inside a script element may not hold "</script".
const inScript = (text) => text.replace(/<\/(script)/gi, '<\\/$1');

const parts = {
  '@@VERSION@@': options.version,
  '@@WASM@@': wasmBase64,
  '@@LOADER@@': inScript(loader),
  '@@EXAMPLES@@': inScript(examplesJson),
};
for (const marker of Object.keys(parts)) {
  if (!template.includes(marker)) {
    console.error(`assemble: ${marker} missing in the template`);
    process.exit(2);
  }
}
let page = template;
for (const [marker, text] of Object.entries(parts)) {
  page = page.split(marker).join(text);
}
fs.writeFileSync(options.out, page);

// Boost's share of the engine: the code bytes of its functions, measured by
// web/boost-share.js in a build that keeps the names (see scripts/build-web).
const kb = (n) => `${(n / 1024).toFixed(0).padStart(6)} KB`;
const total = Buffer.byteLength(page);
const pageOwn = Buffer.byteLength(template) - Object.keys(parts).reduce(
  (sum, marker) => sum + marker.length * template.split(marker).length - marker.length, 0);
const lines = [];
lines.push(`size of ${path.basename(options.out)} against the budget of 2 MB:`);
let engine = wasmBase64.length;
if (options.boost && fs.existsSync(options.boost)) {
  const boost = Number(fs.readFileSync(options.boost, 'utf8').trim()) * 4 / 3;
  engine -= boost;
  lines.push(`  engine, less Boost (base64)  ${kb(engine)}`);
  lines.push(`  Boost.Math's functions       ${kb(boost)}`);
} else {
  lines.push(`  engine (WebAssembly, base64) ${kb(engine)}`);
}
lines.push(`  module loader (JavaScript)   ${kb(Buffer.byteLength(parts['@@LOADER@@']))}`);
lines.push(`  page (markup, style, script) ${kb(pageOwn)}`);
lines.push(`  built-in examples            ${kb(Buffer.byteLength(examplesJson))}`);
lines.push(`  total                        ${kb(total)} of ${kb(budget).trim()}` +
           (total <= budget ? '' : '  OVER THE BUDGET'));
fs.writeFileSync(options.sizes, lines.join('\n') + '\n');
if (total > budget) {
  console.error(lines.join('\n'));
  console.error('assemble: the page is over its budget of 2 MB');
  process.exit(1);
}
