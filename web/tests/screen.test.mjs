// The course's web build on screens of other shapes, in headless Chromium: a phone held
// upright (the stage a quarter turn, taps turned with it), turned mid-quiz with an answer half
// typed, a dense screen (the canvas at the screen's own pixels, equal to the headless drawing
// at that size), a notch's safe-area insets, and sound the browser holds back after it played.
//   COURSE_SITE, COURSE_NATIVE, COURSE_BROWSER_OUT  as for course.test.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { nativeShots } from './support/native.mjs';
import { compareImages, decodePng } from './support/png.mjs';
import {
  courseState, outputFolder, shownFrame, stageRectOnCanvas, waitFor, waitForState,
} from './support/phone.mjs';
import {
  canvasShape, launchShape, pagePicture, tapStagePoint, turnBack,
} from './support/screen_shapes.mjs';
import { serveSite } from './support/site.mjs';
import { emptyPoint, restTick } from './tap_through.mjs';

const top = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const site = resolve(process.env.COURSE_SITE || join(top, 'build-web/site'));
const native = resolve(process.env.COURSE_NATIVE || join(top, 'build/course'));
// The stage's background colour, which the margins beside the safe area take.
const stageColour = [0xf4, 0xef, 0xe6];

let server;
before(async () => { server = await serveSite(site); });
after(async () => { if (server) await server.close(); });

// One phone for a describe block: launched before its tests, closed after them.
function onPhone(shape) {
  const phone = {};
  before(async () => Object.assign(phone, await launchShape(shape)));
  after(async () => {
    if (phone.browser) await phone.browser.close();
    if (phone.problems && phone.problems.length) console.log(`the page reported:\n${phone.problems.join('\n')}`);
  });
  return phone;
}

async function firstPicture(page) {
  await page.goto(server.url);
  await waitFor(page, 'the first picture', () => window.courseTest && window.courseTest.shownTick() >= 0);
}

