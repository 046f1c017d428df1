// The page that runs the course: it creates the WebAssembly module, brings the bundle's files
// into the module's file system in the order of the bundle's load plan (the first picture's
// files, then what lesson 1 needs, then the rest in the background), shows what is still
// coming, and shows the course's own notices: a content problem, and the closing screen.
//
// A poor connection is waited out: a fetch that fails for the network's or the server's sake
// (no connection, a download broken off or stalled, a 5xx answer) is tried again, ever later,
// while the page says what it waits for. Only a file that is missing (404) or arrives wrong is
// a problem; and once the course plays, a problem of a later stage is shown as that stage's,
// while the rest of the course goes on.
'use strict';

// What the page shares with the course (course_shared.js, loaded before this file).
const {
  codes: {courseState}, stage: stageNames, startLesson, workerMessage, planShapeProblems,
  fetchesAtOnce, eachAtOnce,
} = typeof courseShared !== 'undefined' ? courseShared : require('./course_shared.js');
// The stage after which the course starts.
const START_STAGE = `${stageNames.lessonPrefix}${startLesson}`;

// The folder the course reads its bundle from, inside the module's file system.
const BUNDLE_FOLDER = '/bundle';
// Files fetched at once in the background, while the course plays.
const BACKGROUND_FETCHES_AT_ONCE = 2;
// The longest the loading waits for the course to take in a stage before it fetches the next.
const COURSE_WAIT_MS = 2000;
// A download that brings nothing for this long has stalled: it is broken off and tried again.
const STALLED_MS = 20000;
// The waits before each try again: doubling from the first, up to the last.
const FIRST_RETRY_MS = 500;
const LAST_RETRY_MS = 30000;

// The module's files (both builds) with their sizes, for the progress; the site assembly
// writes them.
// clang-format off
const MODULE_FILES = {};  // written by the site assembly
// clang-format on

// modules.js chooses the module's build: loaded before this script in the page, required
// under Node.
const chooseBuild =
    typeof require === 'function' ? require('./modules.js').courseModule : courseModule;

// The module's build this browser loads (`wasm` is its WebAssembly object) among the site's
// files `sizes`, with the bytes it brings.
function moduleToLoad(wasm, sizes = MODULE_FILES) {
  const build = chooseBuild(wasm, (name) => Object.prototype.hasOwnProperty.call(sizes, name));
  return {...build, bytes: (sizes[build.script] || 0) + (sizes[build.program] || 0)};
}

// Why a file of the bundle cannot be had, said as the course's own check says it: waiting
// will not mend it.
class FileProblem extends Error {}

// A failure that may pass (the network or the server): the fetch is tried again.
// `cause` is 'network' (no connection, broken off, stalled) or 'server' (a 5xx answer).
class PassingTrouble extends Error {
  constructor(message, cause) {
    super(message);
    this.cause = cause;
  }
}

function problemReport(problems) {
  return `course: the content in '${BUNDLE_FOLDER}' has problems:\n${problems.join('\n')}`;
}

// An answer the page waits out: a server error, a server too busy, a request timed out.
const passingStatus = (status) => status >= 500 || status === 408 || status === 429;

// The longest the reading of a body keeps the page's main thread, which also draws the course
// and feeds its sound, before it lets the rest run: pieces already here are handed on at once
// (promises, not tasks), so that a file that came whole (from the service worker's cache, or
// a fast line) would otherwise be read in one go, for longer than the sound queue lasts.
const READ_SLICE_MS = 8;
// A task of its own: a message, which a hidden page does not hold back as it holds timers.
const nextTask = () => new Promise((resolve) => {
  const {port1, port2} = new MessageChannel();
  port1.onmessage = () => {
    port1.close();
    resolve();
  };
  port2.postMessage(null);
});

