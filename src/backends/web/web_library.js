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
    typing: null,      // the text box a touch keyboard types into
    frame: null,       // the last frame, without the pointer: [address, width, height] in the program's memory
    arrow: null,
    audio: null,
    oscillator: null,
    gain: null,
    silentTimer: 0,
    listeners: [],
    shots: 0,          // the last screenshot's number, should the storage keep none
    alt: false,        // the on-screen Alt is down: the next key comes with Alt
    touch: false,      // the last press on the canvas was a finger's
    pasteKey: null,    // a Ctrl+V waiting to see whether the browser pastes text
    resized: null,     // watches the canvas's room
    // What the page shows of the program's state (the tests read it too).
    // Times are performance.now(): milliseconds since the page was opened.
    state: {frames: 0, lastFrameMs: 0, lastKeyMs: 0, lastDrawMs: 0, eventsWaiting: 0, keysWaiting: 0,
            idle: false, ended: false, exitCode: -1, shot: '', sound: 'not yet allowed', tones: 0,
            pushed: 0, released: 0,  // events taken in, and button releases among them, since the page opened
            timerWakes: 0, eventWakes: 0,  // sleeps of the program ended by their time, and by an event
            keys: 'screen', smooth: false},  // who has the keyboard (screen, typing, elsewhere); scaling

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
    listen: function(target, type, handler, options) {
      target.addEventListener(type, handler, options);
      KurvexPage.listeners.push([target, type, handler, options]);
    },

    // The one way a key reaches the program: its KeyboardEvent code and key,
    // and the modifiers held (shift, ctrl, alt, altGr, numLock). The
    // on-screen Alt adds Alt to the next key but a modifier.
    deliverKey: function(code, key, mods) {
      var P = KurvexPage, m = mods || {}, alt = !!m.alt;
      if (P.alt && !/^(Shift|Control|Alt|Meta)/.test(code)) {
        alt = true;
        P.setAlt(false);
      }
      P.state.lastKeyMs = performance.now();
      P.push({kind: 1, code: code, key: key, f: [!!m.shift, !!m.ctrl, alt, !!m.altGr, !!m.numLock]});
    },
    // Text to be typed key by key (a paste, what a touch keyboard inserts):
    // its printable characters only, at most a line's 255.
    typeText: function(text) {
      var P = KurvexPage, chars = Array.from(text).filter(function(c) {
        var n = c.codePointAt(0);
        return n >= 32 && n !== 127 && !(n >= 128 && n < 160);
      });
      if (chars.length === 0) return 0;
      if (P.alt) {
        // Alt then a letter or digit on a touch keyboard: a hot key.
        var first = chars.shift(), name = P.codeOfCharacter(first);
        P.deliverKey(name || '', first.toLowerCase(), {});
      }
      if (chars.length > 255) {
        chars = chars.slice(0, 255);
        P.note('Only the first 255 characters were typed');
      }
      for (var i = 0; i < chars.length; i += 15) P.push({kind: 7, key: chars.slice(i, i + 15).join(''), f: []});
      P.state.lastKeyMs = performance.now();
      return chars.length;
    },
    // The KeyboardEvent code of the key that types a letter or digit; '' for any other.
    codeOfCharacter: function(c) {
      if (/^[a-z]$/i.test(c)) return 'Key' + c.toUpperCase();
      if (/^[0-9]$/.test(c)) return 'Digit' + c;
      return '';
    },
    // Touch keyboards often leave the code empty: the named keys, letters
    // and digits get the code of the key that has them.
    codeOf: function(e) {
      if (e.code) return e.code;
      if (/^(Enter|Escape|Backspace|Tab|Delete|Insert|Home|End|PageUp|PageDown|Arrow(Up|Down|Left|Right)|F[0-9]+)$/.test(e.key)) {
        return e.key;
      }
      return KurvexPage.codeOfCharacter(e.key);
    },
    // Keys whose use by the browser is left alone: reload, close, new tab or
    // window, the address bar, developer tools, zoom. (A list, not a regular
    // expression: the library step keeps no regular expression in its data.)
    forBrowser: ['KeyR', 'KeyW', 'KeyT', 'KeyN', 'KeyQ', 'KeyL', 'KeyI', 'KeyJ', 'Equal', 'Minus', 'Digit0'],
    keyDown: function(e) {
      var P = KurvexPage;
      // A touch keyboard's key: its text comes as input to the text box.
      if (e.isComposing || e.keyCode === 229 || e.key === 'Unidentified' || e.key === 'Process') return;
      P.startAudio();
      var code = P.codeOf(e), ctrl = e.ctrlKey || e.metaKey;
      var mods = {shift: e.shiftKey, ctrl: e.ctrlKey, alt: e.altKey, altGr: e.getModifierState('AltGraph'),
                  numLock: e.getModifierState('NumLock')};
      if (ctrl && !e.altKey && code === 'KeyV' && !e.shiftKey) {
        // Ctrl+V pastes the clipboard's text; with nothing to paste it is the PC's character 22.
        P.pasteKey = e.ctrlKey ? [code, e.key, mods] : null;
        setTimeout(P.pasteFallback, 0);
        return;
      }
      if (!(ctrl && !e.altKey && P.forBrowser.indexOf(code) >= 0)) e.preventDefault();
      P.deliverKey(code, e.key, mods);
    },
    pasteFallback: function() {
      var k = KurvexPage.pasteKey;
      KurvexPage.pasteKey = null;
      if (k) KurvexPage.deliverKey(k[0], k[1], k[2]);
    },
    paste: function(e) {
      var P = KurvexPage, data = e.clipboardData;
      e.preventDefault();
      var typed = data ? P.typeText(data.getData('text/plain') || '') : 0;
      if (typed > 0) {
        P.pasteKey = null;
      } else {
        P.pasteFallback();
      }
    },
    keyUp: function(e) {
      // A lone Alt must not open the browser's menu.
      if (e.key === 'Alt') e.preventDefault();
    },
    // What a touch keyboard inserts into the text box: typed as keys, its
    // line breaks as Enter, its Backspace as Backspace. The box stays empty.
    beforeInput: function(e) {
      var P = KurvexPage, t = e.inputType;
      if (t === 'insertText' || t === 'insertReplacementText' || t === 'insertFromPaste' ||
          t === 'insertLineBreak' || t === 'insertParagraph' || t === 'deleteContentBackward') {
        e.preventDefault();
        P.startAudio();
        if (t === 'insertLineBreak' || t === 'insertParagraph') {
          P.deliverKey('Enter', 'Enter', {});
        } else if (t === 'deleteContentBackward') {
          P.deliverKey('Backspace', 'Backspace', {});
        } else {
          P.typeLines(e.data || (e.dataTransfer ? e.dataTransfer.getData('text/plain') : '') || '');
        }
      }
    },
    // Input the box took in all the same (a keyboard's composition, which
    // cannot be refused): what changed since the program was last given the
    // box's text is typed, a shortened or corrected word by Backspace first,
    // so that the program's line shows what the keyboard shows.
    composed: '',
    input: function(e) {
      var P = KurvexPage, box = P.typing, now = box.value, old = P.composed, same = 0;
      while (same < old.length && same < now.length && old[same] === now[same]) same++;
      for (var i = same; i < old.length; i++) P.deliverKey('Backspace', 'Backspace', {});
      P.typeLines(now.substring(same));
      P.composed = now;
      if (!e.isComposing) P.compositionEnd();
    },
    compositionEnd: function() {
      KurvexPage.typing.value = '';
      KurvexPage.composed = '';
    },
    typeLines: function(text) {
      var lines = text.split(/\r\n|\r|\n/);
      for (var i = 0; i < lines.length; i++) {
        if (i > 0) KurvexPage.deliverKey('Enter', 'Enter', {});
        KurvexPage.typeText(lines[i]);
      }
    },
    setAlt: function(on) {
      KurvexPage.alt = on;
      var b = document.getElementById('key-alt');
      if (b) b.setAttribute('aria-pressed', on ? 'true' : 'false');
    },
    // The on-screen keys a touch keyboard lacks: data-code and data-key of each button.
    screenKey: function(e) {
      var P = KurvexPage, b = e.currentTarget;
      P.startAudio();
      if (b.id === 'key-alt') {
        P.setAlt(!P.alt);
      } else {
        P.deliverKey(b.getAttribute('data-code'), b.getAttribute('data-key'), {});
      }
    },

    // The keyboard goes to the canvas, or on a touch device to the text box
    // (so that the touch keyboard comes up).
    takeKeys: function() {
      var P = KurvexPage;
      (P.touch && P.typing ? P.typing : P.canvas).focus({preventScroll: true});
      P.watchKeys();
    },
    // Shows plainly when the keys go elsewhere (another element, another
    // window): the page then offers a click that gives them back.
    watchKeys: function() {
      var P = KurvexPage, a = document.activeElement;
      var here = document.hasFocus() && (a === P.canvas || (P.typing && a === P.typing));
      P.state.keys = !here ? 'elsewhere' : a === P.canvas ? 'screen' : 'typing';
      document.body.classList.toggle('away', !here && !P.state.ended);
    },
    at: function(e) {
      var c = KurvexPage.canvas;
      return [e.offsetX, e.offsetY, c.clientWidth, c.clientHeight];
    },
    button: function(e) { return e.button === 0 ? 1 : e.button === 2 ? 2 : 0; },
    pressed: 0,  // buttons pressed on the canvas: only their release is the program's
    returnedMs: -1e9,  // when the window came back while the page said the keys were elsewhere
    windowBack: function() {
      var P = KurvexPage;
      if (P.state.keys === 'elsewhere') P.returnedMs = performance.now();
      P.watchKeys();
    },
    mouseDown: function(e) {
      // The click that brings the window back comes just after it is back.
      var P = KurvexPage, away = P.state.keys === 'elsewhere' || performance.now() - P.returnedMs < 500;
      P.returnedMs = -1e9;
      P.takeKeys();
      P.startAudio();
      e.preventDefault();
      var b = P.button(e);
      // While the keys were elsewhere a press only gives them back (the page says so).
      if (b && !away) {
        P.pressed |= b;
        P.push({kind: 3, f: P.at(e).concat([b])});
      }
    },
    mouseUp: function(e) {
      var P = KurvexPage, b = P.button(e);
      if (b & P.pressed) {
        P.pressed &= ~b;
        P.state.released++;
        P.push({kind: 4, f: [b]});
      }
    },
    // A press beside the screen leaves the keyboard where it is.
    pressBeside: function(e) {
      if (e.target === KurvexPage.canvas) return;
      if (e.target.closest && e.target.closest('button, a, input, textarea, select, summary, dialog')) return;
      e.preventDefault();
    },
    // The canvas is scaled into the largest 4:3 area of its room: pixels kept
    // sharp where each framebuffer pixel has a device pixel or more, and
    // smooth below that, where sharp scaling would drop whole rows and
    // columns (an axis, a text's strokes). On a touch screen the page stands
    // at the top, the on-screen keys right under the screen, clear of the
    // keyboard that comes up from below.
    fit: function() {
      var P = KurvexPage, c = P.canvas, room = c.parentElement;
      if (!room || !room.clientWidth) return;
      var height = room.clientHeight;
      if (document.body.classList.contains('touch')) {
        height = window.innerHeight;
        ['bar', 'screenkeys', 'hint'].forEach(function(id) {
          var e = document.getElementById(id);
          if (e) height -= e.offsetHeight;
        });
      }
      if (height <= 0) return;
      var w = Math.min(room.clientWidth, height * 4 / 3);
      c.style.width = w + 'px';
      c.style.height = (w * 3 / 4) + 'px';
      var dpr = window.devicePixelRatio || 1;
      var smooth = Math.min(w * dpr / c.width, w * 3 / 4 * dpr / c.height) < 1;
      P.state.smooth = smooth;
      c.classList.toggle('smooth', smooth);
    },
    // A new pixel ratio (zoom, another monitor) changes no CSS size: it is watched for itself.
    ratioQuery: null,
    watchRatio: function() {
      var P = KurvexPage;
      if (P.ratioQuery) P.ratioQuery.removeEventListener('change', P.ratioChanged);
      if (!window.matchMedia || P.state.ended) return;
      P.ratioQuery = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      P.ratioQuery.addEventListener('change', P.ratioChanged);
    },
    ratioChanged: function() {
      KurvexPage.fit();
      KurvexPage.watchRatio();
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
        // Numbered on from the storage's count, or from the page's own should the storage keep none.
        var kept = 0;
        try { kept = parseInt(localStorage.getItem('kurvex-shots'), 10) || 0; } catch (err) {}
        var n = Math.max(kept > 0 && kept <= 9999 ? kept : 0, KurvexPage.shots) + 1;
        if (n > 9999) n = 1;
        KurvexPage.shots = n;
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
        KurvexPage.note('Saved ' + name);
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
    // A name the program could have given one of its files: no path, no
    // '.' or '..', nothing beyond 64 characters.
    ours: function(name) {
      return /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}$/.test(name) && name !== '..';
    },
    // A kept file's bytes; null for what no file of ours can hold (a character
    // beyond a byte, more than 64 KB).
    bytesOf: function(text) {
      if (typeof text !== 'string' || text.length > 65536 || /[^\x00-\xff]/.test(text)) return null;
      return KurvexFiles.decode(text);
    },
    open: function() {
      if (KurvexFiles.opened) return;  // the page's links may have opened them first
      KurvexFiles.opened = true;
      FS.mkdirTree(KurvexFiles.dir);
      var keys = [];
      try {
        for (var i = 0; i < localStorage.length; i++) keys.push(localStorage.key(i));
      } catch (err) {
        // No storage (or none allowed): the files last as long as the page.
      }
      // What is not ours is left alone, and no bad entry stops the rest.
      keys.forEach(function(key) {
        if (typeof key !== 'string' || key.indexOf(KurvexFiles.prefix) !== 0) return;
        var name = key.substring(KurvexFiles.prefix.length);
        if (!KurvexFiles.ours(name)) return;
        try {
          var bytes = KurvexFiles.bytesOf(localStorage.getItem(key));
          if (bytes) FS.writeFile(KurvexFiles.dir + '/' + name, bytes);
        } catch (err) {}
      });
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
    P.typing = document.getElementById('typing');
    P.context = P.canvas.getContext('2d');
    P.context.imageSmoothingEnabled = false;
    // One state object for the page: index.html's (loading) carries on as the program's.
    P.state = Object.assign(window.kurvex || {}, P.state);
    window.kurvex = P.state;
    P.channel = new MessageChannel();
    P.channel.port1.onmessage = function() {
      var resume = P.yielded;
      P.yielded = null;
      if (resume) resume('yield');
    };
    [P.canvas, P.typing].forEach(function(target) {
      if (!target) return;
      P.listen(target, 'keydown', P.keyDown);
      P.listen(target, 'keyup', P.keyUp);
      P.listen(target, 'paste', P.paste);
    });
    if (P.typing) {
      P.listen(P.typing, 'beforeinput', P.beforeInput);
      P.listen(P.typing, 'input', P.input);
      P.listen(P.typing, 'compositionend', P.compositionEnd);
    }
    // A finger's press sends the keyboard to the text box, and shows the on-screen keys.
    P.listen(P.canvas, 'pointerdown', function(e) {
      P.touch = e.pointerType === 'touch' || e.pointerType === 'pen';
      if (P.touch && !document.body.classList.contains('touch')) {
        document.body.classList.add('touch');
        P.fit();
      }
    });
    P.listen(P.canvas, 'click', function() { if (P.touch) P.takeKeys(); });
    P.listen(P.canvas, 'mousedown', P.mouseDown);
    P.listen(document, 'mousedown', P.pressBeside);
    P.listen(document, 'focusin', P.watchKeys);
    P.listen(document, 'focusout', P.watchKeys);
    P.listen(window, 'focus', P.windowBack);
    P.listen(window, 'mouseup', P.mouseUp);
    P.listen(P.canvas, 'mousemove', function(e) { P.push({kind: 2, f: P.at(e)}); });
    P.listen(P.canvas, 'mouseleave', function() { P.push({kind: 5, f: []}); });
    P.listen(P.canvas, 'contextmenu', function(e) { e.preventDefault(); });
    P.listen(window, 'blur', function() {
      P.push({kind: 6, f: []});
      P.watchKeys();
    });
    var shot = document.getElementById('shot'), full = document.getElementById('full');
    var resume = document.getElementById('resume');
    // As F12: the program's backend takes the picture (and the page's record notes it).
    if (shot) P.listen(shot, 'click', function() { P.push({kind: 8, f: [5]}); P.takeKeys(); });
    if (full) P.listen(full, 'click', function() { P.toggleFullScreen(); P.takeKeys(); });
    // The click that gives the keys back is the page's: the program never sees it.
    if (resume) P.listen(resume, 'click', P.takeKeys);
    // The page's buttons keep the keyboard where it is when pressed.
    document.querySelectorAll('#bar button, #screenkeys button').forEach(function(b) {
      P.listen(b, 'mousedown', function(e) { e.preventDefault(); });
    });
    document.querySelectorAll('#screenkeys button').forEach(function(b) { P.listen(b, 'click', P.screenKey); });
    if (window.matchMedia && matchMedia('(any-pointer: coarse)').matches) document.body.classList.add('touch');
    if (typeof ResizeObserver !== 'undefined') {
      P.resized = new ResizeObserver(P.fit);
      P.resized.observe(P.canvas.parentElement);
    }
    P.listen(window, 'resize', P.fit);
    P.watchRatio();
    P.fit();
    KurvexFiles.open();
    if (typeof Module.kurvexReport === 'function') Module.kurvexReport('running');
    P.takeKeys();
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
      function resume(why) {
        if (done) return;
        done = true;
        if (why === 'timer') {
          P.state.timerWakes++;
        } else if (why !== 'yield') {
          P.state.eventWakes++;
        }
        clearTimeout(timer);
        P.wake = null;
        P.state.idle = false;
        wakeUp();
      }
      if (ms === 0 || P.events.length > 0) {
        P.yielded = resume;
        P.channel.port2.postMessage(0);
        return;
      }
      P.state.idle = !!idle;
      P.wake = resume;
      if (ms > 0) timer = setTimeout(function() { resume('timer'); }, ms);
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
        P.fit();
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

  kurvex_ended__deps: ['$KurvexPage'],
  kurvex_ended: function(code) {
    var P = KurvexPage;
    P.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
    P.listeners = [];
    if (P.resized) P.resized.disconnect();
    if (P.ratioQuery) P.ratioQuery.removeEventListener('change', P.ratioChanged);
    P.events = [];
    P.waiting = 0;
    P.frame = null;
    if (P.oscillator) P.oscillator.stop();
    if (P.audio) P.audio.close();
    P.state.ended = true;
    P.state.exitCode = code;
    document.body.classList.remove('away');
    if (typeof Module.kurvexReport === 'function') Module.kurvexReport('ended');
  },
});
