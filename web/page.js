// The page around the editor (--pre-js): the canvas, the log of the status
// line's messages, the maps folder kept in IndexedDB (TorqMapsDir, named by
// the page), downloading the map and opening one from the designer's disk,
// and the end of the program.
var TorqLogScroll = 0;

function TorqLog(text) {
  // Emscripten's SDL says so at every end; it is none of the editor's messages.
  if (text === 'SDL_Quit called (and ignored)') return;
  var log = document.getElementById('log');
  log.textContent += text + '\n';
  // Scrolled once a frame: reading the height at every line costs a layout.
  if (TorqLogScroll) return;
  TorqLogScroll = requestAnimationFrame(function() {
    TorqLogScroll = 0;
    log.scrollTop = log.scrollHeight;
  });
}

// ?map=NAME starts on that map; without it, on the sample village. The
// program takes the name as a C string, which a NUL would cut short to open
// another map: it is given as another control character, which the program
// refuses as it refuses any.
function TorqStartMap() {
  var name = new URLSearchParams(window.location.search).get('map');
  return name === null ? 'village' : name.replace(/\0/g, '\x01');
}

var TorqEnded = false;

function TorqEnd(status) {
  TorqEnded = true;
  document.getElementById('state').textContent =
      'The editor has ended (status ' + status + '). Reload the page to start again.';
}

// Reads what the browser keeps of the maps folder while the program is still
// being fetched and compiled (web/storage.js); it goes into the folder once
// the program is in.
function TorqReadStoredMaps() {
  FS.mkdir(TorqMapsDir);
  addRunDependency('torq-stored-maps');
  TorqStoreOpen(function(message) {
    if (message) TorqLog(message);
    TorqStoreListen();
    removeRunDependency('torq-stored-maps');
  });
}

// Puts in each sample map that the maps folder does not hold yet. Run when
// the stored maps and the preloaded package are both in, just before main.
function TorqAddSampleMaps() {
  var added = false;
  FS.readdir('/sample-maps').forEach(function(name) {
    if (name === '.' || name === '..' || name[0] === '.') return;
    var path = TorqMapsDir + '/' + name;
    if (FS.analyzePath(path).exists) return;
    FS.writeFile(path, FS.readFile('/sample-maps/' + name));
    added = true;
  });
  // The editor starts at once: the copies are in the maps folder, and
  // the store takes them meanwhile.
  if (!added) return;
  TorqStoreKeep(function(reason) {
    if (reason) TorqLog('Could not keep the sample maps in this browser: ' + reason);
  });
}

function TorqDownload() {
  if (TorqEnded) return;
  var path = UTF8ToString(Module['_torq_map_path']());
  var name = path.substring(path.lastIndexOf('/') + 1);
  if (!path || !FS.analyzePath(path).exists) {
    TorqLog('Nothing to download: ' + (path || 'the map') + ' has not been saved yet');
    return;
  }
  if (document.title.endsWith(' *')) {
    TorqLog('The download holds ' + path + ' as last saved; save first to take the changes on screen');
  }
  var link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'application/octet-stream'}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 0);
}

// Calls the exported functions itself: 3.1.6's ccall, made while the loop
// sleeps, keeps the runtime from ever exiting. A file larger than a map may
// be is refused before it is read into memory.
function TorqOpen(file) {
  if (TorqEnded || !file) return;
  var name = TorqCString(file.name);
  if (!Module['_torq_map_file_fits'](name, file.size)) {
    Module['_free'](name);
    TorqWake();
    return;
  }
  file.arrayBuffer().then(function(buffer) {
    if (TorqEnded) return;
    var bytes = new Uint8Array(buffer);
    var data = Module['_malloc'](bytes.length + 1);
    if (data) HEAPU8.set(bytes, data);
    Module['_torq_open_map'](name, data, bytes.length);
    Module['_free'](name);
    Module['_free'](data);
    TorqStoreKeep(function(reason) {
      if (reason) TorqShowStatus('Could not keep ' + file.name + ' in this browser: ' + reason);
    });
    TorqWake();
  });
}

// A copy of text in the program's memory, for the program to free.
function TorqCString(text) {
  var size = lengthBytesUTF8(text) + 1;
  var copy = Module['_malloc'](size);
  stringToUTF8(text, copy, size);
  return copy;
}

// A message on the editor's status line, and so in the log.
function TorqShowStatus(text) {
  var copy = TorqCString(text);
  Module['_torq_show_status'](copy);
  Module['_free'](copy);
}

// Lets the program's loop, waiting for input, draw what a call into it changed.
function TorqWake() {
  if (Module['torqWake']) Module['torqWake']();
}

