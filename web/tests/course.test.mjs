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
  courseState, keepScreenshot, launchPhone, shownFrame, tapStage, waitFor, waitForPicture,
  waitForState, waitTicks,
} from './support/phone.mjs';
import { serveSite } from './support/site.mjs';
import { writeToneWav } from './support/tone.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));

// The microphone's tone. Played back at the course's own rate instead of the microphone's, it
// would come out some 8% off (44.1 against 48 kHz).
const toneHz = 880;
// The start screen's opening is over by this tick.
const restTick = 203;
// A stage point where a tap meets nothing: the learner's first tap, which only starts the sound.
const emptyPoint = [640, 460];

let server, phone, page;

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

test('the first picture equals the headless course\'s picture of its tick', async () => {
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
  const first = await shownFrame(page);
  await keepScreenshot(page, '01_first_picture');
  const reference = nativeShots(native, [`tick ${first.tick}`, 'shot first']).first;
  const diff = compareImages(decodePng(first.png), reference.image, { tolerance: 2 });
  assert.ok(diff.sameSize, 'the canvas is the stage\'s size');
  assert.equal(diff.differing, 0, `tick ${first.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
});

test('after the first tap the course runs, and its start screen equals the headless one', async () => {
  await tapStage(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
  await waitFor(page, `tick ${restTick}, the start screen at rest`,
                (tick) => window.courseTest.shownTick() >= tick, restTick);
  const frame = await shownFrame(page);
  await keepScreenshot(page, '02_start_screen');
  const reference = nativeShots(native, [`tick ${frame.tick}`, 'shot start']).start;
  const diff = compareImages(decodePng(frame.png), reference.image, { tolerance: 2 });
  assert.equal(diff.differing, 0, `tick ${frame.tick}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
});

// The tap-through. Each step taps a stage point (or types), then waits until the region of the
// frame that the step is about equals the headless course's picture after the same taps; the
// headless script reaches that picture by `wait`, and its pictures are made in one run.
const panel = {
  grammarList: { x: 152, y: 214, width: 300, height: 422 },
  grammarSlide: { x: 492, y: 170, width: 636, height: 370 },
  quizQuestion: { x: 210, y: 120, width: 860, height: 240 },
  quizAnswer: { x: 210, y: 400, width: 860, height: 120 },
  recorder: { x: 300, y: 140, width: 680, height: 420 },
  about: { x: 80, y: 100, width: 1120, height: 560 },
  vocabulary: { x: 180, y: 80, width: 920, height: 540 },
  sectionButtons: { x: 690, y: 520, width: 544, height: 124 },
  lessonTitle: { x: 250, y: 90, width: 1006, height: 250 },
};
const closed = { region: panel.sectionButtons, wait: ['tick 40'] };
const steps = [
  { name: 'grammar menu', tap: [752, 582], region: panel.grammarList,
    wait: ['until grammar/grammer/movieClip_1 label=g1', 'tick 5'] },
  { name: 'grammar topic 1 chosen', tap: [300, 245], region: panel.grammarSlide, wait: ['tick 20'] },
  // Slide 2 comes on the narration's cue, some two minutes in: no tap turns it.
  { name: 'grammar slide turned by the narration', tap: [626, 498], region: panel.grammarSlide,
    wait: ['until grammar/grammer/stageg/stageg1/gramar1 frame=3 100000', 'tick 10'], timeout: 400000 },
  { name: 'grammar closed', tap: [1116, 126], ...closed },
  { name: 'quiz', tap: [892, 582], region: panel.quizQuestion, wait: ['until quizehome frame=15', 'tick 5'] },
  { name: 'quiz field focused', tap: [525, 430], focusesInput: true, wait: ['tick 2'] },
  { name: 'quiz answer typed', type: 'this', region: panel.quizAnswer,
    wait: ['type quizehome/levelqiz/input_txt1 this', 'tick 2'] },
  { name: 'quiz answer checked', tap: [760, 430], region: panel.quizAnswer, wait: ['tick 10'] },
  { name: 'quiz closed', tap: [1064, 138], ...closed },
  { name: 'recorder', tap: [1172, 582], region: panel.recorder, wait: ['until Recordd frame=18', 'tick 10'] },
  { name: 'recorder recording', tap: [455, 355], recordTicks: 75 },
  { name: 'recorder played back', tap: [455, 355], listen: [615, 355] },
  { name: 'recorder closed', tap: [944, 174], ...closed },
  { name: 'about', tap: [1034, 42], region: panel.about, wait: ['until aboutt frame=17', 'tick 5'] },
  { name: 'about closed', tap: [1200, 76], ...closed },
  { name: 'vocabulary', tap: [1032, 582], region: panel.vocabulary, wait: ['tick 30'] },
  { name: 'vocabulary closed', tap: [1100, 84], ...closed },
  { name: 'lesson 3 chosen', tap: [350, 604], region: panel.lessonTitle, wait: ['tick 25'] },
];

// The headless script of the whole tap-through, a picture after each step that has a region.
// The recording is fed by the script itself, a second of tone, and is not compared.
function headlessScript() {
  const lines = [`tick ${restTick}`, `tap ${emptyPoint.join(' ')}`];
  steps.forEach((step, i) => {
    if (step.tap) lines.push(`tap ${step.tap.join(' ')}`);
    if (step.recordTicks) lines.push(`mic feed 44100 ${toneHz}`);
    if (step.listen) lines.push(`tap ${step.listen.join(' ')}`, 'tick 50');
    lines.push(...(step.wait || []));
    if (step.region) lines.push(`shot step${i}`);
  });
  return lines;
}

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

test('a tap through every section', async (t) => {
  const pictures = nativeShots(native, headlessScript());
  for (const [i, step] of steps.entries()) {
    await t.test(step.name, async () => {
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
        assert.ok(atTone.length >= 5,
                  `the recording played back at ${toneHz} Hz; the loudest pitches heard: ${heard.pitches.join(', ')}`);
      }
      if (step.region)
        await waitForPicture(page, step.name, pictures[`step${i}`], { rect: step.region, timeout: step.timeout });
      await keepScreenshot(page, `03_${String(i).padStart(2, '0')}_${step.name.replace(/ /g, '_')}`);
      assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
    });
  }
});

