// The site as deployed: Debian's nginx with the project's configuration (web/deploy/nginx),
// over HTTPS on a name other than localhost. Its answers carry the site's headers, types,
// compressed twins and validators; in the browser the course starts and runs, the microphone
// opens, the service worker keeps the course, and the page breaks no rule of its
// Content-Security-Policy.
//   COURSE_SITE      the built site folder (build-web/site)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import https from 'node:https';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { courseState, tapStage, waitFor, waitForState, waitTicks } from './support/phone.mjs';
import { launchPhoneFor, nginxAvailable, serveWithNginx, siteName } from './support/faults_nginx.mjs';
import { emptyPoint } from './tap_through.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const { siteHeaders } = createRequire(import.meta.url)('../../scripts/web/serve.js');
const skip = !nginxAvailable() && 'no nginx with its Brotli module (scripts/setup.sh installs them)';

let served, phone;

before(async () => {
  if (skip) return;
  served = await serveWithNginx(site);
});

after(async () => {
  if (phone) await phone.browser.close();
  if (served) await served.close();
});

// One answer of the site, by the site's name, trusting its certificate.
function ask(path, headers = {}) {
  return new Promise((done, fail) => {
    const request = https.request({
      host: '127.0.0.1', port: served.port, path, servername: siteName, headers: { Host: siteName, ...headers },
      rejectUnauthorized: false,
    }, (response) => {
      response.resume();
      response.on('end', () => done({ status: response.statusCode, headers: response.headers }));
    });
    request.on('error', fail);
    request.end();
  });
}

test('nginx sends the site\'s headers, types, compressed twins and validators', { skip }, async () => {
  const always = siteHeaders();
  const cases = [
    { path: '/', type: 'text/html; charset=utf-8' },
    { path: '/sw.js', type: 'text/javascript; charset=utf-8' },
    { path: '/course.wasm', type: 'application/wasm', accept: 'br, gzip', encoding: 'br' },
    { path: '/course.wasm', type: 'application/wasm', accept: 'gzip', encoding: 'gzip' },
    { path: '/course.js', type: 'text/javascript; charset=utf-8', accept: 'identity' },
    { path: '/manifest.webmanifest', type: 'application/manifest+json' },
    { path: '/bundle/load-plan.json', type: 'application/json' },
    { path: '/nothing-here', status: 404 },
  ];
  for (const { path, type, accept, encoding, status = 200 } of cases) {
    const answer = await ask(path, accept ? { 'Accept-Encoding': accept } : {});
    const what = `${path} (${accept || 'no encoding'})`;
    assert.equal(answer.status, status, what);
    for (const [name, value] of Object.entries(always)) {
      assert.equal(answer.headers[name.toLowerCase()], value, `${what}: ${name}`);
    }
    if (status !== 200) continue;
    assert.equal(answer.headers['content-type'], type, what);
    assert.equal(answer.headers['content-encoding'], encoding, what);
    if (encoding) assert.match(answer.headers.vary || '', /Accept-Encoding/i, what);
    const etag = answer.headers.etag;
    assert.ok(etag, `${what}: an ETag`);
    const again = await ask(path, { 'If-None-Match': etag, ...(accept ? { 'Accept-Encoding': accept } : {}) });
    assert.equal(again.status, 304, `${what}: unchanged, it costs a 304`);
  }
});

test('over HTTPS by its name the course runs, hears the microphone, is kept offline and breaks no policy', { skip }, async () => {
  phone = await launchPhoneFor(served);
  const { page, context } = phone;
  await context.addInitScript(() => {
    window.__policyViolations = [];
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__policyViolations.push(`${event.violatedDirective}: ${event.blockedURI}`);
    });
    window.__microphoneOpened = false;
    const open = navigator.mediaDevices && navigator.mediaDevices.getUserMedia.bind(navigator.mediaDevices);
    if (open) {
      navigator.mediaDevices.getUserMedia = async (...args) => {
        const stream = await open(...args);
        window.__microphoneOpened = stream.getAudioTracks().some((track) => track.readyState === 'live');
        return stream;
      };
    }
  });
  await page.goto(served.url);
  assert.equal(await page.evaluate(() => window.isSecureContext), true);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
  // The recorder, and a recording started: the microphone opens.
  await waitTicks(page, 210, 'the start screen at rest');
  await tapStage(page, 1172, 582);
  await waitTicks(page, 40, 'the recorder open');
  await tapStage(page, 355, 465);
  await waitFor(page, 'the microphone open', () => window.__microphoneOpened);
  await waitFor(page, 'the service worker keeping the course', () => window.courseTest.offlineReady());
  assert.deepEqual(await page.evaluate(() => window.__policyViolations), []);
  assert.deepEqual(phone.problems, []);
});
