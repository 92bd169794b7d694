// Browser tests of the page dist/l9static-VERSION-web.html, in Debian's
// chromium through puppeteer-core. Each test opens the page from disk, works
// it as a person would, reads the downloads through the DevTools protocol
// and compares them byte for byte with the files the command line writes
// for the same inputs.
//
//   node run-tests.js --page PAGE --program L9STATIC --examples DIR
//                     [--shared DIR] [--screenshot PNG] [TEST ...]
//
// Exit status 0 passed, 1 failed, 77 skipped (no chromium, no node_modules,
// no page built).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');

const SKIP = 77;
const args = { tests: [] };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a.startsWith('--')) args[a.slice(2)] = process.argv[++i];
  else args.tests.push(a);
}
const chromium = process.env.L9STATIC_CHROMIUM || '/usr/bin/chromium';
// CI sets L9STATIC_WEB_REQUIRED: there a missing browser, page or
// node_modules fails the tests instead of skipping them.
function skip(why) {
  console.log(`SKIPPED: ${why}`);
  process.exit(process.env.L9STATIC_WEB_REQUIRED ? 1 : SKIP);
}
if (!fs.existsSync(chromium)) skip(`no chromium at ${chromium}`);
let puppeteer;
try { puppeteer = require('puppeteer-core'); } catch (e) { skip('no node_modules: run npm ci in tests/web'); }
if (!args.page || !fs.existsSync(args.page)) skip(`no page built at ${args.page}: run scripts/build-web`);
const pageUrl = 'file://' + path.resolve(args.page);
const epoch = '866383530';

// ---- helpers ------------------------------------------------------------------
function tempDir(name) { return fs.mkdtempSync(path.join(os.tmpdir(), `l9web-${name}-`)); }
// The command line's run of the same inputs: the files it leaves, by name.
function commandLineRun(inputs, options) {
  const dir = tempDir('cli');
  for (const [name, data] of Object.entries(inputs)) fs.writeFileSync(path.join(dir, name), data);
  try {
    execFileSync(path.resolve(args.program), options, {
      cwd: dir, env: Object.assign({}, process.env, { SOURCE_DATE_EPOCH: epoch, TZ: 'UTC' }), stdio: 'pipe' });
  } catch (e) { /* a stop has its exit status; the files are what count */ }
  const files = {};
  for (const name of fs.readdirSync(dir)) if (!name.startsWith('.') && !(name in inputs)) files[name] = fs.readFileSync(path.join(dir, name));
  return files;
}
function readExample(name) { return fs.readFileSync(path.join(args.examples, name)); }