Module['canvas'] = document.getElementById('canvas');
// The program was fetched and compiled from the page's first lines.
Module['instantiateWasm'] = function(imports, receive) {
  TorqProgram.then(function(program) { return WebAssembly.instantiate(program, imports); })
      .then(receive, function(error) { abort('the program could not be loaded: ' + error); });
  return {};
};
Module['arguments'] = [TorqStartMap()];
Module['print'] = TorqLog;
Module['printErr'] = TorqLog;
Module['preInit'] = (Module['preInit'] || []).concat([TorqReadStoredMaps]);
// Kept beside any that a script of the page's own set before this one.
var TorqRuntimeInitialized = Module['onRuntimeInitialized'];
// A closing tab has no time for the store: an IndexedDB write begun as the
// page hides often never lands, while localStorage is written at once. So
// the unsaved map goes there as the page hides, with its recovery file's
// path, and the next visit puts it back as that file, which the editor
// recovers as the desktop does. While the page shows, the recovery file
// that the editor writes on its timer is the one kept. Each tab has a key of
// its own (another tab on the same map, shown again, would otherwise forget
// what this one kept), and the newest work kept of a map wins.
var TorqUnsavedPrefix = 'torq-unsaved:';
var TorqTabKey = TorqUnsavedPrefix + Date.now().toString(36) + Math.random().toString(36).slice(2);

function TorqKeptWorkPath() {
  if (TorqEnded || !Module['calledRun']) return '';
  return UTF8ToString(Module['_torq_kept_work_path']());
}

function TorqKeepUnsaved() {
  var path = TorqKeptWorkPath();
  if (!path) return;
  var text = UTF8ToString(Module['_torq_unsaved_map']());
  try {
    if (text) {
      localStorage.setItem(TorqTabKey, JSON.stringify({path: path, time: Date.now(), text: text}));
    } else {
      localStorage.removeItem(TorqTabKey);
    }
  } catch (refused) {
    // No localStorage, or full: the recovery file of the timer is what is left.
  }
}

function TorqForgetUnsaved() {
  try {
    localStorage.removeItem(TorqTabKey);
  } catch (refused) {}
}

// Before the editor starts: the newest work that closed tabs kept of each
// map becomes that map's recovery file.
function TorqRestoreUnsaved() {
  var newest = {}, keys = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key.indexOf(TorqUnsavedPrefix) !== 0) continue;
      keys.push(key);
      var kept = JSON.parse(localStorage.getItem(key));
      var path = '/' + kept.path;
      if (PATH.dirname(path) !== TorqMapsDir) continue;
      if (!newest[path] || newest[path].time < kept.time) newest[path] = kept;
    }
    keys.forEach(function(key) { localStorage.removeItem(key); });
  } catch (refused) {
    return;
  }
  var paths = Object.keys(newest);
  paths.forEach(function(path) { FS.writeFile(path, newest[path].text); });
  if (!paths.length) return;
  TorqStoreKeep(function(reason) {
    if (reason) TorqLog('Could not keep the recovered changes in this browser: ' + reason);
  });
}

document.addEventListener('visibilitychange', function() {
  if (document.visibilityState === 'hidden') {
    TorqKeepUnsaved();
  } else {
    TorqForgetUnsaved();
  }
});
window.addEventListener('pagehide', TorqKeepUnsaved);
// A tab closed with unsaved changes asks first.
window.addEventListener('beforeunload', function(event) {
  if (TorqEnded || !document.title.endsWith(' *')) return;
  event.preventDefault();
  event.returnValue = '';
});

Module['onRuntimeInitialized'] = function() {
  // Emscripten's file system starts with umask 0777, which gives every file
  // the program creates mode 0: unreadable to the program itself.
  Module['_umask'](18);  // 022
  TorqStoreTakeRead();
  TorqAddSampleMaps();
  TorqRestoreUnsaved();
  Module['canvas'].focus();
  if (TorqRuntimeInitialized) TorqRuntimeInitialized();
};
Module['onExit'] = TorqEnd;
// The loop sleeps through Asyncify, so main at last returns into Asyncify's
// rewind rather than into the runtime, which would drop its status; it is
// handed on to the runtime's own exit, which ends it and calls onExit.
Module['postRun'] = (Module['postRun'] || []).concat([function() {
  if (!Asyncify.currData) return;
  Asyncify.asyncPromiseHandlers = {
    resolve: function(status) {
      try {
        exit(status);
      } catch (thrown) {
        if (!(thrown instanceof ExitStatus)) throw thrown;  // how exit unwinds
      }
    },
    // The quit button's exit, made inside a frame, unwinds to here; exit
    // has told onExit already.
    reject: function(error) {
      if (!(error instanceof ExitStatus)) Module['onAbort'](error);
    },
  };
}]);
Module['onAbort'] = function(what) {
  TorqLog('The editor stopped: ' + what);
  TorqEnd(1);
};

// The editor takes keys only while its canvas has the focus, and only the
// keys it uses (Ctrl+S saves the map, not the page); every other key is the
// browser's: Tab moves the focus on, F5 reloads, Alt+Left goes back.
var TorqEditorKeys = ['Escape', 'g', 'G', 'F1', '?', 'Delete', 'Backspace', 'Control', 'Shift',
                      'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', '[', ']'];
var TorqEditorCtrlKeys = ['s', 'z', 'y'];

function TorqIsEditorKey(event) {
  if (event.altKey || event.metaKey) return false;
  if (event.ctrlKey && TorqEditorCtrlKeys.indexOf(event.key.toLowerCase()) >= 0) return true;
  return TorqEditorKeys.indexOf(event.key) >= 0;
}

