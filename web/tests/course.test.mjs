// The course's web build in headless Chromium as a phone would run it: the first picture and
// the start screen against the headless course's screenshots of the same ticks, a tap through
// every section, the back gesture, the page hidden and shown, and a reload offline from the
// service worker. Each step waits on what the course shows or reports, never for a set time.
//   COURSE_SITE      the built site folder (build-web/site)
//   COURSE_NATIVE    the desktop's course, for the headless screenshots (build/course)
//   COURSE_BROWSER_OUT  where the phone's screenshots and any failing frames go
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { nativeShots } from './support/native.mjs';
import { compareImages, decodePng } from './support/png.mjs';
import {
  canvasSize, courseState, keepScreenshot, launchPhone, shownFrame, stageRectOnCanvas, tapStage,
  waitFor, waitForPicture, waitForState, waitTicks,
} from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import {
  emptyPoint, headlessPrints, headlessScript, restTick, steps, toneHz,
} from './tap_through.mjs';
import { writeToneWav } from './support/tone.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));


let server, phone, page;

// The tests are one learner's visit in order: after a failure the later steps would only time
// out on what it left behind, so they are skipped.
let brokenAt = null;
function inOrder(name, body) {
  return async (t) => {
    if (brokenAt) return t.skip(`"${brokenAt}" failed before it`);
    try {
      await body(t);
    } catch (error) {
      brokenAt = name;
      throw error;
    }
  };
}
function visitTest(name, body) {
  test(name, inOrder(name, body));
}

before(async () => {
  const work = mkdtempSync(join(tmpdir(), 'course-browser-'));
  const microphoneWav = join(work, 'tone.wav');
  writeToneWav(microphoneWav, { hz: toneHz, seconds: 10 });
  server = await serveSite(site);
  phone = await launchPhone({ microphoneWav });
  page = phone.page;
});

after(async () => {
  if (phone) await phone.browser.close();
  if (server) await server.close();
  if (phone && phone.problems.length) console.log(`the page reported:\n${phone.problems.join('\n')}`);
});

