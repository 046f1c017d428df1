// The web build's bench, on Chromium as a landscape phone with a slower processor, the site
// served over loopback to a first-time visitor (no cache, no service worker yet). Prints:
//   bytes sent before the first picture, and before lesson 1 can speak (the course running);
//   time from navigation to the first picture;
//   frame work: the time each animation-frame callback that shows a new tick takes (the
//     course's frame: its tick, its drawing and the mixing of its period of sound), under the
//     slowdown; callbacks that show no new tick (the screen refreshes faster than the course's
//     25 frames a second) are left out, and those over the 40 ms budget of a frame counted;
//   the page's peak memory: the JavaScript heap in use plus the WebAssembly memory;
//   underruns of the sound while lesson 1 plays.
// Bytes are counted where the server writes them, so the service worker's own downloads count
// too. Figures, not a test: nothing here fails on a slow figure.
//   node bench.mjs [--seconds N] [--slowdown N] [--record line|tone]
// lesson 1 played N seconds (default 60; 600 for ten minutes), the processor slowed N times
// (default 4, a mid-range phone; 6 to 8 for a low-cost one). With --record, instead of playing
// lesson 1 on, the learner waits for every file, opens the recorder on line 2, records 5 s of
// the microphone (the line in the course's own voice, or a steady tone, which the recogniser
// hears as no line and so does less work with) and stops: then every animation-frame callback
// while the recording is heard is timed, and how long the hearing took.
import { parseArgs } from 'node:util';
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { cpuSlowdown, launchPhone, tapStage, waitFor, waitTicks, courseState, waitForState } from './support/phone.mjs';
import { writeSpokenLineWav } from './support/spoken_line.mjs';
import { writeToneWav } from './support/tone.mjs';
import { emptyPoint, restTick, steps, toneHz } from './tap_through.mjs';

const { values } = parseArgs({
  options: {
    seconds: { type: 'string', default: '60' },
    slowdown: { type: 'string', default: String(cpuSlowdown) },
    record: { type: 'string' },
  },
});
if (values.record !== undefined && !['line', 'tone'].includes(values.record)) {
  console.error(`bench: --record takes line or tone, not '${values.record}'`);
  process.exit(2);
}
const playSeconds = Number(values.seconds);
const slowdown = Number(values.slowdown);
for (const [name, value] of [['seconds', playSeconds], ['slowdown', slowdown]]) {
  if (!Number.isFinite(value) || value < 1) {
    console.error(`bench: --${name} takes a number from 1 up, not '${values[name]}'`);
    process.exit(2);
  }
}
const site = resolve(process.env.COURSE_SITE || '../../build-web/site');
const { createServer } = createRequire(import.meta.url)('../../scripts/web/serve.js');

