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
//   node bench.mjs [--seconds N] [--slowdown N]
// lesson 1 played N seconds (default 60; 600 for ten minutes), the processor slowed N times
// (default 4, a mid-range phone; 6 to 8 for a low-cost one).
import { parseArgs } from 'node:util';
import { resolve } from 'node:path';
import { createRequire } from 'node:module';
import { cpuSlowdown, launchPhone, tapStage, waitFor, courseState, waitForState } from './support/phone.mjs';
import { emptyPoint, restTick } from './tap_through.mjs';

const { values } = parseArgs({
  options: { seconds: { type: 'string', default: '60' }, slowdown: { type: 'string', default: String(cpuSlowdown) } },
});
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
// (each animation frame looks), every animation-frame callback timed, the WebAssembly memory.
function measure(running) {
  const bench = (window.__courseBench = {
    frameWork: [], frameTicks: [], frameAt: [], firstPicture: null, running: null, memory: null,
  });
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const from = performance.now();
    const tick = window.courseTest ? window.courseTest.shownTick() : -1;
    try {
      callback(time);
    } finally {
      if (bench.running !== null && window.courseTest.shownTick() !== tick) {
        bench.frameWork.push(performance.now() - from);
        bench.frameTicks.push(window.courseTest.shownTick());
        bench.frameAt.push(from - bench.running.sinceNavigation);
      }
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

const server = await countingServer(site);
const phone = await launchPhone();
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
  const { firstPicture, running } = await page.evaluate(() => window.__courseBench);
  const until = Date.now() + playSeconds * 1000;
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
    [`underruns in ${playSeconds} s of lesson 1`, String(report.underruns), '0'],
    ['sound played', `${report.soundSeconds.toFixed(1)} s to tick ${report.tick}`, ''],
  ];
  console.log(`bench: Chromium, ${phone.browser.version()}, phone 844x390 at DPR 3, ${slowdown}x CPU slowdown`);
  for (const [what, figure, goal] of rows) console.log(`${what.padEnd(38)} ${figure.padStart(22)}  ${goal}`);
  if (report.marks.length) console.log(`the page's marks: ${report.marks.join(', ')}`);
  const over = report.frameWork.flatMap((ms, i) => (ms > 40 ? [`${ms.toFixed(0)} ms at ${(report.frameAt[i] / 1000).toFixed(1)} s`] : []));
  if (over.length) console.log(`frames over the budget, from the course's start: ${over.join(', ')}`);
} finally {
  await phone.browser.close();
  await server.close();
}