// Emscripten's SDL would listen on the whole document and cancel every key:
// it hears only the editor's keys, on the canvas, and the page's focus.
Module['doNotCaptureKeyboard'] = true;

function TorqToSdl(event) {
  if (SDL.keyboardState) SDL.receiveEvent(event);  // once SDL_Init has run
}

['keydown', 'keyup', 'keypress'].forEach(function(type) {
  Module['canvas'].addEventListener(type, function(event) {
    if (TorqIsEditorKey(event)) TorqToSdl(event);
  });
});
window.addEventListener('focus', TorqToSdl);
window.addEventListener('blur', TorqToSdl);
document.addEventListener('visibilitychange', TorqToSdl);
// Fingers, as mouse events where they land (Emscripten's SDL would press
// where the pointer last was): a tap is a press and release there, a drag
// from where the finger landed paints, a long press picks (the middle click)
// and a tap of two fingers steps the tile (the right click). The press waits
// until the finger moves or lifts, so that a long press paints nothing.
var TorqFinger = {
  pending: null,  // the landing of a finger not yet pressed: {x, y, timer}
  pressed: false,
  longMs: 500,
  slopPixels: 8,
};

function TorqMouse(type, x, y, button) {
  Module['canvas'].dispatchEvent(new MouseEvent(type, {
    bubbles: true, cancelable: true, clientX: x, clientY: y, button: button,
    buttons: type === 'mouseup' ? 0 : [1, 4, 2][button]}));
}

function TorqClickAt(x, y, button) {
  TorqMouse('mousemove', x, y, 0);
  TorqMouse('mousedown', x, y, button);
  TorqMouse('mouseup', x, y, button);
}

function TorqCancelPending() {
  if (TorqFinger.pending) clearTimeout(TorqFinger.pending.timer);
  TorqFinger.pending = null;
}

function TorqTouchStart(event) {
  if (event.touches.length === 2 && TorqFinger.pending) {
    TorqFinger.pending.two = true;
    clearTimeout(TorqFinger.pending.timer);
    return;
  }
  if (event.touches.length !== 1) return;
  var touch = event.touches[0];
  var landing = {x: touch.clientX, y: touch.clientY};
  landing.timer = setTimeout(function() {
    TorqFinger.pending = null;
    TorqClickAt(landing.x, landing.y, 1);
  }, TorqFinger.longMs);
  TorqFinger.pending = landing;
}

function TorqTouchMove(event) {
  var touch = event.touches[0];
  var landing = TorqFinger.pending;
  if (landing && !landing.two && Math.hypot(touch.clientX - landing.x,
                                            touch.clientY - landing.y) > TorqFinger.slopPixels) {
    TorqCancelPending();
    TorqMouse('mousemove', landing.x, landing.y, 0);
    TorqMouse('mousedown', landing.x, landing.y, 0);
    TorqFinger.pressed = true;
  }
  if (TorqFinger.pressed) TorqMouse('mousemove', touch.clientX, touch.clientY, 0);
}

function TorqTouchEnd(event) {
  var touch = event.changedTouches[0];
  var landing = TorqFinger.pending;
  if (event.touches.length) return;  // the last finger ends the gesture
  if (TorqFinger.pressed) {
    TorqMouse('mouseup', touch.clientX, touch.clientY, 0);
  } else if (landing && event.type === 'touchend') {
    TorqClickAt(landing.x, landing.y, landing.two ? 2 : 0);
  }
  TorqCancelPending();
  TorqFinger.pressed = false;
}

// Ahead of Emscripten's SDL, which listens on the canvas for touches too.
[['touchstart', TorqTouchStart], ['touchmove', TorqTouchMove], ['touchend', TorqTouchEnd],
 ['touchcancel', TorqTouchEnd]].forEach(function(pair) {
  Module['canvas'].addEventListener(pair[0], function(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
    Module['canvas'].focus();
    pair[1](event);
  }, {capture: true, passive: false});
});

// The canvas fills what the window has room for: a whole number of CSS
// pixels for each of its own where there is room for one at least (so that
// pixels stay crisp), exactly fitted where there is not. Emscripten maps the
// pointer back through that scale.
function TorqFitCanvas() {
  var canvas = Module['canvas'];
  var margin = 2 * 16;
  var room = Math.min((window.innerWidth - margin) / canvas.width,
                      (window.innerHeight - margin) / canvas.height);
  var scale = room >= 1 ? Math.floor(room) : room;
  canvas.style.width = canvas.width * scale + 'px';
  canvas.style.height = canvas.height * scale + 'px';
}
window.addEventListener('resize', TorqFitCanvas);

// SDL cancels the press, and with it the focus that a click gives.
Module['canvas'].addEventListener('mousedown', function() { Module['canvas'].focus(); });
Module['canvas'].addEventListener('contextmenu', function(event) { event.preventDefault(); });
document.getElementById('download').addEventListener('click', TorqDownload);
document.getElementById('choose').addEventListener('click', function() {
  document.getElementById('open').click();
});
document.getElementById('open').addEventListener('change', function(event) {
  TorqOpen(event.target.files[0]);
  event.target.value = '';
});
