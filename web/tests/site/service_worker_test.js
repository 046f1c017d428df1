// The service worker, run against an in-memory cache storage and server: what it keeps on the
// first visit, what it serves, and what a new version fetches and deletes.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const vm = require('node:vm');

const SITE_DIR = path.join(__dirname, '..', '..', '..', 'web', 'site');
const SOURCE = fs.readFileSync(path.join(SITE_DIR, 'sw.js'), 'utf8');
const SCOPE = 'https://example.org/course/';

class FakeCache {
  constructor() { this.entries = new Map(); }
  async match(key) {
    const kept = this.entries.get(typeof key === 'string' ? key : key.url);
    return kept ? kept.clone() : undefined;
  }
  async put(key, response) {
    this.entries.set(typeof key === 'string' ? key : key.url, response.clone());
  }
  async keys() { return [...this.entries.keys()]; }
}

class FakeCacheStorage {
  constructor() { this.caches = new Map(); }
  async open(name) {
    if (!this.caches.has(name)) this.caches.set(name, new FakeCache());
    return this.caches.get(name);
  }
  async keys() { return [...this.caches.keys()]; }
  async delete(name) { return this.caches.delete(name); }
}

// A server of `files` (site path -> text) that counts what it is asked for, behind the
// browser's own cache, which holds what was fetched (`only-if-cached` asks that cache alone).
// `page(paths)` fetches as the page does before the worker takes it over.
function fakeServer(files) {
  const asked = [];
  const browserCache = new Set();
  const answer = (file) => new Response(files[file], {status: 200, headers: {'Content-Type': 'text/plain'}});
  const fetch = async (request, init = {}) => {
    const url = typeof request === 'string' ? request : request.url;
    // A static server: the folder's address gives its index.html; the query is not a file's.
    let file = new URL(url).pathname.slice(new URL(SCOPE).pathname.length);
    if (file === '') file = 'index.html';
    if (init.cache === 'only-if-cached') {
      if (init.mode !== 'same-origin') throw new TypeError('only-if-cached needs same-origin');
      if (!browserCache.has(file)) throw new TypeError('not in the cache');
      return answer(file);
    }
    asked.push(file);
    if (!(file in files)) return new Response('not found', {status: 404});
    browserCache.add(file);
    return answer(file);
  };
  const page = (paths) => Promise.all(paths.map((file) => fetch(SCOPE + file)));
  return {fetch, asked, page};
}

// The worker of a site whose files are `files` (path -> text), as the assembly stamps it, in a
// browser whose WebAssembly is `wasm` (by default Node's own, which takes SIMD128).
function startWorker({files, version, storage, server, active = false, wasm}) {
  const listed = {};
  for (const [file, text] of Object.entries(files)) {
    const hash = crypto.createHash('sha256').update(text).digest('hex').slice(0, 16);
    listed[file] = [Buffer.byteLength(text), hash];
  }
  const site = `const SITE = ${JSON.stringify({version, files: listed})};`;
  const source = SOURCE.replace(/^const SITE = .*$/m, site);
  assert.notEqual(source, SOURCE);
  const handlers = {};
  const worker = {
    skippedWaiting: false,
    claimed: false,
    registration: {scope: SCOPE, active: active ? {} : null},
    addEventListener: (type, handler) => { handlers[type] = handler; },
    skipWaiting: async () => { worker.skippedWaiting = true; },
    clients: {claim: async () => { worker.claimed = true; }},
  };
  const context = vm.createContext({
    ...(wasm ? {WebAssembly: wasm} : {}),
    importScripts: (...names) => {
      for (const name of names) {
        vm.runInContext(fs.readFileSync(path.join(SITE_DIR, name), 'utf8'), context);
      }
    },
    self: worker,
    caches: storage,
    fetch: server.fetch,
    Response,
    Headers,
    URL,
    console,
    decodeURIComponent,
    crypto: crypto.webcrypto,
  });
  vm.runInContext(source, context);
  // Fires an event and waits for all it asked to wait for; the answer of a fetch event.
  const fire = async (type, fields = {}) => {
    const waits = [];
    let answer;
    const event = {
      ...fields,
      waitUntil: (promise) => waits.push(promise),
      respondWith: (promise) => { answer = promise; }
    };
    handlers[type](event);
    const response = answer === undefined ? undefined : await answer;
    for (let i = 0; i < waits.length; ++i) await waits[i];
    return response;
  };
  const get = (url) => fire('fetch', {request: {method: 'GET', url}});
  return {worker, fire, get};
}