// The response's whole body, every piece told to `onBytes(n)` as it comes; a download that
// brings nothing for `stalledMs` is broken off through `abort`. With the body's size `expected`
// known, the pieces go straight into one array of that size, so that a large file is not
// copied once more when it is whole.
async function readBody(response, onBytes, stalledMs, abort, expected) {
  let whole = expected !== undefined ? new Uint8Array(expected) : null;
  const chunks = [];
  let length = 0;
  let stall = null;
  const watch = () => {
    clearTimeout(stall);
    if (abort) stall = setTimeout(abort, stalledMs);
  };
  const take = (piece) => {
    if (whole && length + piece.length <= whole.length) {
      whole.set(piece, length);
    } else {
      // More than expected: the plan's size check refuses it.
      if (whole) chunks.push(whole.subarray(0, length));
      whole = null;
      chunks.push(piece);
    }
    length += piece.length;
    onBytes(piece.length);
  };
  try {
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      let sliceStart = performance.now();
      for (watch();; watch()) {
        const {done, value} = await reader.read();
        if (done) break;
        take(value);
        if (performance.now() - sliceStart >= READ_SLICE_MS) {
          await nextTask();
          sliceStart = performance.now();
        }
      }
    } else {
      take(new Uint8Array(await response.arrayBuffer()));
    }
  } finally {
    clearTimeout(stall);
  }
  if (whole) return length === whole.length ? whole : whole.subarray(0, length);
  if (chunks.length === 1) return chunks[0];
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Fetches one file of the plan once and checks it against the plan's size (when the file has
// one). `onBytes(n)` hears of every piece as it comes; a try after a failed one tells only what
// goes beyond the furthest an earlier try of the file reached (`reached.bytes`), so that the
// progress neither counts twice nor goes back. `fetchFile(url, {signal})` is the page's fetch.
// Resolves to the file's bytes; rejects with a PassingTrouble or a FileProblem.
async function fetchPlanFile(fetchFile, baseUrl, file, onBytes, reached = {bytes: 0},
                             stalledMs = STALLED_MS) {
  const url = baseUrl + file.path.split('/').map(encodeURIComponent).join('/');
  const controller = typeof AbortController === 'function' ? new AbortController() : null;
  const abort = controller && (() => controller.abort());
  let counted = 0;
  const count = (n) => {
    counted += n;
    if (counted <= reached.bytes) return;
    if (onBytes) onBytes(counted - reached.bytes);
    reached.bytes = counted;
  };
  let response;
  const stall = abort && setTimeout(abort, stalledMs);
  try {
    response = await fetchFile(url, controller ? {signal: controller.signal} : {});
  } catch (error) {
    throw new PassingTrouble(`'${file.path}' cannot be read: the server cannot be reached`,
                             'network');
  } finally {
    clearTimeout(stall);
  }
  if (response.status === 404 || response.status === 410) {
    throw new FileProblem(`'${file.path}' is missing`);
  }
  if (!response.ok) {
    const answer = `the server answered ${response.status}` +
        (response.statusText ? ` ${response.statusText}` : '');
    const message = `'${file.path}' cannot be read: ${answer}`;
    if (passingStatus(response.status)) throw new PassingTrouble(message, 'server');
    throw new FileProblem(message);
  }
  let bytes;
  try {
    bytes = await readBody(response, count, stalledMs, abort, file.bytes);
  } catch (error) {
    throw new PassingTrouble(`'${file.path}' cannot be read: its download broke off`, 'network');
  }
  if (file.bytes !== undefined && bytes.length !== file.bytes) {
    throw new FileProblem(
        `'${file.path}' cannot be read: the server sent ${bytes.length} bytes, ` +
        `the load plan gives ${file.bytes}`);
  }
  return bytes;
}

// The wait before try number `tries` + 1 after `tries` failed ones.
function retryDelay(tries) {
  return Math.min(LAST_RETRY_MS, FIRST_RETRY_MS * 2 ** Math.max(0, tries - 1));
}

// Runs `attempt()` until it resolves or fails with something other than a PassingTrouble, with
// `retry.wait(ms)` between the tries. `retry.onTrouble(error)` hears of each passing failure,
// `retry.onRecovered()` of a success after one. Without `retry` a failure is final.
async function withRetries(attempt, retry, stopped) {
  for (let tries = 1;; ++tries) {
    try {
      const result = await attempt();
      if (tries > 1 && retry) retry.onRecovered();
      return result;
    } catch (error) {
      if (!(error instanceof PassingTrouble) || !retry || stopped()) throw error;
      retry.onTrouble(error);
      await retry.wait(retryDelay(tries));
      if (stopped()) throw error;
    }
  }
}

