// "Build a patch voice by voice" in Chromium: the patch the page offers is
// byte for byte what talvex-bank assemble makes of the recipe the page
// offers beside it, from the same files in one folder.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, it } from 'node:test';

import { download, sameBytes, shotsDir, start, talvexBank } from './support/page.mjs';

let suite;
before(async () => { suite = await start(); });
after(async () => { await suite?.stop(); });

const rows = (page) => page.locator('#assemble-rows tr');

async function chooseFiles(page, { base, library }) {
  const { fx } = suite;
  if (base) await page.setInputFiles('#assemble-base', fx.path(base));
  if (library) {
    await page.setInputFiles('#assemble-library', library.map((n) => fx.path(n)));
    await page.waitForFunction((count) => document.querySelectorAll('#assemble-files li').length === count, library.length);
  }
}

// talvex-bank assemble in the fixture folder: its status, output and patch.
function assembleNatively(args) {
  const { fx } = suite;
  const out = `assembled-${process.pid}.002`;
  const run = spawnSync(talvexBank, ['assemble', ...args, out], { cwd: fx.dir, input: '', encoding: 'latin1' });
  let patch = null;
  try { patch = fx.read(out); rmSync(fx.path(out)); } catch { /* refused */ }
  return { status: run.status, stdout: run.stdout, stderr: run.stderr, patch };
}

it('builds from a base and two library files the patch talvex-bank assemble makes of the page\'s recipe', async () => {
  const { page, close } = await suite.open();
  await chooseFiles(page, { base: 'PATCH.002', library: ['both.syx', 'voice.syx'] });
  await page.waitForFunction(() => document.querySelectorAll('#assemble-rows tr').length === 96);
  assert.equal(await page.locator('#assemble-program-0 option:checked').innerText(), 'PATCH.002:0 "TALVA01" (base)');
  assert.equal(await page.locator('#assemble-program-95 option:checked').innerText(), 'PATCH.002:95 "TALVB48" (base)');
  assert.equal(await page.locator('#assemble-program-5 option').count(), 1 + 96 + 96 + 1, 'the base, both.syx, voice.syx');

  await page.selectOption('#assemble-program-5', 'both.syx:2:7');
  await page.fill('#assemble-name-5', 'Strings');
  await page.selectOption('#assemble-program-60', 'voice.syx:1');
  await page.selectOption('#assemble-program-61', 'PATCH.002:3');
  await page.fill('#assemble-name-0', 'Drums');
  await page.locator('#assemble-name-0').blur();
  const changed = await page.locator('#assemble-rows tr[data-changed="true"]').evaluateAll((r) => r.map((x) => x.dataset.program));
  assert.deepEqual(changed, ['0', '5', '60', '61']);
  assert.equal(await page.locator('tr[data-program="5"] .mark').innerText(), 'changed');

  const expectedChanges = [
    'program 0: "Drums  " from PATCH.002:0 (named "TALVA01" there), was "TALVA01"',
    'program 5: "Strings" from both.syx:2:7 (named "TALVB07" there), was "TALVA06"',
    'program 60: "TALVB01" from voice.syx:1, was "TALVB13"',
    'program 61: "TALVA04" from PATCH.002:3, was "TALVB14"',
  ];
  assert.deepEqual(await page.locator('#assemble-message li').allInnerTexts(), expectedChanges);
  const patch = await download(page, () => page.click('#assemble-download'));
  const recipe = await download(page, () => page.click('#assemble-recipe'));
  assert.equal(patch.name, 'PATCH.002');
  assert.equal(recipe.name, 'recipe.txt');
  assert.equal(new TextDecoder().decode(recipe.bytes), [
    '# talvex-bank assemble --recipe recipe.txt OUT, in the folder of the files it names',
    'base = PATCH.002',
    '0 = PATCH.002:0 "Drums"',
    '5 = both.syx:2:7 "Strings"',
    '60 = voice.syx:1',
    '61 = PATCH.002:3',
    ''].join('\n'));
  assert.equal(patch.bytes.length, 6148);
  await page.screenshot({ path: join(shotsDir, 'assemble-1280.png'), fullPage: true });

  if (talvexBank) {
    suite.fx.write('page-recipe.txt', recipe.bytes);
    const native = assembleNatively(['--recipe', 'page-recipe.txt']);
    assert.equal(native.status, 0, native.stderr);
    assert.equal(native.stdout.split('\n').slice(0, 4).join('\n'), expectedChanges.join('\n').replace(/recipe\.txt/g, 'page-recipe.txt'));
    sameBytes(patch.bytes, native.patch, 'the page\'s patch against talvex-bank assemble --recipe');
  }
  await close();
});

