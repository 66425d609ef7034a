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
// being fetched and compiled (web/storage.js).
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
Module['onRuntimeInitialized'] = function() {
  // Emscripten's file system starts with umask 0777, which gives every file
  // the program creates mode 0: unreadable to the program itself.
  Module['_umask'](18);  // 022
  TorqAddSampleMaps();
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

// The editor's keys, not the browser's: Ctrl+S saves the map, not the page.
document.addEventListener('keydown', function(event) {
  if (event.ctrlKey && ['s', 'z', 'y'].indexOf(event.key.toLowerCase()) >= 0) event.preventDefault();
});
Module['canvas'].addEventListener('contextmenu', function(event) { event.preventDefault(); });
document.getElementById('download').addEventListener('click', TorqDownload);
document.getElementById('choose').addEventListener('click', function() {
  document.getElementById('open').click();
});
document.getElementById('open').addEventListener('change', function(event) {
  TorqOpen(event.target.files[0]);
  event.target.value = '';
});