// Fetches `files` in their order, at most `atOnce` at a time, and hands each to `onFile(file,
// bytes)` as it arrives, trying each again through `retry` while its failure may pass. Stops at
// the first problem, rejecting with it. `stopped()` ends the fetching early, without a problem.
function fetchFiles(files, {fetchFile, baseUrl, atOnce, onBytes, onFile, stopped, retry}) {
  const fetchOne = (file) => {
    const reached = {bytes: 0};
    return withRetries(
        () => fetchPlanFile(fetchFile, baseUrl, file, onBytes, reached), retry, stopped)
        .catch((error) => {
          if (error instanceof FileProblem && !error.file) error.file = file;
          throw error;
        });
  };
  return eachAtOnce(files, atOnce, fetchOne, {done: onFile, stopped});
}

// Fetches the stages' files a stage at a time, so that nothing of a later stage takes the line
// from an earlier one (lesson 1's sound above all); `options.afterStage(stage)`, when given, is
// awaited before the next stage starts. With `options.onStageProblem(stage, problem)` a stage
// that cannot be had is told there and the next one fetched; without it the problem ends all.
async function fetchStages(stages, options) {
  for (const stage of stages) {
    if (options.stopped()) return;
    try {
      await fetchFiles(stage.files, options);
    } catch (error) {
      if (!options.onStageProblem || !(error instanceof FileProblem)) throw error;
      options.onStageProblem(stage, error);
      continue;
    }
    if (options.afterStage) await options.afterStage(stage);
  }
}

// The plan checked for what the page relies on (a first stage, and every file inside the
// bundle, named once with its size), as the course reads a plan: its first problem stops.
function checkPlan(plan) {
  const problems = planShapeProblems(plan);
  if (problems.length > 0) throw new FileProblem(`'load-plan.json' ${problems[0]}`);
  return plan;
}

function totalBytes(plan) {
  let total = 0;
  for (const stage of plan.stages) {
    for (const file of stage.files) total += file.bytes;
  }
  return total;
}

// What a stage of the plan brings, in the learner's words.
function stageTitle(name) {
  for (const [prefix, title] of [[stageNames.lessonPrefix, 'Lesson'],
                                   [stageNames.topicPrefix, 'Grammar topic']]) {
    const number = name.startsWith(prefix) ? name.slice(prefix.length) : '';
    if (/^\d+$/.test(number)) return `${title} ${number}`;
  }
  if (name === stageNames.speech) return 'Speaking practice';
  return 'Part of the course';
}

// What the page says while it waits for a failure to pass.
function waitingText(trouble) {
  return trouble.cause === 'server' ? 'The server is busy: trying again\u2026' :
                                      'Waiting for the network\u2026';
}

// "lessons 1 to 3, 5, 6" of the numbers `numbers` (ascending), "lesson 4" of one.
function numbersText(singular, plural, numbers) {
  const runs = [];
  for (const number of numbers) {
    const last = runs[runs.length - 1];
    if (last && number === last[1] + 1) last[1] = number;
    else runs.push([number, number]);
  }
  const each = (from, to) => Array.from({length: to - from + 1}, (_, i) => `${from + i}`);
  const said =
      runs.flatMap(([from, to]) => (to - from >= 2 ? [`${from} to ${to}`] : each(from, to)));
  return `${numbers.length === 1 ? singular : plural} ${said.join(', ')}`;
}

