// The web page in a real Chromium, opened from disk and from a local static
// server: its downloads compared byte for byte with what the native tools
// write, its refusals with talvex's own words.
//
// Settings (environment):
//   TALVEX_WEB          the page folder (build-web/web)
//   TALVEX              native talvex (build/talvex)
//   MAKE_EXAMPLE_DUMPS  the fixture writer (build/tests/make_example_dumps)
//   TALVEX_BANK         native talvex-bank; without it, that comparison is skipped
//   TALVEX_SCREENSHOTS  where each state's screenshot goes (build-web/screenshots)
//   CHROMIUM            the browser (chromium on PATH)
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { launch, openPage } from './support/browser.mjs';
import { nameData, readStandardDump, standardDump } from './support/dumps.mjs';
import { EFFECTS, INSTRUMENTS, awkwardNamesBank, namedBank } from './support/example-bank.mjs';
import { Fixtures } from './support/fixtures.mjs';
import { serve } from './support/server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const top = resolve(here, '../..');
const setting = (name, fallback) => resolve(process.env[name] || fallback);
const webDir = setting('TALVEX_WEB', join(top, 'build-web/web'));
const shotsDir = setting('TALVEX_SCREENSHOTS', join(webDir, '../screenshots'));
const talvexBank = process.env.TALVEX_BANK ? resolve(process.env.TALVEX_BANK) : null;
for (const file of [join(webDir, 'index.html'), join(webDir, 'talvex.js')])
  if (!existsSync(file)) throw new Error(`${file} is missing: build the page first (see README)`);
mkdirSync(shotsDir, { recursive: true });

let fx;
let browser;
let server;

before(async () => {
  fx = new Fixtures({
    makeDumps: setting('MAKE_EXAMPLE_DUMPS', join(top, 'build/tests/make_example_dumps')),
    talvex: setting('TALVEX', join(top, 'build/talvex')),
    talvexBank,
  });
  // Names that are hard to lay out (zero bytes, runs of spaces), files of
  // nothing but F0 bytes, and a bank followed by 3 MiB of zeros (read slowly
  // where a test holds large reads).
  const extra = {
    'awkward0.syx': awkwardNamesBank(0),
    'awkward1.syx': awkwardNamesBank(1),
    'f0-300k.syx': new Uint8Array(300 * 1024).fill(0xf0),
    'f0-4m.syx': new Uint8Array(4 * 1024 * 1024).fill(0xf0),
    'big1.syx': (() => { const big = new Uint8Array(3 * 1024 * 1024); big.set(fx.bank1); return big; })(),
  };
  for (const [name, bytes] of Object.entries(extra)) { fx.files[name] = bytes; fx.write(name, bytes); }
  fx.files['AWKWARD.002'] = fx.runTalvex('awkward0.syx', 'awkward1.syx').patch;
  fx.write('AWKWARD.002', fx.files['AWKWARD.002']);
  browser = await launch();
  server = await serve(webDir);
});

// Run in the page before its scripts: reads of files over 1 MiB wait for
// window.releaseLargeReads(), so that a later, smaller choice ends first.
function holdLargeReads() {
  const read = Blob.prototype.arrayBuffer;
  const held = [];
  window.releaseLargeReads = () => held.splice(0).forEach((go) => go());
  Blob.prototype.arrayBuffer = function arrayBuffer() {
    if (this.size <= 1024 * 1024) return read.call(this);
    return new Promise((go) => held.push(go)).then(() => read.call(this));
  };
}

// Run in the page before its scripts: the module starts only on
// window.startModule(), or fails to on window.failModule().
function holdModule() {
  let create;
  let start;
  let fail;
  const gate = new Promise((resolve, reject) => { start = resolve; fail = reject; });
  window.startModule = () => start();
  window.failModule = () => fail(new Error('no WebAssembly here'));
  Object.defineProperty(window, 'createTalvex', {
    configurable: true,
    get: () => (...args) => gate.then(() => create(...args)),
    set: (f) => { create = f; },
  });
}

after(async () => {
  await browser?.close();
  await server?.close();
  fx?.remove();
});

const sameBytes = (actual, expected, label) => {
  assert.equal(actual.length, expected.length, `${label}: length`);
  const at = actual.findIndex((b, i) => b !== expected[i]);
  assert.equal(at, -1, `${label}: first difference at byte ${at}`);
};

const ORIGINS = ['file', 'http'];

