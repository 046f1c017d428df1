// Firefox ESR headless as a phone, driven over WebDriver BiDi by puppeteer-core. The page is
// asked through BiDi's script.evaluate with no user activation (puppeteer's own evaluate gives
// one), so the sound waits for a real tap.
import puppeteer from 'puppeteer-core';
import { fromJson, jsonCall, listenToOutput } from './engine.mjs';

const toneHz = 880;
const prefs = {
  // The fake microphone: a steady tone, granted without asking.
  'media.navigator.streams.fake': true,
  'media.navigator.permission.disabled': true,
  'media.navigator.audio.fake_frequency': toneHz,
  // With no sound card the audio context would never leave 'suspended'.
  'media.cubeb.force_mock_context': true,
  // Audible sound waits for the learner's tap, Web Audio too, as Firefox on a phone has it.
  'media.autoplay.default': 1,
  'media.autoplay.block-webaudio': true,
  'media.autoplay.blocking_policy': 0,
  // Touch events, as on a phone.
  'dom.w3c_touch_events.enabled': 1,
  'dom.maxtouchpoints.testing.value': 5,
};

export async function openFirefox({ viewport = { width: 844, height: 390 } } = {}) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.COURSE_FIREFOX || '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: prefs,
  });
  try {
    const page = (await browser.pages())[0] || (await browser.newPage());
    await page.setViewport({ ...viewport, deviceScaleFactor: 3 });
    await page.evaluateOnNewDocument(listenToOutput);
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console: ${message.text()}`);
    });
    const context = () => page.mainFrame().browsingContext;
    return {
      name: 'firefox',
      traits: { fullScreen: false, touch: true, microphoneHz: toneHz, cpuSlowdown: 1 },
      page,
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      back: () => context().traverseHistory(-1).catch(() => {}),
      async evaluate(fn, arg) {
        const answer = await context().defaultRealm.evaluate(jsonCall(fn, arg), true,
                                                             { userActivation: false, resultOwnership: 'none' });
        if (answer.type === 'exception') throw new Error(answer.exceptionDetails.text);
        return fromJson(answer.result.value);
      },
      tap: (x, y) => page.touchscreen.tap(x, y),
      type: (text) => page.keyboard.type(text),
      screenshot: async () => Buffer.from(await page.screenshot()),
      problems: async () => problems,
      close: () => browser.close(),
    };
  } catch (error) {
    await browser.close();
    throw error;
  }
}
