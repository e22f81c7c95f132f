// The browser version in Debian's chromium, headless, driven through
// puppeteer-core: the splash, a key closing it, the demo moving, the menu,
// the Best Players dialog, and a name stored there and sound switched off
// surviving a reload.
// Then the page's faults, each in a page of its own (page_faults.mjs).
// Screenshots of each step go to SHOTS.
//
//   node tests/web/web_test.mjs BUILD_WEB SHOTS
//
// With --bench it measures instead: load to splash, the ticks' pacing and
// the main thread's time per tick over the demo (see docs/browser.md).
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import {pageFaults} from './page_faults.mjs';
import {pageTools, scorePath, settingsPath, sleep} from './page_tools.mjs';

const [site, shots] = process.argv.slice(2).filter(a => !a.startsWith('--'));
const bench = process.argv.includes('--bench');
const benchSeconds = Number(process.env.VANTOR_BENCH_SECONDS || 60);
if (!site || !shots) {
  console.error('usage: node web_test.mjs BUILD_WEB SHOTS [--bench]');
  process.exit(2);
}
fs.mkdirSync(shots, {recursive: true});

// Static files, as any host would serve them: as Python's http.server
// does, with no charset. Under /no-wasm/ the game's code is missing.
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.md': 'text/markdown', '.png': 'image/png',
};
const server = http.createServer((req, res) => {
  const where = new URL(req.url, 'http://x').pathname;
  const name = path.basename(where) || 'index.html';
  const file = path.join(site, name);
  if (!fs.existsSync(file) || (where.startsWith('/no-wasm/') && name === 'vantor.wasm')) {
    res.writeHead(404);
    return res.end();
  }
  res.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
await new Promise(done => server.listen(0, '127.0.0.1', done));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

// Each run starts from an empty profile: no Best Players from before.
const profile = fs.mkdtempSync('/tmp/vantor-chromium-');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--window-size=1024,768', '--autoplay-policy=no-user-gesture-required'],
  userDataDir: profile,
});
let failed = false;
const fail = message => {
  console.error('FAIL: ' + message);
  failed = true;
};

