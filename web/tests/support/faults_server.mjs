// The site's own server (scripts/web/serve.js) with faults put in its way, file by file, as a
// poor connection or a broken server would: a file that cannot be reached, comes slowly, is
// cut off, is missing (404), fails (500), arrives as garbage of its own size, or is replaced
// (a site half-way through an update); or nothing at all can be reached.
//   const site = await serveWithFaults(folder);
//   site.fault('bundle/audio/mysound3.ogg', 'garbage');  ...  site.clear();
import { readFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const { createServer, contentType } = createRequire(import.meta.url)('../../../scripts/web/serve.js');

// The faults a file can be given. `slow` takes {bytesPerSecond}; `replace` takes {body}.
const FAULTS = ['unreachable', 'slow', 'cut', 'missing', 'error', 'garbage', 'replace'];

function sendSlowly(response, bytes, bytesPerSecond) {
  const piece = Math.max(1024, Math.round(bytesPerSecond / 20));
  let at = 0;
  const next = () => {
    if (response.destroyed) return;
    if (at >= bytes.length) return response.end();
    response.write(bytes.subarray(at, at + piece));
    at += piece;
    setTimeout(next, (piece / bytesPerSecond) * 1000);
  };
  next();
}

// Answers `request` with `fault` for the site file `file`; false when the fault lets the file
// through untouched.
function answerWithFault(request, response, file, { kind, bytesPerSecond, body }) {
  const headers = { 'Content-Type': contentType(file), 'Cache-Control': 'no-store' };
  if (kind === 'unreachable') {
    request.socket.destroy();
  } else if (kind === 'missing' || kind === 'error') {
    response.writeHead(kind === 'missing' ? 404 : 500, { 'Content-Type': 'text/plain' });
    response.end(kind === 'missing' ? 'Not found\n' : 'Internal server error\n');
  } else {
    const bytes = kind === 'replace' ? Buffer.from(body) : readFileSync(file);
    if (kind === 'garbage') bytes.fill(0x5a);
    response.writeHead(200, { ...headers, 'Content-Length': bytes.length });
    if (kind === 'cut') {
      // Half of it, then the connection goes.
      response.write(bytes.subarray(0, bytes.length >> 1), () => request.socket.destroy());
    } else if (kind === 'slow') {
      sendSlowly(response, bytes, bytesPerSecond);
    } else {
      response.end(bytes);
    }
  }
}

export function serveWithFaults(folder) {
  const site = createServer(folder);
  const faults = new Map();
  const asked = new Map();
  let offline = false;
  const server = http.createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).slice(1);
    if (offline) return request.socket.destroy();
    asked.set(path, (asked.get(path) || 0) + 1);
    const fault = faults.get(path);
    if (!fault) return site.emit('request', request, response);
    answerWithFault(request, response, join(folder, path), fault);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        // `path` is the site's path of a file ('course.wasm', 'bundle/audio/x.ogg').
        fault: (path, kind, options = {}) => {
          if (!FAULTS.includes(kind)) throw new Error(`no fault '${kind}'`);
          faults.set(path, { kind, ...options });
        },
        clear: (path) => (path === undefined ? faults.clear() : faults.delete(path)),
        // No file reachable at all, as for a device without a network (true), or back (false).
        offline: (on) => { offline = on; },
        // How often the page asked for `path`.
        asked: (path) => asked.get(path) || 0,
        close: () => new Promise((done) => {
          server.closeAllConnections();
          server.close(done);
        }),
      });
    });
  });
}

// The site's load plan, to pick a file of a stage.
export function sitePlan(folder) {
  return JSON.parse(readFileSync(join(folder, 'bundle', 'load-plan.json'), 'utf8'));
}

// The site path of the first file of stage `name`, with its size.
export function firstFileOf(folder, name) {
  const stage = sitePlan(folder).stages.find((each) => each.name === name);
  if (!stage || !stage.files.length) throw new Error(`the load plan has no stage '${name}' with files`);
  return { path: `bundle/${stage.files[0].path}`, bytes: stage.files[0].bytes };
}
