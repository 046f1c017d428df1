// What the page shares with the course: the numbers they pass each other
// (src/platform/browser/page_codes.h, the same names with the first letter small), the load
// plan's stage names and the start lesson (src/bundle/stage_names.h), the messages between the
// page and its service worker, and the plan's shape as the course reads it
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
  // The lesson whose stage the course starts after (bundle::kStartLesson).
  var startLesson = 1;
  // What the page and the service worker tell each other.
  var workerMessage = {
    loaded: 'course-loaded', keptAsked: 'course-kept?', kept: 'course-kept',
    offline: 'course-offline', notOffline: 'course-not-offline'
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

  // The keys the content compiler writes, at each level of the plan.
  var planKeys = ['version', 'stages'], stageKeys = ['name', 'files', 'needs'],
      fileKeys = ['path', 'bytes'];

  // Each key of `object` that is not one of `known`, as a problem said `where`.
  function unknownKeys(object, known, where) {
    return Object.keys(object).filter(function(key) {
      return known.indexOf(key) < 0;
    }).map(function(key) {
      return 'has an unknown key \'' + key + '\'' + where;
    });
  }

  // The problems of one stage's files and needs, `seen` holding the paths of the stages before.
  function stageProblems(planned, seen) {
    var where = ' in stage \'' + planned.name + '\'';
    var problems = unknownKeys(planned, stageKeys, where);
    planned.files.forEach(function(file) {
      if (!file || typeof file.path !== 'string' || !Number.isSafeInteger(file.bytes) ||
          file.bytes < 0) {
        problems.push('has a file without a path or size' + where);
        return;
      }
      problems.push.apply(problems, unknownKeys(file, fileKeys, where));
      if (!insideBundle(file.path)) {
        problems.push('names \'' + file.path + '\', which is not a path inside the bundle');
        return;
      }
      if (seen.has(file.path)) problems.push('names \'' + file.path + '\' twice');
      seen.add(file.path);
    });
    if (planned.needs === undefined) return problems;
    if (!Array.isArray(planned.needs)) return problems.concat('has needs that are no list' + where);
    planned.needs.forEach(function(need) {
      if (typeof need !== 'string' || !insideBundle(need)) {
        problems.push('needs ' + JSON.stringify(need) + ', which is not a path inside the bundle' +
                      where);
      }
    });
    return problems;
  }

  // What is wrong with the shape of `plan`, the parsed load-plan.json, each said after the
  // file's name: it needs stages, each with a name and files, each file a path inside the
  // bundle, named once, and its size; what a stage needs are paths inside the bundle too; the
  // version, where there is one, is text or a number. A key that the content compiler does not
  // write is refused as the course refuses it (src/bundle/load_plan.cpp): the plan is its own
  // output, and a key misspelt (a stage's needs) would change what waits for what.
  function planShapeProblems(plan) {
    if (!plan || !Array.isArray(plan.stages) || plan.stages.length === 0) return ['has no stages'];
    var problems = unknownKeys(plan, planKeys, '');
    if (plan.version !== undefined && typeof plan.version !== 'string' &&
        typeof plan.version !== 'number') {
      problems.push('has a version that is neither text nor a number');
    }
    var seen = new Set();
    plan.stages.forEach(function(planned) {
      if (!planned || typeof planned.name !== 'string' || planned.name === '' ||
          !Array.isArray(planned.files)) {
        problems.push('has a stage without a name or files');
        return;
      }
      problems.push.apply(problems, stageProblems(planned, seen));
    });
    return problems;
  }

  return {
    codes: codes, stage: stage, startLesson: startLesson, workerMessage: workerMessage,
    planShapeProblems: planShapeProblems
  };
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
