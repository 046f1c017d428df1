// The page that runs the course: it creates the WebAssembly module, brings the bundle's files
// into the module's file system in the order of the bundle's load plan (the first picture's
// files, then what lesson 1 needs, then the rest in the background), shows what is still
// coming, and shows the course's own notices: a content problem, and the closing screen.
'use strict';

// The folder the course reads its bundle from, inside the module's file system.
const BUNDLE_FOLDER = '/bundle';
// Files fetched at once: enough to keep the line busy, never the whole course in flight.
const FETCHES_AT_ONCE = 4;
// Files fetched at once in the background, while the course plays.
const BACKGROUND_FETCHES_AT_ONCE = 2;
// The longest the loading waits for the course to take in a stage before it fetches the next.
const COURSE_WAIT_MS = 2000;

// Why a file of the bundle did not arrive, said as the course's own check says it.
class FileProblem extends Error {}

function problemReport(problems) {
  return `course: the content in '${BUNDLE_FOLDER}' has problems:\n${problems.join('\n')}`;
}

// Fetches one file of the plan and checks it against the plan's size (when the file has one);
// `onBytes(n)` hears of every piece as it comes. Without `onBytes` the file is read whole, with
// no work on the page's thread until it is all here. Resolves to the file's bytes, or rejects with
// a FileProblem.
async function fetchPlanFile(fetchFile, baseUrl, file, onBytes) {
  let response;
  try {
    response = await fetchFile(baseUrl + file.path.split('/').map(encodeURIComponent).join('/'));
  } catch (error) {
    throw new FileProblem(`'${file.path}' cannot be read: the server cannot be reached`);
  }
  if (response.status === 404 || response.status === 410) {
    throw new FileProblem(`'${file.path}' is missing`);
  }
  if (!response.ok) {
    throw new FileProblem(
        `'${file.path}' cannot be read: the server answered ${response.status}` +
        (response.statusText ? ` ${response.statusText}` : ''));
  }
  const chunks = [];
  let length = 0;
  try {
    if (onBytes && response.body && response.body.getReader) {
      const reader = response.body.getReader();
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        chunks.push(value);
        length += value.length;
        onBytes(value.length);
      }
    } else {
      const whole = new Uint8Array(await response.arrayBuffer());
      chunks.push(whole);
      length = whole.length;
      if (onBytes) onBytes(length);
    }
  } catch (error) {
    throw new FileProblem(`'${file.path}' cannot be read: its download broke off`);
  }
  if (file.bytes !== undefined && length !== file.bytes) {
    throw new FileProblem(
        `'${file.path}' cannot be read: the server sent ${length} bytes, ` +
        `the load plan gives ${file.bytes}`);
  }
  if (chunks.length === 1) return chunks[0];
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Fetches `files` in their order, at most `atOnce` at a time, and hands each to `onFile(file,
// bytes)` as it arrives. Stops at the first problem, rejecting with it.
// `stopped()` ends the fetching early, without a problem.
async function fetchFiles(files, {fetchFile, baseUrl, atOnce, onBytes, onFile, stopped}) {
  let next = 0;
  let failed = null;
  const worker = async () => {
    while (failed === null && !stopped() && next < files.length) {
      const file = files[next++];
      try {
        const bytes = await fetchPlanFile(fetchFile, baseUrl, file, onBytes);
        if (failed === null && !stopped()) onFile(file, bytes);
      } catch (error) {
        if (failed === null) failed = error;
      }
    }
  };
  const workers = [];
  for (let i = 0; i < Math.min(atOnce, files.length); ++i) workers.push(worker());
  await Promise.all(workers);
  if (failed !== null) throw failed;
}

// Fetches the stages' files a stage at a time, so that nothing of a later stage takes the line
// from an earlier one (lesson 1's sound above all); `options.afterStage(stage)`, when given, is
// awaited before the next stage starts.
async function fetchStages(stages, options) {
  for (const stage of stages) {
    if (options.stopped()) return;
    await fetchFiles(stage.files, options);
    if (options.afterStage) await options.afterStage(stage);
  }
}

// The plan's stages checked for what the page relies on: a first stage, and every file named
// once with its size.
function checkPlan(plan) {
  const problem = (why) => new FileProblem(`'load-plan.json' ${why}`);
  if (!plan || !Array.isArray(plan.stages) || plan.stages.length === 0) {
    throw problem('has no stages');
  }
  const seen = new Set();
  for (const stage of plan.stages) {
    if (!stage || typeof stage.name !== 'string' || !Array.isArray(stage.files)) {
      throw problem('has a stage without a name or files');
    }
    for (const file of stage.files) {
      if (!file || typeof file.path !== 'string' || !Number.isSafeInteger(file.bytes) ||
          file.bytes < 0) {
        throw problem(`has a file without a path or size in stage '${stage.name}'`);
      }
      if (file.path.split('/').some((part) => part === '' || part === '.' || part === '..')) {
        throw problem(`names '${file.path}', which is not a path inside the bundle`);
      }
      if (seen.has(file.path)) throw problem(`names '${file.path}' twice`);
      seen.add(file.path);
    }
  }
  return plan;
}