// What a cache that keeps the site's files `kept` gives offline, for the course of `plan` run
// by the module's build `build`: whether the course starts from it, whether it is all there,
// and what of it can be used, in the learner's words ("lessons 1 to 5 and grammar topic 1").
function keptCourse(plan, kept, build) {
  const have = new Set(kept);
  const page = ['index.html', 'course_shared.js', 'modules.js', 'page.js', 'style.css',
                build.script, build.program, 'bundle/load-plan.json'];
  const whole = (stage) => [...stage.files.map((file) => file.path), ...(stage.needs || [])]
                               .every((path) => have.has(`bundle/${path}`));
  const startStage = plan.stages.find((stage) => stage.name === START_STAGE);
  const starts = page.every((path) => have.has(path)) && whole(plan.stages[0]) &&
      (!startStage || whole(startStage));
  const lessons = [];
  const topics = [];
  let speech = false;
  for (const stage of plan.stages.filter(whole)) {
    const number = (prefix) => stage.name.startsWith(prefix) &&
        /^\d+$/.test(stage.name.slice(prefix.length)) && Number(stage.name.slice(prefix.length));
    if (number(stageNames.lessonPrefix)) lessons.push(number(stageNames.lessonPrefix));
    if (number(stageNames.topicPrefix)) topics.push(number(stageNames.topicPrefix));
    if (stage.name === stageNames.speech) speech = true;
  }
  const parts = [];
  if (lessons.length) parts.push(numbersText('lesson', 'lessons', lessons.sort((a, b) => a - b)));
  if (topics.length) {
    parts.push(numbersText('grammar topic', 'grammar topics', topics.sort((a, b) => a - b)));
  }
  if (speech) parts.push('speaking practice');
  const text = parts.length > 1 ?
      `${parts.slice(0, -1).join(', ')} and ${parts[parts.length - 1]}` :
      parts.join('');
  return {starts, all: starts && plan.stages.every(whole), text};
}

// What the strip says once the service worker has kept what it could: `answer` is its message.
function offlineNote(answer, kept) {
  if (answer.type === workerMessage.offline) return 'Ready to use offline';
  const why = answer.full ? 'this device gives the course too little space' :
                            'a file of the course did not arrive whole';
  if (!kept || !kept.starts) return `Not kept for offline use: ${why}`;
  return `Kept for offline use: ${kept.text}. The rest is not: ${why}`;
}

// The notice for a problem that stops the course: its title, the learner's words, what to do,
// and the technical detail (shown when the learner opens it).
function problemNotice(error) {
  const detail = String((error && error.message) || error);
  if (error instanceof FileProblem) {
    const report = error.moduleFile ? detail : problemReport([detail]);
    const missing = / is missing$/.test(detail);
    return {
      title: 'The course cannot go on',
      text: missing ? 'A file of the course is missing on this server.' :
                      'A file of the course arrived from this server broken.',
      hint: 'The course on this server may be being updated. Reloading the page later tries ' +
          'again.',
      detail: report,
    };
  }
  return {
    title: 'The course cannot start',
    text: 'The course\'s program did not start in this browser.',
    hint: 'Reloading the page tries again. If it fails again, this browser may be too old ' +
        'for the course.',
    detail,
  };
}

// Writes one file into the module's file system under the bundle folder, making its folders.
// The file system takes `bytes` as they are, uncopied: the page keeps no other hold of them.
function writeBundleFile(fs, path, bytes) {
  const parts = path.split('/');
  let folder = BUNDLE_FOLDER;
  for (const part of parts.slice(0, -1)) {
    folder += '/' + part;
    if (!fs.analyzePath(folder).exists) fs.mkdir(folder);
  }
  fs.writeFile(BUNDLE_FOLDER + '/' + path, bytes, {canOwn: true});
}

// ---- The page itself (not run where there is no document, as in the loader's tests).

