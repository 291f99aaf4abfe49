// Fruit Stack's page glue, run before the game's main: the save folder kept in IndexedDB, and
// the calls between the page and the game.

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  // The saves folder lives in memory; IndexedDB keeps a copy between visits. Its contents are
  // read back before main, so the game opens last visit's store.
  FS.mkdir('/saves');
  try {
    FS.mount(IDBFS, {}, '/saves');
  } catch (e) {
    console.warn('Fruit Stack: no browser storage (' + e + '); progress lasts until the tab closes');
    return;
  }
  addRunDependency('fruitstack-saves');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('Fruit Stack: the saved game cannot be read from this browser (' + err +
                   '); starting afresh');
    }
    removeRunDependency('fruitstack-saves');
  });
});

(function () {
  var copying = false;
  var again = false;
  var failedOnce = false;
  // The game calls this after every save it makes: the folder is copied to IndexedDB. A save
  // that comes while a copy runs is copied right after it.
  Module['fruitstackSavesChanged'] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err && !failedOnce) {
        failedOnce = true;
        console.warn('Fruit Stack: the game cannot be saved in this browser (' + err + ')');
      }
      if (again) {
        again = false;
        Module['fruitstackSavesChanged']();
      }
    });
  };
  // Whether a save is still on its way to IndexedDB.
  Module['fruitstackSaving'] = function () {
    return copying || again;
  };
  // The game's first drawn frame (its loading screen), in ms after navigation.
  Module['fruitstackFirstFrame'] = function () {
    if (Module['fruitstackFirstFrameMs'] === undefined) {
      Module['fruitstackFirstFrameMs'] = performance.now();
    }
  };
  // An automation query that only reads ({"command": "state"} and the like): the reply object.
  Module['fruitstackQuery'] = function (command) {
    var text = Module.ccall('fruitstack_query', 'string', ['string'], [JSON.stringify(command)]);
    return JSON.parse(text);
  };
  // The cost of the frames drawn since the last reset: {frames, median, p95} in ms.
  Module['fruitstackFrameTimes'] = function (reset) {
    return JSON.parse(Module.ccall('fruitstack_frame_times', 'string', ['number'], [reset ? 1 : 0]));
  };
  // Frames the game has drawn and shown (a frame that looks like the last one is neither).
  Module['fruitstackDrawnFrames'] = function () {
    return Module['_fruitstack_drawn_frames']();
  };
  // How the game draws: a 2D canvas it copies changed rectangles to (the default), or WebGL
  // with ?renderer=webgl (for comparisons).
  if (typeof location !== 'undefined' && /[?&]renderer=webgl(&|$)/.test(location.search)) {
    Module['fruitstackRenderer'] = 'webgl';
  }

  // The safe area: insets of a notch or rounded corners (env(safe-area-inset-*), read off an
  // element the page pads with them) that reach into the canvas, in the canvas's pixels:
  // [left, top, right, bottom].
  Module['fruitstackInsets'] = function () {
    var probe = document.getElementById('safe-area');
    var canvas = Module['canvas'];
    if (!probe || !canvas) return [0, 0, 0, 0];
    var style = getComputedStyle(probe);
    var r = canvas.getBoundingClientRect();
    if (!(r.width > 0) || !(r.height > 0)) return [0, 0, 0, 0];
    var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    var sx = canvas.width / r.width, sy = canvas.height / r.height;
    var inset = function (side, free) {
      return Math.max(0, (parseFloat(style['padding' + side]) || 0) - free);
    };
    return [Math.round(inset('Left', r.left) * sx), Math.round(inset('Top', r.top) * sy),
            Math.round(inset('Right', vw - r.right) * sx),
            Math.round(inset('Bottom', vh - r.bottom) * sy)];
  };
  var lastInsets = '';
  function layoutChanged() {
    if (!Module['_fruitstack_redraw']) return;
    // A resize clears the canvas even when its size stays: it is drawn again whole.
    Module['_fruitstack_redraw']();
    var a = Module['fruitstackInsets']();
    if (a.join() !== lastInsets) {
      lastInsets = a.join();
      Module['_fruitstack_set_safe_area'](a[0], a[1], a[2], a[3]);
    }
  }
  if (typeof window !== 'undefined') {
    window.addEventListener('resize', function () {
      // After SDL has fitted the canvas to the page (its listener may come later).
      setTimeout(layoutChanged, 0);
    });
  }

  // A still screen lets the game's loop sleep on a timer; the player's touch wakes it at once,
  // after the game has queued the event itself.
  if (typeof window !== 'undefined') {
    var wake = function () {
      if (Module['_fruitstack_wake']) Module['_fruitstack_wake']();
    };
    ['pointerdown', 'pointermove', 'touchstart', 'keydown', 'wheel'].forEach(function (type) {
      window.addEventListener(type, function () { setTimeout(wake, 0); }, { passive: true });
    });
  }

  // A hidden tab sleeps: the game's loop and its sound stop, and carry on where they were when
  // the tab comes back.
  var soundStopped = false;
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (!Module['_fruitstack_set_visible']) return;
      var sdl = Module['SDL2'];
      var audio = sdl && sdl.audioContext;
      if (document.visibilityState === 'hidden') {
        Module['_fruitstack_set_visible'](0);
        if (audio && audio.state === 'running') {
          audio.suspend();
          soundStopped = true;
        }
      } else {
        if (soundStopped && audio) audio.resume();
        soundStopped = false;
        Module['_fruitstack_set_visible'](1);
      }
    });
  }

  // A link opened as the game opens one (a new tab); false when the game refuses it.
  Module['fruitstackOpenUrl'] = function (url) {
    return Module.ccall('fruitstack_open_url', 'number', ['string'], [url]) === 1;
  };
  // The browser's back button, handed to the game as Escape.
  Module['fruitstackBackPresses'] = 0;
  Module['fruitstackBack'] = function () {
    Module['fruitstackBackPresses']++;
    Module['_fruitstack_back']();
  };
})();
