// The page when things go wrong or differ from the desktop, each case in a
// browser context of its own (its own storage): storage that refuses a
// write or holds a record it cannot read, a page that cannot load, the
// loading on a slow line, the browser's keys, text from an input method,
// and the player's page the About box links to.
import path from 'node:path';
import {pageTools, scorePath, settingsPath, sleep} from './page_tools.mjs';

export async function pageFaults({browser, url, site, shots, fail}) {
  const base = new URL(url).origin;
  const cases = {storageRefuses, damagedRecord, cannotLoad, loadingShown, browserKeys, playingLink};
  for (const [name, run] of Object.entries(cases)) {
    const context = await browser.createBrowserContext();
    const errors = [];
    const newPage = async () => {
      const page = await context.newPage();
      await page.setViewport({width: 1024, height: 768});
      page.on('console', m => {
        if (m.type() === 'warn' || m.type() === 'error') console.error(`page (${name}): ${m.text()}`);
      });
      page.on('pageerror', e => errors.push(e.message));
      return page;
    };
    const caseFail = message => fail(`${name}: ${message}`);
    try {
      await run({newPage, fail: caseFail, url, base, site, shots});
    } catch (e) {
      caseFail(e.stack || String(e));
    }
    for (const e of errors) caseFail('page error: ' + e);
    await context.close();
  }
}

const shotOf = (page, shots, name) => page.screenshot({path: path.join(shots, `web-fault-${name}.png`)});

// The demo plays until it has scored, then New Game offers the score: the
// Best Players dialog with its name box.
async function toNameBox(page, tools) {
  await page.keyboard.press('Shift');
  await tools.waitFor('the game does not start', tools.moves);
  await page.keyboard.press('F2');
  await sleep(6000);
  await tools.gameMenu('New Game');
  await sleep(1000);
}

// A full quota: the browser keeps nothing, and the game must not show what
// it did not keep.
async function storageRefuses({newPage, fail, url, base, shots}) {
  const page = await newPage();
  const tools = pageTools(page, fail);
  await tools.open(url);
  const cdp = await page.createCDPSession();
  await toNameBox(page, tools);
  await cdp.send('Storage.overrideQuotaForOrigin', {origin: base, quotaSize: 1});
  await tools.clearNameBox();
  await page.keyboard.type('Refused');
  await page.keyboard.press('Enter');
  await sleep(1500);
  await shotOf(page, shots, 'refused-name');
  if (await tools.storedFile(scorePath) !== '') fail('the browser kept the name after all');
  if ((await tools.gameFile(scorePath)).includes('Refused='))
    fail('the game\'s table holds a name the browser did not keep');
  // The message, then the dialog.
  await page.keyboard.press('Enter');
  await sleep(300);
  await page.keyboard.press('Escape');
  await sleep(500);
  await tools.gameMenu('Sound');
  await sleep(1500);
  if (/^sound *= *off$/m.test(await tools.gameFile(settingsPath)))
    fail('the game\'s settings hold sound off, which the browser did not keep');
}

