// The page's links, replays and records (web_links.h): the buttons Link,
// Record, Replay, Pause and Stop, a session fetched or dropped on the page,
// the message of a refused link, downloads, and the offline cache.
mergeInto(LibraryManager.library, {
  $KurvexLinks__deps: ['$KurvexPage'],
  $KurvexLinks: {
    session: null,     // the bytes of the session fetched last
    storeKey: 'kurvex-replay',  // a session dropped or chosen, across the reload that plays it
    // What the tests read, beside window.kurvex.
    state: {link: '', linkOk: false, refused: '', replay: {done: 0, total: 0, paused: false, playing: false},
            records: 0},
    bar: function() { return document.getElementById('bar') || document.body; },
    // A label, and a shorter one for a narrow page (the page's classes wide and narrow).
    label: function(element, wide, narrow) {
      element.textContent = '';
      [['wide', wide], ['narrow', narrow || wide]].forEach(function(l) {
        var span = document.createElement('span');
        span.className = l[0];
        span.textContent = l[1];
        element.appendChild(span);
      });
    },
    button: function(id, label, title, command, narrow) {
      var b = document.createElement('button');
      b.type = 'button';
      b.id = id;
      KurvexLinks.label(b, label, narrow);
      b.title = title;
      // As the page's own buttons: the keyboard stays where it is when pressed.
      b.addEventListener('mousedown', function(e) { e.preventDefault(); });
      b.addEventListener('click', function() {
        KurvexPage.push({kind: 8, f: [command]});
        KurvexPage.takeKeys();
      });
      return b;
    },
    // A session dropped on the page or chosen with its button is played from
    // a fresh start: it is kept for the reload that starts the program again.
    replayFile: function(file) {
      if (!file) return;
      var reader = new FileReader();
      reader.onload = function() {
        var bytes = new Uint8Array(reader.result), s = '';
        for (var i = 0; i < bytes.length; i += 32768) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 32768));
        try {
          sessionStorage.setItem(KurvexLinks.storeKey, s);
        } catch (err) {
          KurvexPage.note('The session is too large to replay from here: put it beside the page and open index.html?session=NAME');
          return;
        }
        var mode = new URLSearchParams(location.search).get('mode');
        location.search = mode ? '?mode=' + encodeURIComponent(mode) : '';
        if (!location.search) location.reload();
      };
      reader.readAsArrayBuffer(file);
    },
    controls: function() {
      var L = KurvexLinks, bar = L.bar();
      // On a narrow page the bar's note, while it says something, takes the
      // room of these buttons: it is read whole, and they come back after it.
      var style = document.createElement('style');
      style.textContent = '@media (max-width: 620px) { #bar:has(#note:not(:empty)) .links-tool { display: none; } }';
      document.head.appendChild(style);
      var choose = document.createElement('input');
      choose.type = 'file';
      choose.accept = '.kvx,text/plain';
      choose.hidden = true;
      choose.id = 'replay-file';
      choose.addEventListener('change', function() { L.replayFile(choose.files[0]); });
      var replay = document.createElement('button');
      replay.type = 'button';
      replay.id = 'replay';
      L.label(replay, 'Replay', 'Play');
      replay.title = 'Replay a recorded session (.kvx); or drop one on the page';
      replay.addEventListener('click', function() { choose.click(); });
      var playing = document.createElement('span');
      playing.id = 'replaying';
      playing.hidden = true;
      var status = document.createElement('span');
      status.id = 'replay-status';
      status.style.margin = '0 8px';
      playing.appendChild(status);
      playing.appendChild(L.button('pause', 'Pause', 'Pause the replay, or let it go on', 2));
      playing.appendChild(L.button('stop', 'Stop', 'Stop the replay: the program is yours', 3));
      // Before the bar's note, which takes the room the buttons leave.
      var note = document.getElementById('note');
      [L.button('link', 'Link', 'Copy a link that draws the curves on the screen', 1),
       L.button('record', 'Record', 'Download the record of this session (.kvx): kurvex --headless --script replays it',
                4, 'Rec'),
       replay, choose, playing].forEach(function(e) {
        e.classList.add('links-tool');
        if (note && note.parentNode === bar) bar.insertBefore(e, note); else bar.appendChild(e);
      });
      document.addEventListener('dragover', function(e) { e.preventDefault(); });
      document.addEventListener('drop', function(e) {
        e.preventDefault();
        if (e.dataTransfer && e.dataTransfer.files.length) L.replayFile(e.dataTransfer.files[0]);
      });
      window.kurvexLinks = L.state;
    },
  },

  kurvex_links_start__deps: ['$KurvexLinks', '$KurvexFiles'],
  kurvex_links_start: function() {
    window.kurvexLinks = KurvexLinks.state;
    KurvexFiles.open();
    // Served over the network, the page installs as an app and keeps its files
    // for offline use (a page opened from disk can have neither).
    if (location.protocol === 'file:') return;
    var manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(function(err) { console.warn('no offline cache: ' + err); });
    }
  },

  kurvex_links_controls__deps: ['$KurvexLinks'],
  kurvex_links_controls: function() { KurvexLinks.controls(); },

  kurvex_link_query: function(buf, size) {
    var query = location.search.replace(/^\?/, '');
    stringToUTF8(query, buf, size);
    return lengthBytesUTF8(query);
  },

  kurvex_fetch_session__deps: ['$KurvexLinks'],
  kurvex_fetch_session: function(url, maxBytes, why, whySize) {
    var L = KurvexLinks, address = UTF8ToString(url);
    return Asyncify.handleSleep(function(wakeUp) {
      function fail(reason) {
        stringToUTF8(reason, why, whySize);
        wakeUp(-2);
      }
      function take(bytes) {
        if (bytes.length > maxBytes) return fail('it is larger than ' + maxBytes + ' bytes, the most a session may hold');
        L.session = bytes;
        wakeUp(bytes.length);
      }
      if (!address) {
        var kept = null;
        try {
          kept = sessionStorage.getItem(L.storeKey);
          sessionStorage.removeItem(L.storeKey);
        } catch (err) {}
        if (kept === null) return wakeUp(-1);
        var bytes = new Uint8Array(kept.length);
        for (var i = 0; i < kept.length; i++) bytes[i] = kept.charCodeAt(i) & 255;
        return take(bytes);
      }
      var target;
      try {
        target = new URL(address, location.href);
      } catch (err) {
        return fail('it is not an address');
      }
      fetch(target).then(function(response) {
        if (!response.ok) throw new Error('the server answered ' + response.status + ' ' + response.statusText);
        return response.arrayBuffer();
      }).then(function(data) { take(new Uint8Array(data)); }, function(err) {
        fail(err && err.message ? err.message : String(err));
      });
    });
  },

  kurvex_take_session__deps: ['$KurvexLinks'],
  kurvex_take_session: function(buf, size) {
    var bytes = KurvexLinks.session;
    if (bytes) HEAPU8.set(bytes.subarray(0, size), buf);
    KurvexLinks.session = null;
  },

  kurvex_link_refused__deps: ['$KurvexLinks'],
  kurvex_link_refused: function(message) {
    var text = UTF8ToString(message);
    KurvexLinks.state.refused = text;
    var box = document.createElement('div');
    box.id = 'refused';
    box.setAttribute('role', 'alert');
    box.style.cssText = 'max-width: 40em; margin: 2em auto; text-align: center;';
    var head = document.createElement('p');
    head.textContent = 'Kurvex cannot open this link:';
    var said = document.createElement('p');
    said.id = 'refused-message';
    said.style.cssText = 'font-family: monospace; white-space: pre-wrap; color: #fc6;';
    said.textContent = text;
    var hint = document.createElement('p');
    hint.textContent = 'A link takes the batch options of kurvex --help as parameters: ' +
        'plot and set (again for more), style, 3d and mode; or session, the address of a record.';
    var plain = document.createElement('a');
    plain.href = location.pathname;
    plain.textContent = 'Open Kurvex without it';
    plain.style.color = '#8cf';
    box.appendChild(head);
    box.appendChild(said);
    box.appendChild(hint);
    box.appendChild(plain);
    var bar = document.getElementById('bar');
    if (bar) bar.style.display = 'none';  // nothing runs: nothing for its buttons to do
    var screen = document.getElementById('screen');
    if (screen) screen.style.display = 'none';
    var loading = document.getElementById('status');  // the program is in: its loading is over
    if (loading) loading.style.display = 'none';
    (screen && screen.parentNode ? screen.parentNode : document.body).appendChild(box);
  },

  kurvex_link_ready__deps: ['$KurvexLinks'],
  kurvex_link_ready: function(text, ok) {
    var L = KurvexLinks, said = UTF8ToString(text);
    if (!ok) {
      L.state.link = '';
      L.state.linkOk = false;
      KurvexPage.note(said);
      return;
    }
    var url = location.origin + location.pathname + '?' + said;
    L.state.link = url;
    L.state.linkOk = true;
    function copied() { KurvexPage.note('Link copied'); }
    // No clipboard for the page: the link is shown, selected, to be copied by hand.
    function shown() {
      var field = document.getElementById('link-text');
      if (!field) {
        field = document.createElement('input');
        field.id = 'link-text';
        field.readOnly = true;
        field.setAttribute('aria-label', 'The link of this screen');
        field.addEventListener('blur', function() { field.remove(); });
        L.bar().appendChild(field);
      }
      field.value = url;
      field.focus();
      field.select();
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(url).then(copied, shown);
    } else {
      shown();
    }
  },

  kurvex_replay_state__deps: ['$KurvexLinks'],
  kurvex_replay_state: function(done, total, paused, playing) {
    var r = KurvexLinks.state.replay;
    r.done = done;
    r.total = total;
    r.paused = !!paused;
    r.playing = !!playing;
    var box = document.getElementById('replaying');
    if (!box) return;
    box.hidden = !playing;
    // While a replay plays the bar holds its controls alone.
    ['link', 'record', 'replay'].forEach(function(id) { document.getElementById(id).hidden = !!playing; });
    var line = Math.min(done + 1, total);
    KurvexLinks.label(document.getElementById('replay-status'),
                      (paused ? 'Paused at line ' : 'Replaying: line ') + line + ' of ' + total, line + '/' + total);
    KurvexLinks.label(document.getElementById('pause'), paused ? 'Resume' : 'Pause');
  },

  kurvex_save_screen_as__deps: ['$KurvexPage'],
  kurvex_save_screen_as: function(name) { KurvexPage.saveScreen(UTF8ToString(name)); },

  kurvex_screenshot_named__deps: ['$KurvexPage'],
  kurvex_screenshot_named: function(name, size) { stringToUTF8(KurvexPage.saveScreen() || '', name, size); },

  kurvex_download_text__deps: ['$KurvexPage', '$KurvexLinks'],
  kurvex_download_text: function(name, text, length) {
    KurvexPage.download(UTF8ToString(name), new Blob([HEAPU8.slice(text, text + length)], {type: 'text/plain'}));
    KurvexLinks.state.records++;
  },
});
