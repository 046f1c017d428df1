// What holds the page's main thread while the course loads and plays: every task over 50 ms
// (the browser's long tasks) from the first tap until the bundle is all here and `--seconds`
// more, with the files that arrived around each, the course's underruns, and the time the
// course spent checking the files that arrived, and where the main thread spent its time; on a
// first visit, then on a start from the service worker's cache. A tool, for finding what makes
// the sound run dry while the bundle arrives:
//   node web/tests/long_tasks.mjs [--seconds N] [--slowdown N]   (COURSE_SITE as for the tests;
//   the processor slowed 4 times by default, as the phone of the tests)
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { courseState, cpuSlowdown, launchPhone, tapStage, waitFor, waitForState } from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import { emptyPoint } from './tap_through.mjs';

// The self time of each function in a DevTools profile, the most first (idle left out).
function selfTimes(profile) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const times = new Map();
  for (let i = 0; i < profile.samples.length; ++i) {
    const node = byId.get(profile.samples[i]);
    const { functionName, url, lineNumber } = node.callFrame;
    if (functionName === '(idle)' || functionName === '(program)') continue;
    const name = `${functionName || '(anonymous)'} ${url.split('/').pop()}:${lineNumber + 1}`;
    times.set(name, (times.get(name) || 0) + (profile.timeDeltas[i] || 0) / 1000);
  }
  return [...times].sort((a, b) => b[1] - a[1]);
}

// Starts the course on `page` (just opened), and reports what held the main thread from the
// tap until every file is here and `seconds` more.
async function measureLoad(page, cdp, seconds) {
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
  const tapped = await page.evaluate(() => performance.now());
  await waitFor(page, 'every file here', () => {
    const p = window.courseTest.progress();
    return p.arrived >= p.total;
  });
  const { profile } = await cdp.send('Profiler.stop');
  const loaded = await page.evaluate(() => performance.now());
  await page.waitForTimeout(seconds * 1000);
  await waitFor(page, 'the course kept offline', () => window.courseTest.offlineReady());
  const report = await page.evaluate(() => ({
    tasks: window.__longTasks,
    checks: window.__checks,
    underruns: window.courseTest.underruns(),
    files: performance.getEntriesByType('resource')
      .filter((entry) => entry.name.includes('/bundle/'))
      .map((entry) => [entry.responseEnd, new URL(entry.name).pathname.replace(/^\/bundle\//, '')]),
    now: performance.now(),
  }));
  const at = (ms) => `${((ms - tapped) / 1000).toFixed(1)} s`;
  console.log(`tap at 0 s; every file here at ${at(loaded)}; underruns ${report.underruns}`);
  const after = report.tasks.filter(([start]) => start >= tapped);
  console.log(`long tasks after the tap: ${after.length}, ` +
              `${after.filter(([start]) => start < loaded).length} of them during the download`);
  for (const [start, duration] of after) {
    const near = report.files.filter(([end]) => end >= start - 200 && end <= start + duration).map(([, p]) => p);
    console.log(`  ${at(start)}: ${duration.toFixed(0)} ms${near.length ? ` (arrived: ${near.join(', ')})` : ''}`);
  }
  const checks = report.checks.filter(([start]) => start >= tapped).sort((a, b) => b[1] - a[1]);
  const total = checks.reduce((sum, [, ms]) => sum + ms, 0);
  console.log(`file checks after the tap: ${checks.length}, ${total.toFixed(0)} ms in all; the longest:`);
  for (const [start, ms, path] of checks.slice(0, 8)) console.log(`  ${at(start)}: ${ms.toFixed(0)} ms ${path}`);
  console.log('where the main thread was, tap to every file here (self time, the most):');
  for (const [name, ms] of selfTimes(profile).slice(0, 15)) console.log(`  ${ms.toFixed(0)} ms ${name}`);
}

async function main(argv) {
  let seconds = 30;
  let slowdown = cpuSlowdown;
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--seconds') seconds = Number(argv[i + 1]);
    else if (argv[i] === '--slowdown') slowdown = Number(argv[i + 1]);
    else {
      console.error('usage: long_tasks.mjs [--seconds N] [--slowdown N]');
      process.exit(2);
    }
  }
  const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
  const server = await serveSite(resolve(process.env.COURSE_SITE || join(top, 'build-web/site')));
  const phone = await launchPhone();
  const { page, cdp } = phone;
  try {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
    await page.addInitScript(() => {
      window.__longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.__longTasks.push([entry.startTime, entry.duration]);
      }).observe({ type: 'longtask', buffered: true });
      // Each call of the course's check of an arrived file, timed.
      window.__checks = [];
      const wrap = (course) => {
        const cwrap = course.cwrap;
        course.cwrap = (name, ...rest) => {
          const fn = cwrap(name, ...rest);
          if (name !== 'course_file_arrived') return fn;
          return (path) => {
            const from = performance.now();
            const answer = fn(path);
            window.__checks.push([from, performance.now() - from, path]);
            return answer;
          };
        };
        return course;
      };
      let create;
      Object.defineProperty(window, 'createCourse', {
        configurable: true,
        get: () => create && ((options) => create(options).then(wrap)),
        set: (value) => { create = value; },
      });
    });
    // The first visit, from the server; then a start with the service worker's cache.
    for (const visit of ['first visit', 'from the service worker']) {
      if (visit === 'first visit') await page.goto(server.url);
      else await page.reload();
      console.log(`-- ${visit}`);
      await measureLoad(page, cdp, seconds);
    }
  } finally {
    await phone.browser.close();
    await server.close();
  }
}

await main(process.argv.slice(2));
