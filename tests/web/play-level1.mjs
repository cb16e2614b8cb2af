// The browser page, played: headless Chromium (found on PATH, or $CHROMIUM) loads the page from a
// server of this script's own on 127.0.0.1, the game plays level 1 with autoplay, and the test
// passes when the page reports level 1 won, a screenshot of the canvas is not blank, and after a
// reload the stored settings and the analytics outbox are read back from IndexedDB, and a mouse
// click and a finger's tap each make the player jump.
//   node tests/web/play-level1.mjs PAGE_DIR [SCREENSHOT.png]
import { writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { launchBrowser, runEnded, serve } from './page.mjs';

const [pageDir, screenshotPath = 'build/web/level1.png'] = process.argv.slice(2);
if (!pageDir) {
  console.error('usage: play-level1.mjs PAGE_DIR [SCREENSHOT.png]');
  process.exit(2);
}

// Decodes an 8-bit RGB or RGBA PNG, as Chromium's screenshots are, into its pixels.
function decodePng(png) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const chunk = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = chunk.readUInt32BE(0);
      height = chunk.readUInt32BE(4);
      if (chunk[8] !== 8 || chunk[12] !== 0) throw new Error('unexpected PNG format');
      channels = { 2: 3, 6: 4 }[chunk[9]];
    }
    if (type === 'IDAT') data.push(chunk);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
      const paeth = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      const predicted = [0, left, up, (left + up) >> 1, paeth][filter];
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// Blank: (nearly) every pixel the same colour.
function describe({ width, height, channels, pixels }) {
  const counts = new Map();
  for (let i = 0; i < pixels.length; i += channels) {
    const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const commonest = Math.max(...counts.values());
  return { width, height, colours: counts.size, otherThanCommonest: 1 - commonest / (width * height) };
}

// A second visit finds what the first stored: no new settings database, and the outbox with the
// first visit's "Complete" event.
async function checkStorage(page) {
  await page.evaluate(() => new Promise((resolve) => FS.syncfs(false, resolve)));
  await page.goto(`${base}?frames=30`);
  await page.waitForFunction(runEnded, null, { timeout: 60000, polling: 250 });
  const stored = await page.evaluate(() => ({
    fresh: window.dunkdash.lines.some((line) => line.includes('no stored settings')),
    outbox: FS.analyzePath('/data/analytics-outbox.jsonl').exists
      ? FS.readFile('/data/analytics-outbox.jsonl', { encoding: 'utf8' }) : '',
  }));
  const completed = stored.outbox.split('\n').filter((line) => line.includes('"status":"Complete"')).length;
  console.log(`web test: second visit: settings ${stored.fresh ? 'new' : 'read back'}, ` +
              `outbox ${stored.outbox.split('\n').filter(Boolean).length} events (${completed} Complete)`);
  if (stored.fresh) return 'the settings were not kept in IndexedDB';
  if (completed < 1) return 'the analytics outbox was not kept in IndexedDB';
  return null;
}

// A third visit, played by hand: the first press starts the level, then a mouse click and a tap
// of a finger must each request a jump (counted in the run's event log, a file of the page's).
async function checkInput(browser) {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${base}?events=/tmp/events.jsonl`);
  await page.waitForFunction(() => window.dunkdash.lines.some((line) => line.includes('analytics: session')),
                             null, { timeout: 60000, polling: 250 });
  const jumps = () => page.evaluate(() => FS.readFile('/tmp/events.jsonl', { encoding: 'utf8' })
    .split('\n').filter((line) => line.includes('"onJumpRequested"')).length);
  const box = await page.locator('canvas').boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height * 0.6];
  await page.waitForTimeout(2500);
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(1200);
  const before = await jumps();
  await page.mouse.click(x, y);
  await page.waitForTimeout(1200);
  const afterClick = await jumps();
  await page.touchscreen.tap(x, y);
  await page.waitForTimeout(1200);
  const afterTap = await jumps();
  await context.close();
  console.log(`web test: jump requests ${before}, after a click ${afterClick}, after a tap ${afterTap}`);
  if (afterClick <= before) return 'a mouse click did not make the player jump';
  if (afterTap <= afterClick) return "a finger's tap did not make the player jump";
  return null;
}

const started = Date.now();
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchBrowser();
let failure = null;
try {
  const page = await browser.newPage({ viewport: { width: 405, height: 720 } });
  page.on('console', (message) => console.log(`  page: ${message.text()}`));
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  await page.goto(`${base}?autoplay&until-loads=2`);
  await page.waitForFunction(() => window.dunkdash.levels.length > 0 || window.dunkdash.failed || window.dunkdash.ended,
                             null, { timeout: 240000, polling: 250 });
  const report = await page.evaluate(() => window.dunkdash);
  const shot = await page.locator('canvas').screenshot({ path: screenshotPath });
  const picture = describe(decodePng(shot));
  const webgl = await page.evaluate(() => document.createElement('canvas').getContext('webgl2') !== null);
  console.log(`web test: levels ${JSON.stringify(report.levels)}; canvas ${picture.width}x${picture.height}, ` +
              `${picture.colours} colours, ${(picture.otherThanCommonest * 100).toFixed(1)}% off the commonest; ` +
              `WebGL2 ${webgl}; ${((Date.now() - started) / 1000).toFixed(1)} s`);
  if (report.failed) failure = `the game stopped: ${report.failed}`;
  else if (!report.levels.length) failure = 'the run ended before level 1 did';
  else if (report.levels[0].level !== 'Level_01' || report.levels[0].outcome !== 'won')
    failure = `level 1 was not won: ${JSON.stringify(report.levels[0])}`;
  else if (picture.colours < 16 || picture.otherThanCommonest < 0.05) failure = 'the canvas is blank';
  if (!failure) failure = await checkStorage(page);
  if (!failure) failure = await checkInput(browser);
} catch (error) {
  failure = String(error);
} finally {
  await browser.close();
  server.close();
}
if (failure) {
  console.log(`web test: FAILED: ${failure}`);
  process.exit(1);
}
console.log(`web test: level 1 won in the browser; screenshot ${screenshotPath}`);
