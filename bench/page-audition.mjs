// Click to sound in the page: the time from a play button's click event to
// the audition's AudioBufferSourceNode.start(), in Chromium over the page
// served from build-web/web, repeated; the median, and the audio output's
// own latency on top, as the browser reports it (target: at most 100 ms
// from the click to the sound starting).
//
//   node bench/page-audition.mjs [RUNS]       (after building the page; the
//   environment as tests/web has it: TALVEX_WEB, CHROMIUM)
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, openPage } from '../tests/web/support/browser.mjs';
import { serve } from '../tests/web/support/server.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const webDir = resolve(process.env.TALVEX_WEB || join(top, 'build-web/web'));
const examples = join(top, 'examples');
const runs = Number(process.argv[2] || 25);

const browser = await launch();
const server = await serve(webDir);
const { page, context } = await (async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  await context.addInitScript(() => {
    window.benchStarts = [];
    document.addEventListener('click', (e) => { window.benchClick = e.timeStamp; }, true);
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...args) {
      window.benchStarts.push({ ms: performance.now() - window.benchClick, latency: (this.context.baseLatency + (this.context.outputLatency || 0)) * 1000 });
      return start.apply(this, args);
    };
  });
  const page = await context.newPage();
  await page.goto(server.url);
  await page.waitForSelector('html[data-ready="true"]', { state: 'attached' });
  return { page, context };
})();
void openPage;
await page.setInputFiles('#assemble-library', join(examples, 'bank0.syx'));
await page.waitForSelector('#assemble-rows tr');
await page.selectOption('#assemble-program-0', 'bank0.syx:1');
const button = page.locator('tr[data-program="0"] button[data-voice]');
for (let i = 0; i < runs; ++i) {
  await button.click();
  await page.waitForFunction((n) => window.benchStarts.length === n, i + 1);
}
const starts = await page.evaluate(() => window.benchStarts);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };
const ms = starts.map((s) => s.ms);
console.log(`click to start(), ${runs} runs: median ${median(ms).toFixed(1)} ms (min ${Math.min(...ms).toFixed(1)}, max ${Math.max(...ms).toFixed(1)})`);
console.log(`audio output latency the browser reports: ${median(starts.map((s) => s.latency)).toFixed(1)} ms`);
console.log(`click to sound, median: ${(median(ms) + median(starts.map((s) => s.latency))).toFixed(1)} ms (target: at most 100 ms)`);
await context.close();
await browser.close();
await server.close();
