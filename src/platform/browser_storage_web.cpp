#include <emscripten.h>

#include "platform/browser_storage.h"

// clang-format off
// Sets up Module.vantorStorage for the folder: bringIn and store, each
// resolving to 0 when done. The store is IDBFS, with three things of ours:
// - a record that cannot be read (a field missing, or written by something
//   else) is copied to the database "vantor: set aside", removed from the
//   store and treated as absent, and the page is told once; otherwise it
//   would fail every later copy, across reloads;
// - a folder whose own record was set aside is made for the files in it;
// - a transaction the browser aborts (a full quota) is a failure, where
//   IDBFS would wait for it for ever.
EM_ASYNC_JS(int, vantor_mount_storage, (const char* folder), {
  const home = UTF8ToString(folder);
  const tell = text => {
    console.warn('vantor: ' + text);
    if (Module.vantorNotice) Module.vantorNotice(text.charAt(0).toUpperCase() + text.substring(1) + '.');
  };
  let db;
  try {
    if (typeof indexedDB === 'undefined' || !indexedDB) return 0;
    db = await new Promise((done, failed) => IDBFS.getDB(home, (error, db) => error ? failed(error) : done(db)));
  } catch (e) {
    tell('the browser does not let this page keep data (' + (e && e.message || e) +
         '): the Best Players table and the settings last until the page is closed. ' +
         'Allow this site to store data to keep them.');
    return 1;
  }
  FS.mkdirTree(home);
  FS.mount(IDBFS, {}, home);

  const reconcile = IDBFS.reconcile;
  IDBFS.reconcile = (src, dst, callback) => {
    let called = false;
    const once = error => {
      if (!called) {
        called = true;
        callback(error);
      }
    };
    const db = src.type === 'remote' ? src.db : dst.db;
    db.transaction = function(...args) {
      delete db.transaction;
      const t = IDBDatabase.prototype.transaction.apply(this, args);
      t.addEventListener('abort', () => once(t.error || new Error('the browser did not keep the files')));
      return t;
    };
    try {
      reconcile(src, dst, once);
    } finally {
      delete db.transaction;
    }
  };
  const storeLocal = IDBFS.storeLocalEntry;
  IDBFS.storeLocalEntry = (path, entry, callback) => {
    try {
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
    } catch (e) {
      // storeLocal says what is wrong
    }
    storeLocal(path, entry, callback);
  };

  const request = r => new Promise((done, failed) => {
    r.onsuccess = () => done(r.result);
    r.onerror = () => failed(r.error);
  });
  const finished = t => new Promise((done, failed) => {
    t.oncomplete = () => done();
    t.onabort = t.onerror = () => failed(t.error || new Error('aborted'));
  });
  const readable = (path, r) =>
      typeof path === 'string' && path.startsWith(home + '/') && r !== null && typeof r === 'object' &&
      r.timestamp instanceof Date && !isNaN(r.timestamp.getTime()) && typeof r.mode === 'number' &&
      (FS.isDir(r.mode) || (FS.isFile(r.mode) && ArrayBuffer.isView(r.contents)));
  const setAside = async () => {
    const bad = [];
    const scan = db.transaction([IDBFS.DB_STORE_NAME], 'readonly');
    const cursor = scan.objectStore(IDBFS.DB_STORE_NAME).openCursor();
    cursor.onsuccess = () => {
      const c = cursor.result;
      if (!c) return;
      if (!readable(c.key, c.value)) bad.push({path: c.key, record: c.value});
      c.continue();
    };
    await finished(scan);
    if (bad.length === 0) return;
    // Copied first, then removed: a page closed between the two keeps both.
    const asideOpen = indexedDB.open('vantor: set aside', 1);
    asideOpen.onupgradeneeded = () => asideOpen.result.createObjectStore('records', {autoIncrement: true});
    const aside = await request(asideOpen);
    try {
      const copy = aside.transaction(['records'], 'readwrite');
      const when = new Date();
      for (const b of bad) copy.objectStore('records').add({path: b.path, record: b.record, when});
      await finished(copy);
    } finally {
      aside.close();
    }
    const remove = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    for (const b of bad) remove.objectStore(IDBFS.DB_STORE_NAME).delete(b.path);
    await finished(remove);
    const names = bad.map(b => String(b.path).startsWith(home + '/') ? String(b.path).substring(home.length + 1) : String(b.path));
    tell("stored data that could not be read was set aside (in the site's storage, as 'vantor: set aside'), " +
         'and the game goes on without it: ' + names.join(', '));
  };
  const sync = toMemory => new Promise(done => FS.syncfs(toMemory, error => {
    if (error) console.warn('vantor: cannot ' + (toMemory ? 'read' : 'keep') + ' the stored files:', error);
    done(error ? 1 : 0);
  }));
  Module.vantorStorage = {
    bringIn: async () => {
      try {
        await setAside();
      } catch (e) {
        console.warn('vantor: cannot look through the stored files:', e);
        return 1;
      }
      return await sync(true);
    },
    store: () => sync(false),
  };
  await Module.vantorStorage.bringIn();
  return 0;
});

// Whether `path` lies in a folder mounted from the browser's storage; the
// nearest folder of it that exists tells.
EM_JS(int, vantor_persisted, (const char* path), {
  if (typeof IDBFS === 'undefined' || !Module.vantorStorage) return 0;
  let p = UTF8ToString(path);
  for (;;) {
    try {
      return FS.lookupPath(p).node.mount.type === IDBFS ? 1 : 0;
    } catch (e) {
      if (p === '/' || p.length === 0) return 0;
      p = p.substring(0, p.lastIndexOf('/')) || '/';
    }
  }
});

// Copies the stored files into memory (toMemory) or memory to the store;
// 0 when done.
EM_ASYNC_JS(int, vantor_sync, (int toMemory), {
  if (!Module.vantorStorage) return 1;
  return await (toMemory ? Module.vantorStorage.bringIn() : Module.vantorStorage.store());
});
// clang-format on

namespace platform {

void MountBrowserStorage(const std::string& folder) { vantor_mount_storage(folder.c_str()); }

bool InBrowserStorage(const std::string& path) { return vantor_persisted(path.c_str()) != 0; }

bool BringInBrowserStorage() { return vantor_sync(1) == 0; }

bool StoreBrowserStorage() { return vantor_sync(0) == 0; }

}  // namespace platform
