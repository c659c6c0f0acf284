// Debian's Chromium under playwright-core, kept off the network: no name is
// resolved except the local host's, so anything the page tried to fetch from
// elsewhere would fail, and the suite's request log would show it.
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH: install Debian\'s chromium or set CHROMIUM');
  }
}

export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE localhost , EXCLUDE 127.0.0.1',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', '--disable-gpu', '--no-first-run',
    ],
  });
}

// A fresh page with everything it asks for and everything it logs as an error noted.
// `init` runs in the page before its own scripts; `ready: false` returns
// before the module is ready.
export async function openPage(browser, url, { width = 1280, height = 900, colorScheme = 'light', init, ready = true } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, colorScheme, acceptDownloads: true });
  const page = await context.newPage();
  const log = { requests: [], errors: [] };
  context.on('request', (request) => log.requests.push(request.url()));
  page.on('console', (message) => { if (message.type() === 'error') log.errors.push(message.text()); });
  page.on('pageerror', (error) => log.errors.push(String(error)));
  if (init) await page.addInitScript(init);
  await page.goto(url);
  if (ready) await page.waitForSelector('html[data-ready="true"]', { state: 'attached', timeout: 5000 });
  return { context, page, log };
}