// One browser per test; every request is recorded, so that a test fails on
// any that is not the page's own file or a data: or blob: address.
async function withPage(viewport, body, address) {
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--disable-default-apps'],
  });
  const downloads = tempDir('downloads');
  const foreign = [];
  const errors = [];
  try {
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const done = new Map();
    cdp.on('Browser.downloadWillBegin', (e) => done.set(e.guid, { name: e.suggestedFilename, state: 'begun' }));
    cdp.on('Browser.downloadProgress', (e) => { const d = done.get(e.guid); if (d) d.state = e.state; });
    const page = await browser.newPage();
    await page.setViewport(viewport || { width: 1280, height: 900 });
    const own = (address || pageUrl).split('?')[0];
    page.on('request', (r) => {
      const url = r.url();
      if (!(url.split('?')[0] === own || url.startsWith('data:') || url.startsWith('blob:'))) foreign.push(url);
    });
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    // Anything the page's policy refuses counts as an error of the page.
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('securitypolicyviolation', (e) => console.error(`policy refused ${e.blockedURI} (${e.violatedDirective})`));
    });
    await page.goto(`${address || pageUrl}?epoch=${epoch}`);
    // Reads a download: clicks its link and waits until the file is whole.
    // Downloads go one at a time. Chromium refuses a download in a quick
    // series now and then without a word (no downloadWillBegin): a click
    // that began nothing is made again, after a longer wait each time.
    page.download = async (name) => {
      const file = path.join(downloads, name);
      const begun = () => [...done.entries()].find(([, d]) => d.name === name);
      for (let attempt = 1; !begun(); attempt++) {
        if (attempt > 5) throw new Error(`the download ${name} never began (${fs.readdirSync(downloads)})`);
        await page.click(`#downloads a[download="${name}"]`);
        for (let i = 0; i < 20 * attempt && !begun(); i++) await new Promise((r) => setTimeout(r, 50));
      }
      for (let i = 0; i < 400; i++) {
        const entry = begun();
        if (entry[1].state === 'completed' && fs.existsSync(file)) {
          done.delete(entry[0]);
          const data = fs.readFileSync(file); fs.unlinkSync(file); return data;
        }
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error(`the download ${name} did not complete (${JSON.stringify([...done.values()])}, ${fs.readdirSync(downloads)})`);
    };
    page.downloadNames = () => page.$$eval('#downloads a[download]', (as) => as.map((a) => a.download));
    await body(page);
    if (errors.length) throw new Error(`errors in the page: ${errors.join('; ')}`);
    if (foreign.length) throw new Error(`requests left the page: ${foreign.join(', ')}`);
  } finally {
    await browser.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
}
// Waits for a finished analysis of the base name: its results page shown.
async function resultsOf(page, base) {
  try {
    await page.waitForSelector(`#downloads a[download="${base}.JSON"]`, { timeout: 30000 });
  } catch (e) {
    const said = await page.$eval('#messages', (m) => m.textContent);
    throw new Error(`no results for ${base}; the page says: ${said}`);
  }
  const frame = await (await page.$('#results')).contentFrame();
  await frame.waitForFunction(() => document.body && document.body.innerText.length > 0);
  return frame;
}
async function openFiles(page, paths) {
  const input = await page.$('input#files');
  await input.uploadFile(...paths);
}
function same(actual, expected, what) {
  if (!Buffer.from(actual).equals(Buffer.from(expected))) {
    const a = Buffer.from(actual).toString('latin1'), b = Buffer.from(expected).toString('latin1');
    let i = 0; while (i < a.length && a[i] === b[i]) i++;
    throw new Error(`${what} differs from the command line's at byte ${i}: ` +
      `${JSON.stringify(a.slice(i, i + 60))} against ${JSON.stringify(b.slice(i, i + 60))}`);
  }
}
function check(condition, what) { if (!condition) throw new Error(what); }
// Every download byte for byte against the command line's files; the picture
// against the run with --plot.
async function downloadsAgainst(page, base, expected, plotted) {
  const names = await page.downloadNames();
  for (const name of Object.keys(expected)) check(names.includes(name), `no download ${name} (offered: ${names.join(' ')})`);
  for (const name of names.slice().reverse()) {
    const data = await page.download(name);
    if (name === `${base}PLOT.SVG`) same(data, plotted[name], name);
    else if (name in expected) same(data, expected[name], name);
  }
  return names;
}
async function typeInto(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) await page.type(selector, text);
}
// The S/N response table of the results page: its rows by their heads
// (levels 1 to 3, Delta, Rank), each the cells of the factors.
async function snResponseRows(frame) {
  return frame.evaluate(() => {
    const table = [...document.querySelectorAll('table')].find((t) => t.caption && /S\/N ratio/.test(t.caption.textContent) && /Response/.test(t.caption.textContent));
    if (!table) return null;
    const rows = {};
    for (const tr of table.tBodies[0].rows) rows[tr.cells[0].textContent.trim()] = [...tr.cells].slice(1).map((c) => c.textContent.trim());
    return rows;
  });
}

// ---- the tests ----------------------------------------------------------------
const tests = {};

