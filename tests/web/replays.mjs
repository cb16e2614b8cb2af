// One run, the same in the browser: the page replays each checked recording (tests/replays/)
// from ?replay=URL without drawing (?headless, as fast as it goes), and the first one again drawing
// as a player's page does (at the display's pace); each event log must be the checked one byte for
// byte. Then a run is recorded in the page, played by this test's taps and keys (a tap,
// a double tap, the back key twice), and the page's recording and event log are written to OUT_DIR
// for the native replay to compare with (tests/web/run does).
//   node tests/web/replays.mjs PAGE_DIR REPLAYS_DIR OUT_DIR
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, runEnded, serve } from './page.mjs';

const [pageDir, replaysDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: replays.mjs PAGE_DIR REPLAYS_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(outDir, { recursive: true });
const events = '/tmp/events.jsonl';

// The page's event log once the run is over and closed (its last lines come as the run closes).
async function finishedLog(page, timeout) {
  await page.waitForFunction(runEnded, null, { timeout, polling: 500 });
  const failed = await page.evaluate(() => window.dunkdash.failed);
  if (failed) throw new Error(`the game stopped: ${failed}`);
  await page.waitForFunction((file) => FS.analyzePath(file).exists &&
    FS.readFile(file, { encoding: 'utf8' }).includes('"kind":"devices"'), events, { timeout: 10000, polling: 100 });
  await page.waitForTimeout(200);
  return page.evaluate((file) => FS.readFile(file, { encoding: 'utf8' }), events);
}

// The first differing line, as `dunkdash replay --compare` would name it.
function firstParting(expected, actual) {
  const a = expected.split('\n'), b = actual.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] !== b[i]) return `line ${i + 1}: checked ${a[i] ?? '(end)'}, page ${b[i] ?? '(end)'}`;
  }
  return null;
}

async function replayChecked(browser, base, name, drawn) {
  const page = await browser.newPage({ viewport: { width: 405, height: 720 } });
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  const started = Date.now();
  await page.goto(`${base}?replay=replays/${name}.txt&events=${events}${drawn ? '' : '&headless'}`);
  const log = await finishedLog(page, 600000);
  await page.close();
  const label = `${name}${drawn ? ' drawn' : ''}`;
  const file = join(outDir, `${name}${drawn ? '.drawn' : ''}.page.jsonl`);
  writeFileSync(file, log);
  const parting = firstParting(readFileSync(join(replaysDir, `${name}.events.jsonl`), 'utf8'), log);
  console.log(`web replays: ${label}: ${log.split('\n').length - 1} events, ` +
              `${parting ? 'PARTS at ' + parting : 'identical'} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
  return parting ? `${label} parts from its checked log (${file})` : null;
}

// A player's run in the page: the first tap starts the level; once its introduction is over, the
// back key opens and closes the pause menu, then taps, a double tap and a click; the run stops
// itself after 40 s of its clock.
async function recordInPage(browser, base) {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  await page.goto(`${base}?events=${events}&seconds=40`);
  await page.waitForFunction(() => window.dunkdash.lines.some((line) => line.includes('analytics: session')),
                             null, { timeout: 60000, polling: 250 });
  const box = await page.locator('canvas').boundingBox();
  const [x, y] = [box.x + box.width / 2, box.y + box.height * 0.6];
  await page.waitForTimeout(1500);
  await page.touchscreen.tap(x, y);
  await page.waitForFunction((file) => FS.analyzePath(file).exists &&
    FS.readFile(file, { encoding: 'utf8' }).includes('"introAnimationOver"'), events, { timeout: 30000, polling: 100 });
  const moves = [[300, 'Escape'], [1500, 'Escape'], [800, 'tap'], [250, 'tap'], [1500, 'click'], [1200, 'tap'],
                 [1000, 'tap']];
  for (const [wait, move] of moves) {
    await page.waitForTimeout(wait);
    if (move === 'tap') await page.touchscreen.tap(x, y);
    else if (move === 'click') await page.mouse.click(x, y);
    else await page.keyboard.press(move);
  }
  const log = await finishedLog(page, 120000);
  const recording = await page.evaluate(() => FS.readFile('/runs/current.txt', { encoding: 'utf8' }));
  // The S key offers the run as a file, and the page keeps it in IndexedDB.
  const [download] = await Promise.all([page.waitForEvent('download'), page.keyboard.press('KeyS')]);
  const saved = readFileSync(await download.path(), 'utf8');
  await page.waitForTimeout(3500);
  const kept = await page.evaluate(() => window.dunkdash.keptRun('current'));
  await context.close();
  if (saved !== recording) return `the saved file (${download.suggestedFilename()}) is not the run's recording`;
  if (kept !== recording) return 'the page did not keep the run in IndexedDB';
  writeFileSync(join(outDir, 'page-run.txt'), recording);
  writeFileSync(join(outDir, 'page-run.events.jsonl'), log);
  const jumps = log.split('\n').filter((line) => line.includes('"onJumpRequested"')).length;
  const pauses = log.split('\n').filter((line) => line.includes('"isOpen"')).length;
  console.log(`web replays: recorded in the page: ${recording.split('\n').length - 1} lines, ` +
              `${jumps} jump requests, pause menu changes ${pauses}; ${join(outDir, 'page-run.txt')}`);
  if (jumps < 3) return 'the recorded run has too few jumps to tell anything';
  if (pauses < 2) return 'the back key did not open and close the pause menu';
  return null;
}

// A recording chosen with "Replay a run…" is kept and played after the page reloads itself.
async function replayChosen(browser, base, name) {
  const page = await browser.newPage({ viewport: { width: 405, height: 720 } });
  await page.goto(`${base}?events=${events}&headless`);
  await page.waitForFunction(() => typeof FS !== 'undefined', null, { timeout: 60000, polling: 250 });
  await Promise.all([
    page.waitForURL(/replay=stored/, { timeout: 30000 }),
    page.setInputFiles('#run-file', { name: `${name}.txt`, mimeType: 'text/plain',
                                      buffer: readFileSync(join(replaysDir, `${name}.txt`)) }),
  ]);
  const log = await finishedLog(page, 120000);
  await page.close();
  const parting = firstParting(readFileSync(join(replaysDir, `${name}.events.jsonl`), 'utf8'), log);
  console.log(`web replays: ${name} chosen as a file: ${parting ? 'PARTS at ' + parting : 'identical'}`);
  return parting ? `${name} chosen as a file parts from its checked log` : null;
}

const server = await serve(pageDir, { '/replays/': replaysDir });
const base = `http://127.0.0.1:${server.address().port}/index.html`;
const browser = await launchBrowser();
const failures = [];
try {
  const names = readdirSync(replaysDir).filter((f) => /^level\d+\.txt$/.test(f)).map((f) => f.slice(0, -4)).sort();
  if (!names.length) failures.push(`no recordings in ${replaysDir}`);
  for (const [name, drawn] of [...names.map((n) => [n, false]), [names[0], true]]) {
    const failure = await replayChecked(browser, base, name, drawn);
    if (failure) failures.push(failure);
  }
  for (const failure of [await replayChosen(browser, base, names[0]), await recordInPage(browser, base)])
    if (failure) failures.push(failure);
} catch (error) {
  failures.push(String(error));
} finally {
  await browser.close();
  server.close();
}
if (failures.length) {
  console.log(`web replays: FAILED: ${failures.join('; ')}`);
  process.exit(1);
}
console.log('web replays: every checked recording gives its checked log in the page');