for (const origin of ORIGINS) {
  describe(`the page from ${origin === 'file' ? 'file://' : 'a static server'}`, () => {
    const pageUrl = () => (origin === 'file' ? pathToFileURL(join(webDir, 'index.html')).href : server.url);
    const ownPrefix = () => (origin === 'file' ? `${pathToFileURL(webDir).href}/` : server.url);

    // A fresh page; `close` checks that it logged no error and asked for
    // nothing outside its own folder or origin.
    async function open(options) {
      const opened = await openPage(browser, pageUrl(), options);
      opened.close = async () => {
        const { requests, errors } = opened.log;
        assert.deepEqual(errors, [], 'console errors');
        assert.ok(requests.includes(`${ownPrefix()}talvex.js`), `the request log saw the module: ${requests}`);
        const foreign = requests.filter((u) => !u.startsWith(ownPrefix()) && !/^(data|blob):/.test(u));
        assert.deepEqual(foreign, [], 'requests outside the page\'s origin');
        await opened.context.close();
      };
      return opened;
    }

    const shot = (page, state) => page.screenshot({ path: join(shotsDir, `${origin}-${state}.png`), fullPage: true });

    async function choose(page, input, name) {
      await page.setInputFiles(`#${input}`, fx.path(name));
      await waitForFacts(page, input, name);
    }

    function waitForFacts(page, input, name) {
      const box = { bankfile1: 'facts-1', bankfile2: 'facts-2', patfile: 'facts-patch' }[input];
      return page.waitForFunction(([id, text]) => document.querySelector(`#${id} .file`)?.textContent.startsWith(text),
        [box, `${name}: `]);
    }

    async function download(page, activate) {
      const [file] = await Promise.all([page.waitForEvent('download'), activate()]);
      return { name: file.suggestedFilename(), bytes: new Uint8Array(readFileSync(await file.path())) };
    }

    const talvexWords = (page) => page.locator('#message .talvex').allTextContents();

    it('shows what each dump holds and converts them to the bytes talvex writes', async () => {
      const { page, close } = await open();
      await shot(page, 'empty');
      await choose(page, 'bankfile1', 'bank0.syx');
      await choose(page, 'bankfile2', 'bank1.syx');
      await shot(page, 'banks-chosen');

      const facts1 = await page.locator('#facts-1 dl').innerText();
      assert.match(facts1, /Form\s+standard 6363-byte dump/);
      assert.match(facts1, /Bank byte\s+0, a RAM bank/);
      assert.match(facts1, /Bank name\s+"TALVEX 0"/);
      assert.match(facts1, /Checksums\s+count bytes and checksums hold in all 49/);
      const rows = (box) => page.$$eval(`#${box} tbody tr`, (trs) => trs.map((r) => [...r.cells].filter((c) => !c.classList.contains('play')).slice(0, 3).map((c) => c.textContent)));
      const voices1 = await rows('facts-1');
      const voices2 = await rows('facts-2');
      assert.equal(voices1.length, 48);
      assert.deepEqual(voices1[0], ['bank0.syx:1', '0', '"TALVA01"']);
      assert.deepEqual(voices1[47], ['bank0.syx:48', '47', '"TALVA48"']);
      assert.deepEqual(voices2[0], ['bank1.syx:1', '48', '"TALVB01"']);
      assert.deepEqual(voices2[47], ['bank1.syx:48', '95', '"TALVB48"']);
      assert.deepEqual(await talvexWords(page), []);
      assert.equal(await page.locator('[id^="use-anyway-"]').count(), 0, 'nothing to use anyway');

      assert.equal(await page.locator('#download').isVisible(), false, 'no download before Convert');
      await page.click('#convert');
      const patch = await download(page, () => page.click('#download'));
      assert.equal(patch.name, 'PATCH.002');
      sameBytes(patch.bytes, fx.patch, 'PATCH.002');
      assert.match(await page.locator('#status').innerText(), /PATCH\.002 is ready \(6148 bytes\)/);
      assert.equal(await page.locator('#patch-status').innerText(), '', 'the patch is the make section\'s news');
      await shot(page, 'patch-ready');

      await choose(page, 'bankfile2', 'bank0.syx');
      assert.equal(await page.locator('#download').isVisible(), false, 'a changed bank withdraws the old patch');
      await close();
    });

    // Each file, in the place given, is refused in talvex's words; a bank
    // dump that talvex refuses only for its label, form or company is offered
    // for use anyway, and nothing else is.
    const refusals = [
      { label: 'bank 1 as bankfile1', slot: 1, file: 'bank1.syx', offered: true },
      { label: 'bank 0 as bankfile2', slot: 2, file: 'bank0.syx', offered: true,
        words: 'Error: bank0.syx is not a valid FB-01 sysex bank file (missing expected sysex header).\n' },
      { label: 'the older form', slot: 2, file: 'older1.syx', offered: true },
      { label: 'another system channel', slot: 2, file: 'channel6.syx', offered: true },
      { label: 'two dumps in one file', slot: 2, file: 'both.syx', offered: true, picks: 2 },
      { label: 'a dump in a MIDI file', slot: 2, file: 'bank1.mid', offered: true },
      { label: 'a dump with a byte after it', slot: 2, file: 'long1.syx', offered: true,
        words: 'long1.syx is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\nActual size: 6364\n' },
      { label: 'a dump cut short', slot: 2, file: 'short1.syx', offered: false,
        words: 'short1.syx is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\nActual size: 6000\n' },
      { label: 'a file too large to read whole', slot: 2, file: 'huge1.syx', offered: false,
        words: 'huge1.syx is not the expected size (6363 bytes). Not a valid FB-01 sysex bank file.\nActual size: 5242880\n' },
      { label: 'a single voice', slot: 1, file: 'voice.syx', offered: false },
      { label: 'a text file', slot: 1, file: 'notes.txt', offered: false },
      { label: 'an empty file', slot: 2, file: 'empty.syx', offered: false },
      { label: 'a patch', slot: 1, file: 'PATCH.syx', offered: false },
    ];

    it('refuses what talvex refuses, in its words, and offers to use a bank anyway only where it can', async () => {
      for (const c of refusals) {
        const { page, close } = await open();
        const expected = c.slot === 1 ? fx.talvexRefusal(c.file, 'bank1.syx') : fx.talvexRefusal('bank0.syx', c.file);
        if (c.words) assert.equal(expected, c.words, `${c.label}: talvex's own words`);
        await choose(page, `bankfile${c.slot}`, c.file);
        assert.deepEqual(await talvexWords(page), [expected], c.label);
        assert.equal(await page.getAttribute(`#slot-${c.slot}`, 'data-state'), 'refused', c.label);
        assert.equal(await page.locator(`#use-anyway-${c.slot}`).count(), c.offered ? 1 : 0, `${c.label}: offer`);
        assert.equal(await page.locator(`#pick-${c.slot} option`).count(), c.picks || 0, `${c.label}: banks to pick from`);
        await shot(page, `refused-${c.file}`);
        await close();
      }
    });

    it('says what to do next to each refusal, and repeats it on Convert', async () => {
      const { page, close } = await open();
      await page.click('#convert');
      assert.equal(await page.locator('#message').innerText(),
        'Choose the first bank (programs 0-47) and the second bank (programs 48-95) first.');
      await choose(page, 'bankfile1', 'bank0.syx');
      await choose(page, 'bankfile2', 'bank0.syx');
      assert.match(await page.locator('#message').innerText(),
        /This is a dump of bank 0, not of bank 1\. Use it anyway to take its voices unchanged as a standard dump of bank 1\./);
      await page.click('#convert');
      assert.deepEqual(await talvexWords(page), [fx.talvexRefusal('bank0.syx', 'bank0.syx')]);
      assert.equal(await page.locator('#download').isVisible(), false, 'no patch while a bank is refused');
      await choose(page, 'patfile', 'PATCH.002');
      assert.deepEqual(await talvexWords(page), [fx.talvexRefusal('bank0.syx', 'bank0.syx')], 'a patch leaves the refusal');
      // Each section's live regions sit in that section.
      const regions = await page.$$eval('[role="alert"], [role="status"]',
        (nodes) => nodes.map((n) => `${n.id} ${n.getAttribute('role')} ${n.closest('section').getAttribute('aria-labelledby')}`));
      for (const region of ['alert alert make-heading', 'status status make-heading',
        'patch-message alert extract-heading', 'patch-status status extract-heading'])
        assert.ok(regions.includes(region), `${region} in ${regions}`);
      assert.equal(await page.locator('#patch-status').innerText(), 'PATCH.002: 2 banks are ready to download as bank dumps.');
      assert.match(await page.locator('#status').innerText(), /^No patch yet: bank0\.syx is refused\.$/, 'the make section\'s status stays its own');
      await close();
    });

    // The dump each choice should make: the source's voices and name data
    // as a standard dump of the place's bank on channel 0.
    const withBank = (dump, bank) => { const copy = Uint8Array.from(dump); copy[6] = bank; return copy; };
    const relabels = [
      { label: 'bank 0 as bankfile2', slot: 2, file: 'bank0.syx', expected: () => withBank(fx.bank0, 1) },
      { label: 'bank 1 as bankfile1', slot: 1, file: 'bank1.syx', expected: () => withBank(fx.bank1, 0) },
      { label: 'the older form', slot: 2, file: 'older1.syx', expected: () => fx.bank1 },
      { label: 'another system channel', slot: 2, file: 'channel6.syx', expected: () => fx.bank1 },
      { label: 'the second of two', slot: 2, file: 'both.syx', pick: '1', expected: () => fx.bank1 },
      { label: 'the first of two', slot: 2, file: 'both.syx', pick: '0', expected: () => withBank(fx.bank0, 1) },
      { label: 'a dump in a MIDI file', slot: 2, file: 'bank1.mid', expected: () => fx.bank1 },
    ];

    it('uses a refused bank only when asked, written as the dump talvex wants', async () => {
      for (const c of relabels) {
        const { page, close } = await open();
        const other = c.slot === 1 ? 2 : 1;
        await choose(page, `bankfile${other}`, other === 1 ? 'bank0.syx' : 'bank1.syx');
        await choose(page, `bankfile${c.slot}`, c.file);
        await page.click('#convert');
        assert.equal(await page.locator('#download').isVisible(), false, `${c.label}: not without the choice`);
        if (c.pick) await page.selectOption(`#pick-${c.slot}`, c.pick);
        await page.click(`#use-anyway-${c.slot}`);
        assert.equal(await page.getAttribute(`#slot-${c.slot}`, 'data-state'), 'relabelled', c.label);
        assert.deepEqual(await talvexWords(page), [], `${c.label}: the refusal is answered`);
        assert.match(await page.locator(`#choice-${c.slot}`).innerText(), /Used anyway: "TALVEX \d" is taken as a standard dump of bank \d/);
        await shot(page, `relabelled-${c.file}-${c.pick || '0'}`);

        const expected = c.expected();
        assert.deepEqual(readStandardDump(expected).problems, [], `${c.label}: the expected dump is sound`);
        const relabelled = await download(page, () => page.click(`#relabelled-${c.slot}`));
        sameBytes(relabelled.bytes, expected, `${c.label}: relabelled dump`);

        fx.write('relabelled.syx', expected);
        const native = c.slot === 1 ? fx.runTalvex('relabelled.syx', 'bank1.syx') : fx.runTalvex('bank0.syx', 'relabelled.syx');
        assert.equal(native.status, 0, `${c.label}: talvex takes the relabelled dump`);
        await page.click('#convert');
        const patch = await download(page, () => page.click('#download'));
        sameBytes(patch.bytes, native.patch, `${c.label}: PATCH.002`);

        await page.click(`#undo-${c.slot}`);
        assert.equal(await page.getAttribute(`#slot-${c.slot}`, 'data-state'), 'refused', `${c.label}: undone`);
        assert.equal(await page.locator('#download').isVisible(), false, `${c.label}: undo withdraws the patch`);
        await close();
      }
    });

    it('relabels as talvex-bank relabel does', { skip: talvexBank ? false : 'TALVEX_BANK is not set' }, async () => {
      for (const c of relabels) {
        const { page, close } = await open();
        await choose(page, `bankfile${c.slot}`, c.file);
        if (c.pick) await page.selectOption(`#pick-${c.slot}`, c.pick);
        await page.click(`#use-anyway-${c.slot}`);
        const relabelled = await download(page, () => page.click(`#relabelled-${c.slot}`));
        const native = fx.relabelNatively(c.file, c.slot - 1, c.pick === undefined ? undefined : Number(c.pick));
        sameBytes(relabelled.bytes, native, `${c.label}: relabelled dump`);
        await close();
      }
    });

    it('converts a dump with a bad checksum as talvex does, and says the checksum is wrong', async () => {
      const { page, close } = await open();
      await choose(page, 'bankfile1', 'bank0.syx');
      await choose(page, 'bankfile2', 'badsum1.syx');
      assert.match(await page.locator('#facts-2 dl').innerText(), /Checksums\s+bad: voice 1 checksum$/);
      await page.click('#convert');
      const patch = await download(page, () => page.click('#download'));
      sameBytes(patch.bytes, fx.runTalvex('bank0.syx', 'badsum1.syx').patch, 'PATCH.002');
      await close();
    });

    async function extractedDumps(page, patchName, places) {
      await choose(page, 'patfile', patchName);
      const dumps = [];
      for (const k of places) {
        const got = await download(page, () => page.click(`#download-bank${k}`));
        assert.equal(got.name, `bank${k}.syx`);
        dumps.push(got.bytes);
      }
      return dumps;
    }

    it('gives the banks of a patch back as the dumps that make it again', async () => {
      const { page, close } = await open();
      const dumps = await extractedDumps(page, 'PATCH.002', [0, 1]);
      await shot(page, 'extracted');
      dumps.forEach((dump, k) => {
        const read = readStandardDump(dump);
        assert.deepEqual(read.problems, [], `bank${k}.syx: header, count bytes, checksums, F7`);
        assert.equal(read.bank, k, `bank${k}.syx: bank byte`);
        assert.deepEqual(read.nameData, nameData(`PATCH ${k}`), `bank${k}.syx: name`);
        read.voices.forEach((voice, v) => sameBytes(voice, fx.voicesOfPatch(k)[v], `bank${k}.syx voice ${v + 1}`));
        sameBytes(dump, standardDump(k, nameData(`PATCH ${k}`), fx.voicesOfPatch(k)), `bank${k}.syx`);
      });
      assert.match(await page.locator('#facts-patch').innerText(), /Banks\s+2: programs 0-95/);
      fx.write('extracted0.syx', dumps[0]);
      fx.write('extracted1.syx', dumps[1]);
      sameBytes(fx.runTalvex('extracted0.syx', 'extracted1.syx').patch, fx.patch, 'talvex of the extracted dumps');
      await close();
    });

    it('writes the dumps talvex-bank extract writes', { skip: talvexBank ? false : 'TALVEX_BANK is not set' }, async () => {
      const { page, close } = await open();
      const dumps = await extractedDumps(page, 'PATCH.002', [0, 1]);
      const native = fx.extractNatively('PATCH.002', [0, 1]);
      dumps.forEach((dump, k) => sameBytes(dump, native[k], `bank${k}.syx`));
      const one = await extractedDumps(page, 'ONEBANK.002', [0]);
      sameBytes(one[0], fx.extractNatively('ONEBANK.002', [0])[0], 'bank0.syx of a one-bank patch');
      await close();
    });

    it('offers one dump for a patch with one bank, and refuses what is not a patch', async () => {
      const { page, close } = await open();
      const [dump] = await extractedDumps(page, 'ONEBANK.002', [0]);
      sameBytes(dump, standardDump(0, nameData('PATCH 0'), fx.voicesOfPatch(0)), 'bank0.syx');
      assert.equal(await page.locator('#download-bank1').isVisible(), false);
      assert.match(await page.locator('#facts-patch').innerText(), /Banks\s+1: programs 0-47/);

      const refused = [
        ['notes.txt', 'notes.txt: not a SysEx, MIDI or patch file: it starts 6E 6F 74 20 61 20 64 75 ... ("not a du").'],
        ['bank0.syx', 'bank0.syx holds System Exclusive messages, not a patch: choose it above as a bank.'],
        ['short1.syx', 'short1.syx holds System Exclusive messages, not a patch: choose it above as a bank.'],
      ];
      fx.write('SHORT.002', fx.patch.subarray(0, 3000));
      refused.push(['SHORT.002', 'SHORT.002: an SCI patch cut short: 3000 bytes, at least 3074 needed.']);
      for (const [name, words] of refused) {
        await page.setInputFiles('#patfile', fx.path(name));
        await waitForFacts(page, 'patfile', name);
        assert.equal(await page.locator('#patch-message').innerText(), words, name);
        assert.equal(await page.locator('#download-bank0').isVisible(), false, `${name}: no dump offered`);
      }
      await shot(page, 'patch-refused');
      await close();
    });

    it('works from the keyboard alone', async () => {
      const { page, close } = await open();
      // Listening from the start turns on playwright's capture of file choosers
      // before any key opens one; otherwise the first could open unseen.
      page.on('filechooser', () => {});
      const tabTo = async (id) => {
        for (let i = 0; i < 200; ++i) {
          await page.keyboard.press('Tab');
          if (await page.evaluate(() => document.activeElement?.id) === id) return;
        }
        assert.fail(`Tab never reached #${id}`);
      };
      const chooseByKeyboard = async (id, name) => {
        await tabTo(id);
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.keyboard.press('Space')]);
        await chooser.setFiles(fx.path(name));
        await waitForFacts(page, id, name);
      };
      await chooseByKeyboard('bankfile1', 'bank0.syx');
      await chooseByKeyboard('bankfile2', 'bank0.syx');
      await tabTo('use-anyway-2');
      await page.keyboard.press('Enter');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'relabelled-2', 'focus stays with the choice');
      await tabTo('convert');
      assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle), 'none',
        'the focused control shows it');
      await page.keyboard.press('Enter');
      await tabTo('download');
      const patch = await download(page, () => page.keyboard.press('Enter'));
      await shot(page, 'keyboard');
      fx.write('relabelled.syx', withBank(fx.bank0, 1));
      sameBytes(patch.bytes, fx.runTalvex('bank0.syx', 'relabelled.syx').patch, 'PATCH.002');

      await chooseByKeyboard('patfile', 'PATCH.002');
      await tabTo('download-bank1');
      const dump = await download(page, () => page.keyboard.press('Enter'));
      sameBytes(dump.bytes, standardDump(1, nameData('PATCH 1'), fx.voicesOfPatch(1)), 'bank1.syx');
      await close();
    });

    it('takes a file dropped on a box', async () => {
      const { page, close } = await open();
      const drop = (box, name) => page.evaluate(([id, fileName, bytes]) => {
        const transfer = new DataTransfer();
        transfer.items.add(new File([new Uint8Array(bytes)], fileName));
        const target = document.getElementById(id);
        target.dispatchEvent(new DragEvent('dragover', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        target.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, [box, name, Array.from(fx.files[name])]);
      await drop('slot-1', 'bank0.syx');
      await waitForFacts(page, 'bankfile1', 'bank0.syx');
      await drop('slot-2', 'bank1.syx');
      await waitForFacts(page, 'bankfile2', 'bank1.syx');
      assert.equal(await page.evaluate(() => document.getElementById('bankfile2').files[0].name), 'bank1.syx');
      await page.click('#convert');
      sameBytes((await download(page, () => page.click('#download'))).bytes, fx.patch, 'PATCH.002');
      await drop('slot-patch', 'PATCH.002');
      await waitForFacts(page, 'patfile', 'PATCH.002');
      assert.equal(await page.locator('#download-bank1').isVisible(), true);
      await close();
    });

    it('fits a 360-pixel screen and a desktop, light and dark, with every control labelled', async () => {
      const backgrounds = {};
      for (const [width, height] of [[360, 740], [1280, 900]]) {
        for (const colorScheme of ['light', 'dark']) {
          const { page, close } = await open({ width, height, colorScheme });
          await choose(page, 'bankfile1', 'bank0.syx');
          await choose(page, 'bankfile2', 'bank0.syx');
          await choose(page, 'patfile', 'PATCH.002');
          const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
          assert.ok(overflow <= 0, `${width} px ${colorScheme}: ${overflow} px wider than the screen`);
          backgrounds[colorScheme] = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
          for (const id of ['bankfile1', 'bankfile2', 'patfile', 'pick-2', 'use-anyway-2', 'convert']) {
            const named = await page.evaluate((control) => {
              const node = document.getElementById(control);
              if (!node) return 'none';
              const label = node.labels?.[0]?.innerText || node.innerText;
              const box = (node.labels?.[0] || node).getBoundingClientRect();
              return label.trim() && box.width > 0 && box.height > 0 ? 'labelled' : 'unlabelled';
            }, id);
            assert.ok(named !== 'unlabelled', `${id}: a visible label`);
          }
          await shot(page, `layout-${width}-${colorScheme}`);
          await close();
        }
      }
      assert.notEqual(backgrounds.light, backgrounds.dark, 'the page follows the system\'s setting');
    });

    // No box wider than its container and the page no wider than the
    // screen; every name keeps its spaces where it is drawn (innerText
    // follows the rendering), and reads between quotes.
    it('keeps every space of a name, and fits any name in its box at 360 and 1,280 px', async () => {
      for (const [width, height] of [[360, 740], [1280, 900]]) {
        const { page, close } = await open({ width, height });
        await choose(page, 'bankfile1', 'awkward0.syx');
        await choose(page, 'bankfile2', 'awkward0.syx');
        await choose(page, 'patfile', 'AWKWARD.002');
        const wider = await page.evaluate(() => [document.body, ...document.querySelectorAll('.table-wrap, .slot, dl, .choice')]
          .filter((node) => node.scrollWidth > node.clientWidth)
          .map((node) => `${node.id || node.className || node.tagName}: ${node.scrollWidth} > ${node.clientWidth}`));
        assert.deepEqual(wider, [], `${width} px`);
        const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
        assert.ok(overflow <= 0, `${width} px: ${overflow} px wider than the screen`);
        const scrolling = await page.evaluate(() => [...document.querySelectorAll('main *')]
          .filter((node) => /auto|scroll/.test(getComputedStyle(node).overflowY + getComputedStyle(node).overflowX)).length);
        assert.equal(scrolling, 0, `${width} px: no scrolling box inside the page`);

        assert.equal(await page.locator('#facts-1 dd .name').innerText(), '"user 1  "', `${width} px: bank name`);
        const names = await page.locator('#facts-1 td.name').allInnerTexts();
        assert.deepEqual(names.slice(0, 3), ['"\\x00\\x00\\x00\\x00\\x00\\x00\\x00"', '" a  b  "', '"x      "'],
          `${width} px: voice names`);
        await page.click('#use-anyway-2');
        assert.match(await page.locator('#choice-2 .chosen').innerText(), /^Used anyway: "user 1  " is taken/);
        await shot(page, `names-${width}`);
        await close();
      }
    });

    // The audition script's side of a voice row: a button from
    // talvexAudition.button for each voice, told which voice of which file.
    it('puts a play button in every voice row when the audition script is there', async () => {
      const { page, close } = await open({
        init: () => {
          window.asked = [];
          window.talvexAudition = {
            button: (voice) => {
              window.asked.push({ ...voice, bytes: voice.bytes.length });
              const button = document.createElement('button');
              button.textContent = `Play ${voice.reference}`;
              return button;
            },
          };
        },
      });
      await choose(page, 'bankfile2', 'both.syx');
      const heads = await page.locator('#facts-2 thead th').allTextContents();
      assert.equal(heads[0], 'Play');
      const buttons = await page.$$eval('#facts-2 tbody tr', (rows) => rows.map((r) => r.cells[0].textContent));
      assert.equal(buttons.length, 48);
      assert.deepEqual([buttons[0], buttons[47]], ['Play both.syx:1:1', 'Play both.syx:1:48']);
      const asked = await page.evaluate(() => window.asked);
      assert.deepEqual(asked[0], { reference: 'both.syx:1:1', name: 'TALVA01', bytes: fx.files['both.syx'].length, fileName: 'both.syx' });
      const wider = await page.evaluate(() => [...document.querySelectorAll('.table-wrap')].filter((n) => n.scrollWidth > n.clientWidth).length);
      assert.equal(wider, 0, 'the table still fits');
      await close();
    });

    it('disables what needs the module until it runs, and says so when it cannot start', async () => {
      const { page, close } = await open({ init: holdModule, ready: false });
      await page.waitForFunction(() => document.readyState === 'complete');
      const controls = ['bankfile1', 'bankfile2', 'patfile', 'convert'];
      const disabled = () => page.evaluate((ids) => ids.map((id) => document.getElementById(id).disabled), controls);
      assert.deepEqual(await disabled(), [true, true, true, true], 'while the module loads');
      await page.evaluate(() => window.startModule());
      await page.waitForSelector('html[data-ready="true"]', { state: 'attached' });
      assert.deepEqual(await disabled(), [false, false, false, false], 'once it runs');
      assert.equal(await page.locator('label[for="bankfile2"]').innerText(), 'Second bank: programs 48-95 (a dump of bank 1)');
      await page.click('#convert');
      assert.match(await page.locator('#alert').innerText(), /^Choose the first bank/, 'Convert answers at once');
      await close();

      const failing = await open({ init: holdModule, ready: false });
      await failing.page.evaluate(() => window.failModule());
      await failing.page.waitForFunction(() => document.getElementById('message').textContent !== '');
      assert.equal(await failing.page.locator('#message').innerText(),
        'The converter could not start in this browser: Error: no WebAssembly here');
      assert.equal(await failing.page.locator('#convert').isDisabled(), true);
      await failing.close();
    });

    // A large file chosen, then at once a small one: the large one's read
    // ends last, and must not replace what the box shows.
    it('shows and converts the last file chosen in each box', async () => {
      const { page, close } = await open({ init: holdLargeReads });
      const settle = async (box) => {
        await page.evaluate(() => window.releaseLargeReads());
        await page.waitForFunction((id) => !document.getElementById(id).hasAttribute('aria-busy'), box);
      };
      await page.setInputFiles('#bankfile1', fx.path('big1.syx'));
      await page.setInputFiles('#bankfile1', fx.path('bank0.syx'));
      await waitForFacts(page, 'bankfile1', 'bank0.syx');
      await settle('slot-1');
      await page.setInputFiles('#bankfile2', fx.path('big1.syx'));
      await page.setInputFiles('#bankfile2', fx.path('bank1.syx'));
      await waitForFacts(page, 'bankfile2', 'bank1.syx');
      await settle('slot-2');
      for (const box of ['facts-1', 'facts-2'])
        assert.match(await page.locator(`#${box} .file`).innerText(), /^bank[01]\.syx: 6363 bytes/, box);
      assert.equal(await page.getAttribute('#slot-2', 'data-state'), 'accepted');
      await page.click('#convert');
      sameBytes((await download(page, () => page.click('#download'))).bytes, fx.patch, 'PATCH.002');

      await page.setInputFiles('#patfile', fx.path('big1.syx'));
      await page.setInputFiles('#patfile', fx.path('PATCH.002'));
      await waitForFacts(page, 'patfile', 'PATCH.002');
      await settle('slot-patch');
      assert.match(await page.locator('#facts-patch .file').innerText(), /^PATCH\.002: a patch file/);
      assert.equal(await page.locator('#patch-message').innerText(), '');
      const bank1 = await download(page, () => page.click('#download-bank1'));
      sameBytes(bank1.bytes, standardDump(1, nameData('PATCH 1'), fx.voicesOfPatch(1)), 'bank1.syx');
      if (talvexBank) sameBytes(bank1.bytes, fx.extractNatively('PATCH.002', [0, 1])[1], 'bank1.syx, as talvex-bank writes it');
      await close();
    });

    it('names each relabelled dump by its bank and file, and announces only what is new', async () => {
      const { page, close } = await open();
      const alert = () => page.locator('#alert .talvex').allTextContents();
      await choose(page, 'bankfile1', 'bank0.syx');
      assert.deepEqual(await alert(), [], 'an accepted bank');
      await choose(page, 'bankfile2', 'bank0.syx');
      assert.deepEqual(await alert(), [fx.talvexRefusal('bank0.syx', 'bank0.syx')], 'the new refusal');
      await choose(page, 'bankfile1', 'bank1.syx');
      assert.deepEqual(await alert(), [fx.talvexRefusal('bank1.syx', 'bank1.syx')], 'only the new one');
      assert.equal((await talvexWords(page)).length, 2, 'both refusals still stand in view');
      await page.click('#use-anyway-1');
      assert.deepEqual(await alert(), [], 'a choice made is no refusal');
      await page.click('#use-anyway-2');
      assert.deepEqual(await alert(), []);
      const links = await page.locator('[id^="relabelled-"]').allInnerTexts();
      assert.deepEqual(links, ['Download the relabelled dump of bank 0 (bank1-bank0.syx)',
        'Download the relabelled dump of bank 1 (bank0-bank1.syx)']);
      const first = await download(page, () => page.click('#relabelled-1'));
      assert.equal(first.name, 'bank1-bank0.syx');
      sameBytes(first.bytes, withBank(fx.bank1, 0), 'bank1-bank0.syx');
      await page.click('#undo-2');
      assert.deepEqual(await alert(), [fx.talvexRefusal('bank0.syx', 'bank0.syx')], 'undone: the refusal stands again');
      await page.click('#convert');
      assert.deepEqual(await alert(), [fx.talvexRefusal('bank0.syx', 'bank0.syx')], 'Convert says what stops it');
      await close();
    });

    // Files of nothing but F0 bytes: thousands of one-byte messages.
    it('shows what a file of F0 bytes holds, or why not, in every box', async () => {
      const { page, close } = await open();
      for (const name of ['f0-300k.syx', 'f0-4m.syx']) {
        for (const input of ['bankfile2', 'patfile']) {
          await choose(page, input, name);
          const box = input === 'patfile' ? '#facts-patch' : '#facts-2';
          const shown = await page.locator(box).innerText();
          assert.match(shown, new RegExp(`^${name.replace('.', '\\.')}: `), `${name} in ${input}`);
          const said = await page.locator(input === 'patfile' ? '#patch-message' : '#message').innerText();
          assert.ok(shown.split('\n').length > 1 || said.length > 0, `${name} in ${input}: ${shown} / ${said}`);
          if (input === 'patfile')
            assert.equal(said, `${name} holds System Exclusive messages, not a patch: choose it above as a bank.`);
          else
            assert.match(shown, /and \d+ more SysEx messages, none of them a bank dump, not listed/);
        }
      }
      await close();
    });

    it('says nothing leaves the computer, and its policy forbids any connection', async () => {
      const { page, log, close } = await open();
      assert.match(await page.locator('#privacy').innerText(), /sends nothing anywhere/);
      const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
      assert.match(policy, /default-src 'none'/);
      assert.match(policy, /connect-src 'none'/);
      // Even the page's own folder is out of reach for a script.
      const attempt = await page.evaluate((url) => fetch(url).then(() => 'sent', () => 'blocked'), `${ownPrefix()}index.html`);
      assert.equal(attempt, 'blocked');
      const blocked = log.errors.filter((e) => /Content Security Policy/.test(e));
      assert.ok(blocked.length > 0, 'the policy, not the network, stopped it');
      log.errors.splice(0, log.errors.length, ...log.errors.filter((e) => !/Content Security Policy|Failed to fetch/.test(e)));
      await close();
    });
  });
}

