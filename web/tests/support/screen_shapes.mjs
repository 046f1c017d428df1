// Phones of other shapes than the usual test phone: held upright, at another pixel density,
// with a notch's safe-area insets; and the pictures turned back the way the page turns them.
import { chromium } from 'playwright-core';
import { decodePng } from './png.mjs';

// Keeps every audio context the page makes in window.__courseContexts, for the tests to hold
// back as a browser does.
function recordAudioContexts() {
  const Original = window.AudioContext;
  window.__courseContexts = [];
  window.AudioContext = class extends Original {
    constructor(...args) {
      super(...args);
      window.__courseContexts.push(this);
    }
  };
}

// A phone of `viewport` CSS pixels at `deviceScaleFactor`, its processor at full speed: these
// tests look at shapes and pixels, not at timing.
export async function launchShape({ viewport, deviceScaleFactor = 1 }) {
  const browser = await chromium.launch({
    executablePath: process.env.COURSE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream'],
  });
  const context = await browser.newContext({
    viewport, deviceScaleFactor, isMobile: true, hasTouch: true, permissions: ['microphone'],
  });
  await context.addInitScript(recordAudioContexts);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  return { browser, context, page, cdp, problems };
}

// The canvas as the page lays it out: its backing store, its box on the screen (after the
// turn), its CSS size before the turn, and the stage's design size.
export function canvasShape(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    const box = canvas.getBoundingClientRect();
    return {
      pixels: { width: canvas.width, height: canvas.height },
      box: { x: box.left, y: box.top, width: box.width, height: box.height },
      laidOut: { width: canvas.offsetWidth, height: canvas.offsetHeight },
      stage: { width: Number(canvas.dataset.stageWidth), height: Number(canvas.dataset.stageHeight) },
    };
  });
}

// The client point over stage point (x, y), through the turn when the page is upright: the
// stage's top edge runs down the screen's right edge.
export async function stagePoint(page, x, y) {
  const shape = await canvasShape(page);
  const u = (x / shape.stage.width) * shape.laidOut.width;
  const v = (y / shape.stage.height) * shape.laidOut.height;
  const turned = shape.box.width < shape.box.height;
  return turned ? { x: shape.box.x + shape.box.width - v, y: shape.box.y + u }
                : { x: shape.box.x + u, y: shape.box.y + v };
}

export async function tapStagePoint(page, x, y) {
  const at = await stagePoint(page, x, y);
  await page.touchscreen.tap(at.x, at.y);
}

// A picture turned a quarter back, anticlockwise: what an upright page shows of a stage
// turned clockwise, as the stage itself.
export function turnBack(image) {
  const width = image.height, height = image.width;
  const rgba = Buffer.alloc(width * height * 4);
  for (let v = 0; v < height; ++v) {
    for (let u = 0; u < width; ++u) {
      // Stage pixel (u, v) lies at column (image.width - 1 - v), row u of the page.
      const from = (u * image.width + (image.width - 1 - v)) * 4;
      image.rgba.copy(rgba, (v * width + u) * 4, from, from + 4);
    }
  }
  return { width, height, rgba };
}

// The whole page as the screen shows it, at its device pixels.
export async function pagePicture(page) {
  return decodePng(await page.screenshot({ scale: 'device' }));
}