// A record of the store without its mode, as another program or an older
// page might leave: set aside, the player told once, storing goes on.
async function damagedRecord({newPage, fail, url}) {
  const page = await newPage();
  const tools = pageTools(page, fail);
  await tools.open(url);
  await page.evaluate(file => new Promise((done, failed) => {
    const request = indexedDB.open('/home/web_user');
    request.onerror = () => failed(request.error);
    request.onsuccess = () => {
      const t = request.result.transaction('FILE_DATA', 'readwrite');
      t.objectStore('FILE_DATA').put(
          {timestamp: new Date(), contents: new TextEncoder().encode('[USES]\r\nOld=5\r\n')}, file);
      t.oncomplete = () => done();
      t.onerror = () => failed(t.error);
    };
  }), scorePath);
  const notice = () => page.evaluate(() => {
    const n = document.getElementById('notice');
    return n && !n.hidden ? n.textContent : '';
  });
  await tools.open(url);
  await sleep(300);
  if (!(await notice()).includes('Vantor.sav')) fail('the player is not told of the damaged record');
  const aside = await page.evaluate(() => new Promise(done => {
    const request = indexedDB.open('vantor: set aside');
    request.onerror = () => done([]);
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('records')) return done([]);
      const all = db.transaction('records').objectStore('records').getAll();
      all.onsuccess = () => done(all.result.map(r => r.path + ' ' + new TextDecoder().decode(r.record.contents)));
      all.onerror = () => done([]);
    };
  }));
  if (aside.length !== 1 || !aside[0].includes('Vantor.sav') || !aside[0].includes('Old=5'))
    fail(`the damaged record is not kept aside: ${JSON.stringify(aside)}`);
  if (await tools.gameFile(scorePath) !== '') fail('the damaged record is read as a file');
  await page.keyboard.press('Shift');
  await tools.waitFor('the game does not start', tools.moves);
  await tools.gameMenu('Sound');
  await tools.waitFor('nothing is stored after a damaged record', async () =>
    /^sound *= *off$/m.test(await tools.storedFile(settingsPath)));
  await tools.open(url);
  await sleep(300);
  if (await notice() !== '') fail('the player is told of the damaged record again');
}

// Each way the page cannot start says what went wrong and what to do.
async function cannotLoad({newPage, fail, base, url, site}) {
  const said = page => page.evaluate(() => document.getElementById('status').textContent);
  const cases = [
    {what: 'opened from a file', at: 'file://' + path.resolve(site, 'index.html'), says: /http\.server/},
    {what: 'vantor.wasm missing', at: `${base}/no-wasm/index.html`, says: /vantor\.wasm.*404/},
  ];
  for (const c of cases) {
    const page = await newPage();
    await page.goto(c.at);
    const tools = pageTools(page, fail);
    await tools.waitFor(`${c.what}: the page does not say so (it says "${await said(page)}")`,
                        async () => c.says.test(await said(page)));
    await page.close();
  }
  // No storage: the game plays, and the page says its files are not kept.
  const page = await newPage();
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', {
    get() {
      throw new DOMException('The operation is insecure.', 'SecurityError');
    },
  }));
  const tools = pageTools(page, fail);
  await tools.open(url);
  const note = await page.evaluate(() => document.getElementById('notice')?.textContent || '');
  if (!/keep data/.test(note)) fail(`no storage: the page does not say so (it says "${note}")`);
  await page.keyboard.press('Shift');
  await tools.waitFor('no storage: the game does not start', tools.moves);
}

// On a slow line (20 Mbit/s) the page shows how far the loading has come.
async function loadingShown({newPage, fail, url}) {
  const page = await newPage();
  const tools = pageTools(page, fail);
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', {cacheDisabled: true});
  await cdp.send('Network.emulateNetworkConditions',
                 {offline: false, latency: 20, downloadThroughput: 20e6 / 8, uploadThroughput: 20e6 / 8});
  await page.goto(url, {waitUntil: 'domcontentloaded'});
  const seen = new Set();
  const end = Date.now() + 30000;
  while (Date.now() < end && (await tools.centre(588, 373)).lit < 20000) {
    const text = await page.evaluate(() => {
      const s = document.getElementById('status');
      return s && !s.hidden ? s.textContent : '';
    });
    const percent = /(\d+) %/.exec(text);
    if (percent) seen.add(percent[1]);
    await sleep(100);
  }
  if (seen.size < 3) fail(`the loading shows no progress: ${[...seen].join(', ') || 'nothing'}`);
}

