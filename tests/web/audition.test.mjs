// The audition in Chromium: a play button on every voice row, the note and
// velocity shared by all, the WAV offered equal byte for byte to what
// talvex-bank render writes, and a failure to play said with its reason.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { rmSync } from 'node:fs';
import { after, before, it } from 'node:test';

import { download, sameBytes, start, talvexBank } from './support/page.mjs';

let suite;
before(async () => { suite = await start(); });
after(async () => { await suite?.stop(); });

async function withLibrary(page, files) {
  await page.setInputFiles('#assemble-library', files.map((n) => suite.fx.path(n)));
  await page.waitForFunction((count) => document.querySelectorAll('#assemble-files li').length === count, files.length);
}

const status = (page) => page.locator('#audition-status').innerText();

it('plays a voice and offers the WAV talvex-bank render writes for the same note and velocity', async () => {
  const { page, close } = await suite.open();
  assert.equal(await page.inputValue('#audition-note'), '60');
  assert.equal(await page.inputValue('#audition-velocity'), '127');
  await page.setInputFiles('#assemble-base', suite.fx.path('PATCH.002'));
  await withLibrary(page, ['both.syx']);
  await page.selectOption('#assemble-program-5', 'both.syx:2:7');
  const cases = [
    { ref: 'both.syx:2:7', row: 5, note: 60, velocity: 127, name: 'TALVB07.wav' },
    { ref: 'PATCH.002:50', row: 50, note: 33, velocity: 64, name: 'TALVB03.wav' },
  ];
  for (const c of cases) {
    await page.fill('#audition-note', String(c.note));
    await page.fill('#audition-velocity', String(c.velocity));
    const button = page.locator(`tr[data-program="${c.row}"] button[data-voice]`);
    assert.equal(await button.getAttribute('data-voice'), c.ref, c.ref);
    await button.click();
    assert.equal(await status(page), `Playing "${c.name.slice(0, -4)}" (${c.ref}), note ${c.note}, velocity ${c.velocity}.`);
    // The WAV is made after the sound starts: its link returns named for the note.
    await page.locator('#audition-download', { hasText: `(note ${c.note}, velocity ${c.velocity})` }).waitFor();
    const wav = await download(page, () => page.click('#audition-download'));
    assert.equal(wav.name, c.name, c.ref);
    assert.equal(wav.bytes.length, 44 + 2 * 88200, `${c.ref}: 2 s at 44,100 Hz`);
    if (talvexBank) {
      const out = `render-${process.pid}.wav`;
      execFileSync(talvexBank, ['render', '--note', String(c.note), '--velocity', String(c.velocity), c.ref, out],
        { cwd: suite.fx.dir, input: '' });
      sameBytes(wav.bytes, suite.fx.read(out), `${c.ref}: the page's WAV against talvex-bank render`);
      rmSync(suite.fx.path(out));
    }
  }
  await close();
});

it('puts a play button, named for its voice, on every row of the assemble table', async () => {
  const { page, close } = await suite.open();
  await page.setInputFiles('#assemble-base', suite.fx.path('ONEBANK.002'));
  await withLibrary(page, ['voice.syx']);
  await page.selectOption('#assemble-program-47', 'voice.syx:1');
  const buttons = await page.locator('#assemble-rows tr').evaluateAll((rows) => rows.map((r) => {
    const b = r.querySelector('button[data-voice]');
    return b && [b.dataset.voice, b.getAttribute('aria-label'), b.type];
  }));
  assert.equal(buttons.length, 48);
  assert.deepEqual(buttons[0], ['ONEBANK.002:0', 'Play TALVA01 (ONEBANK.002:0)', 'button']);
  assert.deepEqual(buttons[46], ['ONEBANK.002:46', 'Play TALVA47 (ONEBANK.002:46)', 'button']);
  assert.deepEqual(buttons[47], ['voice.syx:1', 'Play TALVB01 (voice.syx:1)', 'button']);
  await close();
});

it('puts a play button on every voice row of the banks of a dump and of a patch', async () => {
    const { page, close } = await suite.open();
    await page.setInputFiles('#bankfile1', suite.fx.path('bank0.syx'));
    await page.setInputFiles('#patfile', suite.fx.path('PATCH.002'));
    await page.waitForFunction(() => document.querySelectorAll('#facts-patch tbody tr').length === 96);
    const labels = (box) => page.locator(`#${box} tbody tr button[data-voice]`).evaluateAll((bs) =>
      bs.map((b) => `${b.dataset.voice} ${b.getAttribute('aria-label')}`));
    const dump = await labels('facts-1');
    const patch = await labels('facts-patch');
    assert.equal(dump.length, 48);
    assert.equal(dump[0], 'bank0.syx:1 Play TALVA01 (bank0.syx:1)');
    assert.equal(patch.length, 96);
    assert.equal(patch[95], 'PATCH.002:95 Play TALVB48 (PATCH.002:95)');
    await close();
  });

it('says why a voice cannot be played', async () => {
  const { page, close } = await suite.open();
  await page.setInputFiles('#assemble-base', suite.fx.path('ONEBANK.002'));
  await page.waitForFunction(() => document.querySelector('#assemble-rows button[data-voice]'));
  const play = page.locator('button[data-voice="ONEBANK.002:3"]');
  await page.fill('#audition-note', '128');
  await play.click();
  assert.equal(await status(page), '"TALVA04" (ONEBANK.002:3) could not be played: the note must be a whole number 0-127, not "128"');
  await page.fill('#audition-note', '60');
  await page.fill('#audition-velocity', '0');
  await play.press('Enter');
  assert.equal(await status(page), '"TALVA04" (ONEBANK.002:3) could not be played: the velocity must be a whole number 1-127, not "0"');
  await page.fill('#audition-velocity', '127');
  // A browser without sound: the page says so, and the WAV is still there.
  await page.evaluate(() => { window.AudioContext = class { constructor() { throw new Error('no sound device here'); } }; });
  await play.click();
  assert.equal(await status(page), '"TALVA04" (ONEBANK.002:3) could not be played: no sound device here');
  await page.locator('#audition-download').waitFor({ state: 'visible' });
  assert.equal(await page.getAttribute('#audition-status', 'role'), 'status');
  await close();
});
