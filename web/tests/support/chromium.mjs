// Headless Chromium emulating a phone held in landscape (touch, a dense screen), its processor
// slowed down four times, and a fake microphone that hears a WAV file; driven by playwright-core.
// The page is asked through the DevTools protocol's Runtime.evaluate, which gives no user
// gesture (playwright's own evaluate gives one, and the sound would start without a tap).
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import { fromJson, jsonCall, listenToOutput } from './engine.mjs';
import { writeToneWav } from './tone.mjs';

export const phone = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 3,
  isMobile: true,
  hasTouch: true,
};
export const cpuSlowdown = 4;
const toneHz = 880;

// The DevTools session of each page, for asking it without a gesture.
const sessions = new WeakMap();

export async function launchPhone({ microphoneWav, viewport = phone.viewport } = {}) {
  const args = [
    '--use-fake-device-for-media-stream',
    '--use-fake-ui-for-media-stream',
    '--no-sandbox',
  ];
  if (microphoneWav) args.push(`--use-file-for-fake-audio-capture=${microphoneWav}`);
  const browser = await chromium.launch({
    executablePath: process.env.COURSE_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
  });
  const context = await browser.newContext({ ...phone, viewport, permissions: ['microphone'] });
  await context.addInitScript(listenToOutput);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  sessions.set(page, cdp);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: cpuSlowdown });
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  return { browser, context, page, cdp, problems };
}

async function devTools(page) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  return sessions.get(page);
}

// Runs fn(arg) in the page's main world with no user gesture.
export async function evaluateWithoutGesture(page, fn, arg) {
  const { result, exceptionDetails } = await (await devTools(page)).send('Runtime.evaluate', {
    expression: jsonCall(fn, arg),
    awaitPromise: true,
    returnByValue: true,
  });
  if (exceptionDetails)
    throw new Error((exceptionDetails.exception && exceptionDetails.exception.description) || exceptionDetails.text);
  return fromJson(result.value);
}

// The engine interface (engine.mjs) over one playwright page.
export function playwrightDriver(page) {
  return {
    name: 'chromium',
    traits: { fullScreen: true, touch: true, microphoneHz: toneHz, cpuSlowdown },
    page,
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    back: () => page.goBack({ waitUntil: 'commit' }).catch(() => {}),
    evaluate: (fn, arg) => evaluateWithoutGesture(page, fn, arg),
    tap: (x, y) => page.touchscreen.tap(x, y),
    type: (text) => page.keyboard.type(text),
    // Not playwright's screenshot, whose own scripts in the page count as a gesture.
    async screenshot() {
      const { data } = await (await devTools(page)).send('Page.captureScreenshot', { format: 'png' });
      return Buffer.from(data, 'base64');
    },
  };
}

export async function openChromium({ viewport } = {}) {
  const microphoneWav = join(mkdtempSync(join(tmpdir(), 'course-chromium-')), 'tone.wav');
  writeToneWav(microphoneWav, { hz: toneHz, seconds: 10 });
  const launched = await launchPhone({ microphoneWav, viewport });
  return {
    ...playwrightDriver(launched.page),
    problems: async () => launched.problems,
    close: () => launched.browser.close(),
  };
}
