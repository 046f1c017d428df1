// Random use of the web course, as a restless learner would: taps anywhere, drags, the back
// gesture, the page hidden and shown, keys, in an order drawn from a seed; every few seconds the
// course's ticks, underruns and memory are read. A short run is one of the browser tests
// (faults.test.mjs); a long one is a tool:
//   node web/tests/random_use.mjs [--minutes N] [--seed N]   (COURSE_SITE as for the tests)
// It prints the figures: events, minutes, page errors, memory at start and end, and the ticks
// a second over time.
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { courseState, launchPhone, stageToClient, tapStage, waitFor, waitForState } from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import { emptyPoint } from './tap_through.mjs';

// A small seeded generator (mulberry32): the same seed, the same events.
function generator(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Headless Chromium keeps a page visible: it is told so as a phone tells it.
async function setVisibility(page, visibility) {
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => state === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, visibility);
}

async function drag(cdp, page, from, to, steps) {
  const a = await stageToClient(page, ...from);
  const b = await stageToClient(page, ...to);
  const point = (t) => [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= steps; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / steps) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

const KEYS = ['Escape', 'Enter', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', ' ', 'Tab', 'a', 'Backspace'];

// One random event; returns its kind.
async function randomEvent(phone, random) {
  const { page, cdp } = phone;
  const point = () => [Math.floor(random() * 1280), Math.floor(random() * 720)];
  const roll = random();
  if (roll < 0.6) {
    await tapStage(page, ...point());
    return 'tap';
  }
  if (roll < 0.75) {
    await drag(cdp, page, point(), point(), 2 + Math.floor(random() * 8));
    return 'drag';
  }
  if (roll < 0.85) {
    await page.keyboard.press(KEYS[Math.floor(random() * KEYS.length)]);
    return 'key';
  }
  if (roll < 0.93) {
    await page.goBack({ waitUntil: 'commit', timeout: 5000 }).catch(() => {});
    return 'back';
  }
  await setVisibility(page, 'hidden');
  await page.waitForTimeout(200 + Math.floor(random() * 1500));
  await setVisibility(page, 'visible');
  return 'hide and show';
}

const sample = (page) => page.evaluate(() => ({
  tick: window.courseTest.shownTick(),
  state: window.courseTest.state(),
  underruns: window.courseTest.underruns(),
  memory: window.courseTest.memory(),
  heap: performance.memory ? performance.memory.usedJSHeapSize : 0,
  at: performance.now(),
}));

// Starts the course at `url` on `phone` and uses it at random for `seconds`, reading the
// figures every `everySeconds`. A course that ends (its exit was tapped) is started again.
export async function useAtRandom(phone, url, { seconds, seed = 1, everySeconds = 5, log = () => {} }) {
  const { page } = phone;
  const random = generator(seed);
  const start = async () => {
    await page.goto(url);
    await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
    await tapStage(page, ...emptyPoint);
    await waitForState(page, courseState.running, 'the course running after the first tap');
  };
  await start();
  const events = {};
  const samples = [await sample(page)];
  const ends = Date.now() + seconds * 1000;
  let nextSample = Date.now() + everySeconds * 1000;
  let restarts = 0;
  while (Date.now() < ends) {
    const kind = await randomEvent(phone, random);
    events[kind] = (events[kind] || 0) + 1;
    await page.waitForTimeout(50 + Math.floor(random() * 400));
    if (Date.now() < nextSample) continue;
    nextSample += everySeconds * 1000;
    // A back past the course's own history leaves the page: it is opened again.
    const now = page.url().startsWith(url) ? await sample(page) : { state: courseState.ended };
    if (now.state === courseState.ended) {
      ++restarts;
      await start();
      samples.push({ ...(await sample(page)), restarted: true });
      continue;
    }
    samples.push(now);
    const last = samples[samples.length - 2];
    log(`${((now.at - samples[0].at) / 60000).toFixed(1)} min: ` +
        `${((now.tick - last.tick) / ((now.at - last.at) / 1000)).toFixed(1)} ticks/s, ` +
        `memory ${(now.memory / 1048576).toFixed(0)} MB, underruns ${now.underruns}`);
  }
  return { events, samples, restarts, problems: phone.problems.slice() };
}

// The ticks a second between samples, leaving out spans across a restart.
export function ticksPerSecond(samples) {
  const rates = [];
  for (let i = 1; i < samples.length; ++i) {
    if (samples[i].restarted) continue;
    rates.push((samples[i].tick - samples[i - 1].tick) / ((samples[i].at - samples[i - 1].at) / 1000));
  }
  return rates;
}

// The underruns over every start of the course in a run: each start counts its own, up to the
// last sample before the next start.
export function underrunsOver(samples) {
  let total = 0;
  for (let i = 0; i < samples.length; ++i) {
    const next = samples[i + 1];
    if (!next || next.restarted) total += samples[i].underruns || 0;
  }
  return total;
}

async function main(argv) {
  let minutes = 15;
  let seed = 1;
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--minutes') minutes = Number(argv[i + 1]);
    else if (argv[i] === '--seed') seed = Number(argv[i + 1]);
    else {
      console.error('usage: random_use.mjs [--minutes N] [--seed N]');
      process.exit(2);
    }
  }
  const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
  const server = await serveSite(resolve(process.env.COURSE_SITE || join(top, 'build-web/site')));
  const phone = await launchPhone();
  try {
    const run = await useAtRandom(phone, server.url, {
      seconds: minutes * 60, seed, everySeconds: 30, log: (line) => console.log(line),
    });
    const first = run.samples[0];
    const last = run.samples[run.samples.length - 1];
    const total = Object.values(run.events).reduce((a, b) => a + b, 0);
    const rates = ticksPerSecond(run.samples);
    console.log(`events: ${total} (${Object.entries(run.events).map(([k, n]) => `${k} ${n}`).join(', ')})`);
    console.log(`minutes: ${((last.at - first.at) / 60000).toFixed(1)}, restarts after the course ended: ${run.restarts}`);
    console.log(`page errors: ${run.problems.filter((p) => p.startsWith('page error')).length}; ` +
                `console errors: ${run.problems.filter((p) => p.startsWith('console')).length}`);
    for (const problem of run.problems.slice(0, 10)) console.log(`  ${problem}`);
    console.log(`memory: ${(first.memory / 1048576).toFixed(0)} MB at start, ${(last.memory / 1048576).toFixed(0)} MB at the end; ` +
                `JS heap ${(first.heap / 1048576).toFixed(0)} -> ${(last.heap / 1048576).toFixed(0)} MB`);
    console.log(`underruns: ${underrunsOver(run.samples)} (each start of the course counts from 0)`);
    console.log(`ticks a second, every 30 s: ${rates.map((r) => r.toFixed(1)).join(' ')}`);
  } finally {
    await phone.browser.close();
    await server.close();
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) await main(process.argv.slice(2));
