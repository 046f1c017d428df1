// The web course under faults, in headless Chromium as a phone: a server that cannot be
// reached for a while, fails or sends garbage; a later lesson's file broken; the course's
// program missing or broken; a slow line; too little storage; a site half-way through an update.
// Each test waits on what the page shows or reports, never for a set time.
//   COURSE_SITE      the built site folder (build-web/site)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  courseState, launchPhone, phone as phoneOptions, shotSize, shownFrame, stageRectOnCanvas, tapStage, waitFor,
  waitForState, waitTicks,
} from './support/phone.mjs';
import { firstFileOf, serveWithFaults, sitePlan } from './support/faults_server.mjs';
import { nativeShots } from './support/native.mjs';
import { compareImages, decodePng } from './support/png.mjs';
import { emptyPoint } from './tap_through.mjs';
import { ticksPerSecond, useAtRandom } from './random_use.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));
// The module's builds: Chromium takes SIMD128, so it loads the SIMD one.
const simdBuild = ['course-simd.js', 'course-simd.wasm'];
const plainBuild = ['course.js', 'course.wasm'];
const program = simdBuild[1];

let server, phone;

before(async () => {
  server = await serveWithFaults(site);
});

after(async () => {
  if (phone) await phone.browser.close();
  if (server) await server.close();
});

