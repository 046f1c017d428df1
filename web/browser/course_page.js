// The course's side of the page (src/platform/browser/page.h): the canvas, the learner's
// pointer, keys and typing, the page's lifecycle, full screen, the wake lock, the microphone's
// permission. Linked into the module with --js-library; it calls the course's C functions
// (src/app/window/browser_app.cpp) between the browser's animation frames, one event at a time.

mergeInto(LibraryManager.library, {
  $coursePage: {
    canvas: null,
    context: null,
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
    microphone: 0,         // 0 not asked, 1 granted, 2 denied
    noMicrophone: false,
    historyByGesture: false,
    soundFailed: false,    // the learner's tap could not resume the audio context
    soundDeadline: null,
    ended: false,

    call: function(name, returns, types, args) {
      if (coursePage.ended) return 0;
      return ccall(name, returns, types, args);
    },

    pointer: function(kind, event) {
      var box = coursePage.canvas.getBoundingClientRect();
      coursePage.call('course_pointer', null, ['number', 'number', 'number', 'number', 'number'],
                      [kind, event.clientX - box.left, event.clientY - box.top, box.width,
                       box.height]);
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
        var failed = function() {
          if (context.state !== 'running') coursePage.soundFailed = true;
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
      if (coursePage.fullScreenWanted && !document.fullscreenElement &&
          (!coursePage.fullScreenAsked || touch)) {
        var root = document.documentElement;
        var request = root.requestFullscreen || root.webkitRequestFullscreen;
        if (request) {
          coursePage.fullScreenAsked = true;
          var asked = request.call(root, {navigationUI: 'hide'});
          if (asked && asked.catch) asked.catch(function() {});
        }
      }
      if (coursePage.typing && document.activeElement !== coursePage.input) {
        coursePage.input.focus({preventScroll: true});
      }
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

    readMicrophonePermission: function() {
      if (!navigator.permissions || !navigator.permissions.query) return;
      navigator.permissions.query({name: 'microphone'}).then(function(status) {
        var read = function() {
          coursePage.microphone =
              status.state === 'granted' ? 1 : status.state === 'denied' ? 2 : 0;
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
      coursePage.canvas.style.transform = shift ? 'translateY(' + -shift + 'px)' : '';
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
        coursePage.pointer(1, event);
        coursePage.input.style.top = Math.max(0, event.clientY - 8) + 'px';
        coursePage.input.style.left = Math.max(0, event.clientX) + 'px';
      });
      canvas.addEventListener('pointermove', function(event) {
        if (event.isPrimary) coursePage.pointer(0, event);
      });
      canvas.addEventListener('pointerup', function(event) {
        if (!event.isPrimary) return;
        coursePage.pointer(2, event);
        // A lifted finger rests on nothing.
        if (event.pointerType !== 'mouse') coursePage.pointer(3, event);
        coursePage.gesture(event);
      });
      canvas.addEventListener('pointercancel', function(event) {
        if (event.isPrimary) coursePage.pointer(3, event);
      });
      canvas.addEventListener('pointerleave', function(event) {
        if (event.isPrimary && event.pointerType === 'mouse') coursePage.pointer(3, event);
      });
      // No scrolling, zooming, long-press menu or selection, and no wait for a double tap.
      // An event the browser says cannot be cancelled (a scroll under way) is left alone.
      var still = function(event) { if (event.cancelable) event.preventDefault(); };
      canvas.addEventListener('touchstart', still, {passive: false});
      canvas.addEventListener('touchmove', still, {passive: false});
      canvas.addEventListener('touchend', function(event) {
        still(event);
        coursePage.gesture(event);
      }, {passive: false});
      canvas.addEventListener('contextmenu', still);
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
      document.addEventListener('fullscreenchange', function() {
        var orientation = screen.orientation;
        if (document.fullscreenElement && orientation && orientation.lock) {
          orientation.lock('landscape').catch(function() {});
        }
      });
      if (window.visualViewport) {
        window.visualViewport.addEventListener('resize', coursePage.followKeyboard);
        window.visualViewport.addEventListener('scroll', coursePage.followKeyboard);
      }
    },
  },

  // SDL's Web Audio driver calls these from its own JavaScript, which cannot name them itself.
  course_page_start__deps: ['$coursePage', '$autoResumeAudioContext', '$dynCall'],
  course_page_start: function(width, height) {
    var canvas = Module['canvas'];
    if (!canvas) {
      canvas = document.createElement('canvas');
      document.body.appendChild(canvas);
      Module['canvas'] = canvas;
    }
    coursePage.canvas = canvas;
    canvas.width = width;
    canvas.height = height;
    coursePage.context = canvas.getContext('2d');
    var style = canvas.style;
    style.touchAction = 'none';
    style.userSelect = style.webkitUserSelect = 'none';
    style.webkitTouchCallout = 'none';
    style.webkitTapHighlightColor = 'transparent';
    coursePage.input = coursePage.makeInput();
    coursePage.readMicrophonePermission();
    coursePage.listen();
  },

  course_page_show__deps: ['$coursePage'],
  course_page_show: function(rgba, width, height) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    coursePage.context.putImageData(new ImageData(pixels, width, height), 0, 0);
  },

  course_page_set_view__deps: ['$coursePage'],
  course_page_set_view: function(fit, topLeft) {
    if (!coursePage.canvas) return;
    coursePage.canvas.style.objectFit = ['fill', 'contain', 'cover', 'none'][fit] || 'fill';
    coursePage.canvas.style.objectPosition = topLeft ? '0 0' : '50% 50%';
  },

  course_page_set_full_screen__deps: ['$coursePage'],
  course_page_set_full_screen: function(on) {
    coursePage.fullScreenWanted = !!on;
    coursePage.fullScreenAsked = false;
    if (!on && document.fullscreenElement && document.exitFullscreen) {
      document.exitFullscreen().catch(function() {});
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

  course_page_microphone_permission__deps: ['$coursePage'],
  course_page_microphone_permission: function() {
    return coursePage.microphone;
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
      coursePage.microphone = 1;
    }).catch(function(error) {
      if (error.name === 'NotAllowedError' || error.name === 'SecurityError') {
        // Refused, or dismissed: the Permissions API tells which; without it, refused.
        coursePage.microphone = 2;
        coursePage.readMicrophonePermission();
      } else {
        coursePage.noMicrophone = true;  // none there, or none that can be opened
      }
    });
  },

  course_page_sound_state__deps: ['$coursePage'],
  course_page_sound_state: function() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') return 1;
    return coursePage.soundFailed ? 2 : 0;
  },

  course_page_exit__deps: ['$coursePage'],
  course_page_exit: function(code) {
    coursePage.ended = true;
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
