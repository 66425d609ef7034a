// The maps folder's store (--pre-js, before page.js): the files of TorqMapsDir
// kept in IndexedDB, in the layout of Emscripten's IDBFS (so maps that earlier
// versions of the page kept are read as they were), and written file by file.
// Several tabs of one browser share the store: a tab writes only the files it
// changed and removes only the ones it removed, and tells the other tabs,
// which read those files again and say so. Without a store (none in this
// browser, or blocked by its settings) the maps live only in the tab.
var TorqStore = {
  db: null,
  // Path to the modification time (ms) of what this tab last read from the
  // store or wrote to it: a file whose time differs was changed here since.
  known: {},
  // The entries read at the start, until the maps folder can take them.
  read: [],
  channel: null,
  name: 'FILE_DATA',
  waitMs: 2000,
};

// The reason the store refused: its own words, or plain ones where it is full.
function TorqStoreReason(error) {
  if (error && error.name === 'QuotaExceededError') return "the browser's storage is full";
  var words = error && (error.message || error.name);
  return "the browser's storage did not keep it: " + (words || 'no reason given');
}

// Opens the store and reads its maps into the maps folder; done(message) with
// what the log should say when there is no store to keep maps in.
function TorqStoreOpen(done) {
  var request;
  try {
    if (typeof indexedDB === 'undefined') {
      return done('This browser has no storage for maps: they last only until the tab is closed');
    }
    request = indexedDB.open(TorqMapsDir, 21);
  } catch (error) {
    return done("This browser's settings do not let the page keep maps (" + error.name +
                '): they last only until the tab is closed');
  }
  request.onupgradeneeded = function() {
    var db = request.result;
    if (!db.objectStoreNames.contains(TorqStore.name)) {
      db.createObjectStore(TorqStore.name).createIndex('timestamp', 'timestamp', {unique: false});
    }
  };
  request.onerror = function(event) {
    event.preventDefault();
    done('Could not open the maps kept in this browser (' + TorqStoreReason(request.error) +
         '): they last only until the tab is closed');
  };
  request.onsuccess = function() {
    TorqStore.db = request.result;
    TorqStoreReadAll(function(error) {
      if (error) TorqStore.db = null;
      done(error && 'Could not read the maps kept in this browser (' + TorqStoreReason(error) +
           '): they last only until the tab is closed');
    });
  };
}

// Reads every entry of the store into TorqStore.read, for TorqStoreTakeRead.
function TorqStoreReadAll(done) {
  var transaction = TorqStore.db.transaction([TorqStore.name], 'readonly');
  transaction.objectStore(TorqStore.name).openCursor().onsuccess = function(event) {
    var cursor = event.target.result;
    if (!cursor) return;
    TorqStore.read.push({path: cursor.primaryKey, entry: cursor.value});
    cursor.continue();
  };
  transaction.oncomplete = function() { done(null); };
  transaction.onabort = function() { done(transaction.error); };
}

// Puts the entries read at the start into the maps folder. Emscripten's file
// system writes through the program's memory, which exists only once the
// program is in, and the store may answer before that. An entry it cannot
// take makes the store unused by this tab, as one it cannot read: nothing the
// tab does is written over what the store holds.
function TorqStoreTakeRead() {
  var read = TorqStore.read;
  TorqStore.read = [];
  for (var i = 0; i < read.length; ++i) {
    try {
      TorqStoreTake(read[i].path, read[i].entry);
    } catch (error) {
      TorqStore.db = null;
      TorqLog('Could not read ' + String(read[i].path).substring(1) + ' kept in this browser (' +
              (error.message || error.name || error) + '): maps last only until the tab is closed');
      return;
    }
  }
}

