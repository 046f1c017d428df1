// The service worker: keeps the whole course (the page, the module, the bundle) for offline use
// and serves it from its cache first.
//
// The site assembly writes SITE below: the site's version and every file with its size and a
// hash of its bytes. A new version is a new sw.js, which the browser installs beside the running
// one: it copies the unchanged files from the old cache, fetches the changed ones, and takes over
// at the next start, when the old cache is deleted. On the first visit nothing is fetched twice:
// the worker takes over the page at once and keeps what the page fetches, and once the page has
// everything it fills in what came before it took over (mostly from the browser's own cache).
// Of the module's two builds it keeps only the one this browser runs, chosen as the page
// chooses it (modules.js).
'use strict';

importScripts('modules.js', 'course_shared.js');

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

// Brings every file the browser keeps into this version's cache: kept ones stay, unchanged ones
// are copied from an older complete cache, the others fetched. Fails when a file cannot be
// fetched.
async function fillCache() {
  const kept = keptFiles();
  const cache = await caches.open(CACHE);
  const older = [];
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith(CACHE_PREFIX)) continue;
    const oldCache = await caches.open(name);
    const index = await readIndex(oldCache);
    if (index) older.push({cache: oldCache, index});
  }
  await courseShared.eachAtOnce(Object.keys(kept), courseShared.fetchesAtOnce, async (path) => {
    const key = urlOf(path);
    if (await cache.match(key)) return;
    for (const {cache: oldCache, index} of older) {
      if (!sameFile(index[path], kept[path])) continue;
      const copy = await oldCache.match(key);
      if (copy) return cache.put(key, copy);
    }
    const response = await fetch(key, {cache: 'no-cache'});
    const fetched = await keepable(path, response);
    if (!fetched) throw new Error(`'${path}' did not arrive as this version lists it`);
    await cache.put(key, fetched);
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
    // cannot be had whole is refused, and what it had kept goes with it.
    event.waitUntil(fillCache().catch(async (error) => {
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
    event.waitUntil(keepable(path, copy).then((whole) => whole && cache.put(key, whole)));
    return response;
  })());
});

// The page says when it has every file; the answer says whether the course now works
// offline. What did fit stays kept (the site's files come in the order the page needs them).
self.addEventListener('message', (event) => {
  if (!event.data || event.data.type !== 'course-loaded' || !SITE.version) return;
  const client = event.source;
  const tell = (message) => client && client.postMessage({...message, version: SITE.version});
  event.waitUntil(fillCache().then(() => tell({type: 'course-offline'}), (error) => {
    const reason = error && error.name === 'QuotaExceededError' ?
        `the browser gives it too little space (${error.message})` :
        String((error && error.message) || error);
    console.warn(`The course is not kept for offline use: ${reason}`);
    tell({type: 'course-not-offline', reason});
  }));
});