it('refuses a patch without a base until every program is set, in the core\'s words', async () => {
  const { page, close } = await suite.open();
  await chooseFiles(page, { library: ['bank0.syx', 'bank1.syx'] });
  assert.equal(await rows(page).count(), 48);
  assert.equal(await page.locator('#assemble-program-0 option:checked').innerText(), '(no voice)');
  await page.selectOption('#assemble-program-0', 'bank1.syx:3');
  const words = 'program 1 has no voice: without a base, set every program of the patch (0-47)';
  assert.equal(await page.locator('#assemble-message .refused').innerText(), words);
  assert.equal(await page.locator('#assemble-download').isVisible(), false);
  if (talvexBank) {
    const native = assembleNatively(['--set', '0=bank1.syx:3']);
    assert.deepEqual([native.status, native.stderr], [2, `talvex-bank: ${words}\n`]);
  }
  // Every program set: the patch of one bank.
  for (let p = 1; p < 48; ++p) await page.selectOption(`#assemble-program-${p}`, `bank0.syx:${p + 1}`);
  assert.match(await page.locator('#assemble-message').innerText(), /PATCH\.002 is ready: an SCI patch of 1 bank, programs 0-47, 3074 bytes\./);
  // One voice at 48-95 asks for all of them.
  await page.click('#assemble-more');
  assert.equal(await rows(page).count(), 96);
  await page.selectOption('#assemble-program-48', 'bank1.syx:1');
  assert.equal(await page.locator('#assemble-message .refused').innerText(),
    'program 49 has no voice: without a base, set every program of the patch (0-95)');
  // A base that is no patch.
  await chooseFiles(page, { base: 'bank0.syx' });
  await page.waitForFunction(() => document.querySelector('#assemble-base-facts').textContent.startsWith('bank0.syx'));
  assert.equal(await page.locator('#assemble-message .refused').innerText(), 'bank0.syx: not an SCI patch; a base is a patch');
  await close();
});

it('works from the keyboard alone', async () => {
  const { page, close } = await suite.open();
  await chooseFiles(page, { base: 'ONEBANK.002', library: ['bank1.mid'] });
  await page.waitForFunction(() => document.querySelector('#assemble-program-0 optgroup'));
  await page.focus('#assemble-library');
  const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.getAttribute('aria-label'));
  const tabTo = async (target, most, key = 'Tab') => {
    for (let i = 0; i < most && (await focused()) !== target; ++i) await page.keyboard.press(key);
    assert.equal(await focused(), target);
  };
  await tabTo('assemble-program-0', 4);
  await tabTo('assemble-program-1', 3);  // past the name field and the play button
  // The choice moves down the list: past the base's voice, onto the library.
  await page.keyboard.press('End');
  assert.equal(await page.inputValue('#assemble-program-1'), 'bank1.mid:48');
  await page.keyboard.press('Tab');
  await page.keyboard.type('Keys');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'Play TALVB48 (bank1.mid:48)');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.querySelector('#audition-status').textContent !== '');
  assert.match(await page.locator('#assemble-message').innerText(), /program 1: "Keys   " from bank1\.mid:48 \(named "TALVB48" there\), was "TALVA02"/);
  await tabTo('assemble-more', 3 * 48);
  await page.keyboard.press('Enter');
  assert.equal(await rows(page).count(), 96);
  assert.equal(await focused(), 'assemble-program-48');
  await tabTo('assemble-download', 3 * 48 + 10, 'Shift+Tab');
  const patch = await download(page, () => page.keyboard.press('Enter'));
  assert.equal(patch.bytes.length, 2 + 3072);
  await close();
});

it('fits 360 px: nothing in the section wider than its box, no scroll inside the page', async () => {
  const { page, close } = await suite.open({ width: 360, height: 800 });
  await chooseFiles(page, { base: 'PATCH.002', library: ['both.syx', 'voice.syx'] });
  await page.selectOption('#assemble-program-5', 'both.syx:2:7');
  await page.fill('#assemble-name-5', 'Strings');
  await page.locator('#assemble-name-5').blur();
  const overflowing = await page.evaluate(() => {
    const section = document.querySelector('section.assemble');
    const right = section.getBoundingClientRect().right;
    // The hidden label of the play column is clipped to nothing by design.
    return [section, ...section.querySelectorAll('*:not(.visually-hidden)')].filter((e) =>
      e.getBoundingClientRect().right > right + 0.5 || e.scrollWidth > e.clientWidth + 1)
      .map((e) => e.id || e.tagName);
  });
  assert.deepEqual(overflowing, []);
  assert.equal(await page.evaluate(() => document.documentElement.scrollWidth), 360);
  await page.locator('section.assemble').screenshot({ path: join(shotsDir, 'assemble-360.png') });
  await close();
});
