// The site's static server: the types, the compressed twins, revalidation, and no way out of
// the site folder.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {after, before, test} = require('node:test');
const zlib = require('node:zlib');

const {createServer, siteHeaders, TYPES} = require('../../../scripts/web/serve.js');

function makeSite() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'site-serve-'));
  const write = (file, bytes) => {
    fs.mkdirSync(path.dirname(path.join(root, file)), {recursive: true});
    fs.writeFileSync(path.join(root, file), bytes);
  };
  write('index.html', '<!doctype html><title>course</title>');
  write('sw.js', 'self.addEventListener("fetch", () => {});');
  write('course.wasm', Buffer.alloc(4096, 7));
  write('course.wasm.gz', zlib.gzipSync(Buffer.alloc(4096, 7)));
  write('course.wasm.br', zlib.brotliCompressSync(Buffer.alloc(4096, 7)));
  write('page.js', 'startPage();'.repeat(100));
  write('page.js.gz', zlib.gzipSync('startPage();'.repeat(100)));
  write('manifest.webmanifest', '{}');
  write('bundle/load-plan.json', '{"stages": []}');
  write('bundle/audio/music up.ogg', 'OggS');
  write('bundle/fonts/DejaVuSans.ttf', 'font');
  write('lessons/index.html', 'a folder with its own page');
  fs.writeFileSync(path.join(os.tmpdir(), 'site-serve-secret.txt'), 'outside the site');
  return root;
}