visitTest('the first picture equals the headless course\'s picture of its tick', async () => {
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  const first = await shownFrame(page);
  await keepScreenshot(page, '01_first_picture');
  const size = await canvasSize(page);
  const reference = nativeShots(native, [`tick ${first.tick}`, 'shot first'], { size }).first;
  const diff = compareImages(decodePng(first.png), reference.image, { tolerance: 2 });
  assert.equal(diff.differing, 0, `tick ${first.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
});

visitTest('after the first tap the course runs, and its start screen equals the headless one', async () => {
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
  await waitFor(page, `tick ${restTick}, the start screen at rest`,
                (tick) => window.courseTest.shownTick() >= tick, restTick);
  const frame = await shownFrame(page);
  await keepScreenshot(page, '02_start_screen');
  const reference = nativeShots(native, [`tick ${frame.tick}`, 'shot start'], { size: await canvasSize(page) }).start;
  const diff = compareImages(decodePng(frame.png), reference.image, { tolerance: 2 });
  assert.equal(diff.differing, 0, `tick ${frame.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
});

// The loudest pitch in what the page sends to the speakers, read over `samples` frames.
async function loudestPitches(samples) {
  return page.evaluate(async (count) => {
    const analyser = window.__courseAnalyser;
    if (!analyser) return { error: 'nothing is connected to the speakers' };
    const bins = new Float32Array(analyser.frequencyBinCount);
    const hzPerBin = analyser.context.sampleRate / analyser.fftSize;
    const pitches = [];
    for (let i = 0; i < count; ++i) {
      await new Promise((done) => setTimeout(done, 100));
      analyser.getFloatFrequencyData(bins);
      let best = 1;
      for (let b = 2; b < bins.length; ++b) if (bins[b] > bins[best]) best = b;
      if (bins[best] > -70) pitches.push(Math.round(best * hzPerBin));
    }
    return { pitches };
  }, samples);
}

visitTest('a tap through every section', async (t) => {
  const pictures = nativeShots(native, headlessScript(), { prints: headlessPrints, size: await canvasSize(page) });
  for (const [i, step] of steps.entries()) {
    await t.test(step.name, inOrder(step.name, async (st) => {
      const tapTick = await page.evaluate(() => window.courseTest.shownTick());
      if (step.tap) await tapStage(page, ...step.tap);
      if (step.type) await page.keyboard.type(step.type);
      if (step.focusesInput)
        await waitFor(page, 'a text input focused for the on-screen keyboard',
                      () => document.activeElement && document.activeElement.tagName === 'INPUT');
      if (step.recordTicks) await waitTicks(page, step.recordTicks, 'the recording going on');
      if (step.listen) {
        await tapStage(page, ...step.listen);
        const heard = await loudestPitches(30);
        assert.ok(!heard.error, heard.error);
        const atTone = heard.pitches.filter((hz) => Math.abs(hz - toneHz) <= toneHz * 0.015);
        st.diagnostic(`loudest pitches heard: ${heard.pitches.join(', ')} Hz`);
        assert.ok(atTone.length >= 5,
                  `the recording played back at ${toneHz} Hz; the loudest pitches heard: ${heard.pitches.join(', ')}`);
      }
      if (step.region) {
        // Not before as many ticks from the tap as the headless course took: a panel can look
        // done while its opening still runs, deaf to taps.
        const picture = pictures[`step${i}`];
        const tapped = pictures[`step${i}.tap`];
        if (tapped) {
          await waitFor(page, `${picture.tick - tapped.tick} ticks after the tap`,
                        (until) => window.courseTest.shownTick() >= until,
                        tapTick + picture.tick - tapped.tick, step.timeout);
        }
        const { diff } = await waitForPicture(page, step.name, picture, { rect: step.region, timeout: step.timeout });
        st.diagnostic(`${diff.differing} of ${diff.total} pixels differ, by up to ${diff.maxDelta}`);
      }
      await keepScreenshot(page, `03_${String(i).padStart(2, '0')}_${step.name.replace(/ /g, '_')}`);
      assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
    }));
  }
});

// Back leaves the course open and its screen as it was: the toolbar and the section buttons
// are held against themselves from before.
const unchangedByBack = [
  { x: 0, y: 0, width: 1280, height: 84 },
  { x: 690, y: 520, width: 544, height: 124 },
];

// The page's address without its fragment, which a history entry of the page's own may change.
const pageAddress = () => { const url = new URL(page.url()); return url.origin + url.pathname + url.search; };

visitTest('the back gesture stays in the course', async () => {
  const address = pageAddress();
  const before = decodePng((await shownFrame(page)).png);
  for (const time of ['first', 'second']) {
    await page.goBack({ waitUntil: 'commit' }).catch(() => {});
    await waitTicks(page, 25, `the course going on after the ${time} back`);
    assert.equal(pageAddress(), address, `the ${time} back left the course's page`);
    assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
    const after = decodePng((await shownFrame(page)).png);
    for (const rect of unchangedByBack) {
      const diff = compareImages(after, before, { rect: await stageRectOnCanvas(page, rect) });
      assert.equal(diff.differing, 0, `the ${time} back changed the screen in ${JSON.stringify(rect)}`);
    }
  }
  await keepScreenshot(page, '04_after_back');
});

// Headless Chromium keeps every page visible, whatever has the front: the page is told it is
// hidden and shown the way a phone tells it, by its visibility and the event.
async function setVisibility(state) {
  await page.evaluate((visibility) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => visibility === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

visitTest('the page hidden and shown again goes on running', async () => {
  await setVisibility('hidden');
  await waitTicks(page, 10, 'ten frames while hidden');
  await setVisibility('visible');
  await waitTicks(page, 25, 'the course going on after it was shown again');
  assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  await keepScreenshot(page, '05_shown_again');
});

visitTest('offline, a reload starts the course from the service worker', async () => {
  await waitFor(page, 'every file of the course arrived', () => {
    const p = window.courseTest.progress();
    return p.total > 0 && p.arrived === p.total;
  });
  await waitFor(page, 'the service worker keeping the course', () => window.courseTest.offlineReady());
  await phone.context.setOffline(true);
  try {
    await page.reload();
    await waitFor(page, 'the first picture, offline', () => window.courseTest && window.courseTest.shownTick() >= 0);
    await tapStage(page, ...emptyPoint);
    await waitForState(page, courseState.running, 'the course running offline');
    await waitTicks(page, 50, 'the course going on offline');
    await keepScreenshot(page, '06_offline');
  } finally {
    await phone.context.setOffline(false);
  }
});
