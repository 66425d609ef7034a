// A shared map (--pre-js, after page.js): with ?room=NAME the page joins the
// room NAME on the server it came from (scripts/serve) and edits that map
// with every other page in the room. Without room nothing here runs.
//
// The room's map is a Yjs document: "tiles" maps a cell (x * 64 + y) to its
// tile, "A" and "B" hold the object lists as [id, type, x, y] in list order.
// Once a frame the page compares the editor's map with the map it last knew
// the room to hold, puts what changed into the document, and puts the room's
// map back into the editor when another page changed it.
var TorqRoom = new URLSearchParams(window.location.search).get('room');

var TorqTogether = {
  doc: null,
  known: null,        // the editor's map as numbers, as last put or sent
  knownIds: null,     // the ids of the lists' records in known, kinds A and B
  roomChanged: false,
  nextId: 0,
  provider: null,
  me: null,           // this designer's name and colour
  pointerSent: '',    // the pointer and outline last sent, as text
  names: {},          // the other designers in the room, by their client id
  layer: null,        // the canvas over the editor's on which they are drawn
  token: null,        // the room's token, where the server needs one
};

if (TorqRoom !== null) {
  // The room's map goes by the room's name, for Save, Load and the title.
  Module['arguments'] = [TorqRoom];
  ['print', 'printErr'].forEach(function(name) {
    var shown = Module[name];
    Module[name] = function(text) {
      shown(text);
      // Out of the program's call, which the program is still in.
      if (text.startsWith('Saved ')) setTimeout(function() { TorqTogetherKeep(text); }, 0);
    };
  });
  TorqTogether.token = TorqTogetherToken();
  TorqTogetherFetchClient();
}

// A server on another machine's address needs the room's token, given after
// # in the link so that it reaches no server's log; taken out of the address
// bar at once and kept for this tab's reloads only.
function TorqTogetherToken() {
  var given = new URLSearchParams(window.location.hash.slice(1)).get('token');
  if (given === null) return sessionStorage.getItem('torq-token');
  sessionStorage.setItem('torq-token', given);
  history.replaceState(null, '', window.location.pathname + window.location.search);
  return given;
}

// What the room's own requests to the server carry.
function TorqTogetherHeaders() {
  return TorqTogether.token ? {'Authorization': 'Bearer ' + TorqTogether.token} : {};
}

var TorqTogetherColours = ['#ff5050', '#50c0ff', '#60e060', '#ffc040', '#e070ff', '#40e0d0',
                           '#ff8cc0', '#b0b0ff'];

// Yjs, Hocuspocus's provider and y-indexeddb, bundled by scripts/build-together.
function TorqTogetherFetchClient() {
  var script = document.createElement('script');
  script.src = 'together/client.js';
  script.onload = TorqTogetherJoin;
  script.onerror = function() {
    TorqLog('Could not join the room ' + TorqRoom + ': this server has no room server (start it with scripts/serve)');
  };
  document.head.appendChild(script);
}

