// The service worker: keeps the whole course (the page, the module, the bundle) for offline use
// and serves it from its cache first.
//
// The site assembly writes SITE below: the site's version and every file with its size and a
// hash of its bytes. A new version is a new sw.js, which the browser installs beside the running
// one: it copies the unchanged files from the old cache, fetches the changed ones, and takes over
// at the next start, when the old cache is deleted. On the first visit nothing is fetched twice:
// the worker takes over the page at once and keeps what the page fetches, in the site's order,
// what came before it took over from the browser's own cache; once the page has everything it
// fills in what is still missing (revalidated, mostly from the browser's cache).
// Of the module's two builds it keeps only the one this browser runs, chosen as the page
// chooses it (modules.js).
'use strict';

importScripts('modules.js', 'course_shared.js');
// What the page and this worker tell each other.
const MESSAGE = courseShared.workerMessage;

// clang-format off
const SITE = {version: '', files: {}};  // written by the site assembly
// clang-format on

const CACHE_PREFIX = 'course-';
const CACHE = CACHE_PREFIX + SITE.version;
// Each complete cache holds the file list it was filled from under this key.
const INDEX_KEY = new URL('.course-cache-index', self.registration.scope).href;

const urlOf = (path) => new URL(path, self.registration.scope).href;

// The site's path of a request, or null when it is none of the site's files.
function sitePath(requestUrl) {
  const url = new URL(requestUrl);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  let path;
  try {
    path = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  } catch {
    return null;
  }
  if (path === '' || path.endsWith('/')) path += 'index.html';
  return Object.prototype.hasOwnProperty.call(SITE.files, path) ? path : null;
}

// The files this browser keeps (path -> [bytes, hash]): the site's, of the module's builds
// only the one it runs.
function keptFiles() {
  const has = (path) => Object.prototype.hasOwnProperty.call(SITE.files, path);
  const build = courseModule(typeof WebAssembly === 'object' ? WebAssembly : null, has);
  const others = new Set(Object.values(COURSE_MODULES)
                             .filter((other) => other.program !== build.program)
                             .flatMap((other) => [other.script, other.program]));
  return Object.fromEntries(Object.entries(SITE.files).filter(([path]) => !others.has(path)));
}

const sameFile = (a, b) => Array.isArray(a) && Array.isArray(b) && a[0] === b[0] && a[1] === b[1];

// The first 16 hex digits of the SHA-256 of `body`, as the assembly lists them.
async function hashOf(body) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', body));
  return Array.from(digest.slice(0, 8), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The response as kept: its whole body, when it is the file the site lists (a broken download
// or a file of another version, as from a server half-way through an update, is not kept, so
// the next start asks the server again); otherwise null.
async function keepable(path, response) {
  if (response.status !== 200) return null;
  const body = await response.arrayBuffer();
  const [bytes, hash] = SITE.files[path];
  if (body.byteLength !== bytes || await hashOf(body) !== hash) return null;
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  return new Response(body, {status: 200, statusText: response.statusText, headers});
}

async function readIndex(cache) {
  const response = await cache.match(INDEX_KEY);
  return response ? response.json() : null;
}

// What is kept is always the start of the site's order (keptFiles()'s: the page, the module,
// the plan, then stage by stage): a file is put into the cache only after every file before
// it. So a cache cut short by the browser's quota still starts the course offline as far as it
// goes, and nothing kept ever has to be deleted to make room for an earlier file (a browser
// may not give a deleted entry's room back at once).
const ORDER = Object.keys(keptFiles());
const POSITION = new Map(ORDER.map((path, at) => [path, at]));
// Files that pass through before an earlier one, held until it is kept: at most this many bytes.
const HOLD_AHEAD_BYTES = 16 * 1048576;

function createKeeper() {
  let kept = null;  // how many files of ORDER are kept, found at first use
  let full = null;  // the error that stopped the keeping (too little space), or null
  let filling = false;
  const ahead = new Map();  // position -> whole response, come before an earlier file
  let aheadBytes = 0;
  let queue = Promise.resolve();
  // One change of the cache at a time, in the order asked.
  const serially = (work) => {
    const done = queue.then(work);
    queue = done.catch(() => {});
    return done;
  };
  const open = async () => {
    const cache = await caches.open(CACHE);
    if (kept === null) {
      kept = 0;
      while (kept < ORDER.length && await cache.match(urlOf(ORDER[kept]))) ++kept;
    }
    return cache;
  };
  const keepNext = async (cache, response) => {
    try {
      await cache.put(urlOf(ORDER[kept]), response);
    } catch (error) {
      full = error;
      ahead.clear();
      aheadBytes = 0;
      throw error;
    }
    ++kept;
  };
  const takeAhead = (at) => {
    const response = ahead.get(at);
    ahead.delete(at);
    aheadBytes -= SITE.files[ORDER[at]][0];
    return response;
  };
  // Keeps the next files, each from those held or `obtain(path)` (which resolves to a whole
  // response, or to null when it cannot give one now), up to position `end`, fetching a few
  // ahead at once. Stops at the first that cannot be had, quietly unless `obtain` throws.
  const keepUpTo = async (cache, end, obtain) => {
    const coming = new Map();
    const start = (at) => {
      if (at < end && !ahead.has(at) && !coming.has(at)) {
        const response = obtain(ORDER[at]);
        response.catch(() => {});
        coming.set(at, response);
      }
    };
    while (kept < end) {
      for (let at = kept; at < Math.min(end, kept + courseShared.fetchesAtOnce); ++at) start(at);
      const at = kept;
      const response = ahead.has(at) ? takeAhead(at) : await coming.get(at);
      coming.delete(at);
      if (!response) return false;
      await keepNext(cache, response);
    }
    return true;
  };
  return {
    // A whole response of `path` that the page fetched through the worker: kept when every
    // file before it is (those the browser has in its own cache are kept first), else held
    // for a while.
    passing: (path, response) => serially(async () => {
      if (full || filling) return;
      const cache = await open();
      const at = POSITION.get(path);
      if (at < kept) return;
      const bytes = SITE.files[path][0];
      if (at > kept && !ahead.has(at) && aheadBytes + bytes <= HOLD_AHEAD_BYTES) {
        ahead.set(at, response);
        aheadBytes += bytes;
      }
      // What came before the worker took over the page is in the browser's own cache (the
      // page itself under the folder's address, as it was opened).
      const cached = async (earlier) => {
        const only = {cache: 'only-if-cached', mode: 'same-origin'};
        if (earlier === 'index.html') {
          const opened = await fetch(self.registration.scope, only).catch(() => null);
          const whole = opened && await keepable(earlier, opened);
          if (whole) return whole;
        }
        return keepable(earlier, await fetch(urlOf(earlier), only));
      };
      // The files held that come after it follow it.
      const end = Math.max(at, ...ahead.keys()) + 1;
      await keepUpTo(cache, end, (other) => {
        if (other === path) return Promise.resolve(response);
        return POSITION.get(other) < at ? cached(other).catch(() => null) : Promise.resolve(null);
      });
    }).catch(() => {}),
    // Keeps every file in order, each through `obtain(path)` (a whole response, or a throw);
    // rejects with what stopped it: a file that cannot be had, or the quota.
    fill: (obtain) => serially(async () => {
      if (full) throw full;
      filling = true;
      try {
        await keepUpTo(await open(), ORDER.length, obtain);
      } finally {
        filling = false;
      }
    }),
    // The paths kept, in order.
    kept: () => serially(async () => {
      await open();
      return ORDER.slice(0, kept);
    }),
  };
}

const keeper = createKeeper();

// Brings every file the browser keeps into this version's cache, in the site's order: kept
// ones stay, unchanged ones are copied from an older complete cache, the others fetched.
// Fails when a file cannot be fetched, or the quota is reached.
async function fillCache() {
  const kept = keptFiles();
  const older = [];
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith(CACHE_PREFIX)) continue;
    const oldCache = await caches.open(name);
    const index = await readIndex(oldCache);
    if (index) older.push({cache: oldCache, index});
  }
  const cache = await caches.open(CACHE);
  await keeper.fill(async (path) => {
    const key = urlOf(path);
    const here = await cache.match(key);
    if (here) return here;
    for (const {cache: oldCache, index} of older) {
      if (!sameFile(index[path], kept[path])) continue;
      const copy = await oldCache.match(key);
      if (copy) return copy;
    }
    const fetched = await keepable(path, await fetch(key, {cache: 'no-cache'}));
    if (!fetched) throw new Error(`'${path}' did not arrive as this version lists it`);
    return fetched;
  });
  await cache.put(
      INDEX_KEY,
      new Response(JSON.stringify(kept), {headers: {'Content-Type': 'application/json'}}));
}