// The strip along the bottom: how much of what the page waits for has come, and what the page
// has to say meanwhile (it waits for the network; a stage cannot be had; the course is kept
// for offline use).
function createProgress(stopped) {
  const box = document.getElementById('progress');
  const bar = document.getElementById('progress-bar');
  const text = document.getElementById('progress-text');
  const progress = {arrived: 0, total: 0, note: '', lasting: ''};
  const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
  let noteTimer = null;
  // Drawn once a frame at most, however many pieces arrive.
  let drawing = false;
  const draw = () => {
    drawing = false;
    if (stopped()) return;
    const share = progress.total ? Math.min(1, progress.arrived / progress.total) : 0;
    bar.style.width = `${(share * 100).toFixed(1)}%`;
    const amount = progress.total && progress.arrived < progress.total ?
        `${megabytes(progress.arrived)} of ${megabytes(progress.total)} MB` :
        '';
    const said = progress.note || progress.lasting;
    text.textContent = said && amount ? `${said} \u00b7 ${amount}` : said || amount;
    box.hidden = !text.textContent;
  };
  const show = () => {
    if (drawing) return;
    drawing = true;
    requestAnimationFrame(draw);
  };
  return {
    progress,
    show,
    bytes: (n) => {
      progress.arrived += n;
      show();
    },
    // A note while a wait lasts (null ends it), or for `forMs` only.
    note: (said, forMs) => {
      clearTimeout(noteTimer);
      progress.note = said || '';
      if (said && forMs) {
        noteTimer = setTimeout(() => {
          progress.note = '';
          show();
        }, forMs);
      }
      show();
    },
    // A note that stays: a part of the course that cannot be had.
    lasting: (said) => {
      progress.lasting = progress.lasting ? `${progress.lasting}; ${said}` : said;
      show();
    },
  };
}

// The notice over the whole page: a problem that stops the course, or its end. Once one is up
// the page does nothing more.
function createNotices() {
  const state = {up: false};
  const show = ({title, text, hint, detail, button}) => {
    state.up = true;
    document.getElementById('progress').hidden = true;
    document.getElementById('welcome').classList.add('gone');
    document.getElementById('notice-title').textContent = title;
    // The technical detail is there for whoever asks for it, closed at first.
    const box = document.getElementById('notice-text');
    box.textContent = '';
    if (detail) {
      const more = document.createElement('details');
      const summary = document.createElement('summary');
      summary.textContent = 'Details';
      more.append(summary, detail);
      box.append(more);
    }
    document.getElementById('notice-hint').textContent = text ? `${text} ${hint}` : hint;
    const action = document.getElementById('notice-button');
    action.hidden = !button;
    if (button) {
      action.textContent = button;
      action.onclick = () => location.reload();
    }
    document.getElementById('notice').hidden = false;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
  };
  return {
    stopped: () => state.up,
    problem: (error) => show({...problemNotice(error), button: 'Reload'}),
    // The course's own check found its content broken.
    contentProblem: (report) => show({
      title: 'The course cannot go on',
      text: 'The course\'s files on this server are broken or incomplete.',
      hint: 'Reloading the page tries again.',
      detail: report,
      button: 'Reload',
    }),
    exit: () => show({
      title: 'The course has ended',
      text: '',
      hint: 'To start it again, reload this page or open the course again from your ' +
          'home screen.',
      button: 'Start the course again',
    }),
  };
}

// The wait between tries: the time given, or less when the browser says it is online again.
function waitOrOnline(ms) {
  return new Promise((resolve) => {
    const done = () => {
      clearTimeout(timer);
      window.removeEventListener('online', done);
      resolve();
    };
    const timer = setTimeout(done, ms);
    window.addEventListener('online', done);
  });
}

// How the page's fetches wait out a failure: the strip says what it waits for until the
// fetch succeeds again; without a network, what can be used meanwhile, when `offline()` says
// it (what the service worker keeps, in the learner's words).
function pageRetry(strip, onWaiting, offline = () => null) {
  let troubled = 0;
  return {
    wait: waitOrOnline,
    onTrouble: (trouble) => {
      if (troubled++ === 0) console.warn(`The course waits: ${trouble.message}`);
      const usable = trouble.cause === 'network' && offline();
      strip.note(usable ? `Offline: ${usable} can be used; the rest waits for the network` :
                          waitingText(trouble));
      if (onWaiting) onWaiting(waitingText(trouble));
    },
    onRecovered: () => {
      troubled = 0;
      strip.note(null);
      if (onWaiting) onWaiting(null);
    },
  };
}

