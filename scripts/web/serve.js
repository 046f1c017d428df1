// A small static server for the course's site folder, on the loopback interface only.
//   node scripts/web/serve.js [--root DIR] [--port N]
// Port 0 takes any free port; the first line printed names the address it serves.
// A file with a precompressed twin (NAME.br, NAME.gz) is sent compressed to a browser that
// accepts the twin's encoding, Brotli first.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.yaml': 'text/yaml; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

function contentType(file) {
  return TYPES[path.extname(file).toLowerCase()] || 'application/octet-stream';
}

// The headers every answer carries: those of the site on nginx (web/deploy/nginx), read from
// its configuration, so that both send the same.
const HEADERS_FILE = path.join(__dirname, '..', '..', 'web', 'deploy', 'nginx', 'course-headers.conf');

function siteHeaders(file = HEADERS_FILE) {
  const headers = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const found = /^\s*add_header\s+([A-Za-z-]+)\s+"([^"]*)"(\s+always)?;\s*$/.exec(line);
    if (found) {
      headers[found[1]] = found[2];
    } else if (/^\s*add_header\b/.test(line)) {
      throw new Error(`${file}: cannot read '${line.trim()}'`);
    }
  }
  return headers;
}

// The twins, the smaller first.
const TWINS = [{suffix: '.br', encoding: 'br'}, {suffix: '.gz', encoding: 'gzip'}];

// The encodings an Accept-Encoding header accepts ("gzip, br;q=0" accepts gzip only).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((param) => param.trim()).find((param) => param.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) accepted.add(name);
  }
  return accepted;
}

// The file a URL path names inside root, or null when the path leads out of it.
function resolve(root, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const file = path.join(root, path.normalize(decoded));
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return file;
}

function statFile(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

function createServer(rootDir) {
  const root = path.resolve(rootDir);
  const always = siteHeaders();
  return http.createServer((request, response) => {
    const send = (status, text, headers = {}) => {
      response.writeHead(
          status, {...always, 'Content-Type': 'text/plain; charset=utf-8', ...headers});
      response.end(request.method === 'HEAD' ? undefined : text + '\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      return send(405, 'Method not allowed', {Allow: 'GET, HEAD'});
    }
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    let file = resolve(root, urlPath);
    if (file === null) return send(400, 'Bad path');
    if (statFile(file) === null && statFile(path.join(file, 'index.html')) !== null) {
      if (!urlPath.endsWith('/')) return send(301, 'Moved', {Location: urlPath + '/'});
      file = path.join(file, 'index.html');
    }
    const plain = statFile(file);
    if (plain === null) return send(404, 'Not found');

    const accepted = acceptedEncodings(request.headers['accept-encoding']);
    const twin = TWINS.find((twin) => accepted.has(twin.encoding) && statFile(file + twin.suffix));
    const sent = twin ? file + twin.suffix : file;
    const stat = statFile(sent);
    // The service worker keeps the course offline; the browser revalidates everything (the
    // site's headers say no-cache), so a new version is seen at once and an unchanged file costs
    // a 304.
    const etag = '"' +
        crypto.createHash('sha1')
            .update(`${sent}:${stat.size}:${stat.mtimeMs}`)
            .digest('hex')
            .slice(0, 20) +
        '"';
    const headers = {
      ...always,
      'Content-Type': contentType(file),
      'ETag': etag,
      'Last-Modified': stat.mtime.toUTCString(),
      'Vary': 'Accept-Encoding',
    };
    if (twin) headers['Content-Encoding'] = twin.encoding;
    if (request.headers['if-none-match'] === etag) {
      response.writeHead(304, headers);
      return response.end();
    }
    headers['Content-Length'] = stat.size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') return response.end();
    fs.createReadStream(sent).on('error', () => response.destroy()).pipe(response);
  });
}

function main(argv) {
  let root = path.join(__dirname, '..', '..', 'build-web', 'site');
  let port = 8080;
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--root' && i + 1 < argv.length) {
      root = argv[i + 1];
    } else if (argv[i] === '--port' && /^\d+$/.test(argv[i + 1] || '')) {
      port = Number(argv[i + 1]);
    } else {
      console.error('usage: serve.js [--root DIR] [--port N]');
      process.exit(2);
    }
  }
  if (statFile(path.join(root, 'index.html')) === null) {
    console.error(`serve.js: no site in '${root}' (scripts/web.sh build makes it)`);
    process.exit(1);
  }
  const server = createServer(root);
  server.on('error', (error) => {
    console.error(`serve.js: cannot serve on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
  });
  server.listen(port, '127.0.0.1', () => {
    console.log(`Serving ${path.resolve(root)} at http://127.0.0.1:${server.address().port}/`);
  });
}

if (require.main === module) main(process.argv.slice(2));

module.exports = {
  createServer,
  contentType,
  siteHeaders,
  TYPES
};