const V1 = {
  'index.html': '<!doctype html>',
  'page.js': 'startPage();',
  'course.wasm': 'wasm 1',
  'bundle/load-plan.json': '{"version": "1"}',
  'bundle/audio/mysound.ogg': 'speech 1',
};

test(
    'on the first visit the worker takes over at once and keeps what the page fetches',
    async () => {
      const storage = new FakeCacheStorage();
      const server = fakeServer(V1);
      const {worker, fire, get} = startWorker({files: V1, version: 'v1', storage, server});
      const before = ['index.html', 'page.js', 'course.wasm', 'bundle/load-plan.json'];
      await server.page(before);
      await fire('install');
      assert.equal(worker.skippedWaiting, true);
      assert.deepEqual(server.asked, before, 'nothing fetched beside the page');
      await fire('activate');
      assert.equal(worker.claimed, true);

      // What came before it took over is kept from the browser's own cache, not fetched again.
      const first = await get(SCOPE + 'bundle/audio/mysound.ogg');
      assert.equal(await first.text(), 'speech 1');
      const again = await get(SCOPE + 'bundle/audio/mysound.ogg');
      assert.equal(await again.text(), 'speech 1');
      assert.deepEqual(
          server.asked, [...before, 'bundle/audio/mysound.ogg'], 'the second came from the cache');
      const cache = await storage.open('course-v1');
      assert.deepEqual(await cache.keys(), Object.keys(V1).map((file) => SCOPE + file));

      // The page itself, by its folder's address too; what is not the site's is left alone.
      const cases = [
        [SCOPE, '<!doctype html>'],
        [SCOPE + '?source=home', '<!doctype html>'],
        [SCOPE + 'index.html', '<!doctype html>'],
        [SCOPE + 'nothing.js', undefined],
        ['https://example.org/other/index.html', undefined],
        ['https://elsewhere.org/course/page.js', undefined],
      ];
      for (const [url, text] of cases) {
        const response = await get(url);
        assert.equal(response && await response.text(), text, url);
      }
      assert.equal(
          await fire('fetch', {request: {method: 'POST', url: SCOPE + 'page.js'}}), undefined);
    });

test('in passing a file is kept only after every file before it in the site\'s order', async () => {
  const storage = new FakeCacheStorage();
  const server = fakeServer(V1);
  const {fire, get} = startWorker({files: V1, version: 'v1', storage, server});
  await server.page(['index.html']);
  await fire('install');
  await fire('activate');
  const cache = await storage.open('course-v1');
  const kept = async () => (await cache.keys()).map((key) => key.slice(SCOPE.length));
  // The module before the page's script, which the browser does not have yet: held back.
  await get(SCOPE + 'course.wasm');
  assert.deepEqual(await kept(), ['index.html']);
  // The script comes: it is kept, then the module held for it; the plan is still missing.
  await get(SCOPE + 'page.js');
  assert.deepEqual(await kept(), ['index.html', 'page.js', 'course.wasm']);
  await get(SCOPE + 'bundle/audio/mysound.ogg');
  assert.deepEqual(await kept(), ['index.html', 'page.js', 'course.wasm']);
  // The page asks what is kept.
  const told = [];
  await fire('message', {data: {type: 'course-kept?'}, source: {postMessage: (m) => told.push(m)}});
  assert.equal(JSON.stringify(told), JSON.stringify([
    {type: 'course-kept', kept: ['index.html', 'page.js', 'course.wasm'], version: 'v1'}
  ]));
  await get(SCOPE + 'bundle/load-plan.json');
  assert.deepEqual(await kept(), Object.keys(V1));
  assert.equal(server.asked.filter((file) => file === 'course.wasm').length, 1, 'nothing fetched twice');
});

test('a file that does not arrive whole is served but not kept', async () => {
  const storage = new FakeCacheStorage();
  const broken = {...V1, 'course.wasm': 'wasm'};  // shorter than the site lists
  const server = fakeServer(broken);
  const {fire, get} = startWorker({files: V1, version: 'v1', storage, server});
  await fire('install');
  for (const url of [SCOPE + 'course.wasm', SCOPE + 'course.wasm', SCOPE + 'missing.png']) {
    await get(url);
  }
  assert.deepEqual(server.asked, ['course.wasm', 'course.wasm']);
  const cache = await storage.open('course-v1');
  assert.deepEqual(await cache.keys(), []);
});

