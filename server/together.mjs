// The server of shared maps: the browser editor's static page, the rooms'
// shared documents (Hocuspocus, over a WebSocket at /together) and the maps
// folder, on one port.
//   node server/together.mjs --web DIR --data DIR [--port N] [--address A]
//                            [--token-file FILE] [--redis HOST:PORT]
// DIR of --data holds maps/ (the map files, as the game reads them) and
// rooms/ (each room's document between saves, kept through Hocuspocus's
// database extension). On any address but this machine's own, every page must
// give the token that FILE holds: for the room and for its maps, not for the
// page's own files, which hold nothing of any map. With --redis, several such
// processes share their rooms through one Redis (Hocuspocus's Redis
// extension), a page on any of them editing with the pages on the others.
import { Server } from '@hocuspocus/server';
import { Database } from '@hocuspocus/extension-database';
import { Redis } from '@hocuspocus/extension-redis';
import crypto from 'node:crypto';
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
      'token-file': { type: 'string' },
      redis: { type: 'string' },
    },
  });
  if (!values.web || !values.data) {
    throw new Error('usage: together.mjs --web DIR --data DIR [--port N] [--address A] [--token-file FILE] [--redis HOST:PORT]');
  }
  if (!/^\d+$/.test(values.port)) throw new Error(`the port must be a number, not '${values.port}'`);
  const token = values['token-file'] === undefined ? null : ReadToken(values['token-file']);
  if (!token && !ThisMachineOnly.includes(values.address)) {
    throw new Error(`listening on ${values.address} needs a token: --token-file FILE`);
  }
  const redis = values.redis === undefined ? null : values.redis.match(/^(.+):(\d+)$/);
  if (redis === null && values.redis !== undefined) {
    throw new Error(`--redis takes HOST:PORT, not '${values.redis}'`);
  }
  return { ...values, port: Number(values.port), token, redis: redis && { host: redis[1], port: Number(redis[2]) } };
}

const ThisMachineOnly = ['127.0.0.1', '::1', 'localhost'];

function ReadToken(file) {
  let text;
  try {
    text = fs.readFileSync(file, 'utf8');
  } catch (error) {
    throw new Error(`cannot read the token file ${file}: ${error.message}`);
  }
  const token = text.trim();
  if (token.length < 16) throw new Error(`the token file ${file} must hold a token of 16 characters or more`);
  return token;
}

// In constant time: the digests are of one length whatever was given.
function TokenMatches(options, given) {
  if (!options.token) return true;
  const digest = (text) => crypto.createHash('sha256').update(String(text)).digest();
  return crypto.timingSafeEqual(digest(options.token), digest(given));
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
    const given = (request.headers.authorization || '').replace(/^Bearer /, '');
    if (!TokenMatches(options, given)) return Answer(response, 401, 'This server needs the room\'s token');
    const name = wanted.slice('maps/'.length);
    const refusal = NameRefusal(name);
    if (refusal) return Answer(response, 400, `Map name refused: ${refusal}`);
    const file = path.join(options.data, 'maps', name);
    if (request.method === 'PUT') {
      const bytes = await ReadBody(request, MaxMapFileSize);
      const kept = KeepUnseenFile(options, name);
      SaveAtomically(file, bytes);
      Seen(options, name, bytes);
      return Answer(response, 200, `maps/${name}` + (kept ? `, the file the room never saw kept as maps/${kept}` : ''));
    }
    if (!fs.existsSync(file)) return Answer(response, 404, `maps/${name}: no such map`);
    const bytes = fs.readFileSync(file);
    Seen(options, name, bytes);
    return Answer(response, 200, bytes, 'application/octet-stream');
  }
  const type = StaticFiles[wanted];
  if (request.method !== 'GET' || !type) return Answer(response, 404, 'not found');
  return Answer(response, 200, fs.readFileSync(path.join(options.web, wanted)), type);
}

// What the rooms last had of each map file, from the server, kept beside the
// rooms so that a restart still knows it.
function SeenFile(options, name) {
  return path.join(options.data, 'rooms', `${name}.seen`);
}

function Seen(options, name, bytes) {
  SaveAtomically(SeenFile(options, name), bytes);
}

const KeptCopiesPerMap = 10;

// As the editor keeps a file it never saw: a map file that is not what the
// rooms last read or saved there (a designer's copy put in by hand, a pull
// from git) is copied to .NAME.replaced-YYYYMMDD-HHMMSS beside it before a
// save replaces it, the newest few per map. The copy's name, or null.
function KeepUnseenFile(options, name) {
  const folder = path.join(options.data, 'maps');
  const file = path.join(folder, name);
  if (!fs.existsSync(file)) return null;
  const now = fs.readFileSync(file);
  const seen = fs.existsSync(SeenFile(options, name)) ? fs.readFileSync(SeenFile(options, name)) : null;
  if (seen && seen.equals(now)) return null;
  const t = new Date();
  const two = (n) => String(n).padStart(2, '0');
  const stamp = `${t.getFullYear()}${two(t.getMonth() + 1)}${two(t.getDate())}-` +
                `${two(t.getHours())}${two(t.getMinutes())}${two(t.getSeconds())}`;
  const kept = `.${name}.replaced-${stamp}`;
  SaveAtomically(path.join(folder, kept), now);
  const copies = fs.readdirSync(folder).filter((entry) => entry.startsWith(`.${name}.replaced-`)).sort();
  for (const old of copies.slice(0, -KeptCopiesPerMap)) fs.rmSync(path.join(folder, old), { force: true });
  return kept;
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
    extensions: [Rooms(options), ...(options.redis ? [new Redis(options.redis)] : [])],
    async onConnect({ documentName }) {
      const refusal = NameRefusal(documentName);
      if (refusal) throw new Error(`Room name refused: ${refusal}`);
    },
    // Only with a token: Hocuspocus asks every page for one once this is set.
    ...(options.token && {
      async onAuthenticate({ token }) {
        if (!TokenMatches(options, token)) throw { reason: 'the token is missing or wrong' };
      },
    }),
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
  const token = options.token ? `#token=<the token in ${options['token-file']}>` : '';
  console.log(`The editor: http://${options.address}:${server.address.port}/torq-editor.html?room=NAME${token}`);
}

Main().catch((error) => {
  console.error(`together: ${error.message || error}`);
  process.exit(1);
});