// The welcome look covers the page until the course's first picture is on the canvas, then
// stays over it, see-through, saying what the course waits for. A browser holds the sound back
// until the learner's first tap, and the course's frames follow the sound: when the course is
// ready and its picture stands still, it asks for that tap, and goes once the course moves.
function createWelcome(stopped) {
  const welcome = document.getElementById('welcome');
  const welcomeText = document.getElementById('welcome-text');
  const TAP_AFTER_MS = 800;
  let waitingFor = null;
  let said = welcomeText.textContent;
  const say = (text) => {
    said = text;
    const shown = waitingFor || text;
    if (welcomeText.textContent !== shown) welcomeText.textContent = shown;
  };
  const watch = (exports) => {
    let stillSince = null;
    let stillTick = -1;
    const look = (now) => {
      if (stopped()) return;
      const state = exports.state();
      if (state >= courseState.waiting) welcome.classList.add('over');
      if (state === courseState.waiting) say('Getting lesson 1 ready\u2026');
      if (state === courseState.running) {
        const tick = exports.shownTick();
        if (stillSince === null) {
          stillSince = now;
          stillTick = tick;
        } else if (tick !== stillTick) {
          welcome.classList.add('gone');
          return;
        }
        if (now - stillSince >= TAP_AFTER_MS) {
          say('Tap to start');
          welcome.classList.add('tap');
        }
      }
      if (state > courseState.running) return;
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  };
  return {
    watch,
    // What the page waits for (the network) shows instead, until it is null again.
    waiting: (text) => {
      waitingFor = text;
      say(said);
    },
  };
}

// The service worker, which keeps the course for offline use, and what it tells: once, that
// the course is ready offline, or what of it is kept and why not the rest. `describe(kept)`
// says what the files `kept` give (keptCourse()), or null before the plan is here. At the start
// the page asks what is kept, so that offline it can say what can be used.
function registerServiceWorker(strip, describe) {
  const status = {offlineReady: false, told: false, kept: null};
  if (!('serviceWorker' in navigator) || !window.isSecureContext) {
    return {status, registration: Promise.resolve(null)};
  }
  const registration = navigator.serviceWorker.register('sw.js').catch((error) => {
    console.warn(`The course cannot be kept for offline use: ${error.message}`);
    return null;
  });
  navigator.serviceWorker.addEventListener('message', (event) => {
    const answer = event.data || {};
    if (answer.type === workerMessage.kept) {
      status.kept = answer.kept;
      return;
    }
    if (answer.type !== workerMessage.offline && answer.type !== workerMessage.notOffline) return;
    status.offlineReady = answer.type === workerMessage.offline;
    if (status.offlineReady) status.kept = null;
    if (!status.offlineReady) {
      status.kept = answer.kept || [];
      console.warn(`The course is not kept for offline use: ${answer.reason}`);
    }
    if (status.told) return;
    status.told = true;
    strip.note(offlineNote(answer, status.kept && describe(status.kept)), 6000);
  });
  if (navigator.serviceWorker.controller) {
    navigator.serviceWorker.controller.postMessage({type: workerMessage.keptAsked});
  }
  return {status, registration};
}

// Tells the service worker that the page has every file: it may now keep what came before it
// took over. Kept offline, the course asks the browser not to clear it when space runs short.
async function courseLoaded(serviceWorker) {
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(() => {});
  }
  const registration = await serviceWorker.registration;
  const worker =
      registration && (registration.active || registration.waiting || registration.installing);
  if (worker) worker.postMessage({type: workerMessage.loaded});
}

// The module: its script and its program fetched (counted, and tried again while a failure
// may pass) while the plan and the first picture's files come, then created.
async function loadModule({build, canvas, fetchOptions, notices}) {
  const fetchModuleFile = (name, reached = {bytes: 0}) => withRetries(
      () => fetchPlanFile(fetchOptions.fetchFile, fetchOptions.baseUrl,
                          {path: name, bytes: MODULE_FILES[name]}, fetchOptions.onBytes, reached),
      fetchOptions.retry, fetchOptions.stopped).catch((error) => {
    // The module is not the bundle: its problem is not told as the content's.
    if (error instanceof FileProblem) error.moduleFile = true;
    throw error;
  });
  const program = fetchModuleFile(build.program);
  // The script comes first to the browser's cache, then from it.
  await fetchModuleFile(build.script);
  await new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = build.script;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`${build.script} cannot be loaded from the server`));
    document.body.appendChild(script);
  });
  // Marks of the loading's steps, for the bench and a browser's performance panel.
  performance.mark('course:script');
  const wasmBinary = await program;
  return createCourse({
    canvas,
    wasmBinary,
    locateFile: (name) => new URL(name, document.baseURI).href,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onCourseExit: () => notices.exit(),
    onCourseProblem: (text) => notices.contentProblem(text),
  });
}

