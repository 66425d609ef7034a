// What the page's shared map (web/together.js) takes from npm, bundled by
// scripts/serve into together/client.js beside the page.
import * as Y from 'yjs';
import { HocuspocusProvider } from '@hocuspocus/provider';

window.TorqYjs = { Y, HocuspocusProvider };