// The server, counting the bytes of every response as it writes them, with the time.
function countingServer(folder) {
  const sent = [];
  const server = createServer(folder);
  server.prependListener('request', (request, response) => {
    for (const method of ['write', 'end']) {
      const original = response[method];
      response[method] = function (chunk, ...rest) {
        if (chunk && typeof chunk !== 'function') sent.push({ at: Date.now(), bytes: Buffer.byteLength(chunk) });
        return original.call(this, chunk, ...rest);
      };
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done({
    url: `http://127.0.0.1:${server.address().port}/`,
    bytesBefore: (time) => sent.filter((s) => s.at <= time).reduce((sum, s) => sum + s.bytes, 0),
    close: () => new Promise((closed) => { server.closeAllConnections(); server.close(closed); }),
  })));
}

// In the page before anything else: the moments the first picture shows and the course runs
// (each animation frame looks), every animation-frame callback timed, the WebAssembly memory;
// every callback while a recording is heard, and when the hearing ended.
function measure(running) {
  const bench = (window.__courseBench = {
    frameWork: [], frameTicks: [], frameAt: [], firstPicture: null, running: null, memory: null,
    course: null, hearingWork: [], heardAt: null,
  });
  // The module, as course.js's factory makes it for the page: it asks whether it is hearing.
  let factory;
  Object.defineProperty(window, 'createCourse', {
    configurable: true,
    get: () => factory,
    set: (make) => {
      factory = (...args) => make(...args).then((course) => (bench.course = course));
    },
  });
  const hearing = () => (bench.course && bench.course._course_hearing ? bench.course._course_hearing() : 0);
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const from = performance.now();
    const tick = window.courseTest ? window.courseTest.shownTick() : -1;
    const hearingBefore = hearing();
    try {
      callback(time);
    } finally {
      const to = performance.now();
      const ticked = bench.running !== null && window.courseTest.shownTick() !== tick;
      if (ticked) {
        bench.frameWork.push(to - from);
        bench.frameTicks.push(window.courseTest.shownTick());
        bench.frameAt.push(from - bench.running.sinceNavigation);
      }
      const hearingAfter = hearing();
      if (hearingBefore || hearingAfter) bench.hearingWork.push({ ms: to - from, ticked });
      if (hearingBefore && !hearingAfter) bench.heardAt = to;
    }
  });
  const look = () => {
    const t = window.courseTest;
    if (t && bench.firstPicture === null && t.shownTick() >= 0)
      bench.firstPicture = { sinceNavigation: performance.now(), wallClock: Date.now() };
    if (t && bench.running === null && t.state() === running)
      bench.running = { sinceNavigation: performance.now(), wallClock: Date.now() };
    request(look);
  };
  request(look);
  const keep = (result) => {
    const instance = result.instance || result;
    for (const value of Object.values(instance.exports || {}))
      if (value instanceof WebAssembly.Memory) bench.memory = value;
    return result;
  };
  for (const name of ['instantiate', 'instantiateStreaming']) {
    const original = WebAssembly[name];
    WebAssembly[name] = (...args) => original.apply(WebAssembly, args).then(keep);
  }
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB`;
const milliseconds = (ms) => `${ms.toFixed(1)} ms`;
function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))] : NaN;
}

// The recorder opened on line 2 of lesson 1 once every file is here (the speech model comes
// last), 5 s recorded, then stopped: what the hearing cost the frames.
const recorderTap = steps.find((step) => step.name === 'recorder').tap;
const recordTap = steps.find((step) => step.name === 'recorder recording').tap;
const nextLineTap = [590, 375];
const recordTicks = 125;
async function recordAndHear(page) {
  await waitFor(page, 'every file of the course', () => {
    const p = window.courseTest.progress();
    return p.total > 0 && p.arrived === p.total;
  });
  await waitFor(page, 'the opening over', (tick) => window.courseTest.shownTick() >= tick, restTick);
  await tapStage(page, ...nextLineTap);
  await waitTicks(page, 5, 'line 2 shown');
  const underrunsBefore = await page.evaluate(() => window.courseTest.underruns());
  const opened = await page.evaluate(() => window.__courseBench.frameWork.length);
  await tapStage(page, ...recorderTap);
  await waitTicks(page, 40, 'the recorder open');
  const openWork = await page.evaluate((from) => window.__courseBench.frameWork.slice(from), opened);
  await tapStage(page, ...recordTap);
  await waitTicks(page, recordTicks, 'the recording going on');
  const stoppedAt = await page.evaluate(() => performance.now());
  await tapStage(page, ...recordTap);
  await waitFor(page, 'the recording heard', () => window.__courseBench.heardAt !== null);
  return page.evaluate(({ stoppedAt, underrunsBefore, openWork }) => ({
    hearingWork: window.__courseBench.hearingWork,
    heardIn: window.__courseBench.heardAt - stoppedAt,
    underruns: window.courseTest.underruns() - underrunsBefore,
    openWork,
  }), { stoppedAt, underrunsBefore, openWork });
}

// Every callback while hearing counts, whether it showed a new tick or not (a loop behind the
// sound runs ticks without drawing); the median is also given over those that showed one.
function hearingRows(heard) {
  const work = heard.hearingWork.map((frame) => frame.ms).sort((a, b) => a - b);
  const ticked = heard.hearingWork.filter((frame) => frame.ticked).map((frame) => frame.ms).sort((a, b) => a - b);
  return [
    [`recording heard in (${work.length} callbacks)`, milliseconds(heard.heardIn), ''],
    ['  frame work while hearing, median', milliseconds(percentile(work, 50)), ''],
    [`    of the ${ticked.length} that showed a tick`, milliseconds(percentile(ticked, 50)), ''],
    ['  frame work while hearing, p95', milliseconds(percentile(work, 95)), ''],
    ['  frame work while hearing, longest', milliseconds(work[work.length - 1]), '<= 40 ms'],
    ['  frames over 40 ms while hearing', String(work.filter((ms) => ms > 40).length), '0'],
    ['  underruns from the recorder on', String(heard.underruns), '0'],
    ['longest frame as the recorder opens', milliseconds(Math.max(...heard.openWork)), ''],
  ];
}

// The microphone's sound for --record, written for this run.
const microphone = values.record && mkdtempSync(join(tmpdir(), 'course-bench-'));
const microphoneWav = microphone && join(microphone, `${values.record}.wav`);
if (values.record === 'line') writeSpokenLineWav(resolve(process.env.COURSE_NATIVE || '../../build/course'), microphoneWav);
if (values.record === 'tone') writeToneWav(microphoneWav, { hz: toneHz, seconds: 30 });

const server = await countingServer(site);
const phone = await launchPhone({ microphoneWav });
const { page, cdp } = phone;
await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
await phone.context.addInitScript(measure, courseState.running);
await cdp.send('Performance.enable');
let peakMemory = 0;
const sampleMemory = async () => {
  const { metrics } = await cdp.send('Performance.getMetrics');
  const heap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
  const wasm = await page.evaluate(() => (window.__courseBench?.memory ? window.__courseBench.memory.buffer.byteLength : 0));
  peakMemory = Math.max(peakMemory, heap + wasm);
};
try {
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.__courseBench && window.__courseBench.firstPicture);
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running');
  await waitFor(page, 'the first running frame', () => window.__courseBench.running);
  const { firstPicture, running } = await page.evaluate(() => ({
    firstPicture: window.__courseBench.firstPicture, running: window.__courseBench.running,
  }));
  const heard = values.record ? await recordAndHear(page) : null;
  const until = Date.now() + (values.record ? 0 : playSeconds * 1000);
  while (Date.now() < until) {
    await sampleMemory();
    await page.waitForTimeout(1000);
  }
  await sampleMemory();
  const report = await page.evaluate(() => ({
    underruns: window.courseTest.underruns(),
    soundSeconds: window.courseTest.soundSeconds(),
    tick: window.courseTest.shownTick(),
    frameWork: window.__courseBench.frameWork,
    frameTicks: window.__courseBench.frameTicks,
    frameAt: window.__courseBench.frameAt,
    // The page's own marks of its loading steps, where it has them.
    marks: performance.getEntriesByType('mark').map((m) => `${m.name} ${m.startTime.toFixed(0)} ms`),
  }));
  const work = [...report.frameWork].sort((a, b) => a - b);
  // After the start screen's opening, which runs from the first tap.
  const afterOpening = report.frameWork.filter((ms, i) => report.frameTicks[i] > restTick).sort((a, b) => a - b);
  const rows = [
    ['bytes before the first picture', megabytes(server.bytesBefore(firstPicture.wallClock)), '<= 2 MB'],
    ['bytes before lesson 1 speaks', megabytes(server.bytesBefore(running.wallClock)), '<= 6 MB'],
    ['navigation to first picture', milliseconds(firstPicture.sinceNavigation), '<= 1500 ms'],
    [`frame work, median of ${work.length}`, milliseconds(percentile(work, 50)), '<= 10 ms'],
    ['frame work, 95th percentile', milliseconds(percentile(work, 95)), ''],
    ['frame work, longest', milliseconds(work.length ? work[work.length - 1] : NaN), ''],
    ['frames over the 40 ms budget', String(work.filter((ms) => ms > 40).length), ''],
    ['  after the opening: 95th percentile', milliseconds(percentile(afterOpening, 95)), '<= 10 ms'],
    ['  after the opening: over 40 ms', String(afterOpening.filter((ms) => ms > 40).length), '0'],
    ['peak memory (JS heap + wasm)', megabytes(peakMemory), '<= 200 MB'],
    [values.record ? 'underruns in all' : `underruns in ${playSeconds} s of lesson 1`, String(report.underruns), '0'],
    ['sound played', `${report.soundSeconds.toFixed(1)} s to tick ${report.tick}`, ''],
    ...(heard ? hearingRows(heard) : []),
  ];
  console.log(`bench: Chromium, ${phone.browser.version()}, phone 844x390 at DPR 3, ${slowdown}x CPU slowdown` +
              (values.record ? `, 5 s of ${values.record === 'line' ? 'line 2 spoken' : 'a tone'} recorded and heard` : ''));
  for (const [what, figure, goal] of rows) console.log(`${what.padEnd(38)} ${figure.padStart(22)}  ${goal}`);
  if (report.marks.length) console.log(`the page's marks: ${report.marks.join(', ')}`);
  const over = report.frameWork.flatMap((ms, i) => (ms > 40 ? [`${ms.toFixed(0)} ms at ${(report.frameAt[i] / 1000).toFixed(1)} s`] : []));
  if (over.length) console.log(`frames over the budget, from the course's start: ${over.join(', ')}`);
} finally {
  await phone.browser.close();
  await server.close();
  if (microphone) rmSync(microphone, { recursive: true, force: true });
}