// The course takes in what has come before more is fetched: resolves once `reached()` holds
// (a frame after), or after a short wait, as a hidden page draws nothing.
function courseReaches(reached, stopped) {
  return new Promise((resolve) => {
    const giveUp = setTimeout(resolve, COURSE_WAIT_MS);
    const check = () => {
      if (!stopped() && !reached()) return requestAnimationFrame(check);
      clearTimeout(giveUp);
      requestAnimationFrame(() => resolve());
    };
    check();
  });
}

// The module's functions that the page calls.
function courseExports(course) {
  return {
    state: course.cwrap('course_state', 'number', []),
    shownTick: course.cwrap('course_shown_tick', 'number', []),
    underruns: course.cwrap('course_underruns', 'number', []),
    soundSeconds: course.cwrap('course_sound_seconds', 'number', []),
    // The file written into the bundle folder is checked by the course: '' when it can be
    // used, otherwise what is wrong with it.
    fileArrived: course.cwrap('course_file_arrived', 'string', ['string']),
  };
}

// Fetches the plan and its first stage, starts the module with them, then brings the rest
// stage by stage; `page` holds what the other parts share.
async function loadCourse(page) {
  const {strip, notices, fetchOptions} = page;
  const stopped = notices.stopped;
  const planBytes = await withRetries(
      () => fetchPlanFile(fetchOptions.fetchFile, fetchOptions.baseUrl, {path: 'load-plan.json'},
                          null),
      fetchOptions.retry, stopped);
  let plan;
  try {
    plan = JSON.parse(new TextDecoder().decode(planBytes));
  } catch (error) {
    throw new FileProblem(`'load-plan.json' cannot be read: ${error.message}`);
  }
  checkPlan(plan);
  page.plan = plan;
  strip.progress.total += totalBytes(plan);
  strip.show();

  // The first picture's files are kept until the module can take them.
  const firstFiles = [];
  await fetchFiles(plan.stages[0].files,
                   {...fetchOptions, onFile: (file, bytes) => firstFiles.push([file.path, bytes])});
  performance.mark('course:picture-files');
  const course = await page.moduleReady;
  const exports = courseExports(course);
  page.exports = exports;
  page.course = course;
  course.FS.mkdir(BUNDLE_FOLDER);
  writeBundleFile(course.FS, 'load-plan.json', planBytes);
  for (const [path, bytes] of firstFiles) writeBundleFile(course.FS, path, bytes);
  firstFiles.length = 0;
  if (stopped()) return;
  performance.mark('course:module');
  course.callMain(['--content', BUNDLE_FOLDER]);
  performance.mark('course:main');
  if (stopped()) return;
  page.welcome.watch(exports);
  await courseReaches(() => exports.shownTick() >= 0, stopped);
  performance.mark('course:first-picture');
  await fetchRest(page, plan, course, exports);
}

