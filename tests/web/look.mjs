// Screenshots of level 1 for a person to look at (while playing, and on the win panel), and the
// music: browsers keep audio suspended until a gesture, so the context is suspended as a phone
// keeps it and a tap must resume it, also after SDL's own first-touch resume is spent; the test
// fails when it stays suspended or the game fills its buffers with silence.
//   node tests/web/look.mjs PAGE_DIR OUT_DIR
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, serve } from './page.mjs';

const [pageDir, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const server = await serve(pageDir);
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchBrowser();
// The audio context's state, its clock, and the loudest sample of the last buffer the game filled.
const audio = (page) => page.evaluate(() => {
  const sdl = Module.SDL2;
  if (!sdl || !sdl.audioContext) return { state: 'no audio context', time: 0, peak: 0 };
  const buffer = sdl.audio && sdl.audio.currentOutputBuffer;
  const peak = buffer ? Math.max(...buffer.getChannelData(0).map(Math.abs)) : 0;
  return { state: sdl.audioContext.state, time: sdl.audioContext.currentTime, peak };
});
const failures = [];
async function audioState(page, expected) {
  const { state, time, peak } = await audio(page);
  if (expected && state !== expected) failures.push(`audio ${state}, not ${expected}`);
  if (expected === 'running' && !(peak > 0)) failures.push('the music is silent');
  return `${state} at ${time.toFixed(2)} s, peak ${peak.toFixed(3)}`;
}
try {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  await page.goto(`${base}?autoplay&seconds=60&events=/tmp/look.jsonl`);
  await page.waitForFunction(() => window.dunkdash.lines.some((line) => line.includes('analytics: session')),
                             null, { timeout: 60000, polling: 250 });
  await page.waitForTimeout(1500);
  console.log(`look: audio before a tap: ${await audioState(page)}`);
  // Chromium driven by a test starts audio unasked (even with --autoplay-policy); a phone's
  // browser holds it suspended until a gesture.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.waitForTimeout(300);
  console.log(`look: audio suspended as a phone keeps it: ${await audioState(page)}`);
  const box = await page.locator('canvas').boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.waitForTimeout(500);
  console.log(`look: audio after a tap: ${await audioState(page, 'running')}`);
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * 0.6);
  await page.waitForTimeout(500);
  console.log(`look: audio suspended again, after a second tap: ${await audioState(page, 'running')}`);
  for (const shot of [1, 2]) {
    await page.waitForTimeout(6000);
    const file = join(outDir, `playing-${shot}.png`);
    await page.screenshot({ path: file });
    console.log(`look: ${file}`);
  }
  await page.waitForFunction(() => FS.analyzePath('/tmp/look.jsonl').exists &&
    FS.readFile('/tmp/look.jsonl', { encoding: 'utf8' }).includes('OnActivateWinScreen'), null,
    { timeout: 90000, polling: 50 });
  await page.waitForTimeout(250);
  await page.screenshot({ path: join(outDir, 'won.png') });
  console.log(`look: ${JSON.stringify(await page.evaluate(() => window.dunkdash.levels))}, ${join(outDir, 'won.png')}`);
  console.log(`look: audio at the end: ${await audioState(page)}`);
  const warnings = await page.evaluate(() => window.dunkdash.lines.filter((l) => /\[(warning|error)\]/.test(l)));
  if (warnings.length) console.log(warnings.slice(0, 20).join('\n'));
} catch (error) {
  failures.push(String(error));
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`look: FAILED: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('look: the music plays after a tap; screenshots in ' + outDir);