// The example opened as files: the numbers in the results, and every file
// offered is the command line's; then the paint example and the example
// again in the same session give the same files (no state between runs).
tests.example_files = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['SPLD4']);
  const plotted = commandLineRun(inputs, ['--plot', 'SPLD4']);
  await withPage(null, async (page) => {
    await openFiles(page, [path.join(args.examples, 'SPLD4.PAR'), path.join(args.examples, 'SPLD4.DAT')]);
    const frame = await resultsOf(page, 'SPLD4');
    // The example's S/N response table, as the command line's summary has it.
    const rows = await snResponseRows(frame);
    check(rows, 'no response table for S/N ratios in the results');
    const want = { 1: ['-6.46', '-3.30', '-7.10', '-5.81'], Delta: ['2.51', '4.65', '3.22', '1.39'], Rank: ['3', '1', '2', '4'] };
    for (const [head, cells] of Object.entries(want)) {
      check(JSON.stringify(rows[head]) === JSON.stringify(cells), `the S/N response row ${head} is ${JSON.stringify(rows[head])}`);
    }
    const names = await downloadsAgainst(page, 'SPLD4', expected, plotted);
    // The experiment as a run sheet: the command line reads it back to the
    // same response tables as the data file.
    const sheet = await page.download('SPLD4.CSV');
    check(sheet.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])), 'SPLD4.CSV has no byte-order mark');
    const fromSheet = commandLineRun({ 'SPLD4.PAR': inputs['SPLD4.PAR'], 'SPLD4.CSV': sheet }, ['SPLD4']);
    check(fromSheet['SPLD4.JSON'], 'the command line did not read the SPLD4.CSV offered');
    const table = (file) => JSON.stringify(JSON.parse(file).responseTables);
    check(table(fromSheet['SPLD4.JSON']) === table(expected['SPLD4.JSON']), 'SPLD4.CSV reads back to other response tables');
    for (const n of ['SPLD41.OUT', 'SPLD49.OUT', 'USERNAME.OUT', 'SPLD4.JSON', 'SPLD4.HTML', 'SPLD4PLOT.SVG']) check(names.includes(n), `no download ${n}`);
    // The paint example, then the example again.
    await page.click('#example-paint');
    await page.waitForFunction(() => /^PAINT:/.test(document.getElementById('summary').textContent), { timeout: 30000 });
    await page.click('#example-spld4');
    await page.waitForFunction(() => /^SPLD4:/.test(document.getElementById('summary').textContent), { timeout: 30000 });
    await page.waitForFunction(() => /^SPLD4: completed/.test(document.getElementById('summary').textContent), { timeout: 30000 });
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON the second time');
    same(await page.download('SPLD47.OUT'), expected['SPLD47.OUT'], 'SPLD47.OUT the second time');
  });
};

