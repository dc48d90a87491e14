// The page's side of the browser build, run before the game starts: the data folder kept in the
// browser's storage, the command line from the page's address, a test script fetched beside the page,
// the sound's start at the first touch, the browser's network news and its share sheet.
//
// /data is an IndexedDB-backed folder: it is read in before main() runs, and every write, rename or
// removal under it is sent back at the end of the task that made it (and again when the page is hidden
// or left), so a move is in the browser's storage well within a frame or two.
//
// The address's fragment: #script=NAME runs NAME (fetched beside the page) as the game's --script;
// seed=N seeds the game; lang=CODE stands for the browser's language. Separated by '&'.
(function () {
  if (typeof document === 'undefined') return;  // the game's threads load this file too
  var params = {};
  (location.hash || '').replace(/^#/, '').split('&').forEach(function (kv) {
    var i = kv.indexOf('=');
    if (i > 0) params[decodeURIComponent(kv.slice(0, i))] = decodeURIComponent(kv.slice(i + 1));
  });
  var args = ['--data-dir', '/data', '--renderer', 'gpu'];
  if (/^[0-9]+$/.test(params.seed || '')) args.push('--seed', params.seed);
  if (params.script) args.push('--script', '/run/script.txt');
  Module['arguments'] = args;

  // The CJK face a language tag is drawn with; none for the others.
  function cjkFace(tag) {
    tag = String(tag || '').toLowerCase();
    if (/^ja\b/.test(tag)) return 'JP';
    if (/^ko\b/.test(tag)) return 'KR';
    if (/^zh\b/.test(tag)) return /hant|[-_](tw|hk|mo)\b/.test(tag) ? 'TC' : 'SC';
    return '';
  }

  var syncing = false, again = false, dirty = false, since = null;
  // How long each write took to reach the browser's storage, in ms (the last hundred; for the tests).
  var latencies = Module['kelbrinSyncLatencies'] = [];
  function syncOut() {
    if (syncing) { again = true; return; }
    syncing = true;
    dirty = false;
    var from = since;
    since = null;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('kelbrin: storage: ' + err);
      Module['kelbrinSyncs'] = (Module['kelbrinSyncs'] || 0) + 1;
      Module['kelbrinLastStored'] = performance.now();
      if (from !== null && !err) {
        latencies.push(performance.now() - from);
        if (latencies.length > 100) latencies.shift();
      }
      if (again) { again = false; syncOut(); }
    });
  }
  function touched(path) {
    if (typeof path !== 'string' || path.indexOf('/data/') !== 0) return;
    if (since === null) since = performance.now();
    if (dirty) return;
    dirty = true;
    setTimeout(syncOut, 0);  // after the frame: both copies of a save go in one transaction
  }
  Module['kelbrinSyncNow'] = syncOut;
  // True when every write so far is in the browser's storage (for the tests).
  Module['kelbrinStored'] = function () { return !dirty && !syncing && !again; };

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    // SDL reads the preferred locales from this (else from the browser's languages).
    if (params.lang && typeof ENV !== 'undefined') ENV['SDL_PREFERRED_LOCALES'] = params.lang;
    FS.mkdir('/data');
    FS.mkdir('/run');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('kelbrin-data');
    FS.syncfs(true, function (err) {
      if (err) console.error('kelbrin: storage: ' + err);
      // Watch the writes only once what was stored is in.
      var write = FS.write, rename = FS.rename, unlink = FS.unlink, truncate = FS.truncate;
      FS.write = function (stream) { touched(stream && stream.path); return write.apply(FS, arguments); };
      FS.rename = function (from, to) { touched(from); touched(to); return rename.apply(FS, arguments); };
      FS.unlink = function (path) { touched(path); return unlink.apply(FS, arguments); };
      FS.truncate = function (path) { touched(path); return truncate.apply(FS, arguments); };
      removeRunDependency('kelbrin-data');
    });
    // The CJK faces: the one of the page's language before the game starts, the others after it.
    FS.mkdir('/cjk');
    var first = cjkFace(params.lang || (navigator.languages && navigator.languages[0]) || navigator.language);
    ['JP', 'KR', 'SC', 'TC'].forEach(function (face) {
      ['Regular', 'Bold'].forEach(function (weight) {
        var name = 'NotoSansCJK-' + face + '-' + weight + '.otf', dep = 'kelbrin-' + name;
        if (face === first) addRunDependency(dep);
        var load = function () {
          fetch('cjk/' + name)
            .then(function (r) { if (!r.ok) throw new Error(r.status); return r.arrayBuffer(); })
            .then(function (b) { FS.writeFile('/cjk/' + name, new Uint8Array(b)); },
                  function (err) { console.warn('kelbrin: font ' + name + ': ' + err); })
            .then(function () { if (face === first) removeRunDependency(dep); });
        };
        if (face === first) load(); else setTimeout(load, 1000);
      });
    });
    if (params.script) {
      addRunDependency('kelbrin-script');
      fetch(params.script, { cache: 'no-store' })
        .then(function (r) { if (!r.ok) throw new Error(r.status); return r.text(); })
        .then(function (text) { FS.writeFile('/run/script.txt', text); },
              function (err) { console.error('kelbrin: script ' + params.script + ': ' + err); })
        .then(function () { removeRunDependency('kelbrin-script'); });
    }
  });

  // Sound starts at the first touch: browsers let audio start only in the handler of an event that
  // activates the page, and a touch does so at its end (SDL's own resume listens to touchstart).
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      var ctx = Module['SDL2'] && Module['SDL2'].audioContext;
      if (ctx && ctx.state === 'suspended') ctx.resume();
    }, true);
  });

  // Online, offline or another kind of connection: the game reads its reachability again at once.
  function reach() {
    if (Module['_kelbrin_web_reachability']) Module['kelbrinReachability'] = Module['_kelbrin_web_reachability']();
  }
  addEventListener('online', reach);
  addEventListener('offline', reach);
  if (navigator.connection && navigator.connection.addEventListener) navigator.connection.addEventListener('change', reach);

  // A result's text and picture (a PNG in the page's files): to the browser's share sheet where it can
  // share files, else the picture downloaded and the text on the clipboard. Called a few frames after the
  // Share tap, while the browser still counts the page as activated by it (a share sheet needs that).
  Module['kelbrinShare'] = function (text, path) {
    var name = path.split('/').pop();
    var file = new File([FS.readFile(path)], name, { type: 'image/png' });
    var data = { files: [file], text: text };
    if (navigator.canShare && navigator.share && navigator.canShare(data)) {
      navigator.share(data).catch(function (err) {
        if (err && err.name !== 'AbortError') console.warn('kelbrin: share: ' + err);
      });
      return 'share';
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 60000);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (err) { console.warn('kelbrin: clipboard: ' + err); });
    }
    return 'download';
  };

  // Hidden or left: the game writes a save still in its debounce at once (no frame runs after this),
  // and whatever is not yet stored goes now.
  function leave() {
    if (Module['_kelbrin_web_flush']) Module['_kelbrin_web_flush']();
    syncOut();
  }
  addEventListener('pagehide', leave);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leave();
  });
})();
