// The page side of the browser backend (web_backend.cpp, web_page.h): the
// browser's events queued for the program's polls, the canvas, Web Audio,
// screenshots, full screen, and the files of the current directory kept in
// the browser's local storage.
mergeInto(LibraryManager.library, {
  $KurvexPage: {
    events: [],
    wake: null,        // ends the program's wait when an event comes
    yielded: null,     // resumes the program after a bare yield
    channel: null,
    canvas: null,
    context: null,
    frame: null,       // the last frame, without the pointer: [address, width, height] in the program's memory
    arrow: null,
    audio: null,
    oscillator: null,
    gain: null,
    silentTimer: 0,
    listeners: [],
    shots: 0,
    // What the page shows of the program's state (the tests read it too).
    // Times are performance.now(): milliseconds since the page was opened.
    state: {frames: 0, lastFrameMs: 0, lastKeyMs: 0, lastDrawMs: 0, eventsWaiting: 0, keysWaiting: 0,
            idle: false, ended: false, exitCode: -1, shot: '', sound: 'not yet allowed', tones: 0,
            pushed: 0, released: 0},  // events taken in, and button releases among them, since the page opened

    push: function(e) {
      KurvexPage.state.idle = false;
      KurvexPage.state.pushed++;
      KurvexPage.events.push(e);
      if (KurvexPage.events.length > 256) KurvexPage.events.shift();  // nobody is reading
      KurvexPage.count();
      var wake = KurvexPage.wake;
      if (wake) wake();
    },
    waiting: 0,  // where the program reads how many events are queued
    count: function() {
      var n = KurvexPage.events.length;
      KurvexPage.state.eventsWaiting = n;
      if (KurvexPage.waiting) HEAP32[KurvexPage.waiting >> 2] = n;
    },
    listen: function(target, type, handler) {
      target.addEventListener(type, handler);
      KurvexPage.listeners.push([target, type, handler]);
    },
    // Keys whose use by the browser is left alone: reload, close, new tab or
    // window, the address bar, developer tools, zoom.
    forBrowser: /^(KeyR|KeyW|KeyT|KeyN|KeyQ|KeyL|KeyI|KeyJ|Equal|Minus|Digit0)$/,
    keyDown: function(e) {
      if (e.isComposing) return;
      KurvexPage.startAudio();
      if (!((e.ctrlKey || e.metaKey) && !e.altKey && KurvexPage.forBrowser.test(e.code))) e.preventDefault();
      KurvexPage.state.lastKeyMs = performance.now();
      KurvexPage.push({kind: 1, code: e.code, key: e.key,
                       f: [e.shiftKey, e.ctrlKey, e.altKey, e.getModifierState('AltGraph'),
                           e.getModifierState('NumLock')]});
    },
    keyUp: function(e) {
      // A lone Alt must not open the browser's menu.
      if (e.key === 'Alt') e.preventDefault();
    },
    at: function(e) {
      var c = KurvexPage.canvas;
      return [e.offsetX, e.offsetY, c.clientWidth, c.clientHeight];
    },
    button: function(e) { return e.button === 0 ? 1 : e.button === 2 ? 2 : 0; },
    mouseDown: function(e) {
      KurvexPage.canvas.focus();
      KurvexPage.startAudio();
      e.preventDefault();
      var b = KurvexPage.button(e);
      if (b) KurvexPage.push({kind: 3, f: KurvexPage.at(e).concat([b])});
    },
    mouseUp: function(e) {
      var b = KurvexPage.button(e);
      if (b) {
        KurvexPage.state.released++;
        KurvexPage.push({kind: 4, f: [b]});
      }
    },

    // Sound only after a key or a click: browsers allow no audio before.
    startAudio: function() {
      if (KurvexPage.audio || typeof AudioContext === 'undefined') return;
      try {
        KurvexPage.audio = new AudioContext();
        KurvexPage.gain = KurvexPage.audio.createGain();
        KurvexPage.gain.gain.value = 0;
        KurvexPage.gain.connect(KurvexPage.audio.destination);
        KurvexPage.audio.suspend();
        KurvexPage.state.sound = 'allowed';
      } catch (err) {
        KurvexPage.audio = null;
        KurvexPage.state.sound = 'none';
      }
    },
    tone: function(hz) {
      var audio = KurvexPage.audio;
      if (!audio || audio.state === 'closed') return;
      var now = audio.currentTime, level = KurvexPage.gain.gain;
      clearTimeout(KurvexPage.silentTimer);
      level.cancelScheduledValues(now);
      level.setValueAtTime(level.value, now);
      if (hz > 0) {
        if (audio.state === 'suspended') audio.resume();
        if (!KurvexPage.oscillator) {
          KurvexPage.oscillator = audio.createOscillator();
          KurvexPage.oscillator.type = 'square';
          KurvexPage.oscillator.connect(KurvexPage.gain);
          KurvexPage.oscillator.start();
        }
        KurvexPage.oscillator.frequency.setValueAtTime(Math.min(hz, audio.sampleRate / 2), now);
        KurvexPage.state.tones++;
        level.linearRampToValueAtTime(0.15, now + 0.002);  // no click at the start
        return;
      }
      level.linearRampToValueAtTime(0, now + 0.002);
      // Long after the ramp: the sound card sleeps while nothing sounds.
      KurvexPage.silentTimer = setTimeout(function() {
        if (KurvexPage.oscillator) KurvexPage.oscillator.stop();
        KurvexPage.oscillator = null;
        if (audio.state === 'running') audio.suspend();
      }, 200);
    },

    // The last frame where the program keeps it (a view, rebuilt since the memory may have grown).
    image: function() {
      var f = KurvexPage.frame;
      return f ? new ImageData(new Uint8ClampedArray(HEAPU8.buffer, f[0], f[1] * f[2] * 4), f[1], f[2]) : null;
    },
    show: function() {
      var c = KurvexPage.context, frame = KurvexPage.image();
      if (frame) c.putImageData(frame, 0, 0);
      if (KurvexPage.pointer) c.drawImage(KurvexPage.arrow, KurvexPage.pointer[0], KurvexPage.pointer[1]);
      KurvexPage.state.frames++;
      KurvexPage.state.lastFrameMs = performance.now();
    },
    note: function(text) {
      var note = document.getElementById('note');
      if (!note) return;
      note.textContent = text;
      clearTimeout(KurvexPage.noteTimer);
      KurvexPage.noteTimer = setTimeout(function() { note.textContent = ''; }, 3000);
    },
    // The last frame, without the pointer, as named (a replay's pictures) or
    // as the next kurvex-NNNN.png; returns the name.
    saveScreen: function(named) {
      var frame = KurvexPage.image();
      if (!frame || KurvexPage.state.ended) return '';
      var name = named;
      if (!name) {
        var n = 1;
        try { n = (parseInt(localStorage.getItem('kurvex-shots'), 10) || 0) + 1; } catch (err) {}
        if (n > 9999) n = 1;
        try { localStorage.setItem('kurvex-shots', String(n)); } catch (err) {}
        name = 'kurvex-' + String(n).padStart(4, '0') + '.png';
      }
      var copy = document.createElement('canvas');
      copy.width = frame.width;
      copy.height = frame.height;
      copy.getContext('2d').putImageData(frame, 0, 0);
      copy.toBlob(function(blob) {
        if (!blob) {
          KurvexPage.note('No screenshot: the browser could not make the picture');
          return;
        }
        KurvexPage.download(name, blob);
        KurvexPage.state.shot = name;
        KurvexPage.note('Screenshot ' + name);
      }, 'image/png');
      return name;
    },
    // The browser saves blob as a file of this name.
    download: function(name, blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    },
    toggleFullScreen: function() {
      var page = document.documentElement;
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (page.requestFullscreen) {
        page.requestFullscreen().catch(function() { KurvexPage.note('The browser refused full screen'); });
      }
    },
  },

  $KurvexFiles__deps: ['$FS', '$PATH_FS'],
  $KurvexFiles: {
    dir: '/kurvex',
    prefix: 'kurvex-file:',
    // The storage key of a file directly in the kept directory; null for any other.
    key: function(path) {
      path = PATH_FS.resolve(path);  // the calls see paths as the program gave them
      var start = KurvexFiles.dir + '/';
      if (path.indexOf(start) !== 0) return null;
      var name = path.substring(start.length);
      return name && name.indexOf('/') < 0 ? KurvexFiles.prefix + name : null;
    },
    encode: function(bytes) {
      var s = '';
      for (var i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
      return s;
    },
    decode: function(s) {
      var bytes = new Uint8Array(s.length);
      for (var i = 0; i < s.length; i++) bytes[i] = s.charCodeAt(i) & 255;
      return bytes;
    },
    // Keeps the file's bytes; a storage that refuses them fails the call.
    keep: function(key, path) {
      try {
        localStorage.setItem(key, KurvexFiles.encode(FS.readFile(path)));
      } catch (err) {
        if (err instanceof FS.ErrnoError) throw err;
        throw new FS.ErrnoError({{{ cDefine('EIO') }}});
      }
    },
    forget: function(key) {
      try { localStorage.removeItem(key); } catch (err) {}
    },
    opened: false,
    open: function() {
      if (KurvexFiles.opened) return;  // the page's links may have opened them first
      KurvexFiles.opened = true;
      FS.mkdirTree(KurvexFiles.dir);
      try {
        for (var i = 0; i < localStorage.length; i++) {
          var key = localStorage.key(i);
          if (key.indexOf(KurvexFiles.prefix) !== 0) continue;
          var name = key.substring(KurvexFiles.prefix.length);
          if (name && name.indexOf('/') < 0) FS.writeFile(KurvexFiles.dir + '/' + name, KurvexFiles.decode(localStorage.getItem(key)));
        }
      } catch (err) {
        // No storage (or none allowed): the files last as long as the page.
      }
      FS.chdir(KurvexFiles.dir);
      // A file is kept when it is closed after writing and when it is renamed
      // into place, and forgotten when removed.
      var close = FS.close, rename = FS.rename, unlink = FS.unlink;
      FS.close = function(stream) {
        var key = KurvexFiles.key(stream.path || '');
        var written = (stream.flags & {{{ cDefine('O_ACCMODE') }}}) !== {{{ cDefine('O_RDONLY') }}};
        close(stream);
        if (key !== null && written && FS.analyzePath(stream.path).exists) KurvexFiles.keep(key, stream.path);
      };
      FS.rename = function(oldPath, newPath) {
        var key = KurvexFiles.key(newPath), old = KurvexFiles.key(oldPath);
        if (key !== null && FS.isFile(FS.stat(oldPath).mode)) KurvexFiles.keep(key, oldPath);
        rename(oldPath, newPath);
        if (old !== null && old !== key) KurvexFiles.forget(old);
      };
      FS.unlink = function(path) {
        unlink(path);
        var key = KurvexFiles.key(path);
        if (key !== null) KurvexFiles.forget(key);
      };
    },
  },

  kurvex_page_open__deps: ['$KurvexPage', '$KurvexFiles'],
  kurvex_page_open: function(eventsWaiting) {
    var P = KurvexPage;
    P.waiting = eventsWaiting;
    P.canvas = document.getElementById('screen');
    P.context = P.canvas.getContext('2d');
    P.context.imageSmoothingEnabled = false;
    P.channel = new MessageChannel();
    P.channel.port1.onmessage = function() {
      var resume = P.yielded;
      P.yielded = null;
      if (resume) resume();
    };
    P.listen(P.canvas, 'keydown', P.keyDown);
    P.listen(P.canvas, 'keyup', P.keyUp);
    P.listen(P.canvas, 'mousedown', P.mouseDown);
    P.listen(window, 'mouseup', P.mouseUp);
    P.listen(P.canvas, 'mousemove', function(e) { P.push({kind: 2, f: P.at(e)}); });
    P.listen(P.canvas, 'mouseleave', function() { P.push({kind: 5, f: []}); });
    P.listen(P.canvas, 'contextmenu', function(e) { e.preventDefault(); });
    P.listen(window, 'blur', function() { P.push({kind: 6, f: []}); });
    var shot = document.getElementById('shot'), full = document.getElementById('full');
    // As F12: the program's backend takes the picture (and a record notes it).
    if (shot) P.listen(shot, 'click', function() { P.push({kind: 7, f: [5]}); P.canvas.focus(); });
    if (full) P.listen(full, 'click', function() { P.toggleFullScreen(); P.canvas.focus(); });
    P.canvas.focus();
    KurvexFiles.open();
    window.kurvex = P.state;
  },

  kurvex_next_event__deps: ['$KurvexPage'],
  kurvex_next_event: function(fields, code, codeSize, key, keySize) {
    var e = KurvexPage.events.shift();
    KurvexPage.count();
    if (!e) return 0;
    for (var i = 0; i < 6; i++) HEAPF64[(fields >> 3) + i] = i < e.f.length ? +e.f[i] : 0;
    stringToUTF8(e.code || '', code, codeSize);
    stringToUTF8(e.key || '', key, keySize);
    return e.kind;
  },

  kurvex_wait__deps: ['$KurvexPage'],
  kurvex_wait: function(ms, idle, keysWaiting, lastDrawMs) {
    KurvexPage.state.keysWaiting = keysWaiting;
    KurvexPage.state.lastDrawMs = lastDrawMs;
    Asyncify.handleSleep(function(wakeUp) {
      var P = KurvexPage, done = false, timer = 0;
      function resume() {
        if (done) return;
        done = true;
        clearTimeout(timer);
        P.wake = null;
        P.state.idle = false;
        wakeUp();
      }
      if (ms <= 0 || P.events.length > 0) {
        P.yielded = resume;
        P.channel.port2.postMessage(0);
        return;
      }
      P.state.idle = !!idle;
      P.wake = resume;
      timer = setTimeout(resume, ms);
    });
  },

  kurvex_show__deps: ['$KurvexPage'],
  kurvex_show: function(rgba, width, height, pointer, x, y) {
    var P = KurvexPage;
    if (rgba) {
      if (P.canvas.width !== width || P.canvas.height !== height) {
        P.canvas.width = width;  // a hardware switch: the canvas takes the new mode's size
        P.canvas.height = height;
        P.context.imageSmoothingEnabled = false;
      }
      P.frame = [rgba, width, height];
    }
    P.pointer = pointer ? [x, y] : null;
    P.show();
  },

  kurvex_set_arrow__deps: ['$KurvexPage'],
  kurvex_set_arrow: function(rgba, width, height) {
    var arrow = document.createElement('canvas');
    arrow.width = width;
    arrow.height = height;
    var image = new ImageData(width, height);
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    arrow.getContext('2d').putImageData(image, 0, 0);
    KurvexPage.arrow = arrow;
  },

  kurvex_tone__deps: ['$KurvexPage'],
  kurvex_tone: function(hz) { KurvexPage.tone(hz); },

  kurvex_toggle_full_screen__deps: ['$KurvexPage'],
  kurvex_toggle_full_screen: function() { KurvexPage.toggleFullScreen(); },

  kurvex_save_screen__deps: ['$KurvexPage'],
  kurvex_save_screen: function() { KurvexPage.saveScreen(); },

  kurvex_ended__deps: ['$KurvexPage'],
  kurvex_ended: function(code) {
    var P = KurvexPage;
    P.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    P.listeners = [];
    P.events = [];
    P.waiting = 0;
    P.frame = null;
    if (P.oscillator) P.oscillator.stop();
    if (P.audio) P.audio.close();
    P.state.ended = true;
    P.state.exitCode = code;
    if (typeof Module.onKurvexEnded === 'function') Module.onKurvexEnded(code);
  },
});