test('once the page has every file, the worker fills in the rest and says so', async () => {
  const storage = new FakeCacheStorage();
  const server = fakeServer(V1);
  const {fire, get} = startWorker({files: V1, version: 'v1', storage, server});
  await fire('install');
  await fire('activate');
  await get(SCOPE + 'bundle/audio/mysound.ogg');
  const told = [];
  await fire(
      'message', {data: {type: 'course-loaded'}, source: {postMessage: (m) => told.push(m)}});
  assert.equal(JSON.stringify(told), JSON.stringify([{type: 'course-offline', version: 'v1'}]));
  assert.deepEqual(server.asked.slice().sort(), Object.keys(V1).sort(), 'each file fetched once');
  const cache = await storage.open('course-v1');
  for (const [file, text] of Object.entries(V1)) {
    assert.equal(await (await cache.match(SCOPE + file)).text(), text, file);
  }
});

// A first visit completed: the cache of v1 full and indexed.
async function visitedOnce(storage) {
  const {fire} = startWorker({files: V1, version: 'v1', storage, server: fakeServer(V1)});
  await fire('install');
  await fire('activate');
  await fire('message', {data: {type: 'course-loaded'}, source: {postMessage: () => {}}});
}

test('a new version fetches only what changed and takes over after the old is gone', async () => {
  const storage = new FakeCacheStorage();
  await visitedOnce(storage);
  const V2 = {
    ...V1,
    'course.wasm': 'wasm 2',
    'bundle/load-plan.json': '{"version": "2"}',
    'bundle/audio/new.ogg': 'speech new'
  };
  delete V2['bundle/audio/mysound.ogg'];
  const server = fakeServer(V2);
  const {worker, fire, get} =
      startWorker({files: V2, version: 'v2', storage, server, active: true});
  await fire('install');
  assert.equal(worker.skippedWaiting, false, 'the running version goes on until the next start');
  assert.deepEqual(
      server.asked.slice().sort(),
      ['bundle/audio/new.ogg', 'bundle/load-plan.json', 'course.wasm']);
  assert.deepEqual(await storage.keys(), ['course-v1', 'course-v2']);

  await fire('activate');
  assert.deepEqual(await storage.keys(), ['course-v2']);
  server.asked.length = 0;
  for (const [file, text] of Object.entries(V2)) {
    assert.equal(await (await get(SCOPE + file)).text(), text, file);
  }
  assert.deepEqual(server.asked, [], 'the new version is served whole from its cache');
});

test('a new version that cannot fetch a changed file is not installed', async () => {
  const storage = new FakeCacheStorage();
  await visitedOnce(storage);
  const V2 = {...V1, 'course.wasm': 'wasm 2'};
  // The server has the new worker but still the old module, of the same size.
  const server = fakeServer(V1);
  const {fire} = startWorker({files: V2, version: 'v2', storage, server, active: true});
  const warned = [];
  const warn = console.warn;
  console.warn = (text) => warned.push(text);
  try {
    await assert.rejects(
        fire('install'), /'course.wasm' did not arrive as this version lists it/);
  } finally {
    console.warn = warn;
  }
  // What the refused version had copied does not stay beside the live one.
  assert.deepEqual(await storage.keys(), ['course-v1']);
  assert.deepEqual(warned, [
    'The course\'s update to version v2 is refused: ' +
    '\'course.wasm\' did not arrive as this version lists it'
  ]);
  const old = await storage.open('course-v1');
  assert.equal(await (await old.match(SCOPE + 'course.wasm')).text(), 'wasm 1');
});

