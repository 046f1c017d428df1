// The course's side of the page (src/platform/browser/page.h): the canvas, the learner's
// pointer, keys and typing, the page's lifecycle, full screen, the wake lock, the microphone's
// permission. Linked into the module with --js-library; it calls the course's C functions
// (src/app/window/browser_app.cpp) between the browser's animation frames, one event at a time.

mergeInto(LibraryManager.library, {
  $coursePage__deps: ['$pageCodes'],
  $coursePage: {
    canvas: null,
    context: null,
    // The page shows the stage a quarter turn while it is upright (style.css, the same query).
    upright: null,
    outputWidth: 1,        // the canvas's box in the screen's pixels
    outputHeight: 1,
    boxWidth: 0,           // and in CSS pixels, as laid out before the turn
    boxHeight: 0,
    input: null,           // the hidden field that brings up the on-screen keyboard
    typing: false,
    sent: '',              // what of the hidden field's text the course has been given
    composing: false,
    tapY: 0,               // where the last tap landed on the canvas as if it were not moved up
    shift: 0,              // how far the canvas is moved up above the on-screen keyboard
    fullScreenWanted: false,
    fullScreenAsked: false,
    awakeWanted: false,
    wakeLock: null,
    microphone: 'notAsked',  // a name of pageCodes.microphonePermission
    noMicrophone: false,
    historyByGesture: false,
    soundFailed: false,    // the learner's first tap could not resume the audio context
    soundDeadline: null,
    soundRan: false,       // the audio context has played: held again later, a tap resumes it
    soundHint: null,
    homeHint: null,
    microphoneGranted: false,  // a stream has been granted on this page
    ended: false,

    call: function(name, returns, types, args) {
      if (coursePage.ended) return 0;
      return ccall(name, returns, types, args);
    },

    turned: function() {
      return !!(coursePage.upright && coursePage.upright.matches);
    },

    // `kind`: a name of pageCodes.pointerKind.
    pointer: function(kind, event) {
      // The box as the screen shows it; the course turns the point back itself.
      var box = coursePage.canvas.getBoundingClientRect();
      coursePage.call('course_pointer', null,
                      ['number', 'number', 'number', 'number', 'number', 'number'],
                      [pageCodes.pointerKind[kind], event.clientX - box.left,
                       event.clientY - box.top, box.width, box.height,
                       coursePage.turned() ? 1 : 0]);
    },

    // The canvas's size in the screen's pixels, from its CSS size as laid out (before the turn,
    // which keeps pixels whole) times devicePixelRatio; exact where the browser says it.
    measure: function(entry) {
      var ratio = window.devicePixelRatio || 1;
      var device = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (entry) {
        coursePage.boxWidth = entry.contentRect.width;
        coursePage.boxHeight = entry.contentRect.height;
      } else {
        var style = getComputedStyle(coursePage.canvas);
        coursePage.boxWidth = parseFloat(style.width) || 0;
        coursePage.boxHeight = parseFloat(style.height) || 0;
      }
      // The browser's own count settles how a fractional size rounds; where it counts other
      // pixels than the ratio says (Chromium's emulated screens), the ratio holds.
      var pixels = function(css, counted) {
        var wanted = css * ratio;
        return Math.max(1, counted !== undefined && Math.abs(counted - wanted) <= 1 ?
            counted : Math.round(wanted));
      };
      coursePage.outputWidth = pixels(coursePage.boxWidth, device && device.inlineSize);
      coursePage.outputHeight = pixels(coursePage.boxHeight, device && device.blockSize);
    },

    followSize: function() {
      var canvas = coursePage.canvas;
      coursePage.measure(null);
      if (window.ResizeObserver) {
        var observe = function(box) {
          new ResizeObserver(function(entries) {
            coursePage.measure(entries[entries.length - 1]);
          }).observe(canvas, box ? {box: box} : undefined);
        };
        try {
          observe('device-pixel-content-box');
        } catch (error) {
          observe(null);
        }
      } else {
        window.addEventListener('resize', function() { coursePage.measure(null); });
      }
      // A zoom or another screen changes the ratio, not always the box.
      var followRatio = function() {
        var query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        var changed = function() {
          coursePage.measure(null);
          followRatio();
        };
        if (query.addEventListener) {
          query.addEventListener('change', changed, {once: true});
        } else if (query.addListener) {
          query.addListener(changed);
        }
      };
      followRatio();
      coursePage.upright = matchMedia('(orientation: portrait)');
      var turnedNow = function() {
        coursePage.shift = -1;  // the shift above the keyboard runs along the other axis now
        coursePage.followKeyboard();
      };
      if (coursePage.upright.addEventListener) {
        coursePage.upright.addEventListener('change', turnedNow);
      } else if (coursePage.upright.addListener) {
        coursePage.upright.addListener(turnedNow);
      }
    },

    key: function(key, repeat) {
      return coursePage.call('course_key', 'number', ['string', 'number'], [key, repeat ? 1 : 0]);
    },

    // Inside the learner's gesture, what a page may only do then: resume the sound, enter full
    // screen, make the history entry that catches the back gesture stick.
    gesture: function(event) {
      var sdl = Module['SDL2'];
      if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running' &&
          !coursePage.soundFailed) {
        var context = sdl.audioContext;
        coursePage.watchSound(context);
        // Only a first tap that cannot start the sound gives it up: sound that played once
        // and was held since (a call, another app) waits for the next tap.
        var failed = function() {
          if (context.state !== 'running' && !coursePage.soundRan) coursePage.soundFailed = true;
        };
        var resumed = context.resume();
        if (resumed && resumed.catch) resumed.catch(failed);
        // A browser that neither resumes nor refuses: the course goes on without sound.
        if (!coursePage.soundDeadline) coursePage.soundDeadline = setTimeout(failed, 3000);
      }
      if (!coursePage.historyByGesture && !coursePage.ended) {
        coursePage.historyByGesture = true;
        history.pushState({course: true}, '');
      }
      var touch = event && event.pointerType === 'touch';
      if (coursePage.fullScreenWanted && !coursePage.fullScreenElement() &&
          (!coursePage.fullScreenAsked || touch)) {
        var root = document.documentElement;
        var request = root.requestFullscreen || root.webkitRequestFullscreen;
        if (request) {
          coursePage.fullScreenAsked = true;
          var asked = request.call(root, {navigationUI: 'hide'});
          if (asked && asked.catch) asked.catch(function() {});
        } else {
          coursePage.offerHomeScreen();
        }
      }
      if (coursePage.typing && document.activeElement !== coursePage.input) {
        coursePage.input.focus({preventScroll: true});
      }
    },

    fullScreenElement: function() {
      return document.fullscreenElement || document.webkitFullscreenElement || null;
    },

    // The page as an app on the home screen opens without the browser's bars: where a page
    // cannot have full screen (an iPhone's Safari), the learner is told once how.
    offerHomeScreen: function() {
      var standalone = navigator.standalone ||
          matchMedia('(display-mode: standalone), (display-mode: fullscreen)').matches;
      var key = 'course.homeScreenHintShown';
      var shown = false;
      try {
        shown = localStorage.getItem(key) === '1';
        localStorage.setItem(key, '1');
      } catch (error) {
        shown = !!coursePage.homeHint;
      }
      if (standalone || shown || coursePage.homeHint) return;
      var hint = coursePage.note('home-hint',
          'For the whole screen, add the course to your home screen: tap Share, then ' +
          '\u201cAdd to Home Screen\u201d.');
      var close = document.createElement('button');
      close.type = 'button';
      close.textContent = 'OK';
      close.addEventListener('pointerdown', function(event) { event.stopPropagation(); });
      close.addEventListener('click', function() { hint.hidden = true; });
      hint.appendChild(close);
      hint.hidden = false;
      coursePage.homeHint = hint;
    },

    // A note over the course, turned with it; taps go through it unless it has a button.
    note: function(id, text) {
      var note = document.createElement('div');
      note.id = id;
      note.className = 'course-note';
      note.hidden = true;
      var words = document.createElement('span');
      words.textContent = text;
      note.appendChild(words);
      var box = coursePage.canvas.parentNode || document.body;
      box.appendChild(note);
      return note;
    },

    // The context once it plays: held again by the browser, the page says that a tap brings
    // the sound back.
    watchSound: function(context) {
      if (context.__courseWatched) return;
      context.__courseWatched = true;
      var look = function() {
        if (context.state === 'running') coursePage.soundRan = true;
        var held = coursePage.soundRan && context.state !== 'running' && !coursePage.ended;
        if (held && !coursePage.soundHint) {
          coursePage.soundHint = coursePage.note('sound-hint', 'Tap to bring the sound back');
        }
        if (coursePage.soundHint) coursePage.soundHint.hidden = !held;
      };
      context.addEventListener('statechange', look);
      look();
    },

    takeWakeLock: function() {
      if (!coursePage.awakeWanted || coursePage.wakeLock || !navigator.wakeLock ||
          document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function(lock) {
        coursePage.wakeLock = lock;
        lock.addEventListener('release', function() { coursePage.wakeLock = null; });
        if (!coursePage.awakeWanted) lock.release();
      }).catch(function() {});
    },

    // What the browser says of the microphone; where it cannot say, or says 'prompt' after it
    // granted a stream (Firefox), what the page has seen stands: a granted stream is granted.
    readMicrophonePermission: function() {
      if (!navigator.permissions || !navigator.permissions.query) return;
      var asked;
      try {
        asked = navigator.permissions.query({name: 'microphone'});
      } catch (error) {
        return;  // a browser that knows no such name may throw at once
      }
      asked.then(function(status) {
        var read = function() {
          coursePage.microphone = status.state === 'granted' ? 'granted' :
              status.state === 'denied' ? 'denied' : coursePage.microphoneGranted ? 'granted' :
                                                                                   'notAsked';
        };
        read();
        status.onchange = read;
      }).catch(function() {});
    },

    // Keeps the field being typed into above the on-screen keyboard.
    followKeyboard: function() {
      var view = window.visualViewport;
      var shift = 0;
      if (coursePage.typing && view) {
        var margin = Math.min(64, view.height / 4);
        shift = Math.max(0, coursePage.tapY + margin - (view.offsetTop + view.height));
      }
      if (shift === coursePage.shift) return;
      coursePage.shift = shift;
      // Up the screen is along the canvas's own x when the page shows it turned.
      var along = coursePage.turned() ? 'translateX(' : 'translateY(';
      coursePage.canvas.style.transform = shift ? along + -shift + 'px)' : '';
    },

    // Hands the course what the hidden field's text gained or lost since the last look.
    syncTyping: function() {
      var now = Array.from(coursePage.input.value), before = Array.from(coursePage.sent);
      var same = 0;
      while (same < now.length && same < before.length && now[same] === before[same]) ++same;
      for (var i = same; i < before.length; ++i) coursePage.key('Backspace', false);
      if (same < now.length) {
        coursePage.call('course_text', null, ['string'], [now.slice(same).join('')]);
      }
      coursePage.sent = coursePage.input.value;
      if (!coursePage.composing && coursePage.sent.length > 32) {
        coursePage.input.value = coursePage.sent = '';
      }
    },

    makeInput: function() {
      var input = document.createElement('input');
      input.type = 'text';
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocapitalize', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      input.setAttribute('aria-hidden', 'true');
      input.tabIndex = -1;
      // Out of sight but focusable; 16px keeps a phone from zooming in on it.
      input.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;' +
          'border:0;padding:0;margin:0;font-size:16px;pointer-events:none;caret-color:transparent';
      input.addEventListener('compositionstart', function() { coursePage.composing = true; });
      input.addEventListener('compositionend', function() {
        coursePage.composing = false;
        coursePage.syncTyping();
      });
      input.addEventListener('input', function() { coursePage.syncTyping(); });
      input.addEventListener('beforeinput', function(event) {
        // A phone's keyboard erasing in an empty field fires no key of its own.
        if (event.inputType === 'deleteContentBackward' && input.value === '') {
          event.preventDefault();
          coursePage.key('Backspace', false);
        }
      });
      document.body.appendChild(input);
      return input;
    },

    listen: function() {
      var canvas = coursePage.canvas;
      canvas.addEventListener('pointerdown', function(event) {
        if (!event.isPrimary) return;
        event.preventDefault();
        coursePage.tapY = event.clientY + coursePage.shift;
        if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
        if (event.pointerType === 'mouse') coursePage.gesture(event);
        coursePage.pointer('pressed', event);
        coursePage.input.style.top = Math.max(0, event.clientY - 8) + 'px';
        coursePage.input.style.left = Math.max(0, event.clientX) + 'px';
      });
      canvas.addEventListener('pointermove', function(event) {
        if (event.isPrimary) coursePage.pointer('moved', event);
      });
      canvas.addEventListener('pointerup', function(event) {
        if (!event.isPrimary) return;
        coursePage.pointer(event.pointerType === 'mouse' ? 'released' : 'lifted', event);
        coursePage.gesture(event);
      });
      canvas.addEventListener('pointercancel', function(event) {
        if (event.isPrimary) coursePage.pointer('left', event);
      });
      canvas.addEventListener('pointerleave', function(event) {
        if (event.isPrimary && event.pointerType === 'mouse') coursePage.pointer('left', event);
      });
      // No scrolling, zooming or selection by a gesture, and no wait for a double tap (the
      // page's style and page.js keep the rest of the page still, the long-press menu too).
      // An event the browser says cannot be cancelled (a scroll under way) is left alone.
      var still = function(event) { if (event.cancelable) event.preventDefault(); };
      canvas.addEventListener('touchstart', still, {passive: false});
      canvas.addEventListener('touchmove', still, {passive: false});
      canvas.addEventListener('touchend', function(event) {
        still(event);
        coursePage.gesture(event);
      }, {passive: false});
      canvas.addEventListener('mousedown', still);
      canvas.addEventListener('dblclick', still);

      document.addEventListener('keydown', function(event) {
        coursePage.gesture(event);
        var inInput = event.target === coursePage.input;
        // In the hidden field, Backspace edits the field's text (syncTyping follows it).
        if (inInput && event.key === 'Backspace' && coursePage.input.value !== '') return;
        if (event.isComposing) return;
        if (coursePage.key(event.key, event.repeat)) event.preventDefault();
      });

      document.addEventListener('visibilitychange', function() {
        var visible = document.visibilityState === 'visible';
        coursePage.call('course_visible', null, ['number'], [visible ? 1 : 0]);
        if (visible) coursePage.takeWakeLock();
      });
      // The back gesture or key lands on the entry pushed at the start: the course gets the
      // back key, and the entry is pushed again, so back leaves only when the course ends.
      history.pushState({course: true}, '');
      window.addEventListener('popstate', function() {
        if (coursePage.ended) return;
        history.pushState({course: true}, '');
        coursePage.key('GoBack', false);
      });
      var fullScreenChanged = function() {
        var orientation = screen.orientation;
        if (coursePage.fullScreenElement() && orientation && orientation.lock) {
          var locked = orientation.lock('landscape');
          if (locked && locked.catch) locked.catch(function() {});
        }
      };
      document.addEventListener('fullscreenchange', fullScreenChanged);
      document.addEventListener('webkitfullscreenchange', fullScreenChanged);
      if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', coursePage.followKeyboard);
        window.visualViewport.addEventListener('scroll', coursePage.followKeyboard);
      }
    },
  },

  // SDL's Web Audio driver calls these from its own JavaScript, which cannot name them itself.
  course_page_start__deps: ['$coursePage', '$autoResumeAudioContext', '$dynCall'],
  course_page_start: function(width, height, background) {
    var canvas = Module['canvas'];
    if (!canvas) {
      canvas = document.createElement('canvas');
      document.body.appendChild(canvas);
      Module['canvas'] = canvas;
    }
    coursePage.canvas = canvas;
    coursePage.context = canvas.getContext('2d');
    // The stage's design size, for whoever maps a point of it onto the canvas.
    canvas.dataset.stageWidth = width;
    canvas.dataset.stageHeight = height;
    // The margins beside the safe area, and any beside the stage, are the stage's own colour.
    var colour = '#' + (background & 0xFFFFFF).toString(16).padStart(6, '0');
    document.documentElement.style.backgroundColor = colour;
    document.body.style.backgroundColor = colour;
    coursePage.followSize();
    coursePage.input = coursePage.makeInput();
    coursePage.readMicrophonePermission();
    coursePage.listen();
  },

  course_page_show__deps: ['$coursePage'],
  course_page_output_size__deps: ['$coursePage'],
  course_page_output_size: function(width, height) {
    HEAP32[width >> 2] = coursePage.outputWidth;
    HEAP32[height >> 2] = coursePage.outputHeight;
  },

  course_page_show__deps: ['$coursePage'],
  course_page_show: function(rgba, width, height, x, y, rectWidth, rectHeight) {
    var canvas = coursePage.canvas;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      x = y = 0;
      rectWidth = width;
      rectHeight = height;
    }
    // The rows of the rectangle, of which only its columns are put.
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba + y * width * 4, width * rectHeight * 4);
    coursePage.context.putImageData(
        new ImageData(pixels, width, rectHeight), 0, y, x, 0, rectWidth, rectHeight);
  },

  course_page_set_full_screen__deps: ['$coursePage'],
  course_page_set_full_screen: function(on) {
    coursePage.fullScreenWanted = !!on;
    coursePage.fullScreenAsked = false;
    if (!on && coursePage.fullScreenElement()) {
      var leave = document.exitFullscreen || document.webkitExitFullscreen;
      var left = leave && leave.call(document);
      if (left && left.catch) left.catch(function() {});
    }
  },

  course_page_keep_awake__deps: ['$coursePage'],
  course_page_keep_awake: function(on) {
    coursePage.awakeWanted = !!on;
    if (on) {
      coursePage.takeWakeLock();
    } else if (coursePage.wakeLock) {
      coursePage.wakeLock.release().catch(function() {});
      coursePage.wakeLock = null;
    }
  },

  course_page_set_hand_cursor__deps: ['$coursePage'],
  course_page_set_hand_cursor: function(on) {
    if (coursePage.canvas) coursePage.canvas.style.cursor = on ? 'pointer' : '';
  },

  course_page_set_text_input__deps: ['$coursePage'],
  course_page_set_text_input: function(on) {
    var input = coursePage.input;
    coursePage.typing = !!on;
    input.value = coursePage.sent = '';
    coursePage.composing = false;
    // A field is focused by a tap: this runs inside that tap's event, as iOS requires.
    if (on) {
      input.focus({preventScroll: true});
    } else {
      input.blur();
    }
    coursePage.followKeyboard();
  },

  course_page_open_url: function(address) {
    window.open(UTF8ToString(address), '_blank', 'noopener');
  },

  course_page_microphone_permission__deps: ['$coursePage', '$pageCodes'],
  course_page_microphone_permission: function() {
    return pageCodes.microphonePermission[coursePage.microphone];
  },

  course_page_microphone_possible__deps: ['$coursePage'],
  course_page_microphone_possible: function() {
    var media = navigator.mediaDevices;
    return media && media.getUserMedia && !coursePage.noMicrophone ? 1 : 0;
  },

  course_page_request_microphone__deps: ['$coursePage'],
  course_page_request_microphone: function() {
    var media = navigator.mediaDevices;
    if (!media || !media.getUserMedia) return;
    media.getUserMedia({audio: true}).then(function(stream) {
      // SDL opens its own capture when the recorder listens.
      stream.getTracks().forEach(function(track) { track.stop(); });
      coursePage.microphoneGranted = true;
      coursePage.microphone = 'granted';
    }).catch(function(error) {
      if (error.name === 'NotAllowedError' || error.name === 'SecurityError') {
        // Refused, or dismissed: the Permissions API tells which; without it, refused.
        coursePage.microphone = 'denied';
        coursePage.readMicrophonePermission();
      } else {
        coursePage.noMicrophone = true;  // none there, or none that can be opened
      }
    });
  },

  course_page_sound_state__deps: ['$coursePage', '$pageCodes'],
  course_page_sound_state: function() {
    var sdl = Module['SDL2'];
    var states = pageCodes.soundState;
    if (sdl && sdl.audioContext) coursePage.watchSound(sdl.audioContext);
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') return states.running;
    return coursePage.soundFailed ? states.failed : states.suspended;
  },

  course_page_exit__deps: ['$coursePage'],
  course_page_exit: function(code) {
    coursePage.ended = true;
    if (coursePage.soundHint) coursePage.soundHint.hidden = true;
    coursePage.awakeWanted = false;
    if (coursePage.wakeLock) coursePage.wakeLock.release().catch(function() {});
    if (coursePage.input) coursePage.input.blur();
    if (Module['onCourseExit']) Module['onCourseExit'](code);
  },

  course_page_problem__deps: ['$coursePage'],
  course_page_problem: function(text) {
    coursePage.ended = true;
    if (Module['onCourseProblem']) Module['onCourseProblem'](UTF8ToString(text));
  },
});
