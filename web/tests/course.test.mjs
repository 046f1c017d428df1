// The course's web build as a phone would run it, in each engine (Chromium, Firefox, WebKit:
// COURSE_ENGINES picks some): the first picture and the start screen against the headless
// course's screenshots of the same ticks, the sound held until the first tap, a tap through
// every section (the quiz answered, the recorder's tone played back at its pitch), the back
// gesture, the page hidden and shown, and a reload offline from the service worker. Each step
// waits on what the course shows or reports, never for a set time; the page is watched without
// giving it a user gesture, so only the test's own taps count as the learner's.
//   COURSE_SITE      the built site folder (build-web/site)
//   COURSE_NATIVE    the desktop's course, for the headless screenshots (build/course)
//   COURSE_BROWSER_OUT  where the phone's screenshots and any failing frames go
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { enginesToTest, openEngine } from './support/engine.mjs';
import { nativeShots } from './support/native.mjs';
import { compareImages, decodePng } from './support/png.mjs';
import {
  courseState, keepScreenshot, shotSize, shownFrame, stageRectOnCanvas, tapStage, waitFor,
  waitForPicture, waitTicks,
} from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import {
  emptyPoint, headlessPrints, headlessScript, restTick, shortTour, steps,
} from './tap_through.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));

// Chromium, whose processor is slowed to a phone's, takes the whole tour; the others leave
// out the step that waits minutes for a narration.
const tourIn = (engine) => (engine === 'chromium' ? steps : shortTour);

for (const engine of enginesToTest()) describe(engine, () => visit(engine, tourIn(engine)));

// The visit's tests in one engine, in order, sharing the engine's page (`v.phone`) and the
// site's server.
function visit(engine, tour) {
  const v = { engine, tour, server: null, phone: null, first: null };
  // The tests are one learner's visit in order: after a failure the later steps would only
  // time out on what it left behind, so they are skipped.
  let brokenAt = null;
  v.inOrder = (name, body) => async (t) => {
    if (brokenAt) return t.skip(`"${brokenAt}" failed before it`);
    try {
      await body(t);
    } catch (error) {
      brokenAt = name;
      throw error;
    }
  };
  v.test = (name, body) => test(name, v.inOrder(name, body));
  v.keep = (name) => keepScreenshot(v.phone, `${engine}/${name}`);
  v.state = () => v.phone.evaluate(() => window.courseTest.state());

  before(async () => {
    v.server = await serveSite(site);
    v.phone = await openEngine(engine);
  });

  after(async () => {
    const problems = v.phone ? await v.phone.problems().catch((error) => [error.message]) : [];
    if (v.phone) await v.phone.close();
    if (v.server) await v.server.close();
    if (problems.length) console.log(`${engine}: the page reported:\n${problems.join('\n')}`);
  });

  startTests(v);
  tourTests(v);
  leavingTests(v);
}