test('the back gesture stays in the course', async () => {
  const address = page.url();
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await waitTicks(page, 25, 'the course going on after back');
  assert.equal(page.url(), address);
  assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  // Again: the page has put its history entry back.
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});
  await waitTicks(page, 25, 'the course going on after a second back');
  assert.equal(page.url(), address);
});

test('the page hidden and shown again goes on running', async () => {
  const other = await phone.context.newPage();
  await other.bringToFront();
  await waitFor(page, 'the course\'s page hidden', () => document.visibilityState === 'hidden');
  await page.bringToFront();
  await other.close();
  await waitFor(page, 'the course\'s page shown', () => document.visibilityState === 'visible');
  await waitTicks(page, 25, 'the course going on after it was shown again');
  assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  await keepScreenshot(page, '04_shown_again');
});

test('offline, a reload starts the course from the service worker', async () => {
  await waitFor(page, 'every file of the course arrived', () => {
    const p = window.courseTest.progress();
    return p.total > 0 && p.arrived === p.total;
  });
  await waitFor(page, 'a service worker controlling the page', () => !!navigator.serviceWorker.controller);
  await phone.context.setOffline(true);
  try {
    await page.reload();
    await waitFor(page, 'the first picture, offline', () => window.courseTest && window.courseTest.shownTick() >= 0);
    await tapStage(page, ...emptyPoint);
    await waitForState(page, courseState.running, 'the course running offline');
    await waitTicks(page, 50, 'the course going on offline');
    await keepScreenshot(page, '05_offline');
  } finally {
    await phone.context.setOffline(false);
  }
});
