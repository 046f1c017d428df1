// What the page shares with the course: the numbers they pass each other
// (src/platform/browser/page_codes.h, the same names with the first letter small), the load
// plan's stage names (src/bundle/stage_names.h) and the plan's shape as the course reads it
// (src/bundle/load_plan.cpp); web/tests/site/course_shared_test.js holds them to the course's. The
// page loads it before page.js; the module's page library (web/browser/course_page.js) links its
// codes in as $pageCodes; Node (the page's tests, the site assembly) requires it. The service
// worker loads it too, for the fetch pool it shares with the page.
'use strict';

var courseShared = (function() {
  var codes = {
    courseState: {loading: 0, waiting: 1, running: 2, ended: 3, failed: 4},
    pointerKind: {moved: 0, pressed: 1, released: 2, left: 3, lifted: 4},
    soundState: {suspended: 0, running: 1, failed: 2},
    microphonePermission: {notAsked: 0, granted: 1, denied: 2},
  };
  var stage = {
    picture: 'picture', lessonPrefix: 'lesson', topicPrefix: 'topic', speech: 'speech',
    rest: 'rest'
  };

  // Whether `path` names a file inside the bundle's folder, as the course's own reading of a
  // bundle path allows: relative, '/' between steps, none of them empty, '.' or '..'.
  function insideBundle(path) {
    if (path.length > 1000 || path.indexOf('\0') >= 0 || path.indexOf('\\') >= 0 ||
        path.charAt(1) === ':') {
      return false;
    }
    return !path.split('/').some(function(part) {
      return part === '' || part === '.' || part === '..';
    });
  }

  // What is wrong with the shape of `plan`, the parsed load-plan.json, each said after the
  // file's name: it needs stages, each with a name and files, each file a path inside the
  // bundle, named once, and its size.
  function planShapeProblems(plan) {
    if (!plan || !Array.isArray(plan.stages) || plan.stages.length === 0) return ['has no stages'];
    var problems = [];
    var seen = new Set();
    plan.stages.forEach(function(planned) {
      if (!planned || typeof planned.name !== 'string' || planned.name === '' ||
          !Array.isArray(planned.files)) {
        problems.push('has a stage without a name or files');
        return;
      }
      planned.files.forEach(function(file) {
        if (!file || typeof file.path !== 'string' || !Number.isSafeInteger(file.bytes) ||
            file.bytes < 0) {
          problems.push('has a file without a path or size in stage \'' + planned.name + '\'');
          return;
        }
        if (!insideBundle(file.path)) {
          problems.push('names \'' + file.path + '\', which is not a path inside the bundle');
          return;
        }
        if (seen.has(file.path)) problems.push('names \'' + file.path + '\' twice');
        seen.add(file.path);
      });
    });
    return problems;
  }

  return {codes: codes, stage: stage, planShapeProblems: planShapeProblems};
})();

// Files fetched at once, by the page and by the service worker: enough to keep the line busy,
// never the whole course in flight.
courseShared.fetchesAtOnce = 4;

// Runs `work(item)` for `items` in their order, at most `atOnce` at a time, and hands each
// result to `done(item, result)` when given. After the first failure nothing more starts or
// is handed on, and the promise rejects with it once the works under way have settled;
// `stopped()`, when given, ends it early without a problem.
courseShared.eachAtOnce = function(items, atOnce, work, options) {
  var done = (options && options.done) || function() {};
  var stopped = (options && options.stopped) || function() { return false; };
  var next = 0;
  var failure = null;
  var over = function() { return failure !== null || stopped(); };
  var runner = function() {
    if (over() || next >= items.length) return Promise.resolve();
    var item = items[next++];
    var working;  // started at once, as an async function would start it
    try {
      working = Promise.resolve(work(item));
    } catch (error) {
      working = Promise.reject(error);
    }
    return working
        .then(function(result) {
          if (!over()) done(item, result);
        }, function(error) {
          if (!over()) failure = {error: error};
        })
        .then(runner);
  };
  var runners = [];
  for (var i = 0; i < Math.min(atOnce, items.length); ++i) runners.push(runner());
  return Promise.all(runners).then(function() {
    if (failure !== null) throw failure.error;
  });
};

if (typeof mergeInto === 'function') {
  mergeInto(LibraryManager.library, {$pageCodes: courseShared.codes});
} else if (typeof module !== 'undefined' && module.exports) {
  module.exports = courseShared;
}