// The example typed into the form, its observations pasted as a block of
// tab-separated cells: the same SPLD4.JSON as the files give.
const spld4Factors = [
  ['MELT TEMPERATURE', '660 C', '680 C', '700 C'],
  ['INJECTION SPEED', '2 M/S', '3 M/S', '4 M/S'],
  ['DIE TEMPERATURE', '180 C', '220 C', '260 C'],
  ['ALLOY', 'A380', 'ADC12', null],  // level 3 repeats level 1: a dummy level
];
function spld4Observations() {
  const lines = readExample('SPLD4.DAT').toString('latin1').split(/\r?\n/).slice(3, 12);
  return lines.map((l) => l.split(',').map((c) => c.trim()));
}
async function typeSpld4Form(page) {
  await typeInto(page, '#t-base', 'SPLD4');
  await typeInto(page, '#t-title', 'DIE CASTING TRIAL - GEARBOX COVER POROSITY');
  for (let i = 0; i < 4; i++) {
    const [name, ...levels] = spld4Factors[i];
    await typeInto(page, `#f${i}-name`, name);
    for (let j = 0; j < 3; j++) {
      if (levels[j] === null) { await page.click(`#f${i}-dummy`); continue; }
      await typeInto(page, `#f${i}-l${j}`, levels[j]);
    }
  }
  await typeInto(page, '#t-char', 'POROSITY');
  await typeInto(page, '#t-units', 'PERCENT');
  await typeInto(page, '#t-ideal', '0');
}
async function firstObservationCell(page) {
  await page.waitForFunction(() => document.querySelectorAll('#grid td[contenteditable]').length === 36, { timeout: 30000 });
  return page.$('#grid td[contenteditable]');
}
async function paste(page, element, text) {
  await element.evaluate((td, t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    td.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}
tests.typed_and_pasted = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['SPLD4']);
  await withPage(null, async (page) => {
    await typeSpld4Form(page);
    // The reports' cut of a long name is shown as it is typed.
    check((await page.$eval('#f0-name-shown', (e) => e.textContent)).includes('MELT TEMPE'), 'the cut factor name is not shown');
    const cell = await firstObservationCell(page);
    // The rows show the level names of the L9: run 6 is A2 B3 C1 D2.
    const run6 = await page.$eval('#grid', (t) => [...t.querySelectorAll('tr')].find((r) => r.cells[1] && r.cells[1].textContent === '6').innerText);
    check(/680 C\s+4 M\/S\s+180 C\s+ADC12/.test(run6), `run 6 shows ${JSON.stringify(run6)}`);
    await paste(page, cell, spld4Observations().map((r) => r.join('\t')).join('\n'));
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON of the typed example');
    same(await page.download('SPLD4.PAR'), readExample('SPLD4.PAR'), 'the typed SPLD4.PAR');
    same(await page.download('SPLD4.DAT'), readExample('SPLD4.DAT'), 'the typed SPLD4.DAT');
    // Typing into one cell: the run goes again.
    const cells = await page.$$('#grid td[contenteditable]');
    await cells[0].click({ clickCount: 3 });
    await page.keyboard.type('2.10');
    await page.waitForFunction(() => !document.querySelector('#downloads a'), { timeout: 5000 }).catch(() => {});
    await resultsOf(page, 'SPLD4');
    const changed = (await page.download('SPLD4.JSON')).toString();
    check(changed.includes('2.1') && !Buffer.from(changed).equals(expected['SPLD4.JSON']), 'a typed cell did not change the results');
  });
};

// A whole CSV pasted into the grid is read as the program reads a sheet.
tests.pasted_csv = async () => {
  const sheet = sheetOfExample();
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.CSV': sheet };
  const expected = commandLineRun(inputs, ['SPLD4']);
  await withPage(null, async (page) => {
    await typeSpld4Form(page);
    const cell = await firstObservationCell(page);
    await paste(page, cell, sheet);
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON of the pasted sheet');
  });
};
// The example's run sheet filled in, as a spreadsheet saves it.
function sheetOfExample() {
  const obs = spld4Observations();
  const level = [['660 C', '680 C', '700 C'], ['2 M/S', '3 M/S', '4 M/S'], ['180 C', '220 C', '260 C'], ['A380', 'ADC12', 'A380']];
  const l9 = [[1, 1, 1, 1], [1, 2, 2, 2], [1, 3, 3, 3], [2, 1, 2, 3], [2, 2, 3, 1], [2, 3, 1, 2], [3, 1, 3, 2], [3, 2, 1, 3], [3, 3, 2, 1]];
  const rows = ['Characteristic,POROSITY', 'Units,PERCENT', 'Ideal value,0', '',
                'Run,A MELT TEMPE,B INJECTION,C DIE TEMPER,D ALLOY,1,2,3,4'];
  l9.forEach((r, i) => rows.push([i + 1, ...r.map((l, f) => level[f][l - 1]), ...obs[i]].join(',')));
  return rows.join('\r\n') + '\r\n';
}