function request(port, urlPath, {method = 'GET', headers = {}} = {}) {
  return new Promise((resolve, reject) => {
    // A raw path: the client must not tidy away '..' before the server sees it.
    const req = http.request({host: '127.0.0.1', port, path: urlPath, method, headers}, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on(
          'end',
          () =>
              resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

// One server on one site, for every test below.
let site;
before(async () => {
  const root = makeSite();
  const server = createServer(root);
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  site = {port: server.address().port, server, root};
});
after(() => {
  site.server.close();
  fs.rmSync(site.root, {recursive: true, force: true});
});

test('the static server sends each kind of file with its type', async () => {
  const cases = [
    ['/', 'text/html; charset=utf-8'],
    ['/index.html', 'text/html; charset=utf-8'],
    ['/sw.js', 'text/javascript; charset=utf-8'],
    ['/course.wasm', 'application/wasm'],
    ['/manifest.webmanifest', 'application/manifest+json'],
    ['/bundle/load-plan.json', 'application/json'],
    ['/bundle/audio/music%20up.ogg', 'audio/ogg'],
    ['/bundle/fonts/DejaVuSans.ttf', 'font/ttf'],
  ];
  for (const [urlPath, type] of cases) {
    const response = await request(site.port, urlPath);
    assert.equal(response.status, 200, urlPath);
    assert.equal(response.headers['content-type'], type, urlPath);
    assert.equal(response.headers['cache-control'], 'no-cache', urlPath);
    assert.equal(response.headers['x-content-type-options'], 'nosniff', urlPath);
  }
});

test('the static server sends the compressed twin the browser accepts, Brotli first', async () => {
  const wasm = Buffer.alloc(4096, 7);
  const page = Buffer.from('startPage();'.repeat(100));
  const unzip = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (body) => body};
  const cases = [
    ['/course.wasm', 'gzip, deflate, br, zstd', 'br', wasm],
    ['/course.wasm', 'gzip', 'gzip', wasm], ['/course.wasm', 'br;q=0, gzip', 'gzip', wasm],
    ['/course.wasm', 'BR', 'br', wasm], ['/course.wasm', 'deflate', 'none', wasm],
    ['/course.wasm', undefined, 'none', wasm],
    ['/page.js', 'gzip, br', 'gzip', page],  // no Brotli twin
    ['/sw.js', 'gzip, br', 'none', null],    // no twin at all
  ];
  const etags = new Set();
  for (const [urlPath, accept, encoding, content] of cases) {
    const headers = accept === undefined ? {} : {'Accept-Encoding': accept};
    const response = await request(site.port, urlPath, {headers});
    const what = `${urlPath} with ${accept}`;
    assert.equal(
        response.headers['content-encoding'], encoding === 'none' ? undefined : encoding, what);
    assert.equal(response.headers.vary, 'Accept-Encoding', what);
    assert.equal(Number(response.headers['content-length']), response.body.length, what);
    if (content) assert.deepEqual(unzip[encoding](response.body), content, what);
    if (urlPath === '/course.wasm') {
      assert.equal(response.headers['content-type'], 'application/wasm', what);
      etags.add(`${encoding} ${response.headers.etag}`);
    }
  }
  // Each encoding has its own version tag, or a cache would mix them up.
  assert.equal(new Set([...etags].map((tag) => tag.split(' ')[1])).size, 3);
});

test('the static server answers a known version with 304 and nothing else', async () => {
  const first = await request(site.port, '/bundle/load-plan.json');
  assert.ok(first.headers.etag);
  const again = await request(
      site.port, '/bundle/load-plan.json', {headers: {'If-None-Match': first.headers.etag}});
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  const other = await request(
      site.port, '/bundle/load-plan.json', {headers: {'If-None-Match': '"another"'}});
  assert.equal(other.status, 200);
});

test('the static server answers HEAD with the headers and no body', async () => {
  const head = await request(site.port, '/course.wasm', {method: 'HEAD'});
  assert.equal(head.status, 200);
  assert.equal(head.headers['content-length'], '4096');
  assert.equal(head.body.length, 0);
});

test('the static server refuses what is not a file of the site', async () => {
  const cases = [
    ['/nothing.js', 404],
    ['/bundle/', 404],
    ['/lessons', 301],
    ['/../site-serve-secret.txt', 404],
    ['/%2e%2e/site-serve-secret.txt', 404],
    ['/bundle/..%2f..%2fsite-serve-secret.txt', 404],
    ['/%E0%A4%A', 400],
    ['/index.html%00', 400],
  ];
  for (const [urlPath, status] of cases) {
    const response = await request(site.port, urlPath);
    assert.equal(response.status, status, urlPath);
    assert.doesNotMatch(response.body.toString(), /outside the site/, urlPath);
  }
  const folder = await request(site.port, '/lessons');
  assert.equal(folder.headers.location, '/lessons/');
  const post = await request(site.port, '/index.html', {method: 'POST'});
  assert.equal(post.status, 405);
});

// The site on nginx (web/deploy/nginx) and the development server answer alike: the same
// headers (read from one file) on every answer, and the same types.
const TOP = path.join(__dirname, '..', '..', '..');

test('the site\'s headers allow no inline script, and the microphone to the site alone', () => {
  const headers = siteHeaders();
  const policy = headers['Content-Security-Policy'];
  assert.match(policy, /script-src 'self' 'wasm-unsafe-eval';/);
  assert.doesNotMatch(policy, /unsafe-inline|'unsafe-eval'/);
  assert.equal(headers['Permissions-Policy'].split(', ')[0], 'microphone=(self)');
  assert.equal(headers['X-Content-Type-Options'], 'nosniff');
  assert.ok(headers['Referrer-Policy']);
});

test('the page has no inline script or handler for the policy to refuse', () => {
  const index = fs.readFileSync(path.join(TOP, 'web', 'site', 'index.html'), 'utf8');
  assert.doesNotMatch(index, /<script>|<script [^>]*>[^<]|\son[a-z]+=/i);
});

test('the development server sends the types and charsets of the nginx configuration', () => {
  const conf = path.join(TOP, 'web', 'deploy', 'nginx', 'course-site.conf');
  const nginx = fs.readFileSync(conf, 'utf8');
  const block = /types \{([^}]*)\}/.exec(nginx)[1];
  const nginxTypes = {};
  for (const line of block.split('\n').map((text) => text.trim()).filter(Boolean)) {
    const [type, ...extensions] = line.replace(/;$/, '').split(/\s+/);
    for (const extension of extensions) nginxTypes[`.${extension}`] = type;
  }
  const bare = Object.fromEntries(
      Object.entries(TYPES).map(([extension, type]) => [extension, type.split(';')[0]]));
  assert.deepEqual(nginxTypes, bare);
  const charset = /charset_types ([^;]*);/.exec(nginx)[1].split(' ');
  for (const [extension, type] of Object.entries(TYPES)) {
    assert.equal(type.includes('charset=utf-8'), charset.includes(bare[extension]), extension);
  }
});

test('the development server sends the site\'s headers on every answer', async () => {
  const headers = siteHeaders();
  for (const urlPath of ['/', '/course.wasm', '/nothing-here']) {
    const response = await request(site.port, urlPath);
    for (const [name, value] of Object.entries(headers)) {
      assert.equal(response.headers[name.toLowerCase()], value, `${urlPath}: ${name}`);
    }
  }
});