try {
  const page = await browser.newPage();
  await page.setViewport({width: 1024, height: 768});
  page.on('console', m => {
    if (m.type() === 'warn' || m.type() === 'error') console.error('page: ' + m.text());
  });
  page.on('pageerror', e => fail('page error: ' + e.message));
  // Every picture the game sends to the canvas, timed.
  await page.evaluateOnNewDocument(() => {
    window.vantorPresents = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function(...a) {
      window.vantorPresents.push(performance.now());
      return put.apply(this, a);
    };
  });

  const {centre, field, bar, moves, waitFor, gameFile, storedFile, ...tools} = pageTools(page, fail);
  const shot = name => page.screenshot({path: path.join(shots, `web-${name}.png`)});
  const open = () => tools.open(url);

  await open();
  const splash = await centre(588, 373);
  if (bench) {
    const [first] = await page.evaluate(() => window.vantorPresents);
    console.log(`load to splash on screen: ${first.toFixed(0)} ms`);
  }
  await shot('0-splash');

  // A key closes the splash; the game opens behind it and moves.
  await page.keyboard.press('Shift');
  await waitFor('the splash stays after a key', async () =>
    (await centre(588, 373)).hash !== splash.hash);
  await waitFor('the field does not move', moves);
  if ((await bar()).lit !== 0) fail('a menu bar shows while playing');

  // F2: the demo pilot flies.
  await page.keyboard.press('F2');
  await sleep(1500);
  await waitFor('the demo does not move the field', moves);
  await shot('1-play');

  if (bench) {
    // The demo runs; count what reaches the canvas and the main thread's
    // busy time over the same span.
    await page.tracing.start({categories: ['toplevel', '__metadata']});
    const from = await page.evaluate(() => window.vantorPresents.length);
    await sleep(benchSeconds * 1000);
    // A frame may reach the canvas in several pieces, all in one task.
    const times = (await page.evaluate(() => window.vantorPresents))
                      .slice(from)
                      .filter((t, i, all) => i === 0 || t - all[i - 1] > 2);
    const traceText = new TextDecoder().decode(await page.tracing.stop());
    fs.writeFileSync(path.join(shots, 'web-bench-trace.json'), traceText);
    const trace = JSON.parse(traceText);
    const gaps = times.slice(1).map((t, i) => t - times[i]);
    const seconds = (times[times.length - 1] - times[0]) / 1000;
    const late = gaps.map(g => g - 34).sort((a, b) => a - b);
    console.log(`ticks: ${times.length} in ${seconds.toFixed(1)} s = ${
        ((times.length - 1) / seconds).toFixed(2)}/s; latest ${late[late.length - 1].toFixed(1)} ms ` +
        `after due; ${gaps.filter(g => g > 74).length} ticks more than 40 ms late`);
    // The page's main thread: of the renderers' main threads, the busiest.
    const events = trace.traceEvents;
    const mains = events.filter(e => e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain');
    const busy = Math.max(0, ...mains.map(m => events
        .filter(e => e.pid === m.pid && e.tid === m.tid && e.ph === 'X' && /(^|::)RunTask$/.test(e.name))
        .reduce((sum, e) => sum + e.dur, 0) / 1000));
    console.log(`main thread: ${busy.toFixed(0)} ms busy, ${
        (busy / (times.length - 1)).toFixed(2)} ms a tick (all its tasks over the span)`);
    let total = 0;
    for (const name of ['index.html', 'vantor.js', 'vantor.wasm']) {
      const bytes = fs.readFileSync(path.join(site, name));
      const gz = zlib.gzipSync(bytes, {level: 9}).length;
      total += gz;
      console.log(`${name}: ${bytes.length} bytes, ${gz} gzipped`);
    }
    console.log(`download, gzipped: ${total} bytes`);
    process.exitCode = failed ? 1 : 0;
  } else {
    // A hidden tab pauses the game; shown again, it goes on.
    const tabHidden = hidden => page.evaluate(hidden => {
      Object.defineProperty(document, 'hidden', {value: hidden, configurable: true});
      Object.defineProperty(document, 'visibilityState',
                            {value: hidden ? 'hidden' : 'visible', configurable: true});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await tabHidden(true);
    await sleep(300);
    if (await moves()) fail('the game goes on in a hidden tab');
    await tabHidden(false);
    await waitFor('the game does not go on when the tab is shown again', moves);

    // Esc: the menu.
    await page.keyboard.press('Escape');
    await waitFor('no menu bar after Esc', async () => (await bar()).lit > 0);
    await shot('2-menu');

    // Best Players from the menu opens and closes; the game goes on.
    const beforeTable = await centre(260, 352);
    await page.mouse.click(30, 13);
    await sleep(300);
    await page.mouse.click(60, 96);
    await waitFor('no Best Players dialog', async () =>
      (await centre(260, 352)).hash !== beforeTable.hash);
    await shot('3-best-players');
    await page.keyboard.press('Escape');
    await waitFor('the menu bar stays after the table', async () => (await bar()).lit === 0);
    await waitFor('the game does not go on after the table', moves);

    // The demo has scored by now; New Game offers the score to the table.
    await sleep(4000);
    await page.keyboard.press('Escape');
    await waitFor('no menu bar', async () => (await bar()).lit > 0);
    await page.mouse.click(30, 13);
    await sleep(300);
    await page.mouse.click(60, 61);
    await sleep(1000);
    await page.keyboard.press('End');
    for (let i = 0; i < 12; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('Webtester');
    await page.keyboard.press('Enter');
    await waitFor('the name is not in the browser\'s storage', async () =>
      (await storedFile(scorePath)).includes('Webtester='));
    await sleep(300);
    const stored = await centre(260, 352);
    await shot('4-name-stored');
    await page.keyboard.press('Escape');

    // Sound switched off in the menu is a setting kept as the table is.
    await page.keyboard.press('Escape');
    await waitFor('no menu bar for the sound', async () => (await bar()).lit > 0);
    await page.mouse.click(30, 13);
    await sleep(300);
    await page.mouse.click(60, 129);
    await waitFor('sound off is not in the browser\'s storage', async () =>
      /^sound *= *off$/m.test(await storedFile(settingsPath)));
    // F11 switches nothing in a page, so no display choice is kept either.
    await page.keyboard.press('F11');
    await sleep(500);
    if (/^display/m.test(await gameFile(settingsPath))) fail('F11 kept a display choice');
    await waitFor('the game does not go on after F11', moves);

    // A reload: the table comes back from the browser's storage.
    await open();
    await page.keyboard.press('Shift');
    await waitFor('no game after the reload', moves);
    await page.keyboard.press('Escape');
    await waitFor('no menu bar after the reload', async () => (await bar()).lit > 0);
    await page.mouse.click(30, 13);
    await sleep(300);
    await shot('5-menu-after-reload');
    await page.mouse.click(60, 96);
    await sleep(1000);
    await shot('6-best-players-after-reload');
    if (!(await gameFile(scorePath)).includes('Webtester=')) fail('the name is gone after a reload');
    if (!/^sound *= *off$/m.test(await gameFile(settingsPath)))
      fail('sound is on again after a reload');
    const table = await centre(260, 352);
    // The same rows as right after storing: the table is the same picture
    // but for the name box, which holds the score prompt in both.
    if (table.hash !== stored.hash) fail('the table after the reload is not the one stored');
    await page.close();

    await pageFaults({browser, url, site, shots, fail});
  }
} catch (e) {
  fail(e.stack || String(e));
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
if (failed) process.exit(1);
console.log(bench ? 'measured' : `browser test passed; screenshots in ${shots}`);
