// What the browser tests look at in a page of the game: the canvas's
// pixels, the game's files in memory and in the browser's storage, waits.
export const sleep = ms => new Promise(done => setTimeout(done, ms));

// The player's files: the Best Players table and the settings.
export const scorePath = '/home/web_user/.local/share/vantor/Vantor.sav';
export const settingsPath = '/home/web_user/.config/vantor/vantor.conf';

export function pageTools(page, fail) {
  // A summary of a rectangle of the canvas: how many pixels are not black,
  // and a hash of them all.
  const region = (x, y, w, h) => page.evaluate((x, y, w, h) => {
    const data = document.getElementById('canvas').getContext('2d').getImageData(x, y, w, h).data;
    let lit = 0;
    let hash = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] | data[i + 1] | data[i + 2]) ++lit;
      hash = (Math.imul(hash, 31) + data[i] + (data[i + 1] << 8) + (data[i + 2] << 16)) | 0;
    }
    return {lit, hash};
  }, x, y, w, h);
  const waitFor = async (what, test, seconds = 10) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      if (await test()) return true;
      if (Date.now() > end) {
        fail(what);
        return false;
      }
      await sleep(100);
    }
  };
  // The splash (588 x 373) and the Best Players dialog (260 x 352) are
  // centred in the 1024 x 768 tab.
  const centre = (w, h) => region((1024 - w) >> 1, (768 - h) >> 1, w, h);
  const field = () => region(112, 84, 800, 600);
  const bar = () => region(0, 0, 1024, 20);
  const moves = async () => {
    const a = await field();
    await sleep(400);
    return (await field()).hash !== a.hash;
  };
  // A file as the game sees it, in memory.
  const gameFile = file => page.evaluate(file => {
    try {
      return Module.FS.readFile(file, {encoding: 'utf8'});
    } catch (e) {
      return '';
    }
  }, file);
  // A file as the browser keeps it, in IndexedDB.
  const storedFile = file => page.evaluate(file => new Promise(done => {
    const request = indexedDB.open('/home/web_user');
    request.onerror = () => done('');
    request.onsuccess = () => {
      const db = request.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) return done('');
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onsuccess = () =>
        done(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : '');
      get.onerror = () => done('');
    };
  }), file);
  // The page loaded and its splash on the canvas.
  const open = async url => {
    await page.goto(url);
    return waitFor('no splash', async () => (await centre(588, 373)).lit > 20000, 30);
  };
  // The menu from the game (Esc) and one of its "Game" entries: New Game,
  // Best Players or Sound.
  const entries = {'New Game': 61, 'Best Players': 96, 'Sound': 129};
  const gameMenu = async entry => {
    await page.keyboard.press('Escape');
    await waitFor(`no menu bar for ${entry}`, async () => (await bar()).lit > 0);
    await page.mouse.click(30, 13);
    await sleep(300);
    await page.mouse.click(60, entries[entry]);
  };
  // The name box of the Best Players dialog emptied.
  const clearNameBox = async () => {
    await page.keyboard.press('End');
    for (let i = 0; i < 12; ++i) await page.keyboard.press('Backspace');
  };
  return {region, waitFor, centre, field, bar, moves, gameFile, storedFile, open, gameMenu, clearNameBox};
}