// Faults of a sheet: the program's message stands at the cell, and nothing
// is computed.
tests.csv_errors = async () => {
  const good = sheetOfExample().split('\r\n');
  // Row numbers of the sheet: 5 is the header, 6 to 14 the runs 1 to 9;
  // column F the first observation.
  const cases = [
    { what: 'a cell that is not a number', edit: (r) => { r[7] = r[7].replace('2.91', '2.9x'); }, row: 8, col: 'G' },
    { what: 'a run missing', edit: (r) => { r.splice(9, 1); }, row: null },
    { what: 'a level not the L9\'s', edit: (r) => { r[9] = r[9].replace('3 M/S', '4 M/S'); }, row: 10, col: 'C' },
  ];
  for (const c of cases) {
    const rows = good.slice(); c.edit(rows);
    const dir = tempDir('csv');
    fs.writeFileSync(path.join(dir, 'SPLD4.PAR'), readExample('SPLD4.PAR'));
    fs.writeFileSync(path.join(dir, 'SPLD4.CSV'), rows.join('\r\n'));
    await withPage(null, async (page) => {
      await openFiles(page, [path.join(dir, 'SPLD4.PAR'), path.join(dir, 'SPLD4.CSV')]);
      await page.waitForFunction(() => /Nothing computed/.test(document.getElementById('summary').textContent), { timeout: 30000 })
        .catch(async () => { throw new Error(`${c.what}: ${await page.$eval('#summary', (e) => e.textContent)} / ${await page.$eval('#messages', (e) => e.textContent)}`); });
      const message = await page.$eval('#messages', (e) => e.textContent);
      check(/SPLD4\.CSV/.test(message), `${c.what}: the message does not name the sheet: ${message}`);
      check((await page.downloadNames()).length === 0, `${c.what}: files offered although nothing was computed`);
      const marked = await page.$$eval('#grid td.bad', (tds) => tds.map((td) => ({ row: Number(td.dataset.row) + 1, col: td.dataset.col, text: td.textContent })));
      if (c.row !== null) {
        const colIndex = c.col.charCodeAt(0) - 65;
        check(marked.length === 1 && marked[0].row === c.row && Number(marked[0].col) === colIndex,
              `${c.what}: marked ${JSON.stringify(marked)}, expected row ${c.row} column ${c.col}`);
      } else {
        check(/run/i.test(message), `${c.what}: ${message}`);
      }
      const live = await page.$eval('#messages', (e) => e.getAttribute('aria-live'));
      check(live === 'polite', 'the messages are not announced');
    });
    fs.rmSync(dir, { recursive: true, force: true });
  }
};

// The reference runs whose answers have a batch form, through the page.
tests.acceptance = async () => {
  const shared = args.shared;
  if (!shared || !fs.existsSync(path.join(shared, 'acceptance'))) {
    console.log(`SKIPPED: no reference runs at ${shared}/acceptance`);
    process.exit(SKIP);
  }
  const cases = [
    { dir: 'c01_stb_4f_pool', base: 'MOULD', sn: '1', nominal: '2,2,2,2', evaluate: '2,1,1,2; 1,1,1,1' },
    { dir: 'c02_ltb_3f_noise_l4', base: 'WELD', sn: '2', nominal: '2,2,2', evaluate: '3,3,2; 3,3,2' },
    { dir: 'c04_mean_dummy_factorial', base: 'COAT', sn: '4', nominal: '2,2,2,2', evaluate: '3,1,2,2; 2,1,2,1', noise: 'factorial' },
  ];
  for (const c of cases) {
    const folder = path.join(shared, 'acceptance', c.dir);
    const inputs = { [`${c.base}.PAR`]: fs.readFileSync(path.join(folder, `${c.base}.PAR`)),
                     [`${c.base}.DAT`]: fs.readFileSync(path.join(folder, `${c.base}.DAT`)) };
    const options = ['--sn', c.sn];
    if (c.noise) options.push('--noise-plan', c.noise);
    options.push('--nominal', c.nominal);
    for (const e of c.evaluate.split(';')) options.push('--evaluate', e.trim());
    const expected = commandLineRun(inputs, options.concat([c.base]));
    await withPage(null, async (page) => {
      await page.select('#o-sn', c.sn);
      if (c.noise) await page.select('#o-noise', c.noise);
      await typeInto(page, '#o-nominal', c.nominal);
      await typeInto(page, '#o-evaluate', c.evaluate);
      await openFiles(page, Object.keys(inputs).map((n) => path.join(folder, n)));
      await resultsOf(page, c.base);
      same(await page.download(`${c.base}.JSON`), expected[`${c.base}.JSON`], `${c.dir}: ${c.base}.JSON`);
      same(await page.download(`${c.base}7.OUT`), expected[`${c.base}7.OUT`], `${c.dir}: ${c.base}7.OUT`);
    });
  }
};