// A fresh phone for each test: no service worker or cache left by another.
async function freshPhone() {
  if (phone) await phone.browser.close();
  server.clear();
  phone = await launchPhone();
  // Every value the progress takes, as the page's frames see it.
  await phone.context.addInitScript(() => {
    window.__progressSeen = [];
    const look = () => {
      const t = window.courseTest;
      if (t) {
        const { arrived } = t.progress();
        const seen = window.__progressSeen;
        if (seen[seen.length - 1] !== arrived) seen.push(arrived);
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  });
  return phone.page;
}

// What the page shows: the welcome's words, the strip's, and the notice if one is up.
const shown = (page) => page.evaluate(() => {
  const text = (id) => document.getElementById(id).textContent;
  const notice = document.getElementById('notice');
  const details = notice.querySelector('details');
  return {
    welcome: text('welcome-text'),
    strip: document.getElementById('progress').hidden ? '' : text('progress-text'),
    notice: notice.hidden ? null : {
      title: text('notice-title'),
      hint: text('notice-hint'),
      detail: details ? details.lastChild.textContent : '',
      detailOpen: details ? details.open : null,
    },
  };
});

// Waits until the server has been asked for `path` `times` times, while the page goes on.
async function serverAsked(page, path, times) {
  for (const until = Date.now() + 60000; server.asked(path) < times;) {
    if (Date.now() > until) throw new Error(`the page asked for ${path} ${server.asked(path)} times, not ${times}`);
    await page.waitForTimeout(100);
  }
}

async function startCourse(page) {
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
}

test('a server out of reach for a while is waited out, and the course starts when it is back', async () => {
  const page = await freshPhone();
  const lesson1 = firstFileOf(site, 'lesson1');
  server.fault(lesson1.path, 'unreachable');
  await page.goto(server.url);
  await waitFor(page, 'the page saying that it waits for the network',
                () => document.getElementById('welcome-text').textContent === 'Waiting for the network\u2026');
  assert.equal((await shown(page)).notice, null, 'no notice for an outage');
  // Cut off half-way next, then whole.
  server.fault(lesson1.path, 'cut');
  await serverAsked(page, lesson1.path, server.asked(lesson1.path) + 1);
  server.clear();
  await startCourse(page);
  await waitTicks(page, 25, 'the course going on');
  const { seen, progress } = await page.evaluate(() => ({
    seen: window.__progressSeen, progress: window.courseTest.progress(),
  }));
  for (let i = 1; i < seen.length; ++i) assert.ok(seen[i] > seen[i - 1], `the progress went back: ${seen}`);
  assert.ok(progress.arrived <= progress.total, `${progress.arrived} of ${progress.total}`);
  assert.deepEqual(phone.problems.filter((problem) => problem.startsWith('page error')), []);
});

test('a later lesson\'s broken file is told as that lesson\'s, and the course goes on', async () => {
  const page = await freshPhone();
  const failing = firstFileOf(site, 'lesson3');
  const broken = firstFileOf(site, 'lesson6');
  server.fault(broken.path, 'garbage');
  server.fault(failing.path, 'error');
  await page.goto(server.url);
  await startCourse(page);
  await waitFor(page, 'the strip saying that the server is busy',
                () => document.getElementById('progress-text').textContent.includes('The server is busy'));
  server.clear(failing.path);
  await waitFor(page, 'the strip telling of lesson 6',
                () => document.getElementById('progress-text').textContent.includes('Lesson 6 cannot be loaded'));
  await waitTicks(page, 50, 'the course going on with lesson 6 broken');
  const now = await shown(page);
  assert.equal(now.notice, null, 'no notice over a course that works');
  assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  assert.doesNotMatch(now.strip, /Lesson 3/, 'lesson 3 came once the server was well again');

  // The learner who chooses lesson 6 (the chooser's next page, its first button) sees, in the
  // lesson's own waiting look, that it cannot be loaded: the look as the headless course
  // draws it with lesson 6's sound failed.
  const [next, lesson6] = [[626, 604], [150, 604]];
  await tapStage(page, ...next);
  await waitTicks(page, 20, 'the chooser\'s next page');
  await tapStage(page, ...lesson6);
  // A tap reaches the course a few frames after it is made (frames are drawn ahead).
  await waitTicks(page, 25, 'lesson 6 chosen');
  const look = { x: 280, y: 150, width: 940, height: 170 };  // inside the card's rounded corners
  const frame = await shownFrame(page);
  const reference = nativeShots(native, [
    'tick 203', 'content hold lesson6', `content fail ${broken.path.replace(/^bundle\//, '')}`,
    `tap ${next.join(' ')}`, 'tick 20', `tap ${lesson6.join(' ')}`, 'tick 5', 'shot look',
  ], { size: await shotSize(page) }).look;
  const diff = compareImages(decodePng(frame.png), reference.image,
                             { rect: await stageRectOnCanvas(page, look), tolerance: 2 });
  assert.equal(diff.differing, 0, `the waiting look differs from "Lesson 6 cannot be loaded" in ` +
               `${diff.differing} pixels, by up to ${diff.maxDelta}`);
  assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
});

test('a problem that stops the course is said in the learner\'s words, the detail kept apart', async () => {
  const page0 = await freshPhone();
  await page0.close();
  const firstStage = sitePlan(site).stages[0].files[0];
  const cases = [
    { what: 'the program missing', path: program, fault: 'missing', title: 'The course cannot go on',
      hint: /A file of the course is missing on this server/, detail: /'course-simd\.wasm' is missing/ },
    { what: 'the program broken', path: program, fault: 'garbage', title: 'The course cannot start',
      hint: /The course's program did not start in this browser/, detail: /./ },
    { what: 'a first file missing', path: `bundle/${firstStage.path}`, fault: 'missing',
      title: 'The course cannot go on', hint: /A file of the course is missing/,
      detail: new RegExp(`'${firstStage.path.replace(/\./g, '\\.')}' is missing`) },
    { what: 'a first file broken', path: `bundle/${firstStage.path}`, fault: 'garbage',
      title: 'The course cannot go on', hint: /broken or incomplete/, detail: /problems/ },
  ];
  for (const { what, path, fault, title, hint, detail } of cases) {
    server.clear();
    server.fault(path, fault);
    const context = await phone.browser.newContext({ ...phoneOptions, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(server.url);
    await waitFor(page, `the notice for ${what}`, () => !document.getElementById('notice').hidden);
    const { notice } = await shown(page);
    assert.equal(notice.title, title, what);
    assert.match(notice.hint, hint, what);
    assert.doesNotMatch(notice.hint, /Aborted|ASSERTIONS|wasm/, `${what}: no developer's words`);
    assert.match(notice.detail, detail, what);
    assert.equal(notice.detailOpen, false, `${what}: the detail is closed at first`);
    await context.close();
  }
});

test('the progress counts every byte it waits for as it comes, the module too', async () => {
  const page = await freshPhone();
  const plan = sitePlan(site);
  const planBytes = plan.stages.reduce((sum, stage) => sum + stage.files.reduce((s, f) => s + f.bytes, 0), 0);
  server.fault(program, 'slow', { bytesPerSecond: 1000000 });
  // A later stage comes slowly, a kilobyte a piece.
  const later = plan.stages.find((stage) => stage.name === 'lesson3').files;
  for (const file of later) server.fault(`bundle/${file.path}`, 'slow', { bytesPerSecond: 20000 });
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  const atPicture = await page.evaluate(() => ({ seen: window.__progressSeen, ...window.courseTest.progress() }));
  const moduleBytes = simdBuild.reduce((sum, file) => sum + statSync(join(site, file)).size, 0);
  assert.equal(atPicture.total, planBytes + moduleBytes, 'the total counts the module');
  assert.ok(atPicture.seen.length >= 10, `the strip moved while the module came: ${atPicture.seen.length} values`);
  await tapStage(page, ...emptyPoint);
  await serverAsked(page, `bundle/${later[0].path}`, 1);
  const from = await page.evaluate(() => window.__progressSeen.length);
  const smallest = Math.min(...later.map((file) => file.bytes));
  await waitFor(page, 'the slow stage counted in pieces, each less than a file', ({ from, smallest }) => {
    const seen = window.__progressSeen;
    let pieces = 0;
    for (let i = from + 1; i < seen.length; ++i) if (seen[i] - seen[i - 1] < smallest) ++pieces;
    return pieces >= 10;
  }, { from, smallest });
});

test('a course too large for the storage says so once', async () => {
  const page = await freshPhone();
  // Less room than the module alone takes, so not even lesson 1 can be kept.
  await phone.cdp.send('Storage.overrideQuotaForOrigin', {
    origin: new URL(server.url).origin, quotaSize: 3 * 1024 * 1024,
  });
  const warnings = [];
  page.on('console', (message) => warnings.push(message.text()));
  await page.goto(server.url);
  await startCourse(page);
  await waitFor(page, 'the strip saying the course is not kept offline',
                () => document.getElementById('progress-text').textContent.startsWith('Not kept for offline use'));
  assert.equal(await page.evaluate(() => window.courseTest.offlineReady()), false);
  assert.ok(warnings.some((text) => /not kept for offline use/.test(text)), warnings.join('\n'));
});

test('a course kept in part starts offline with what was kept, and says what that is', async () => {
  const page = await freshPhone();
  // Room for the page, the module and lessons 1 to 5's sounds, not for lesson 6's.
  await phone.cdp.send('Storage.overrideQuotaForOrigin', {
    origin: new URL(server.url).origin, quotaSize: 16 * 1024 * 1024,
  });
  await page.goto(server.url);
  await startCourse(page);
  await waitFor(page, 'the strip saying what is kept offline',
                () => document.getElementById('progress-text').textContent.startsWith('Kept for offline use'));
  assert.match((await shown(page)).strip,
               /^Kept for offline use: lessons 1 to 5\. The rest is not: this device gives the course too little space/);
  // What is kept is the start of the site's order.
  const kept = await page.evaluate(() => window.courseTest.offlineKept());
  const listed = siteFiles().filter((file) => !plainBuild.includes(file));
  assert.deepEqual(kept, listed.slice(0, kept.length));
  assert.ok(kept.includes('bundle/audio/mysound2.ogg') && !kept.includes('bundle/audio/mysound3.ogg'), kept.join(' '));

  server.offline(true);
  try {
    await page.reload();
    await startCourse(page);
    await waitFor(page, 'the strip saying what can be used offline', () =>
      document.getElementById('progress-text').textContent.startsWith(
        'Offline: lessons 1 to 5 can be used; the rest waits for the network'));
    await waitTicks(page, 50, 'the course going on offline');
    assert.equal((await shown(page)).notice, null);
    assert.deepEqual(phone.problems.filter((problem) => problem.startsWith('page error')), []);
  } finally {
    server.offline(false);
  }
});

// The site's service worker with one file listed at another hash: a new version whose files
// the server does not have.
function halfUpdatedWorker() {
  const source = readFileSync(join(site, 'sw.js'), 'utf8');
  const line = source.split('\n').find((text) => text.startsWith('const SITE = '));
  const stamped = JSON.parse(/^const SITE = (.*);/.exec(line)[1].replace(/;\s*\/\/.*$/, ''));
  stamped.version = `${stamped.version}-next`;
  stamped.files[program][1] = '0000000000000000';
  return source.replace(line, `const SITE = ${JSON.stringify(stamped)};`);
}

test('an update the server cannot give whole is refused and leaves no cache behind', async () => {
  const page = await freshPhone();
  await page.goto(server.url);
  await startCourse(page);
  await waitFor(page, 'the service worker keeping the course', () => window.courseTest.offlineReady());
  server.fault('sw.js', 'replace', { body: halfUpdatedWorker() });
  const asked = server.asked(program);
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
  });
  await waitFor(page, 'the new version refused', async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return !registration.installing && !registration.waiting && (await caches.keys()).length === 1;
  });
  const keys = await page.evaluate(() => caches.keys());
  assert.equal(keys.length, 1, `one cache: ${keys}`);
  assert.ok(server.asked(program) > asked, 'the new version tried to fetch what changed');
});

// The site's files as the service worker lists them, in its order.
function siteFiles() {
  const line = /^const SITE = (.*);/m.exec(readFileSync(join(site, 'sw.js'), 'utf8'))[1];
  return Object.keys(JSON.parse(line).files);
}

// How often the server was asked for each of `files` since `askedSince(files)` was called.
function askedSince(files) {
  const before = new Map(files.map((file) => [file, server.asked(file)]));
  return (file) => server.asked(file) - before.get(file);
}

test('a browser with SIMD128 downloads and keeps the SIMD module only', async () => {
  const page = await freshPhone();
  const asked = askedSince(siteFiles());
  await page.goto(server.url);
  await startCourse(page);
  await waitFor(page, 'the service worker keeping the course', () => window.courseTest.offlineReady());
  assert.deepEqual(await page.evaluate(() => window.courseTest.module()),
                   { script: simdBuild[0], program: simdBuild[1] });
  const kept = await page.evaluate(async () => {
    const cache = await caches.open((await caches.keys())[0]);
    return (await cache.keys()).map((request) => new URL(request.url).pathname.replace(/^\//, ''));
  });
  for (const file of simdBuild) {
    assert.ok(asked(file) > 0, `${file} fetched`);
    assert.ok(kept.includes(file), `${file} kept`);
  }
  for (const file of plainBuild) {
    assert.equal(asked(file), 0, `${file} never fetched`);
    assert.ok(!kept.includes(file), `${file} not kept`);
  }
  // On a first visit no file of the course is downloaded twice: what came before the worker
  // took over is kept from the browser's own cache, the rest as it passes. (The page itself
  // asks twice for the module's script, the second time of the browser's cache, and the
  // browser asks for the home screen's icon on its own.)
  const twice = kept.filter((file) => (file.startsWith('bundle/') || file === program) &&
                                      asked(file) !== 1);
  assert.deepEqual(twice.map((file) => `${file}: asked ${asked(file)} times`), []);
});

test('a browser without SIMD128 runs the plain module, and its first picture is the same', async () => {
  await freshPhone();
  const asked = askedSince([...simdBuild, ...plainBuild]);
  const context = await phone.browser.newContext({ ...phoneOptions, serviceWorkers: 'block' });
  await context.addInitScript(() => { WebAssembly.validate = () => false; });
  const page = await context.newPage();
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  const first = await shownFrame(page);
  for (const file of plainBuild) assert.ok(asked(file) > 0, `${file} fetched`);
  for (const file of simdBuild) assert.equal(asked(file), 0, `${file} never fetched`);
  const reference = nativeShots(native, [`tick ${first.tick}`, 'shot first'], { size: await shotSize(page) }).first;
  const diff = compareImages(decodePng(first.png), reference.image, { tolerance: 2 });
  assert.ok(diff.sameSize, 'the headless picture is drawn at the canvas\'s size');
  assert.equal(diff.differing, 0, `tick ${first.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  await context.close();
});

test('a minute and a half of random use: no page error, the ticks go on, the memory bounded', async (t) => {
  await freshPhone();
  const run = await useAtRandom(phone, server.url, { seconds: 90, seed: 7, everySeconds: 10 });
  const first = run.samples[0];
  const last = run.samples[run.samples.length - 1];
  t.diagnostic(`events ${JSON.stringify(run.events)}; memory ${first.memory} -> ${last.memory} bytes; ` +
               `ticks a second ${ticksPerSecond(run.samples).map((r) => r.toFixed(1)).join(' ')}`);
  assert.deepEqual(run.problems.filter((problem) => problem.startsWith('page error')), []);
  for (let i = 1; i < run.samples.length; ++i) {
    if (!run.samples[i].restarted) assert.ok(run.samples[i].tick > run.samples[i - 1].tick, `ticks stood still at sample ${i}`);
  }
  assert.ok(last.memory <= 256 * 1048576, `the module's memory grew to ${last.memory} bytes`);
});