// The browser's own keys reach the browser, in the game and in the name
// box; the game's keys stay the game's. An untrusted key event never acts
// in the browser, but it shows whether the page cancelled it.
async function browserKeys({newPage, fail, url, shots}) {
  const page = await newPage();
  const tools = pageTools(page, fail);
  await tools.open(url);
  const cancelled = init => page.evaluate(init => {
    const target = document.activeElement || document.body;
    const event = type => new KeyboardEvent(type, {...init, bubbles: true, cancelable: true});
    const kept = target.dispatchEvent(event('keydown'));
    target.dispatchEvent(event('keyup'));
    return !kept;
  }, init);
  const browsers = [
    {code: 'F5', key: 'F5'}, {code: 'KeyR', key: 'r', ctrlKey: true},
    {code: 'KeyW', key: 'w', ctrlKey: true}, {code: 'KeyT', key: 't', ctrlKey: true},
    {code: 'KeyL', key: 'l', ctrlKey: true}, {code: 'Equal', key: '=', ctrlKey: true},
    {code: 'F11', key: 'F11'}, {code: 'F12', key: 'F12'},
    {code: 'KeyI', key: 'I', ctrlKey: true, shiftKey: true}, {code: 'ArrowLeft', key: 'ArrowLeft', altKey: true},
  ];
  const check = async (where, keys, cancel) => {
    for (const k of keys) {
      if (await cancelled(k) !== cancel)
        fail(`${where}: ${JSON.stringify(k)} is ${cancel ? 'not ' : ''}cancelled`);
    }
  };
  await page.keyboard.press('Shift');
  await tools.waitFor('the game does not start', tools.moves);
  await check('playing', browsers, false);
  await check('playing', [{code: 'ArrowLeft', key: 'ArrowLeft'}, {code: 'Space', key: ' '},
                          {code: 'Digit1', key: '1'}, {code: 'KeyG', key: 'g', altKey: true}], true);
  await page.keyboard.press('F2');
  await sleep(6000);
  await tools.gameMenu('New Game');
  await sleep(1000);
  await check('in the name box', browsers, false);
  await check('in the name box', [{code: 'Backspace', key: 'Backspace'}, {code: 'Home', key: 'Home'},
                                  {code: 'KeyA', key: 'a', ctrlKey: true}], true);

  // A name through an input method: text given outright (an emoji picker,
  // dictation), text composed, and a key that carries its character.
  await tools.clearNameBox();
  const cdp = await page.createCDPSession();
  await cdp.send('Input.insertText', {text: 'ü名'});
  await cdp.send('Input.imeSetComposition', {text: 'ni', selectionStart: 2, selectionEnd: 2});
  await cdp.send('Input.insertText', {text: '你'});
  await page.keyboard.press('KeyE', {text: 'é'});
  await shotOf(page, shots, 'composed-name');
  await page.keyboard.press('Enter');
  await tools.waitFor('the name typed through an input method is not stored', async () =>
    (await tools.storedFile(scorePath)).includes('ü名你é='));
}

// The player's page the About box links to reads right from a server that names
// no charset. The splash is the About box; its link is at its bottom right.
async function playingLink({newPage, fail, base, url}) {
  const page = await newPage();
  const tools = pageTools(page, fail);
  await tools.open(url);
  const opened = page.browserContext().waitForTarget(t => t.type() === 'page' && t.url() !== url &&
                                                          t.url() !== 'about:blank', {timeout: 5000});
  await page.mouse.click(218 + 572, 197 + 352);
  const target = await opened;
  // The build links to the address it is to be served from; the same file
  // here.
  const linked = new URL(target.url()).pathname;
  if (!linked.endsWith('/playing.html')) fail(`the About box links to ${linked}, not the player's page`);
  const shown = await newPage();
  await shown.goto(base + linked);
  const {charset, text} = await shown.evaluate(
      () => ({charset: document.characterSet, text: document.body ? document.body.innerText : ''}));
  if (charset !== 'UTF-8' || !text.includes('800 × 600'))
    fail(`${linked} reads as ${charset}: "${text.slice(0, 120)}"`);
}
