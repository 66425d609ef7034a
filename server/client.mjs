// What the page's shared map (web/together.js) takes from npm, bundled by
// scripts/build-together into together/client.js beside the page.
import * as Y from 'yjs';
import { HocuspocusProvider, HocuspocusProviderWebsocket } from '@hocuspocus/provider';
import { IndexeddbPersistence } from 'y-indexeddb';

window.TorqYjs = { Y, HocuspocusProvider, HocuspocusProviderWebsocket, IndexeddbPersistence };