// The example with the keyboard alone: Tab to the example button, Enter,
// the nominal settings typed, and a download taken with Enter.
tests.keyboard_only = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['--nominal', '2,2,2,2', '--evaluate', 'optimum', 'SPLD4']);
  await withPage(null, async (page) => {
    const focusTo = async (id, limit) => {
      for (let i = 0; i < limit; i++) {
        await page.keyboard.press('Tab');
        if (await page.evaluate((want) => document.activeElement && document.activeElement.id === want, id)) return;
      }
      throw new Error(`Tab never reached #${id}`);
    };
    await focusTo('example-spld4', 10);
    await page.keyboard.press('Enter');
    await resultsOf(page, 'SPLD4');
    await focusTo('o-nominal', 200);
    await page.keyboard.type('2,2,2,2');
    await page.keyboard.press('Tab');
    await page.keyboard.type('optimum');
    await focusTo('analyse', 40);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.querySelectorAll('#downloads a').length === 0 || true);
    await page.waitForFunction(() => [...document.querySelectorAll('#whatif select')].length === 4, { timeout: 30000 });
    // Tab on to the JSON download and take it with Enter.
    await page.waitForFunction(() => !!document.querySelector('#downloads a[download="SPLD4.JSON"]'));
    await new Promise((r) => setTimeout(r, 500));
    await focusTo('whatif-add', 80);
    let reached = false;
    for (let i = 0; i < 20 && !reached; i++) {
      await page.keyboard.press('Tab');
      reached = await page.evaluate(() => document.activeElement && document.activeElement.getAttribute('download') === 'SPLD4.JSON');
    }
    check(reached, 'Tab never reached the SPLD4.JSON download');
    const before = fs.readdirSync(os.tmpdir()).length;
    void before;
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON after the keyboard run');
    // Every control has a label a screen reader reads.
    const unlabelled = await page.$$eval('input, select, textarea, button', (els) => els.filter((e) => {
      if (e.type === 'hidden' || e.disabled) return false;
      if (e.tagName === 'BUTTON') return !e.textContent.trim();
      return !(e.labels && e.labels.length) && !e.getAttribute('aria-label');
    }).map((e) => e.id || e.outerHTML.slice(0, 60)));
    check(unlabelled.length === 0, `controls without a label: ${unlabelled.join(', ')}`);
  });
};

// The example typed with the keyboard alone: Tab from field to field, the
// dummy level ticked with Space, the observations typed cell by cell with
// Tab between. A pause in typing lets the program check the half-filled
// grid; its marks must not take the focus from the cell being typed.
tests.typed_by_keyboard = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['SPLD4']);
  await withPage(null, async (page) => {
    const focused = () => page.evaluate(() => {
      const a = document.activeElement;
      return a.tagName === 'TD' ? `cell ${a.dataset.row},${a.dataset.col}` : a.id;
    });
    const tabTo = async (id) => {
      for (let i = 0; i < 20; i++) {
        await page.keyboard.press('Tab');
        if (await focused() === id) return;
      }
      throw new Error(`Tab never reached #${id} (at ${await focused()})`);
    };
    const typeAt = async (id, text) => {
      await tabTo(id);
      await page.keyboard.down('Control'); await page.keyboard.press('a'); await page.keyboard.up('Control');
      await page.keyboard.type(text);
    };
    await typeAt('t-base', 'SPLD4');
    await typeAt('t-title', 'DIE CASTING TRIAL - GEARBOX COVER POROSITY');
    for (let i = 0; i < 4; i++) {
      const [name, ...levels] = spld4Factors[i];
      await typeAt(`f${i}-name`, name);
      for (let j = 0; j < 3; j++) {
        if (levels[j] === null) { await tabTo(`f${i}-dummy`); await page.keyboard.press('Space'); }
        else await typeAt(`f${i}-l${j}`, levels[j]);
      }
    }
    await typeAt('t-char', 'POROSITY');
    await typeAt('t-units', 'PERCENT');
    await tabTo('t-nobs');
    await firstObservationCell(page);
    const observations = spld4Observations();
    for (let run = 0; run < 9; run++) {
      for (let k = 0; k < 4; k++) {
        await page.keyboard.press('Tab');
        const cell = await focused();
        check(/^cell /.test(cell), `Tab led to ${cell}, not to the cell of run ${run + 1}`);
        await page.keyboard.type(observations[run][k]);
        if (run === 0 && k === 0) {
          await page.waitForSelector('#grid td.bad', { timeout: 30000 });
          check(await focused() === cell, `the check of the grid took the focus to ${await focused()}`);
        }
      }
    }
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON typed with the keyboard');
    same(await page.download('SPLD4.DAT'), readExample('SPLD4.DAT'), 'SPLD4.DAT typed with the keyboard');
  });
};

