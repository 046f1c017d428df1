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

function visit(engine, tour) {
  let server, phone;
  // The tests are one learner's visit in order: after a failure the later steps would only
  // time out on what it left behind, so they are skipped.
  let brokenAt = null;
  const inOrder = (name, body) => async (t) => {
    if (brokenAt) return t.skip(`"${brokenAt}" failed before it`);
    try {
      await body(t);
    } catch (error) {
      brokenAt = name;
      throw error;
    }
  };
  const visitTest = (name, body) => test(name, inOrder(name, body));
  const keep = (name) => keepScreenshot(phone, `${engine}/${name}`);
  const state = () => phone.evaluate(() => window.courseTest.state());

  before(async () => {
    server = await serveSite(site);
    phone = await openEngine(engine);
  });

  after(async () => {
    const problems = phone ? await phone.problems().catch((error) => [error.message]) : [];
    if (phone) await phone.close();
    if (server) await server.close();
    if (problems.length) console.log(`${engine}: the page reported:\n${problems.join('\n')}`);
  });

  let first;
  visitTest('the first picture equals the headless course\'s picture of its tick', async () => {
    await phone.goto(server.url);
    await waitFor(phone, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
    first = await shownFrame(phone);
    await keep('01_first_picture');
    const reference = nativeShots(native, [`tick ${first.tick}`, 'shot first'], { size: await shotSize(phone) }).first;
    const diff = compareImages(decodePng(first.png), reference.image, { tolerance: 2 });
    assert.ok(diff.sameSize, 'the headless picture is drawn at the canvas\'s size');
    assert.equal(diff.differing, 0, `tick ${first.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  });

  // Each engine holds the sound until the learner's first tap, as phones do (Firefox as on
  // Android, by its prefs).
  visitTest('before any tap the sound waits and the page asks for a tap', async () => {
    await waitFor(phone, '"Tap to start"', () => document.getElementById('welcome-text').textContent === 'Tap to start');
    const held = await phone.evaluate(() => ({
      tick: window.courseTest.shownTick(),
      sound: window.__courseAnalyser ? window.__courseAnalyser.context.state : 'no sound yet',
      activated: navigator.userActivation ? navigator.userActivation.hasBeenActive : 'unknown',
    }));
    assert.notEqual(held.activated, true, 'watching the page gave it a user gesture');
    assert.equal(held.tick, first.tick, 'the course moved on before the learner tapped');
    assert.notEqual(held.sound, 'running', 'the sound runs before the learner tapped');
  });

  visitTest('after the first tap the sound runs, and the start screen equals the headless one', async () => {
    await phone.evaluate(() => addEventListener('pointerdown', (event) => { window.__firstPointer = event.pointerType; },
                                                { capture: true, once: true }));
    await tapStage(phone, ...emptyPoint);
    assert.equal(await phone.evaluate(() => window.__firstPointer), phone.traits.touch ? 'touch' : 'mouse',
                 'the tap came as the engine\'s driver sends it');
    await waitFor(phone, 'the sound running after the first tap',
                  () => window.__courseAnalyser && window.__courseAnalyser.context.state === 'running');
    // The course asks for full screen on the first tap; an engine that refuses it headless
    // leaves the course in the page.
    if (phone.traits.fullScreen)
      await waitFor(phone, 'full screen after the first tap', () => document.fullscreenElement !== null);
    await waitFor(phone, `tick ${restTick}, the start screen at rest`,
                  (tick) => window.courseTest.shownTick() >= tick, restTick);
    const frame = await shownFrame(phone);
    await keep('02_start_screen');
    const reference = nativeShots(native, [`tick ${frame.tick}`, 'shot start'], { size: await shotSize(phone) }).start;
    const diff = compareImages(decodePng(frame.png), reference.image, { tolerance: 2 });
    assert.equal(diff.differing, 0, `tick ${frame.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  });

  visitTest('a tap through every section', async (t) => {
    const pictures = nativeShots(native, headlessScript(tour), { prints: headlessPrints, size: await shotSize(phone) });
    for (const [i, step] of tour.entries()) {
      await t.test(step.name, inOrder(step.name, async (st) => {
        await tourStep(phone, step, pictures[`step${i}`], pictures[`step${i}.tap`], st);
        await keep(`03_${String(i).padStart(2, '0')}_${step.name.replace(/ /g, '_')}`);
        assert.equal(await state(), courseState.running);
      }));
    }
  });

  visitTest('the back gesture stays in the course', async () => {
    const address = () => phone.evaluate(() => location.origin + location.pathname + location.search);
    const was = await address();
    const before = decodePng((await shownFrame(phone)).png);
    for (const time of ['first', 'second']) {
      await phone.back();
      await waitTicks(phone, 25, `the course going on after the ${time} back`);
      assert.equal(await address(), was, `the ${time} back left the course's page`);
      assert.equal(await state(), courseState.running);
      const after = decodePng((await shownFrame(phone)).png);
      for (const rect of unchangedByBack) {
        const diff = compareImages(after, before, { rect: await stageRectOnCanvas(phone, rect) });
        assert.equal(diff.differing, 0, `the ${time} back changed the screen in ${JSON.stringify(rect)}`);
      }
    }
    await keep('04_after_back');
  });

  visitTest('the page hidden and shown again goes on running', async () => {
    await setVisibility(phone, 'hidden');
    await waitTicks(phone, 10, 'ten frames while hidden');
    await setVisibility(phone, 'visible');
    await waitTicks(phone, 25, 'the course going on after it was shown again');
    assert.equal(await state(), courseState.running);
    await keep('05_shown_again');
  });

  visitTest('with the server gone, a reload starts the course from the service worker', async () => {
    await waitFor(phone, 'every file of the course arrived', () => {
      const p = window.courseTest.progress();
      return p.total > 0 && p.arrived === p.total;
    });
    await waitFor(phone, 'the service worker keeping the course', () => window.courseTest.offlineReady());
    await server.stop();
    try {
      await phone.reload();
      await waitFor(phone, 'the first picture, offline', () => window.courseTest && window.courseTest.shownTick() >= 0);
      await tapStage(phone, ...emptyPoint);
      await waitTicks(phone, 50, 'the course going on offline');
      await keep('06_offline');
    } finally {
      await server.start();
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