self.addEventListener('install', (event) => {
  // A site folder not made by the assembly has nothing to keep.
  if (!SITE.version) return;
  if (self.registration.active) {
    // A new version beside a running one: ready before it is used at the next start. One that
    // cannot be had whole is refused, and what it had kept goes with it. One that the browser's
    // quota cuts short is taken with what fits (the start of the site's order), as a first
    // visit is: refused, it would leave the running version's page and module to meet the new
    // bundle, file by file, and never update on a device with too little space.
    event.waitUntil(fillCache().catch(async (error) => {
      if (error && error.name === 'QuotaExceededError') {
        console.warn(`The course's update to version ${SITE.version} is kept in part: the ` +
                     `browser gives it too little space (${error.message})`);
        return;
      }
      console.warn(`The course's update to version ${SITE.version} is refused: ${error.message}`);
      await caches.delete(CACHE);
      throw error;
    }));
  } else {
    event.waitUntil(self.skipWaiting());
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name !== CACHE && name.startsWith(CACHE_PREFIX)) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const path = sitePath(event.request.url);
  if (path === null) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const key = urlOf(path);
    const kept = await cache.match(key);
    if (kept) return kept;
    const response = await fetch(event.request);
    const copy = response.clone();
    event.waitUntil(keepable(path, copy).then((whole) => whole && keeper.passing(path, whole)));
    return response;
  })());
});

// The page says when it has every file; the answer says whether the course now works
// offline, and if not, which files are kept (the start of the site's order) and why. The page
// may also ask what is kept, at any time.
self.addEventListener('message', (event) => {
  const type = event.data && event.data.type;
  if (!SITE.version || (type !== MESSAGE.loaded && type !== MESSAGE.keptAsked)) return;
  const client = event.source;
  const tell = (message) => client && client.postMessage({...message, version: SITE.version});
  if (type === MESSAGE.keptAsked) {
    event.waitUntil(keeper.kept().then((kept) => tell({type: MESSAGE.kept, kept})));
    return;
  }
  event.waitUntil(fillCache().then(() => tell({type: MESSAGE.offline}), async (error) => {
    const full = Boolean(error && error.name === 'QuotaExceededError');
    const reason = full ?
        `the browser gives it too little space (${error.message})` :
        String((error && error.message) || error);
    console.warn(`The course is not kept for offline use: ${reason}`);
    tell({type: MESSAGE.notOffline, reason, full, kept: await keeper.kept()});
  }));
});