// The canvas's frame against the headless drawing of its tick at the canvas's size.
async function assertFrameIsHeadless(page, what, lines = []) {
  const frame = await shownFrame(page);
  const image = decodePng(frame.png);
  const size = `${image.width}x${image.height}`;
  const reference = nativeShots(native, [...lines, `tick ${frame.tick}`, 'shot it'], { size }).it;
  const diff = compareImages(image, reference.image, { tolerance: 2 });
  assert.equal(diff.differing, 0,
               `${what}, tick ${frame.tick} at ${size}: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
  return { frame, image, reference };
}

// Waits until the frame on screen shows, inside the stage rectangle `rect`, what the headless
// course shows there after `lines` at the canvas's size.
async function waitForRegion(page, what, lines, rect) {
  const shape = await canvasShape(page);
  const size = `${shape.pixels.width}x${shape.pixels.height}`;
  const reference = nativeShots(native, [...lines, 'shot it'], { size }).it;
  const inPixels = await stageRectOnCanvas(page, rect);
  let diff;
  for (const until = Date.now() + 60000; Date.now() < until;) {
    diff = compareImages(decodePng((await shownFrame(page)).png), reference.image, { rect: inPixels, tolerance: 2 });
    if (diff.sameSize && diff.differing === 0) return;
    await page.waitForTimeout(200);
  }
  assert.fail(`${what}: ${diff.differing} of ${diff.total} pixels differ in ${JSON.stringify(rect)}`);
}

function keepForDocs(picture, name) {
  const folder = join(outputFolder(), 'screen');
  mkdirSync(folder, { recursive: true });
  copyFileSync(picture, join(folder, name));
}

async function keepPage(page, name) {
  const file = join(outputFolder(), `${name}.png`);
  await page.screenshot({ path: file });
  keepForDocs(file, `${name}.png`);
}

// The first tap, through whatever turn, and the start screen at rest with the welcome gone.
async function startCourse(page) {
  await tapStagePoint(page, ...emptyPoint);
  await waitForState(page, courseState.running, 'the course running after the first tap');
  await waitFor(page, `tick ${restTick}, the start screen at rest`,
                (tick) => window.courseTest.shownTick() >= tick, restTick);
  await waitFor(page, 'the welcome look gone',
                () => getComputedStyle(document.getElementById('welcome')).opacity === '0');
}

const quiz = { button: [892, 582], field: [525, 430] };
const quizAnswer = { x: 210, y: 400, width: 470, height: 120 };
const toQuiz = [`tap ${emptyPoint.join(' ')}`, `tick ${restTick}`, `tap ${quiz.button.join(' ')}`,
                'until quizehome frame=15', 'tick 5'];

describe('held upright', () => {
  const phone = onPhone({ viewport: { width: 390, height: 844 } });

  test('the stage is drawn a quarter turn at the turned box\'s pixels', async () => {
    await firstPicture(phone.page);
    const shape = await canvasShape(phone.page);
    assert.deepEqual(shape.pixels, { width: 844, height: 390 }, 'the canvas is the turned screen\'s size');
    assert.deepEqual(shape.box, { x: 0, y: 0, width: 390, height: 844 }, 'the canvas fills the screen');
    await assertFrameIsHeadless(phone.page, 'the first picture');
  });

  test('a tap through the turn starts the course; the screen turned back is the headless drawing', async () => {
    await startCourse(phone.page);
    const { reference } = await assertFrameIsHeadless(phone.page, 'the start screen',
                                                      [`tap ${emptyPoint.join(' ')}`]);
    const seen = await pagePicture(phone.page);
    assert.deepEqual([seen.width, seen.height], [390, 844]);
    const diff = compareImages(turnBack(seen), reference.image, { tolerance: 2 });
    assert.equal(diff.differing, 0, `the screen turned back: ${diff.differing} pixels differ, by up to ${diff.maxDelta}`);
    await keepPage(phone.page, 'upright_start_screen');
  });

  test('turned mid-quiz, the answer typed so far stays and typing goes on', async () => {
    const { page } = phone;
    await tapStagePoint(page, ...quiz.button);
    await waitForRegion(page, 'the quiz open', toQuiz, { x: 210, y: 120, width: 860, height: 240 });
    await tapStagePoint(page, ...quiz.field);
    await waitFor(page, 'the hidden field focused',
                  () => document.activeElement && document.activeElement.tagName === 'INPUT');
    await page.keyboard.type('th');
    await waitForRegion(page, 'half the answer typed upright',
                        [...toQuiz, `tap ${quiz.field.join(' ')}`, 'tick 2', 'type quizehome/levelqiz/input_txt1 th', 'tick 2'],
                        quizAnswer);
    await keepPage(page, 'upright_quiz_typing');
    await page.setViewportSize({ width: 844, height: 390 });  // the learner turns the phone
    await waitFor(page, 'the canvas unturned', () => {
      const box = document.querySelector('canvas').getBoundingClientRect();
      return box.width === 844 && box.height === 390;
    });
    await page.keyboard.type('is');
    await waitForRegion(page, 'the whole answer after the turn',
                        [...toQuiz, `tap ${quiz.field.join(' ')}`, 'tick 2', 'type quizehome/levelqiz/input_txt1 this', 'tick 2'],
                        quizAnswer);
    assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  });
});

describe('a dense screen', () => {
  const phone = onPhone({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 });

  // 2532x1170 device pixels; the page draws at most 1.6 million of them, so that a slow
  // phone's frames keep up with the sound, alike in each direction.
  test('the canvas is drawn at the screen\'s pixels up to the most, equal to the headless drawing', async () => {
    await firstPicture(phone.page);
    const shape = await canvasShape(phone.page);
    assert.deepEqual(shape.pixels, { width: 1860, height: 859 });
    assert.deepEqual(shape.box, { x: 0, y: 0, width: 844, height: 390 }, 'no insets: the whole screen');
    await assertFrameIsHeadless(phone.page, 'the first picture');
  });

  test('the start screen at the canvas\'s pixels equals the headless one', async () => {
    await startCourse(phone.page);
    await assertFrameIsHeadless(phone.page, 'the start screen', [`tap ${emptyPoint.join(' ')}`]);
    await keepPage(phone.page, 'dense_start_screen');
  });

  test('sound held back by the browser comes back at the next tap, and the page says so', async () => {
    const { page } = phone;
    const hint = () => {
      const note = document.getElementById('sound-hint');
      return note ? !note.hidden : false;
    };
    await page.evaluate(() => window.__courseContexts.forEach((context) => context.suspend()));
    await waitFor(page, 'the note that a tap brings the sound back', hint);
    await keepPage(page, 'dense_sound_held');
    const held = await page.evaluate(() => window.courseTest.shownTick());
    await tapStagePoint(page, ...emptyPoint);
    await waitFor(page, 'the note gone after the tap', () => !document.getElementById('sound-hint') ||
                  document.getElementById('sound-hint').hidden);
    await waitFor(page, 'the course going on with its sound',
                  (tick) => window.courseTest.shownTick() > tick + 25 &&
                            window.__courseContexts.some((context) => context.state === 'running'), held);
    assert.equal(await page.evaluate(() => window.courseTest.state()), courseState.running);
  });
});

describe('a notch beside the stage', () => {
  const insets = { top: 0, left: 47, bottom: 21, right: 47 };
  const phone = onPhone({ viewport: { width: 844, height: 390 } });

  test('the stage fills the safe area, the margins in its colour', async (t) => {
    try {
      await phone.cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    } catch (error) {
      t.skip(`this Chromium cannot emulate safe-area insets (${error.message})`);
      return;
    }
    await firstPicture(phone.page);
    const shape = await canvasShape(phone.page);
    assert.deepEqual(shape.box, { x: 47, y: 0, width: 750, height: 369 });
    assert.deepEqual(shape.pixels, { width: 750, height: 369 });
    await assertFrameIsHeadless(phone.page, 'the first picture in the safe area');
    await startCourse(phone.page);
    const seen = await pagePicture(phone.page);
    for (const [x, y] of [[0, 0], [46, 200], [797, 100], [843, 389], [400, 370], [400, 389]]) {
      const i = (y * seen.width + x) * 4;
      assert.deepEqual([...seen.rgba.subarray(i, i + 3)], stageColour, `the margin at ${x},${y}`);
    }
    await keepPage(phone.page, 'notch_start_screen');
  });
});
