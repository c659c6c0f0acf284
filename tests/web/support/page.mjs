// What the section tests share: the page opened with the fixtures, its
// downloads read back, and the check that it logged no error.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, openPage } from './browser.mjs';
import { Fixtures } from './fixtures.mjs';
import { serve } from './server.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const setting = (name, fallback) => resolve(process.env[name] || fallback);
export const webDir = setting('TALVEX_WEB', join(top, 'build-web/web'));
export const shotsDir = setting('TALVEX_SCREENSHOTS', join(webDir, '../screenshots'));
export const talvexBank = process.env.TALVEX_BANK ? resolve(process.env.TALVEX_BANK) : null;

export async function start() {
  const fx = new Fixtures({
    makeDumps: setting('MAKE_EXAMPLE_DUMPS', join(top, 'build/tests/make_example_dumps')),
    talvex: setting('TALVEX', join(top, 'build/talvex')),
    talvexBank,
  });
  const browser = await launch();
  const server = await serve(webDir);
  return {
    fx,
    async open(options) {
      const opened = await openPage(browser, server.url, options);
      opened.close = async () => {
        assert.deepEqual(opened.log.errors, [], 'console errors');
        await opened.context.close();
      };
      return opened;
    },
    async stop() {
      await browser.close();
      await server.close();
      fx.remove();
    },
  };
}

export async function download(page, activate) {
  const [file] = await Promise.all([page.waitForEvent('download'), activate()]);
  return { name: file.suggestedFilename(), bytes: new Uint8Array(readFileSync(await file.path())) };
}

export const sameBytes = (actual, expected, label) => {
  assert.equal(actual.length, expected.length, `${label}: length`);
  const at = actual.findIndex((b, i) => b !== expected[i]);
  assert.equal(at, -1, `${label}: first difference at byte ${at}`);
};