// The what-if: a changed level gives another predicted S/N ratio.
tests.what_if = async () => {
  await withPage(null, async (page) => {
    await page.click('#example-spld4');
    await resultsOf(page, 'SPLD4');
    await page.waitForFunction(() => /Predicted S\/N ratio -0\.43 dB/.test(document.getElementById('whatif-out').textContent), { timeout: 30000 });
    // A2 B1 C1 D2 is the README's evaluated setting, predicted -3.65 dB.
    await page.select('#w-2', '1');
    await page.select('#w-3', '2');
    await page.waitForFunction(() => /Predicted S\/N ratio -3\.65 dB/.test(document.getElementById('whatif-out').textContent), { timeout: 30000 });
  });
};

// A pass of the what-if added to the results: file 7 and the JSON as the
// command line's --evaluate gives them.
tests.what_if_pass = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['--nominal', '2,2,2,2', '--evaluate', '2,1,1,2', 'SPLD4']);
  await withPage(null, async (page) => {
    await typeInto(page, '#o-nominal', '2,2,2,2');
    await page.click('#example-spld4');
    await resultsOf(page, 'SPLD4');
    await page.waitForSelector('#w-3');
    for (const [i, level] of ['2', '1', '1', '2'].entries()) await page.select(`#w-${i}`, level);
    await page.waitForFunction(() => /-3\.65 dB/.test(document.getElementById('whatif-out').textContent), { timeout: 30000 });
    await page.$eval('#downloads', (d) => { d.textContent = ''; });
    await page.click('#whatif-add');
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD47.OUT'), expected['SPLD47.OUT'], 'SPLD47.OUT with the added pass');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON with the added pass');
  });
};