// README's picture of the page (docs/web-page.png is a copy of this file):
// two banks of made-up voices with names a player would give them.
describe('the README\'s screenshot', () => {
  it('shows two plausible banks, voice by voice', async () => {
    fx.write('studio0.syx', namedBank(0, 'Studio 1', INSTRUMENTS));
    fx.write('studio1.syx', namedBank(1, 'Studio 2', EFFECTS));
    const { page, context } = await openPage(browser, server.url, { width: 1200, height: 760 });
    for (const [input, name] of [['bankfile1', 'studio0.syx'], ['bankfile2', 'studio1.syx']]) {
      await page.setInputFiles(`#${input}`, fx.path(name));
      await page.waitForFunction(([id, text]) => document.querySelector(`#${id} .file`)?.textContent.startsWith(text),
        [input === 'bankfile1' ? 'facts-1' : 'facts-2', `${name}: `]);
    }
    assert.deepEqual(await page.locator('#facts-2 td.name').first().innerText(), '"Bass Dr"');
    await page.screenshot({ path: join(shotsDir, 'web-page.png') });
    await context.close();
  });
});

describe('the static server', () => {
  it('was asked only for the page\'s own files', () => {
    const asked = [...new Set(server.requests)].sort();
    assert.deepEqual(asked, ['/', '/app.js', '/assemble.js', '/audition.js', '/style.css', '/talvex.js']);
  });
});
