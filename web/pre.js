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