// Confirmation runs opened as a file and the loss: the JSON names the file
// and holds what the command line's --confirm and --loss give.
tests.confirmation_and_loss = async () => {
  const dir = tempDir('confirm');
  const confirm = '2.10, 1.02, 1.01, 1.08\n0.99 1.00 1.03 0.97\n1.05\t1.01\t0.98\t1.02\n1.00,1.04,0.99,1.01\n';
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT'), 'RUNS.TXT': confirm };
  for (const [n, d] of Object.entries(inputs)) fs.writeFileSync(path.join(dir, n), d);
  const expected = commandLineRun(inputs, ['--confirm', 'RUNS.TXT', '--loss', '10,1', 'SPLD4']);
  check(/"loss": \{/.test(expected['SPLD4.JSON']) && /"confirmation": \{/.test(expected['SPLD4.JSON']), 'the command line gave no loss or confirmation');
  await withPage(null, async (page) => {
    await typeInto(page, '#o-loss', '10,1');
    await openFiles(page, Object.keys(inputs).map((n) => path.join(dir, n)));
    await resultsOf(page, 'SPLD4');
    same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON with confirmation runs and loss');
    same(await page.download('SPLD4.HTML'), expected['SPLD4.HTML'], 'SPLD4.HTML with confirmation runs and loss');
  });
  fs.rmSync(dir, { recursive: true, force: true });
};

// Files dropped on the page, and the page served by a static web server:
// the same results as from disk.
tests.dropped_and_served = async () => {
  const inputs = { 'SPLD4.PAR': readExample('SPLD4.PAR'), 'SPLD4.DAT': readExample('SPLD4.DAT') };
  const expected = commandLineRun(inputs, ['SPLD4']);
  const http = require('http');
  const server = http.createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(fs.readFileSync(args.page));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  try {
    const address = `http://127.0.0.1:${server.address().port}/l9static-web.html`;
    await withPage(null, async (page) => {
      await page.$eval('#drop', (zone, files) => {
        const data = new DataTransfer();
        for (const [name, text] of Object.entries(files)) data.items.add(new File([text], name));
        zone.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      }, Object.fromEntries(Object.entries(inputs).map(([n, d]) => [n, d.toString('latin1')])));
      await resultsOf(page, 'SPLD4');
      same(await page.download('SPLD4.JSON'), expected['SPLD4.JSON'], 'SPLD4.JSON of the dropped files, served');
    }, address);
  } finally {
    server.close();
  }
};

// The page at 360 px and 1920 px wide: nothing wider than the window.
tests.widths = async () => {
  for (const width of [360, 1920]) {
    await withPage({ width, height: 800 }, async (page) => {
      await page.click('#example-spld4');
      await resultsOf(page, 'SPLD4');
      const wide = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
        ...[...document.querySelectorAll('section.box, section.box .row')].map((b) => b.getBoundingClientRect().right)));
      check(wide <= width, `at ${width} px the page is ${wide} px wide`);
      // Printed, only the results page shows, at its whole height.
      await page.emulateMediaType('print');
      const shown = await page.evaluate(() => ['header', '#open-h', '#opt-h', '#downloads', '#results']
        .map((s) => { const e = document.querySelector(s); return e.getBoundingClientRect().height > 0; }));
      check(JSON.stringify(shown) === JSON.stringify([false, false, false, false, true]), `printed, the page shows ${shown}`);
      const frameHeight = await page.$eval('#results', (f) => f.getBoundingClientRect().height);
      const pageHeight = await (await (await page.$('#results')).contentFrame()).evaluate(() => document.documentElement.scrollHeight);
      check(frameHeight >= pageHeight, `the results frame is ${frameHeight} px for a page of ${pageHeight} px`);
    });
  }
};

// The typed data kept in the page's own storage when the user goes to
// another page and comes back with the back button, and the clear button.
tests.storage = async () => {
  await withPage(null, async (page) => {
    await typeInto(page, '#t-title', 'KEPT TITLE');
    await typeInto(page, '#f0-name', 'KEPT NAME');
    const cell = await firstObservationCell(page);
    await cell.focus();
    await page.keyboard.type('2.25');
    await page.goto('data:text/html,elsewhere');
    await page.goBack();
    check(await page.$eval('#t-title', (e) => e.value) === 'KEPT TITLE', 'the title was lost going back');
    check(await page.$eval('#f0-name', (e) => e.value) === 'KEPT NAME', 'a factor name was lost going back');
    await firstObservationCell(page);
    check(await page.$eval('#grid td[contenteditable]', (e) => e.textContent) === '2.25', 'a typed observation was lost going back');
    await page.click('#clear');
    await page.reload();
    check(await page.$eval('#t-title', (e) => e.value) === '', 'clear kept the title');
  });
};

// A picture of the page for the README.
tests.screenshot = async () => {
  if (!args.screenshot) return;
  await withPage({ width: 1280, height: 1000 }, async (page) => {
    await page.click('#example-spld4');
    await resultsOf(page, 'SPLD4');
    await new Promise((r) => setTimeout(r, 300));
    const box = await page.$('#results-box');
    await box.evaluate((b) => b.scrollIntoView());
    await page.screenshot({ path: args.screenshot, clip: { x: 0, y: await box.evaluate((b) => b.getBoundingClientRect().top + window.scrollY - 10), width: 1280, height: 1000 } });
  });
};

(async () => {
  const chosen = args.tests.length ? args.tests : Object.keys(tests);
  let failed = 0;
  for (const name of chosen) {
    if (!tests[name]) { console.log(`no test ${name}`); failed++; continue; }
    try { await tests[name](); console.log(`ok ${name}`); } catch (e) { failed++; console.log(`FAILED ${name}: ${e.message}`); }
  }
  process.exit(failed ? 1 : 0);
})();