// The first picture, the sound held until the first tap, and the start screen after it.
function startTests(v) {
  v.test('the first picture equals the headless course\'s picture of its tick', async (t) => {
    await v.phone.goto(v.server.url);
    await waitFor(v.phone, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
    t.diagnostic(`the module: ${(await v.phone.evaluate(() => window.courseTest.module())).program}`);
    v.first = await shownFrame(v.phone);
    await v.keep('01_first_picture');
    const reference = nativeShots(native, [`tick ${v.first.tick}`, 'shot first'], { size: await shotSize(v.phone) }).first;
    const diff = compareImages(decodePng(v.first.png), reference.image, { tolerance: 2 });
    assert.ok(diff.sameSize, 'the headless picture is drawn at the canvas\'s size');
    assert.equal(diff.differing, 0, `tick ${v.first.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  });

  // Each engine holds the sound until the learner's first tap, as phones do (Firefox as on
  // Android, by its prefs).
  v.test('before any tap the sound waits and the page asks for a tap', async () => {
    await waitFor(v.phone, '"Tap to start"', () => document.getElementById('welcome-text').textContent === 'Tap to start');
    const held = await v.phone.evaluate(() => ({
      tick: window.courseTest.shownTick(),
      sound: window.__courseAnalyser ? window.__courseAnalyser.context.state : 'nothing connected to the speakers',
      activated: navigator.userActivation ? navigator.userActivation.hasBeenActive : 'unknown',
    }));
    assert.notEqual(held.activated, true, 'watching the page gave it a user gesture');
    assert.equal(held.tick, v.first.tick, 'the course moved on before the learner tapped');
    assert.equal(held.sound, 'suspended', 'the sound waits for the learner\'s tap');
  });

  v.test('after the first tap the sound runs, and the start screen equals the headless one', async () => {
    await v.phone.evaluate(() => addEventListener('pointerdown', (event) => { window.__firstPointer = event.pointerType; },
                                                { capture: true, once: true }));
    await tapStage(v.phone, ...emptyPoint);
    assert.equal(await v.phone.evaluate(() => window.__firstPointer), v.phone.traits.touch ? 'touch' : 'mouse',
                 'the tap came as the engine\'s driver sends it');
    await waitFor(v.phone, 'the sound running after the first tap',
                  () => window.__courseAnalyser && window.__courseAnalyser.context.state === 'running');
    // The course asks for full screen on the first tap; an engine that refuses it headless
    // leaves the course in the page.
    if (v.phone.traits.fullScreen)
      await waitFor(v.phone, 'full screen after the first tap', () => document.fullscreenElement !== null);
    await waitFor(v.phone, `tick ${restTick}, the start screen at rest`,
                  (tick) => window.courseTest.shownTick() >= tick, restTick);
    const frame = await shownFrame(v.phone);
    await v.keep('02_start_screen');
    const reference = nativeShots(native, [`tick ${frame.tick}`, 'shot start'], { size: await shotSize(v.phone) }).start;
    const diff = compareImages(decodePng(frame.png), reference.image, { tolerance: 2 });
    assert.equal(diff.differing, 0, `tick ${frame.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  });

  v.test('the course selects nothing, pans nothing and opens no menu', async () => {
    // The page's body holds what its children take after it (an engine may still say 'auto'
    // of the canvas itself); a canvas's touches are its own.
    const still = await v.phone.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const page = getComputedStyle(document.body);
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      canvas.dispatchEvent(menu);
      return {
        select: page.userSelect || page.webkitUserSelect,
        touch: getComputedStyle(canvas).touchAction,
        callout: page.webkitTouchCallout === undefined ? 'none' : page.webkitTouchCallout,
        menu: menu.defaultPrevented,
      };
    });
    assert.deepEqual(still, { select: 'none', touch: 'none', callout: 'none', menu: true });
  });
}

// Every section in turn, each against the headless course's picture after the same taps.
function tourTests(v) {
  v.test('a tap through every section', async (t) => {
    const pictures = nativeShots(native, headlessScript(v.tour), { prints: headlessPrints, size: await shotSize(v.phone) });
    for (const [i, step] of v.tour.entries()) {
      await t.test(step.name, v.inOrder(step.name, async (st) => {
        await tourStep(v.phone, step, pictures[`step${i}`], pictures[`step${i}.tap`], st);
        await v.keep(`03_${String(i).padStart(2, '0')}_${step.name.replace(/ /g, '_')}`);
        assert.equal(await v.state(), courseState.running);
      }));
    }
  });
}

// Back, the page hidden and shown, and a reload with the server gone.
function leavingTests(v) {
  v.test('the back gesture stays in the course', async () => {
    const address = () => v.phone.evaluate(() => location.origin + location.pathname + location.search);
    const was = await address();
    const before = decodePng((await shownFrame(v.phone)).png);
    for (const time of ['first', 'second']) {
      await v.phone.back();
      await waitTicks(v.phone, 25, `the course going on after the ${time} back`);
      assert.equal(await address(), was, `the ${time} back left the course's page`);
      assert.equal(await v.state(), courseState.running);
      const after = decodePng((await shownFrame(v.phone)).png);
      for (const rect of unchangedByBack) {
        const diff = compareImages(after, before, { rect: await stageRectOnCanvas(v.phone, rect) });
        assert.equal(diff.differing, 0, `the ${time} back changed the screen in ${JSON.stringify(rect)}`);
      }
    }
    await v.keep('04_after_back');
  });

  v.test('the page hidden and shown again goes on running', async () => {
    await setVisibility(v.phone, 'hidden');
    await waitTicks(v.phone, 10, 'ten frames while hidden');
    await setVisibility(v.phone, 'visible');
    await waitTicks(v.phone, 25, 'the course going on after it was shown again');
    assert.equal(await v.state(), courseState.running);
    await v.keep('05_shown_again');
  });

  v.test('with the server gone, a reload starts the course from the service worker', async () => {
    await waitFor(v.phone, 'every file of the course arrived', () => {
      const p = window.courseTest.progress();
      return p.total > 0 && p.arrived === p.total;
    });
    await waitFor(v.phone, 'the service worker keeping the course', () => window.courseTest.offlineReady());
    await v.server.stop();
    try {
      await v.phone.reload();
      await waitFor(v.phone, 'the first picture, offline', () => window.courseTest && window.courseTest.shownTick() >= 0);
      await tapStage(v.phone, ...emptyPoint);
      await waitTicks(v.phone, 50, 'the course going on offline');
      await v.keep('06_offline');
    } finally {
      await v.server.start();
    }
  });
}

// One step of the tour: its tap or keys, then what it is about: the input field focused for
// the on-screen keyboard, the recording going on, the recording heard back at the
// microphone's pitch, the stage's region equal to the headless course's picture.
async function tourStep(phone, step, picture, tapped, st) {
  const tapTick = await phone.evaluate(() => window.courseTest.shownTick());
  if (step.tap) await tapStage(phone, ...step.tap);
  if (step.type) await phone.type(step.type);
  if (step.focusesInput)
    await waitFor(phone, 'a text input focused for the on-screen keyboard',
                  () => document.activeElement && document.activeElement.tagName === 'INPUT');
  if (step.recordTicks) await waitTicks(phone, step.recordTicks, 'the recording going on');
  if (step.listen) {
    await tapStage(phone, ...step.listen);
    const hz = phone.traits.microphoneHz;
    const heard = await loudestPitches(phone, 30);
    assert.ok(!heard.error, heard.error);
    const atTone = heard.pitches.filter((pitch) => Math.abs(pitch - hz) <= hz * 0.015);
    st.diagnostic(`loudest pitches heard: ${heard.pitches.join(', ')} Hz`);
    assert.ok(atTone.length >= 5,
              `the recording played back at ${hz} Hz; the loudest pitches heard: ${heard.pitches.join(', ')}`);
  }
  if (!step.region) return;
  // Not before as many ticks from the tap as the headless course took: a panel can look done
  // while its opening still runs, deaf to taps.
  if (tapped) {
    await waitFor(phone, `${picture.tick - tapped.tick} ticks after the tap`,
                  (until) => window.courseTest.shownTick() >= until,
                  tapTick + picture.tick - tapped.tick, step.timeout);
  }
  const { diff } = await waitForPicture(phone, `${phone.name} ${step.name}`, picture,
                                        { rect: step.region, timeout: step.timeout });
  st.diagnostic(`${diff.differing} of ${diff.total} pixels differ, by up to ${diff.maxDelta}`);
}

// The loudest pitch in what the page sends to the speakers, read over `samples` tenths of a
// second.
function loudestPitches(phone, samples) {
  return phone.evaluate(async (count) => {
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

// Back leaves the course open and its screen as it was: the toolbar and the section buttons
// are held against themselves from before.
const unchangedByBack = [
  { x: 0, y: 0, width: 1280, height: 84 },
  { x: 690, y: 520, width: 544, height: 124 },
];

// A headless browser keeps every page visible, whatever has the front: the page is told it is
// hidden and shown the way a phone tells it, by its visibility and the event.
function setVisibility(phone, state) {
  return phone.evaluate((visibility) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => visibility === 'hidden' });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}
