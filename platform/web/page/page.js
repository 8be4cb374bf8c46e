// Zorbalt's page around the program: its place and scale, full screen, the
// start and end covers, the files it keeps (settings) and hands out
// (screenshots, recordings), and the replays it is given.
'use strict';

var Module;

(function () {
  var WIDTH = 640;
  var HEIGHT = 499;
  var NO_ISOLATION = "Zorbalt cannot start: its host must send this page with the headers " +
    "Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy: require-corp, " +
    "which the game's threads need.";
  // What the next load of the page plays: kept across the reload that starts it.
  var NEXT_GAME = 'zorbalt-next-game';
  var REPLAYS = '/replays';
  var RECORDING = REPLAYS + '/recording.zrpl';
  // The settings file lives below it ($HOME/.config/zorbalt/zorbalt.conf).
  var KEPT_FOLDER = '/home/web_user/.config';
  var SETTINGS = KEPT_FOLDER + '/zorbalt/zorbalt.conf';
  // sessionStorage holds a few megabytes; replays are far smaller.
  var LARGEST_REPLAY = 2 * 1024 * 1024;

  function el(id) { return document.getElementById(id); }
  var canvas = el('canvas');
  var bar = el('bar');

  var page = { state: 'loading', exitStatus: null };
  Object.defineProperty(page, 'FS', { get: function () { return Module && Module.FS; } });
  window.zorbalt = page;

  // ---- Place and scale: the largest whole scale that leaves the bar free.
  function fit() {
    var w = window.innerWidth;
    var h = window.innerHeight;
    var room = h - bar.offsetHeight;
    var scale = Math.floor(Math.min(w / WIDTH, room / HEIGHT));
    if (scale < 1) {
      // Too small for both: the game comes first, the bar lies over it.
      room = h;
      scale = Math.max(1, Math.floor(Math.min(w / WIDTH, h / HEIGHT)));
    }
    // SDL maps the pointer through this CSS size, so it must be exact.
    canvas.style.width = WIDTH * scale + 'px';
    canvas.style.height = HEIGHT * scale + 'px';
    canvas.style.left = Math.max(0, Math.floor((w - WIDTH * scale) / 2)) + 'px';
    canvas.style.top = Math.max(0, Math.floor((room - HEIGHT * scale) / 2)) + 'px';
    keepCanvasSize();
  }
  // The program's display thread reads the canvas's CSS size from its
  // memory instead of asking this thread at each pointer move.
  function keepCanvasSize() {
    if (page.state !== 'running' || !Module._zorbalt_canvas_size_word) return;
    var size = (parseInt(canvas.style.width, 10) << 16) | parseInt(canvas.style.height, 10);
    Atomics.store(Module.HEAP32, Module._zorbalt_canvas_size_word() >> 2, size);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();

  // The program keeps the player's choice in its settings, as on the desktop;
  // the next visit goes back to full screen at its first click or key.
  document.addEventListener('fullscreenchange', function () {
    if (page.state === 'running' && Module._zorbalt_page_full_screen) {
      Module._zorbalt_page_full_screen(document.fullscreenElement ? 1 : 0);
    }
  });
  var keptFullScreen = false;
  function readKeptFullScreen() {
    var bytes = readFile(SETTINGS);
    if (!bytes) return;
    // The program's own line ("fullscreen = true"), the last one counting.
    var lines = new TextDecoder().decode(bytes).split('\n');
    lines.forEach(function (line) {
      var m = /^\s*fullscreen\s*=\s*(true|false)\s*$/.exec(line);
      if (m) keptFullScreen = m[1] === 'true';
    });
  }

  function toggleFullScreen() {
    var request = document.fullscreenElement ? document.exitFullscreen()
                                             : document.documentElement.requestFullscreen();
    // A refusal leaves the page as it was; there is nothing to tell.
    if (request && request.catch) request.catch(function () {});
  }

  // ---- The first click or key: the browser lets sound begin after it.
  var started = false;
  var ownKeyUps = {};      // keys whose release the game must not see either
  var swallowClick = false;

  function soundBegins() {
    var sdl = Module && Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state !== 'running' && context.resume) {
      context.resume().catch(function () {});
    }
    if (context && context.state === 'running' && Module._zorbalt_sound_started) {
      Module._zorbalt_sound_started();
      return;
    }
    // The program may open its sound later than the click.
    if (page.state === 'loading' || page.state === 'running') setTimeout(soundBegins, 100);
  }

  // SDL hears of the page's focus only through the window's focus events,
  // and the page may have had its focus since before the game's window was
  // made: without one the game takes no keys. A key or click on the page
  // says it has the focus now.
  function tellFocus() {
    if (started || document.hasFocus()) window.dispatchEvent(new FocusEvent('focus'));
  }

  // SDL sizes the canvas when it makes the game's window.
  function tellFocusOnceMade() {
    if (page.state !== 'loading' && page.state !== 'running') return;
    if (canvas.width === WIDTH && canvas.height === HEIGHT) {
      tellFocus();
    } else {
      setTimeout(tellFocusOnceMade, 50);
    }
  }

  function begin(fullScreenKey) {
    if (started) return;
    started = true;
    el('start').hidden = true;
    // The player's own click or key: the one moment a page may fill the screen.
    if (keptFullScreen && !fullScreenKey && !document.fullscreenElement) toggleFullScreen();
    tellFocus();
    soundBegins();
  }

  function swallow(event) {
    event.preventDefault();
    event.stopPropagation();
  }

  function isFullScreenKey(event) {
    return event.code === 'F11' || event.key === 'F11' ||
      (event.altKey && (event.key === 'Enter' || event.code === 'Enter' || event.code === 'NumpadEnter'));
  }

  function onPageControl(target) {
    return target instanceof Element && target.closest('#bar, #end, #no-isolation') !== null;
  }

  // Capturing on the window, these see every key and click before SDL does.
  window.addEventListener('keydown', function (event) {
    if (isFullScreenKey(event)) {
      swallow(event);
      ownKeyUps[event.code] = true;
      begin(true);
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (!started) {
      swallow(event);
      ownKeyUps[event.code] = true;
      begin();
      return;
    }
    // Keys that work the page's own buttons, and Tab that moves between them.
    if (event.key === 'Tab' ||
        (onPageControl(document.activeElement) && (event.key === 'Enter' || event.key === ' '))) {
      event.stopPropagation();
    }
  }, true);
  window.addEventListener('keyup', function (event) {
    if (!ownKeyUps[event.code]) return;
    delete ownKeyUps[event.code];
    swallow(event);
  }, true);

  function onPress(event) {
    if (onPageControl(event.target)) {
      begin();
      return;
    }
    if (started) {
      swallowClick = false;  // a press released outside the page left it set
      return;
    }
    swallow(event);
    swallowClick = true;
    begin();
  }
  window.addEventListener('mousedown', onPress, true);
  window.addEventListener('touchstart', onPress, { capture: true, passive: false });
  // The rest of that first press: its release, and the click it makes.
  ['mouseup', 'touchend', 'click'].forEach(function (type) {
    window.addEventListener(type, function (event) {
      if (!swallowClick) return;
      if (type !== 'mouseup') swallowClick = false;
      swallow(event);
    }, true);
  });

  // ---- Files handed to the player.
  function download(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  function readFile(path) {
    try {
      // A copy: the file system's own array may be changed or reused.
      return new Uint8Array(Module.FS.readFile(path));
    } catch (e) {
      return null;
    }
  }

  function offerFile(path) {
    var bytes = readFile(path);
    if (bytes) download(bytes, path.split('/').pop(), 'image/png');
  }

  // ---- The settings folder, kept in the browser's storage.
  var kept = false;
  var syncing = false;
  var waiting = [];

  function syncNow() {
    syncing = true;
    var these = waiting;
    waiting = [];
    Module.FS.syncfs(false, function (error) {
      syncing = false;
      these.forEach(function (done) { done(!error); });
      if (waiting.length) syncNow();
    });
  }

  // Resolves once what is written now is in the browser's storage.
  function keepFiles() {
    return new Promise(function (done) {
      if (!kept) {
        done(false);
        return;
      }
      waiting.push(done);
      if (!syncing) syncNow();
    });
  }
  page.keepFiles = keepFiles;

  function mountKeptFolder() {
    var FS = Module.FS;
    try {
      FS.mkdirTree(KEPT_FOLDER);
      FS.mount(FS.filesystems.IDBFS, {}, KEPT_FOLDER);
    } catch (e) {
      console.error('The settings cannot be kept in this browser: ' + e);
      return;
    }
    addRunDependency('kept-folder');
    FS.syncfs(true, function (error) {
      if (error) {
        console.error('The kept settings cannot be read: ' + error);
      } else {
        kept = true;
        readKeptFullScreen();
      }
      removeRunDependency('kept-folder');
    });
  }

  // ---- Replays and recordings: each starts the page afresh.
  function nextGame() {
    try {
      var next = JSON.parse(sessionStorage.getItem(NEXT_GAME) || 'null');
      sessionStorage.removeItem(NEXT_GAME);
      return next && typeof next === 'object' ? next : null;
    } catch (e) {
      return null;
    }
  }

  function restart(next) {
    try {
      if (next) {
        sessionStorage.setItem(NEXT_GAME, JSON.stringify(next));
      } else {
        sessionStorage.removeItem(NEXT_GAME);
      }
    } catch (e) {
      console.error('The page cannot keep the next game for its reload: ' + e);
      return;
    }
    location.reload();
  }

  // A name of its own in /replays, whatever the dropped file was called.
  function replayName(name) {
    var plain = String(name || '').replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '');
    return plain.slice(0, 100) || 'replay.zrpl';
  }

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    var raw = atob(text);
    var bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  function playReplay(file) {
    if (!file) return;
    if (file.size > LARGEST_REPLAY) {
      console.error('The replay ' + file.name + ' is too large for the page (over 2 MiB).');
      return;
    }
    file.arrayBuffer().then(function (buffer) {
      restart({ mode: 'play', name: replayName(file.name), data: toBase64(new Uint8Array(buffer)) });
    }, function (error) {
      console.error('The replay ' + file.name + ' cannot be read: ' + error);
    });
  }

  el('play-replay').addEventListener('click', function () { el('replay-file').click(); });
  el('replay-file').addEventListener('change', function (event) {
    playReplay(event.target.files && event.target.files[0]);
    event.target.value = '';
  });
  window.addEventListener('dragover', function (event) { event.preventDefault(); });
  window.addEventListener('drop', function (event) {
    event.preventDefault();
    var files = event.dataTransfer && event.dataTransfer.files;
    playReplay(files && files[0]);
  });
  el('record').addEventListener('click', function () { restart({ mode: 'record' }); });
  el('play-again').addEventListener('click', function () { restart(null); });
  el('fullscreen').addEventListener('click', toggleFullScreen);

  // ---- The end of the program: never a black canvas.
  var game = null;

  function offerRecording() {
    if (!game || game.mode !== 'record') return;
    var bytes = readFile(RECORDING);
    var link = el('download-recording');
    if (!bytes) return;
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.hidden = false;
  }

  function end(status, fault) {
    if (page.state === 'ended' || page.state === 'refused') return;
    page.state = 'ended';
    page.exitStatus = typeof status === 'number' ? status : null;
    canvas.classList.add('ended');
    el('start').hidden = true;
    var why = el('end-why');
    if (fault) {
      // What is left of the program has nothing to do but harm.
      if (window.PThread && PThread.terminateAllThreads) PThread.terminateAllThreads();
      why.textContent = 'It stopped because of a fault in the program.';
      why.hidden = false;
    } else if (status) {
      why.textContent = 'It ended with an error (exit status ' + status + '); the console tells more.';
      why.hidden = false;
    }
    offerRecording();
    el('end').hidden = false;
    el('play-again').focus();
  }

  // ---- Starting the program.
  if (!window.crossOriginIsolated) {
    page.state = 'refused';
    el('start').hidden = true;
    canvas.classList.add('ended');
    el('no-isolation').hidden = false;
    console.error(NO_ISOLATION);
    return;
  }

  game = nextGame() || { mode: 'plain' };
  var replayBytes = null;
  var args = [];
  if (game.mode === 'play' && typeof game.data === 'string') {
    game.name = replayName(game.name);
    try {
      replayBytes = fromBase64(game.data);
      args = ['--play', REPLAYS + '/' + game.name];
    } catch (e) {
      console.error('The kept replay is damaged; a new game starts.');
      game = { mode: 'plain' };
    }
  } else if (game.mode === 'record') {
    args = ['--record', RECORDING];
  } else {
    game = { mode: 'plain' };
  }

  Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    preRun: [function () {
      // The program looks for its add-on folder beside itself; the page has no add-ons.
      Module.FS.mkdirTree('/zorbalt/zorbalt_addon');
      Module.FS.mkdirTree(REPLAYS);
      if (replayBytes) Module.FS.writeFile(REPLAYS + '/' + game.name, replayBytes);
      mountKeptFolder();
    }],
    onRuntimeInitialized: function () {
      page.state = 'running';
      keepCanvasSize();
      tellFocusOnceMade();
    },
    onExit: function (status) { end(status, false); },
    onAbort: function () { end(null, true); },
    // The runtime would throw its exit status at the page; the end page says it.
    quit: function () {},
    zorbaltKeepFiles: keepFiles,
    zorbaltOfferFile: offerFile,
  };

  window.addEventListener('error', function (event) {
    if (page.state === 'loading' || page.state === 'running') end(null, true);
  });

  var program = el('program').content.querySelector('script');
  var script = document.createElement('script');
  script.src = program.getAttribute('src');
  script.async = true;
  script.onerror = function () { end(null, true); };
  document.body.appendChild(script);
})();