// Lesson 1's stage and those before it, then, once the course plays, the rest in the
// background, with fewer fetches at once. A file the course refuses is a problem of its stage.
async function fetchRest(page, plan, course, exports) {
  const {strip, notices, fetchOptions} = page;
  const stopped = notices.stopped;
  const arrive = (file, bytes) => {
    writeBundleFile(course.FS, file.path, bytes);
    const refused = exports.fileArrived(file.path);
    if (refused) throw Object.assign(new FileProblem(refused.replace(/\n$/, '')), {told: true});
  };
  const lesson1 = plan.stages.findIndex((stage) => stage.name === START_STAGE);
  await fetchStages(plan.stages.slice(1, lesson1 + 1), {
    ...fetchOptions,
    onFile: arrive,
    afterStage: (stage) =>
        stage.name === START_STAGE ?
        courseReaches(() => exports.state() >= courseState.running, stopped) :
        null,
  });
  const unavailable = [];
  await fetchStages(plan.stages.slice(Math.max(1, lesson1 + 1)), {
    ...fetchOptions,
    atOnce: BACKGROUND_FETCHES_AT_ONCE,
    onFile: arrive,
    // The course goes on without it: the lesson or topic waits, and the strip says why.
    onStageProblem: (stage, problem) => {
      console.warn(`${stageTitle(stage.name)} cannot be loaded: ${problem.message}`);
      // A file the page will not write is told to the course as one that arrived and is not
      // there: it stays pending, and the lesson or topic that waits for it says that it
      // cannot be loaded.
      if (problem.file && !problem.told) exports.fileArrived(problem.file.path);
      unavailable.push(stage.name);
      strip.lasting(`${stageTitle(stage.name)} cannot be loaded: its files on this server ` +
                    'are broken');
    },
  });
  if (stopped()) return;
  strip.show();
  if (unavailable.length === 0) await courseLoaded(page.serviceWorker);
}

function startPage() {
  const canvas = document.getElementById('canvas');
  // No long-press menu over the course.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  const notices = createNotices();
  const strip = createProgress(notices.stopped);
  const welcome = createWelcome(notices.stopped);
  const build = moduleToLoad(typeof WebAssembly === 'object' ? WebAssembly : null);
  const page = {strip, notices, welcome, exports: null, plan: null};
  const describeKept = (kept) => (page.plan ? keptCourse(page.plan, kept, build) : null);
  // Offline, what the service worker keeps can be used, when the course starts from it.
  const usableOffline = () => {
    const kept = page.serviceWorker.status.kept && describeKept(page.serviceWorker.status.kept);
    return kept && kept.starts && !kept.all ? kept.text : null;
  };
  const fetchOptions = {
    fetchFile: (url, init) => fetch(url, init),
    baseUrl: new URL('bundle/', document.baseURI).href,
    atOnce: fetchesAtOnce,
    onBytes: strip.bytes,
    stopped: notices.stopped,
    retry: pageRetry(strip, welcome.waiting, usableOffline),
  };
  page.fetchOptions = fetchOptions;
  strip.progress.total += build.bytes;
  page.serviceWorker = registerServiceWorker(strip, describeKept);

  window.courseTest = {
    state: () => (page.exports ? page.exports.state() : courseState.loading),
    shownTick: () => (page.exports ? page.exports.shownTick() : -1),
    underruns: () => (page.exports ? page.exports.underruns() : 0),
    soundSeconds: () => (page.exports ? page.exports.soundSeconds() : 0),
    progress: () => ({arrived: strip.progress.arrived, total: strip.progress.total}),
    stage: () => ({width: canvas.width, height: canvas.height}),
    offlineReady: () => page.serviceWorker.status.offlineReady,
    // The site's files the service worker said it keeps, when it said so.
    offlineKept: () => page.serviceWorker.status.kept,
    // The module's memory, in bytes: it grows and is never given back to the browser.
    memory: () => (page.course ? page.course.HEAPU8.length : 0),
    module: () => ({script: build.script, program: build.program}),
  };

  page.moduleReady = loadModule({
    build,
    canvas,
    fetchOptions: {...fetchOptions, baseUrl: new URL('./', document.baseURI).href},
    notices,
  });
  // Its failure is told when the module is needed, after the first files' problems.
  page.moduleReady.catch(() => {});
  loadCourse(page).catch((error) => {
    if (!notices.stopped()) notices.problem(error);
  });
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = {
    moduleToLoad,
    fetchPlanFile,
    fetchFiles,
    fetchStages,
    withRetries,
    retryDelay,
    checkPlan,
    totalBytes,
    stageTitle,
    keptCourse,
    offlineNote,
    problemNotice,
    problemReport,
    FileProblem,
    PassingTrouble,
    writeBundleFile
  };
} else {
  startPage();
}