// Puts a stored entry (or its absence) into the maps folder.
function TorqStoreTake(path, entry) {
  if (PATH.dirname(path) !== TorqMapsDir) return;
  if (!entry) {
    if (FS.analyzePath(path).exists) FS.unlink(path);
    delete TorqStore.known[path];
    return;
  }
  if (!FS.isFile(entry.mode)) return;
  FS.writeFile(path, entry.contents, {canOwn: true});
  // Earlier versions of the page stored files with mode 0, which the program
  // cannot read back: they get the mode a save gives now (0644).
  FS.chmod(path, entry.mode & 256 ? entry.mode : entry.mode | 420);
  FS.utime(path, entry.timestamp.getTime(), entry.timestamp.getTime());
  TorqStore.known[path] = entry.timestamp.getTime();
}

// What this tab changed in the maps folder since it last read or wrote the
// store: the files to write and the ones to remove.
function TorqStoreChanges() {
  var changed = [], present = {};
  FS.readdir(TorqMapsDir).forEach(function(name) {
    var path = TorqMapsDir + '/' + name;
    var stat = FS.stat(path);
    if (!FS.isFile(stat.mode)) return;
    present[path] = true;
    if (TorqStore.known[path] !== stat.mtime.getTime()) changed.push(path);
  });
  var removed = Object.keys(TorqStore.known).filter(function(path) { return !present[path]; });
  return {changed: changed, removed: removed};
}

// Writes this tab's changes to the store in one transaction; done(reason) or
// done(null). A store that does not answer within waitMs has failed: what
// the program wrote stays in the maps folder for the next try.
function TorqStoreKeep(done) {
  if (!TorqStore.db) return done(null);
  var changes = TorqStoreChanges();
  if (!changes.changed.length && !changes.removed.length) return done(null);
  var finished = false;
  var finish = function(reason) {
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    done(reason);
  };
  var timer = setTimeout(function() {
    finish("the browser's storage did not answer within " + TorqStore.waitMs / 1000 + ' s');
  }, TorqStore.waitMs);
  var times = {};
  var transaction;
  try {
    transaction = TorqStore.db.transaction([TorqStore.name], 'readwrite');
    var store = transaction.objectStore(TorqStore.name);
    changes.changed.forEach(function(path) {
      var stat = FS.stat(path);
      times[path] = stat.mtime.getTime();
      store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
    });
    changes.removed.forEach(function(path) { store.delete(path); });
  } catch (error) {
    // Aborted already, perhaps, by the store itself.
    try {
      if (transaction) transaction.abort();
    } catch (aborted) {}
    return finish(TorqStoreReason(error));
  }
  transaction.oncomplete = function() {
    changes.changed.forEach(function(path) { TorqStore.known[path] = times[path]; });
    changes.removed.forEach(function(path) { delete TorqStore.known[path]; });
    TorqStoreTell(changes.changed.concat(changes.removed));
    finish(null);
  };
  transaction.onabort = function() { finish(TorqStoreReason(transaction.error)); };
}

// Tells the other tabs which files this one wrote or removed.
function TorqStoreTell(paths) {
  if (TorqStore.channel) TorqStore.channel.postMessage({paths: paths});
}

// Another tab wrote or removed paths: they are read again, so that a load
// here reads what is stored and a save here over a map changed there keeps a
// copy of it, and each map is named on the status line.
function TorqStoreHear(paths) {
  if (!TorqStore.db) return;
  var transaction = TorqStore.db.transaction([TorqStore.name], 'readonly');
  var store = transaction.objectStore(TorqStore.name);
  var entries = {};
  paths.forEach(function(path) {
    store.get(path).onsuccess = function(event) { entries[path] = event.target.result; };
  });
  transaction.oncomplete = function() {
    if (TorqEnded) return;
    paths.forEach(function(path) {
      TorqStoreTake(path, entries[path]);
      var name = PATH.basename(path);
      if (entries[path] && name[0] !== '.') {
        TorqShowStatus(path.substring(1) + ' was saved in another tab');
      }
    });
    TorqWake();
  };
}

function TorqStoreListen() {
  if (typeof BroadcastChannel === 'undefined') return;
  TorqStore.channel = new BroadcastChannel('torq-maps' + TorqMapsDir);
  TorqStore.channel.onmessage = function(event) { TorqStoreHear(event.data.paths); };
}