// The room's document is kept in this browser too (y-indexeddb) until the
// server has it: a page that is offline goes on, and one closed offline
// starts again from what it kept. The provider reconnects on its own and the
// two sides' changes merge.
function TorqTogetherJoin() {
  var doc = new TorqYjs.Y.Doc();
  TorqTogether.doc = doc;
  doc.on('update', function(update, origin) {
    if (origin === TorqTogether || TorqTogether.roomChanged) return;
    TorqTogether.roomChanged = true;
    // At once rather than at the next animation frame: the editor draws it
    // in the frame this wakes.
    setTimeout(TorqTogetherTakeRoom, 0);
  });
  new TorqYjs.IndexeddbPersistence('torq-room-' + TorqRoom, doc).whenSynced.then(function() {
    var provider = new TorqYjs.HocuspocusProvider({
      websocketProvider: new TorqYjs.HocuspocusProviderWebsocket({
        url: (location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/together',
        // Back within two seconds of the server.
        delay: 500, minDelay: 500, maxDelay: 2000,
      }),
      name: TorqRoom,
      document: doc,
      // Always one, so that a server that needs one hears the page out and
      // refuses it rather than waiting.
      token: TorqTogether.token || 'none',
    });
    provider.on('authenticationFailed', function() {
      provider.destroy();
      TorqTogetherWhenRunning(function() {
        TorqTogetherStatus('The server refused this page the room ' + TorqRoom +
                           ': its token is missing or wrong; open the link with #token=TOKEN');
      });
    });
    var started = false;
    var start = function() {
      if (started) return;
      started = true;
      TorqTogetherWhenRunning(function() { TorqTogetherStart(provider); });
    };
    var offline = false;
    provider.on('status', function(event) {
      if (event.status !== 'disconnected' || offline || !TorqTogether.known) return;
      offline = true;
      TorqTogetherStatus('Offline: changes kept here, they join the map when the server is back');
    });
    provider.on('synced', function(event) {
      if (!event.state) return;
      if (offline && TorqTogether.known) TorqTogetherStatus('Online again: the room has this page\'s changes');
      offline = false;
      start();
    });
    if (doc.getMap('meta').get('started')) start();
  });
}

function TorqTogetherWhenRunning(then) {
  if (TorqEnded) return;
  if (Module['calledRun'] && Module['torqWake']) return then();
  setTimeout(function() { TorqTogetherWhenRunning(then); }, 20);
}

function TorqTogetherStart(provider) {
  if (!Module['_torq_together_allowed']()) {
    TorqLog('The room ' + TorqRoom + ' needs extras = 1 in engine.cfg; this page edits its own map');
    provider.destroy();
    return;
  }
  var begun = TorqTogether.doc.getMap('meta').get('started') ? Promise.resolve() : TorqTogetherBegin();
  begun.then(function() {
    TorqTogetherPut();
    TorqTogetherStatus('Joined the room ' + TorqRoom);
    TorqTogetherPresence(provider);
    TorqTogetherShareButton();
    requestAnimationFrame(TorqTogetherFrame);
  });
}

// A room's first map is the server's file of it, or a new map without one.
// Made as a document change of a fixed writer, the same from every page that
// begins the room at once, so that beginning twice is beginning once.
function TorqTogetherBegin() {
  return fetch('maps/' + encodeURIComponent(TorqRoom), {headers: TorqTogetherHeaders()}).then(function(answer) {
    if (answer.status === 404) return null;
    if (!answer.ok) throw new Error(answer.status + ' ' + answer.statusText);
    return answer.arrayBuffer();
  }).then(function(buffer) {
    var numbers = TorqTogetherRead(buffer);
    if (!numbers) {
      TorqLog('The room ' + TorqRoom + ' begins as a new map: the server\'s file of it does not load');
      numbers = TorqTogetherRead(null);
    }
    var first = new TorqYjs.Y.Doc();
    first.clientID = 1;
    first.transact(function() {
      var tiles = first.getMap('tiles');
      for (var cell = 0; cell < 4096; ++cell) tiles.set(String(cell), numbers[cell]);
      var lists = TorqTogetherLists(numbers);
      ['A', 'B'].forEach(function(kind, k) {
        first.getArray(kind).insert(0, lists[k].map(function(record, i) {
          return ['first:' + i].concat(record);
        }));
      });
      first.getMap('meta').set('started', true);
    });
    TorqYjs.Y.applyUpdate(TorqTogether.doc, TorqYjs.Y.encodeStateAsUpdate(first), TorqTogether);
  });
}

// The map file's numbers, read by the editor; null for none gives a new map.
function TorqTogetherRead(buffer) {
  var bytes = buffer ? new Uint8Array(buffer) : new Uint8Array(0);
  var data = Module['_malloc'](bytes.length + 1);
  HEAPU8.set(bytes, data);
  var at = Module['_torq_together_read'](data, buffer ? bytes.length : -1);
  Module['_free'](data);
  return at ? TorqTogetherCopy(at) : null;
}

// The numbers at a pointer, copied out of the program's memory.
function TorqTogetherCopy(at) {
  var start = at >> 2;
  var end = start + 4096;
  end += 1 + 3 * HEAP32[end];
  end += 1 + 3 * HEAP32[end];
  return HEAP32.slice(start, end);
}

// The two lists of numbers as [type, x, y] records.
function TorqTogetherLists(numbers) {
  var lists = [];
  var at = 4096;
  for (var k = 0; k < 2; ++k) {
    var list = [];
    for (var n = numbers[at++]; n > 0; --n, at += 3) list.push([numbers[at], numbers[at + 1], numbers[at + 2]]);
    lists.push(list);
  }
  return lists;
}

function TorqTogetherFrame() {
  if (TorqEnded) return;
  TorqTogetherTakeRoom();
  TorqTogetherSendPointer();
  requestAnimationFrame(TorqTogetherFrame);
}

// This page's changes first, then the room's map with everyone's.
function TorqTogetherTakeRoom() {
  if (TorqEnded || !TorqTogether.known) return;
  TorqTogetherSend();
  if (TorqTogether.roomChanged) TorqTogetherPut();
}

// What the editor changed since known goes into the room, as one change.
function TorqTogetherSend() {
  var now = TorqTogetherCopy(Module['_torq_together_map']());
  var known = TorqTogether.known;
  var doc = TorqTogether.doc;
  doc.transact(function() {
    var tiles = doc.getMap('tiles');
    for (var cell = 0; cell < 4096; ++cell) {
      if (now[cell] !== known[cell]) tiles.set(String(cell), now[cell]);
    }
    var before = TorqTogetherLists(known);
    var after = TorqTogetherLists(now);
    TorqTogether.knownIds = ['A', 'B'].map(function(kind, k) {
      return TorqTogetherSendList(doc.getArray(kind), TorqTogether.knownIds[k], before[k], after[k]);
    });
  }, TorqTogether);
  TorqTogether.known = now;
}

// The records between the lists' common start and end are taken out of the
// room's list by their ids and the new ones go in after the record before
// them, wherever other pages' changes have put it meanwhile. The new ids.
function TorqTogetherSendList(array, ids, before, after) {
  var same = function(a, b) { return a[0] === b[0] && a[1] === b[1] && a[2] === b[2]; };
  var start = 0;
  while (start < before.length && start < after.length && same(before[start], after[start])) ++start;
  var end = 0;
  while (end < before.length - start && end < after.length - start &&
         same(before[before.length - 1 - end], after[after.length - 1 - end])) {
    ++end;
  }
  if (start === before.length && start === after.length) return ids;
  ids.slice(start, before.length - end).forEach(function(id) {
    var index = TorqTogetherIndexOf(array, id);
    if (index >= 0) array.delete(index, 1);
  });
  var at = start === 0 ? 0 : TorqTogetherIndexOf(array, ids[start - 1]) + 1;
  if (at === 0 && start > 0) at = Math.min(start, array.length);
  var added = after.slice(start, after.length - end).map(function(record) {
    return [TorqTogether.doc.clientID + ':' + TorqTogether.nextId++].concat(record);
  });
  array.insert(at, added);
  return ids.slice(0, start).concat(added.map(function(record) { return record[0]; }),
                                    ids.slice(before.length - end));
}

function TorqTogetherIndexOf(array, id) {
  var records = array.toArray();
  for (var i = 0; i < records.length; ++i) {
    if (Array.isArray(records[i]) && records[i][0] === id) return i;
  }
  return -1;
}

// The room's map into the editor.
function TorqTogetherPut() {
  TorqTogether.roomChanged = false;
  var doc = TorqTogether.doc;
  var tiles = doc.getMap('tiles');
  var numbers = [];
  for (var cell = 0; cell < 4096; ++cell) numbers.push(tiles.get(String(cell)) | 0);
  var ids = ['A', 'B'].map(function(kind) {
    // What another page's program put there, whatever it is, makes no record.
    var records = doc.getArray(kind).toArray().filter(function(record) {
      return Array.isArray(record) && record.length === 4;
    });
    numbers.push(records.length);
    records.forEach(function(record) { numbers.push(record[1] | 0, record[2] | 0, record[3] | 0); });
    return records.map(function(record) { return record[0]; });
  });
  var known = Int32Array.from(numbers);
  var data = Module['_malloc'](known.length * 4);
  HEAP32.set(known, data >> 2);
  Module['_torq_together_put'](data, known.length);
  Module['_free'](data);
  TorqTogether.known = known;
  TorqTogether.knownIds = ids;
  Module['torqWake']();
}

// A save of the room's map gives the server the file the editor wrote, for
// the server to keep in its maps folder.
function TorqTogetherKeep(message) {
  var path = UTF8ToString(Module['_torq_map_path']());
  if (!message.startsWith('Saved ' + path) || !FS.analyzePath(path).exists) return;
  fetch('maps/' + encodeURIComponent(TorqRoom), {
    method: 'PUT', body: FS.readFile(path), headers: TorqTogetherHeaders()})
      .then(function(answer) {
        return answer.text().then(function(text) {
          if (!answer.ok) throw new Error(text || answer.status + ' ' + answer.statusText);
          TorqLog('The server keeps the room\'s map: ' + text);
        });
      })
      .catch(function(error) {
        TorqLog('Could not keep the room\'s map on the server: ' + (error.message || error));
      });
}

function TorqTogetherStatus(text) {
  var size = lengthBytesUTF8(text) + 1;
  var data = Module['_malloc'](size);
  stringToUTF8(text, data, size);
  Module['_torq_together_status'](data);
  Module['_free'](data);
  Module['torqWake']();
}

// The other designers' pointers and brush outlines, each in a colour of its
// own with its name, drawn on a layer over the editor's canvas; their coming
// and going on the status line. ?name=NAME names this designer to them.
function TorqTogetherPresence(provider) {
  var id = provider.document.clientID;
  var name = new URLSearchParams(window.location.search).get('name');
  TorqTogether.provider = provider;
  TorqTogether.me = {
    name: (name || 'Designer ' + (id % 1000)).slice(0, 24),
    colour: TorqTogetherColours[id % TorqTogetherColours.length],
  };
  var layer = document.createElement('canvas');
  layer.id = 'others';
  layer.width = Module['canvas'].width;
  layer.height = Module['canvas'].height;
  layer.style.cssText = 'position: absolute; pointer-events: none; image-rendering: pixelated';
  document.body.appendChild(layer);
  TorqTogether.layer = layer;
  provider.awareness.on('change', TorqTogetherOthersChanged);
  // Those already in the room, as if they joined now.
  var present = Array.from(provider.awareness.getStates().keys());
  TorqTogetherOthersChanged({added: present, updated: [], removed: []});
}

function TorqTogetherOthersChanged(changes) {
  var states = TorqTogether.provider.awareness.getStates();
  var me = TorqTogether.provider.document.clientID;
  changes.added.concat(changes.updated).forEach(function(id) {
    var state = states.get(id);
    var other = state && state.torq;
    if (id === me || !other || typeof other.name !== 'string' || id in TorqTogether.names) return;
    TorqTogether.names[id] = other.name.slice(0, 24);
    TorqTogetherStatus(TorqTogether.names[id] + ' joined the room');
  });
  changes.removed.forEach(function(id) {
    if (!(id in TorqTogether.names)) return;
    TorqTogetherStatus(TorqTogether.names[id] + ' left the room');
    delete TorqTogether.names[id];
  });
  TorqTogetherDrawOthers(states);
}

function TorqTogetherDrawOthers(states) {
  var layer = TorqTogether.layer;
  var box = Module['canvas'].getBoundingClientRect();
  layer.style.left = box.left + window.scrollX + 'px';
  layer.style.top = box.top + window.scrollY + 'px';
  layer.style.width = box.width + 'px';
  layer.style.height = box.height + 'px';
  var context = layer.getContext('2d');
  context.clearRect(0, 0, layer.width, layer.height);
  context.font = 'bold 12px sans-serif';
  context.lineWidth = 1;
  states.forEach(function(state, id) {
    var other = state.torq;
    if (!(id in TorqTogether.names) || !other || !Array.isArray(other.pointer)) return;
    var colour = TorqTogetherColours.indexOf(other.colour) >= 0 ? other.colour : '#ffffff';
    context.strokeStyle = colour;
    context.fillStyle = colour;
    var outline = other.outline;
    if (Array.isArray(outline) && outline.length === 4) {
      context.strokeRect(outline[0] + 0.5, outline[1] + 0.5, outline[2] - 1, outline[3] - 1);
    }
    var x = +other.pointer[0], y = +other.pointer[1];
    if (!(x >= 0 && y >= 0)) return;
    context.beginPath();
    context.moveTo(x, y);
    context.lineTo(x, y + 14);
    context.lineTo(x + 10, y + 10);
    context.closePath();
    context.fill();
    // A shadow keeps the name legible on any tile.
    context.fillStyle = '#000000';
    context.fillText(TorqTogether.names[id], x + 13, y + 23);
    context.fillStyle = colour;
    context.fillText(TorqTogether.names[id], x + 12, y + 22);
  });
}

// This designer's pointer and outline, sent when they change.
function TorqTogetherSendPointer() {
  var at = Module['_torq_together_pointer']() >> 2;
  var p = Array.from(HEAP32.subarray(at, at + 7));
  var text = p.join(',');
  if (text === TorqTogether.pointerSent) return;
  TorqTogether.pointerSent = text;
  TorqTogether.provider.setAwarenessField('torq', {
    name: TorqTogether.me.name,
    colour: TorqTogether.me.colour,
    pointer: [p[0], p[1]],
    outline: p[2] ? p.slice(3) : null,
  });
}

// Share: the link that brings another designer into the room, token and all,
// copied where the browser lets the page copy, and in the log.
function TorqTogetherShareButton() {
  var button = document.createElement('button');
  button.id = 'share';
  button.type = 'button';
  button.textContent = 'Share';
  document.getElementById('bar').appendChild(button);
  button.addEventListener('click', function() {
    var link = window.location.origin + window.location.pathname + '?room=' + encodeURIComponent(TorqRoom) +
               (TorqTogether.token ? '#token=' + encodeURIComponent(TorqTogether.token) : '');
    var copying = navigator.clipboard ? navigator.clipboard.writeText(link) : Promise.reject();
    copying.then(function() { TorqLog('The room\'s link, copied: ' + link); },
                 function() { TorqLog('The room\'s link: ' + link); });
  });
}