function totalBytes(plan) {
  let total = 0;
  for (const stage of plan.stages) {
    for (const file of stage.files) total += file.bytes;
  }
  return total;
}

// Writes one file into the module's file system under the bundle folder, making its folders.
function writeBundleFile(fs, path, bytes) {
  const parts = path.split('/');
  let folder = BUNDLE_FOLDER;
  for (const part of parts.slice(0, -1)) {
    folder += '/' + part;
    if (!fs.analyzePath(folder).exists) fs.mkdir(folder);
  }
  fs.writeFile(BUNDLE_FOLDER + '/' + path, bytes);
}

// ---- The page itself (not run where there is no document, as in the loader's tests).

function startPage() {
  const canvas = document.getElementById('canvas');
  const welcome = document.getElementById('welcome');
  const progressBox = document.getElementById('progress');
  const progressBar = document.getElementById('progress-bar');
  const progressText = document.getElementById('progress-text');
  const bundleUrl = new URL('bundle/', document.baseURI).href;

  const progress = {arrived: 0, total: 0};
  let course = null;
  let exports = null;
  let stopped = false;
  let offlineReady = false;

  const megabytes = (bytes) => (bytes / 1048576).toFixed(1);
  // Drawn once a frame at most, however many pieces arrive.
  let progressShown = false;
  const showProgress = () => {
    if (progressShown) return;
    progressShown = true;
    requestAnimationFrame(drawProgress);
  };
  const drawProgress = () => {
    progressShown = false;
    if (stopped || progress.total === 0) return;
    const share = progress.arrived / progress.total;
    progressBar.style.width = `${(share * 100).toFixed(1)}%`;
    progressText.textContent = `${megabytes(progress.arrived)} of ${megabytes(progress.total)} MB`;
    progressBox.hidden = progress.arrived >= progress.total;
  };

  const showNotice = (title, text, hint, button) => {
    stopped = true;
    progressBox.hidden = true;
    welcome.classList.add('gone');
    document.getElementById('notice-title').textContent = title;
    document.getElementById('notice-text').textContent = text;
    document.getElementById('notice-hint').textContent = hint;
    const action = document.getElementById('notice-button');
    action.hidden = !button;
    if (button) {
      action.textContent = button;
      action.onclick = () => location.reload();
    }
    document.getElementById('notice').hidden = false;
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
  };
  const showProblem = (text) => showNotice(
      'The course cannot go on', text,
      'The course\'s files on this server are broken or incomplete. ' +
          'Reloading the page tries again.',
      'Reload');
  const showExit = () => showNotice(
      'The course has ended', '',
      'To start it again, reload this page or open the course again from your ' +
          'home screen.',
      'Start the course again');

  window.courseTest = {
    state: () => (exports ? exports.state() : 0),
    shownTick: () => (exports ? exports.shownTick() : -1),
    underruns: () => (exports ? exports.underruns() : 0),
    soundSeconds: () => (exports ? exports.soundSeconds() : 0),
    progress: () => ({arrived: progress.arrived, total: progress.total}),
    stage: () => ({width: canvas.width, height: canvas.height}),
    offlineReady: () => offlineReady,
  };

  // The module's script, fetched while the plan and the first picture's files come.
  const loadModule = async () => {
    await new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'course.js';
      script.onload = () => resolve();
      script.onerror = () => reject(new Error('course.js cannot be loaded from the server'));
      document.body.appendChild(script);
    });
    // Marks of the loading's steps, for the bench and a browser's performance panel.
    performance.mark('course:script');
    return createCourse({
      canvas,
      locateFile: (name) => new URL(name, document.baseURI).href,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onCourseExit: () => showExit(),
      onCourseProblem: (text) => showProblem(text),
    });
  };
  const moduleReady = loadModule();
  // Its failure is told when the module is needed, after the first files' problems.
  moduleReady.catch(() => {});

  const serviceWorker = 'serviceWorker' in navigator && window.isSecureContext ?
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.warn(`The course cannot be kept for offline use: ${error.message}`);
        return null;
      }) :
      Promise.resolve(null);
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', (event) => {
      if (!event.data || event.data.type !== 'course-offline') return;
      offlineReady = true;
      // Kept offline, the course asks the browser not to clear it when space runs short.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    });
  }

  // The welcome look covers the page until the course's first picture is on the canvas, then
  // stays over it, see-through, saying what the course waits for. A browser holds the sound back
  // until the learner's first tap, and the course's frames follow the sound: when the course is
  // ready and its picture stands still, it asks for that tap, and goes once the course moves.
  const welcomeText = document.getElementById('welcome-text');
  const TAP_AFTER_MS = 800;
  let stillSince = null;
  let stillTick = -1;
  const say = (text) => {
    if (welcomeText.textContent !== text) welcomeText.textContent = text;
  };
  const watchStart = (now) => {
    if (stopped) return;
    const state = exports.state();
    if (state >= 1) welcome.classList.add('over');
    if (state === 1) say('Getting lesson 1 ready\u2026');
    if (state === 2) {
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
    if (state > 2) return;
    requestAnimationFrame(watchStart);
  };

  const load = async () => {
    const fetchFile = (url) => fetch(url);
    const planBytes = await fetchPlanFile(fetchFile, bundleUrl, {path: 'load-plan.json'}, () => {});
    const planText = new TextDecoder().decode(planBytes);
    let plan;
    try {
      plan = JSON.parse(planText);
    } catch (error) {
      throw new FileProblem(`'load-plan.json' cannot be read: ${error.message}`);
    }
    checkPlan(plan);
    progress.total = totalBytes(plan);
    showProgress();

    const options = (onFile) => ({
      fetchFile,
      baseUrl: bundleUrl,
      atOnce: FETCHES_AT_ONCE,
      onBytes: (n) => {
        progress.arrived += n;
        showProgress();
      },
      onFile,
      stopped: () => stopped,
    });

    // The first picture's files are kept until the module can take them.
    const firstFiles = [];
    await fetchFiles(
        plan.stages[0].files, options((file, bytes) => firstFiles.push([file.path, bytes])));
    performance.mark('course:picture-files');
    try {
      course = await moduleReady;
    } catch (error) {
      showNotice(
          'The course cannot start',
          `The course's program could not be loaded: ${error.message || error}.`,
          'Reloading the page tries again.', 'Reload');
      return;
    }
    exports = {
      state: course.cwrap('course_state', 'number', []),
      shownTick: course.cwrap('course_shown_tick', 'number', []),
      underruns: course.cwrap('course_underruns', 'number', []),
      soundSeconds: course.cwrap('course_sound_seconds', 'number', []),
    };
    course.FS.mkdir(BUNDLE_FOLDER);
    writeBundleFile(course.FS, 'load-plan.json', planBytes);
    for (const [path, bytes] of firstFiles) writeBundleFile(course.FS, path, bytes);
    firstFiles.length = 0;
    if (stopped) return;
    performance.mark('course:module');
    course.callMain(['--content', BUNDLE_FOLDER]);
    performance.mark('course:main');
    if (stopped) return;
    requestAnimationFrame(watchStart);

    // The course takes in what has come before more is fetched: its first picture is on the
    // screen before any sound comes (a frame after it is drawn), and lesson 1 starts before the
    // rest comes. A hidden page draws nothing, so the wait is short.
    const courseReaches = (reached) => new Promise((resolve) => {
      const giveUp = setTimeout(resolve, COURSE_WAIT_MS);
      const check = () => {
        if (!stopped && !reached()) return requestAnimationFrame(check);
        clearTimeout(giveUp);
        requestAnimationFrame(() => resolve());
      };
      check();
    });
    const pictureShown = () => exports.shownTick() >= 0;
    const running = () => exports.state() >= 2;
    await courseReaches(pictureShown);
    performance.mark('course:first-picture');
    const arrive = (file, bytes) => {
      writeBundleFile(course.FS, file.path, bytes);
      course.ccall('course_file_arrived', null, ['string'], [file.path]);
    };
    const lesson1 = plan.stages.findIndex((stage) => stage.name === 'lesson1');
    await fetchStages(plan.stages.slice(1, lesson1 + 1), {
      ...options(arrive),
      afterStage: (stage) => stage.name === 'lesson1' ? courseReaches(running) : null,
    });
    // Once the course plays, the rest comes in the background with as little work on the page's
    // thread as can be, which also feeds the sound: two whole files at a time, counted as each
    // arrives.
    await fetchStages(plan.stages.slice(Math.max(1, lesson1 + 1)), {
      ...options((file, bytes) => {
        progress.arrived += bytes.length;
        showProgress();
        arrive(file, bytes);
      }),
      atOnce: BACKGROUND_FETCHES_AT_ONCE,
      onBytes: null,
    });
    if (stopped) return;
    showProgress();
    // Everything is here: the service worker may now keep what came before it took over.
    const registration = await serviceWorker;
    const worker =
        registration && (registration.active || registration.waiting || registration.installing);
    if (worker) worker.postMessage({type: 'course-loaded'});
  };

  load().catch((error) => {
    if (error instanceof FileProblem) {
      showProblem(problemReport([error.message]));
    } else {
      showNotice(
          'The course cannot start', String(error && error.message || error),
          'Reloading the page tries again.', 'Reload');
    }
  });
}

if (typeof module !== 'undefined' && module.exports) {
  module.exports = {
    fetchPlanFile,
    fetchFiles,
    fetchStages,
    checkPlan,
    totalBytes,
    problemReport,
    FileProblem,
    writeBundleFile
  };
} else {
  startPage();
}