test('an update that the quota cuts short is taken with what fits, and replaces the old', async () => {
  const storage = new FakeCacheStorage();
  await visitedOnce(storage);
  const V2 = {...V1, 'course.wasm': 'wasm 2', 'bundle/audio/mysound.ogg': 'speech 2'};
  const server = fakeServer(V2);
  const {fire, get} = startWorker({files: V2, version: 'v2', storage, server, active: true});
  const cache = await storage.open('course-v2');
  const put = cache.put.bind(cache);
  cache.put = async (key, response) => {
    if (cache.entries.size >= 3) {
      throw Object.assign(new Error('Quota exceeded.'), {name: 'QuotaExceededError'});
    }
    return put(key, response);
  };
  const warned = [];
  const warn = console.warn;
  console.warn = (text) => warned.push(text);
  try {
    await fire('install');
  } finally {
    console.warn = warn;
  }
  assert.deepEqual(warned, [
    'The course\'s update to version v2 is kept in part: the browser gives it too little space ' +
    '(Quota exceeded.)'
  ]);
  assert.deepEqual(await cache.keys(), ['index.html', 'page.js', 'course.wasm'].map((f) => SCOPE + f));
  await fire('activate');
  assert.deepEqual(await storage.keys(), ['course-v2']);
  // The new version throughout: what is not kept comes from the server.
  assert.equal(await (await get(SCOPE + 'course.wasm')).text(), 'wasm 2');
  assert.equal(await (await get(SCOPE + 'bundle/audio/mysound.ogg')).text(), 'speech 2');
});

test('a course that does not fit is told as not kept offline, and what fits stays', async () => {
  const storage = new FakeCacheStorage();
  const server = fakeServer(V1);
  const {fire, get} = startWorker({files: V1, version: 'v1', storage, server});
  await fire('install');
  await fire('activate');
  await get(SCOPE + 'index.html');
  const cache = await storage.open('course-v1');
  const put = cache.put.bind(cache);
  let puts = 0;
  cache.put = async (key, response) => {
    ++puts;
    if (cache.entries.size >= 3) {
      throw Object.assign(new Error('Quota exceeded.'), {name: 'QuotaExceededError'});
    }
    return put(key, response);
  };
  const told = [];
  const warn = console.warn;
  console.warn = () => {};
  try {
    await fire(
        'message', {data: {type: 'course-loaded'}, source: {postMessage: (m) => told.push(m)}});
  } finally {
    console.warn = warn;
  }
  // What is kept is the start of the site's order, and the page hears which files it is.
  const kept = ['index.html', 'page.js', 'course.wasm'];
  assert.equal(JSON.stringify(told), JSON.stringify([{
                 type: 'course-not-offline',
                 reason: 'the browser gives it too little space (Quota exceeded.)',
                 full: true,
                 kept,
                 version: 'v1'
               }]));
  assert.deepEqual(await cache.keys(), kept.map((file) => SCOPE + file));
  assert.equal(await (await cache.match(SCOPE + 'index.html')).text(), '<!doctype html>');
  // Once full, nothing more is tried in passing.
  const tried = puts;
  await get(SCOPE + 'bundle/audio/mysound.ogg');
  assert.equal(puts, tried);
});

test('of the module\'s two builds the worker keeps only the one the browser runs', async () => {
  const BOTH = {
    ...V1,
    'course.js': 'plain script 1',
    'course-simd.js': 'simd script 1',
    'course-simd.wasm': 'simd wasm 1',
  };
  const NEXT = {...BOTH, 'course.wasm': 'wasm 2', 'course-simd.wasm': 'simd wasm 2'};
  const cases = [
    ['SIMD128 taken', {validate: () => true}, ['course-simd.js', 'course-simd.wasm']],
    ['SIMD128 refused', {validate: () => false}, ['course.js', 'course.wasm']],
    ['the test itself failing', {validate: () => { throw new TypeError('no'); }},
     ['course.js', 'course.wasm']],
  ];
  for (const [what, wasm, build] of cases) {
    const others = ['course.js', 'course.wasm', 'course-simd.js', 'course-simd.wasm'].filter(
        (file) => !build.includes(file));
    const storage = new FakeCacheStorage();
    const server = fakeServer(BOTH);
    const {fire} = startWorker({files: BOTH, version: 'v1', storage, server, wasm});
    await fire('install');
    await fire('activate');
    await fire('message', {data: {type: 'course-loaded'}, source: {postMessage: () => {}}});
    const kept = Object.keys(BOTH).filter((file) => !others.includes(file)).sort();
    assert.deepEqual(server.asked.slice().sort(), kept, what);
    const cache = await storage.open('course-v1');
    const index = await (await cache.match(SCOPE + '.course-cache-index')).json();
    assert.deepEqual(Object.keys(index).sort(), kept, `${what}: the index lists what is kept`);

    // An update where both builds changed fetches the browser's build only.
    const update = fakeServer(NEXT);
    const next = startWorker({files: NEXT, version: 'v2', storage, server: update, active: true,
                              wasm});
    await next.fire('install');
    assert.deepEqual(update.asked, [build[1]], what);
  }
});
