// The server of shared maps: the browser editor's static page, the rooms'
// shared documents (Hocuspocus, over a WebSocket at /together) and the maps
// folder, on one port.
//   node server/together.mjs --web DIR --data DIR [--port N] [--address A]
// DIR of --data holds maps/ (the map files, as the game reads them) and
// rooms/ (each room's document between saves, kept through Hocuspocus's
// database extension).
import { Server } from '@hocuspocus/server';
import { Database } from '@hocuspocus/extension-database';
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

// A map file the editor would refuse to read is refused here unwritten.
const MaxMapFileSize = 256 << 20;
const StaticFiles = {
  'torq-editor.html': 'text/html; charset=utf-8',
  'torq-editor.js': 'text/javascript',
  'torq-editor.wasm': 'application/wasm',
  'torq-editor.data': 'application/octet-stream',
  'together/client.js': 'text/javascript',
};

function Options() {
  const { values } = parseArgs({
    options: {
      web: { type: 'string' },
      data: { type: 'string' },
      port: { type: 'string', default: '8080' },
      address: { type: 'string', default: '127.0.0.1' },
    },
  });
  if (!values.web || !values.data) throw new Error('usage: together.mjs --web DIR --data DIR [--port N] [--address A]');
  if (!/^\d+$/.test(values.port)) throw new Error(`the port must be a number, not '${values.port}'`);
  return { ...values, port: Number(values.port) };
}

// The editor's rules for a map name, which names a room too; null when good.
function NameRefusal(name) {
  if (!name) return 'the name is empty';
  if (name === '.' || name === '..') return `the name is '${name}'`;
  if (/[/\\\0]/.test(name)) return 'the name holds a / or a \\';
  if (Buffer.byteLength(name) > 200) return 'the name is longer than 200 bytes';
  return null;
}

// Write, flush and rename, as the editor saves: a failure leaves the old file.
function SaveAtomically(file, bytes) {
  const temporary = `${file}.${process.pid}.tmp`;
  try {
    const handle = fs.openSync(temporary, 'w');
    try {
      fs.writeSync(handle, bytes);
      fs.fsyncSync(handle);
    } finally {
      fs.closeSync(handle);
    }
    fs.renameSync(temporary, file);
  } catch (error) {
    fs.rmSync(temporary, { force: true });
    throw error;
  }
}

function ReadBody(request, limit) {
  return new Promise((resolve, reject) => {
    const parts = [];
    let size = 0;
    request.on('data', (part) => {
      size += part.length;
      if (size > limit) {
        reject(new Error(`the file is larger than ${limit} bytes`));
        request.destroy();
      } else {
        parts.push(part);
      }
    });
    request.on('end', () => resolve(Buffer.concat(parts)));
    request.on('error', reject);
  });
}

function Answer(response, status, text, type = 'text/plain; charset=utf-8') {
  response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
  response.end(text);
}

// GET and PUT of maps/NAME; GET of the page's files.
async function Serve(options, request, response) {
  const url = new URL(request.url, 'http://server');
  const wanted = decodeURIComponent(url.pathname).replace(/^\/+/, '');
  if (wanted.startsWith('maps/')) {
    const name = wanted.slice('maps/'.length);
    const refusal = NameRefusal(name);
    if (refusal) return Answer(response, 400, `Map name refused: ${refusal}`);
    const file = path.join(options.data, 'maps', name);
    if (request.method === 'PUT') {
      SaveAtomically(file, await ReadBody(request, MaxMapFileSize));
      return Answer(response, 200, `maps/${name}`);
    }
    if (!fs.existsSync(file)) return Answer(response, 404, `maps/${name}: no such map`);
    return Answer(response, 200, fs.readFileSync(file), 'application/octet-stream');
  }
  const type = StaticFiles[wanted];
  if (request.method !== 'GET' || !type) return Answer(response, 404, 'not found');
  return Answer(response, 200, fs.readFileSync(path.join(options.web, wanted)), type);
}

function RoomFile(options, name) {
  return path.join(options.data, 'rooms', `${name}.yjs`);
}

function Rooms(options) {
  return new Database({
    fetch: async ({ documentName }) => {
      const file = RoomFile(options, documentName);
      return fs.existsSync(file) ? new Uint8Array(fs.readFileSync(file)) : null;
    },
    store: async ({ documentName, state }) => SaveAtomically(RoomFile(options, documentName), state),
  });
}

async function Main() {
  const options = Options();
  for (const folder of ['maps', 'rooms']) fs.mkdirSync(path.join(options.data, folder), { recursive: true });
  const server = Server.configure({
    port: options.port,
    address: options.address,
    quiet: true,
    // A room's changes reach its file within a second of the last one.
    debounce: 200,
    maxDebounce: 1000,
    extensions: [Rooms(options)],
    async onConnect({ documentName }) {
      const refusal = NameRefusal(documentName);
      if (refusal) throw new Error(`Room name refused: ${refusal}`);
    },
    async onRequest({ request, response }) {
      try {
        await Serve(options, request, response);
      } catch (error) {
        if (!response.headersSent) Answer(response, 500, String(error.message || error));
      }
      // Answered here: Hocuspocus's own answer is left out.
      throw null;
    },
  });
  await server.listen();
  console.log(`The editor: http://${options.address}:${server.address.port}/torq-editor.html?room=NAME`);
}

Main().catch((error) => {
  console.error(`together: ${error.message || error}`);
  process.exit(1);
});
