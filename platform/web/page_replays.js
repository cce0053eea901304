// Replays in the page: a replay file chosen with the picker or dropped onto the page is played
// back in the canvas, paced, as the desktop's --replay plays it, with buttons for the keys that
// steer the watching and its progress under the picture; the replays the game keeps in its
// replays/ folder are kept in the browser's IndexedDB across visits, and listed to watch or to
// download. Compiled into velmora.js after page.js and page_input.js.

var VELMORA_REPLAYS_DIR = VELMORA_HOME + '/replays';
// A replay opened from the player's machine is put here for the game to read, one at a time.
var VELMORA_OPENED_DIR = VELMORA_HOME + '/opened';
// The runs the game asks the page for (WebRunKind in platform/backend.h).
var VELMORA_RUN_PLAY = 0;
var VELMORA_RUN_WATCH = 1;
var VELMORA_RUN_RECORD = 2;
var VELMORA_REPLAY_DB = 'velmora-replays';
var VELMORA_REPLAY_STORE = 'replays';
var VELMORA_REPLAY_FPS = 60;
// A button's key is held until the game has looked at the keyboard this many times, so that a
// click between two of its looks is seen all the same.
var VELMORA_BUTTON_PUMPS = 2;
var VELMORA_REPLAY_RESULT = /^replay: frames=/;
// A file's name the page may hand the game: no folder in it, and not hidden or one going up.
var VELMORA_SAFE_NAME = /^[\w][\w.-]*$/;

var velmoraReplays = {
    next: null,      // the run the page asks for next, {kind, path}
    quit: false,     // the page asks the game being played to end, for the next run
    watching: null,  // the path of the replay being watched
    watched: null,   // the path of the last one played back, to watch again
    resultNote: null,
    pumps: 0,  // the game's looks at the page since it loaded
    db: null,
    kept: {},  // name -> {name, size, time}: the files of replays/, as the page keeps them

    // The first run: a game, or with ?record=NAME a session recorded into replays/NAME.
    firstRun: function() {
        var name = new URLSearchParams(location.search).get('record');
        if (name === null) return {kind: VELMORA_RUN_PLAY};
        if (!VELMORA_SAFE_NAME.test(name)) {
            velmoraPage.note(
                'The recording\'s name "' + name + '" is not a file name: ' +
                'the game is played without recording.');
            return {kind: VELMORA_RUN_PLAY};
        }
        return {kind: VELMORA_RUN_RECORD, path: VELMORA_REPLAYS_DIR + '/' + name};
    },

    // A replay or a game asked for while one is played ends that one first, as closing the
    // window would.
    ask: function(run) {
        velmoraReplays.next = run;
        if (velmoraPage.keys) velmoraReplays.quit = true;
    },

    takeQuit: function() {
        velmoraReplays.pumps++;
        var quit = velmoraReplays.quit;
        velmoraReplays.quit = false;
        return quit;
    },

    // Asked by the game once a run has ended, until the player chooses the next; the page offers
    // its choices even when no window opened (a replay refused).
    takeRun: function() {
        if (velmoraPage.takePlayAgain()) velmoraReplays.next = {kind: VELMORA_RUN_PLAY};
        var run = velmoraReplays.next;
        if (!run) {
            if (!velmoraPage.endedNote) velmoraPage.ended();
            return null;
        }
        velmoraReplays.next = null;
        velmoraReplays.quit = false;
        velmoraReplays.begin(run);
        return run;
    },

    begin: function(run) {
        velmoraPage.clearEnded();
        if (velmoraReplays.resultNote) velmoraReplays.resultNote.remove();
        velmoraReplays.resultNote = null;
        velmoraReplays.watching = run.kind === VELMORA_RUN_WATCH ? run.path : null;
        velmoraPage.endedWords =
            velmoraReplays.watching ? 'The replay has ended.' : 'The game has ended.';
        velmoraPage.element('watch-again').hidden = true;
        velmoraPage.element('replay-playing').hidden = !velmoraReplays.watching;
        velmoraPage.element('replay-watch').hidden = !velmoraReplays.watching;
        // Until the playback tells its first frame.
        velmoraPage.element('replay-bar').value = 0;
        velmoraPage.element('replay-position').textContent = '';
    },

    // The playback's last line, or the game's refusal of the file, is the page's to show.
    heard: function(text, refused) {
        var path = velmoraReplays.watching;
        if (!path) return;
        var last = refused ? text.indexOf('velmora: ' + path + ' ') === 0 :
                             VELMORA_REPLAY_RESULT.test(text);
        if (!last) return;
        velmoraReplays.resultNote = velmoraPage.note(text);
        velmoraReplays.watching = null;
        velmoraPage.element('replay-playing').hidden = true;
        velmoraPage.element('watch-again').hidden = refused;
        velmoraPage.element('replay-watch').hidden = refused;
        if (refused)
            velmoraPage.endedWords = 'The replay was not played.';
        else
            velmoraReplays.watched = path;
    },

    // "frame N/M  MM:SS/MM:SS  speed", as the desktop's strip under the picture says it.
    clock: function(frames) {
        var seconds = Math.floor(frames / VELMORA_REPLAY_FPS);
        var pad = function(n) { return String(n).padStart(2, '0'); };
        return pad(Math.floor(seconds / 60)) + ':' + pad(seconds % 60);
    },

    // As the window's strip says it; a speed of 0 is as fast as it goes.
    progressText: function(frame, frames, speed, paused) {
        return 'frame ' + frame + '/' + frames + '  ' + velmoraReplays.clock(frame) + '/' +
            velmoraReplays.clock(frames) + '  ' + (speed ? speed + 'x' : 'max') +
            (paused ? '  paused' : '');
    },

    // A click holds the button's key until the game has seen it down.
    press: function(scancode) {
        var from = velmoraReplays.pumps;
        velmoraInput.holdButtonKey(scancode, true);
        var release = function() {
            if (velmoraPage.keys && velmoraReplays.pumps - from < VELMORA_BUTTON_PUMPS)
                return setTimeout(release, 10);
            velmoraInput.holdButtonKey(scancode, false);
        };
        setTimeout(release, 10);
    },

    // The player's file goes into the game's file system under a name of its own, in place of
    // the last one opened.
    open: function(file) {
        file.arrayBuffer().then(function(buffer) {
            var name = VELMORA_SAFE_NAME.test(file.name) ? file.name : 'opened.vrp';
            FS.mkdirTree(VELMORA_OPENED_DIR);
            FS.readdir(VELMORA_OPENED_DIR).forEach(function(old) {
                if (old !== '.' && old !== '..') FS.unlink(VELMORA_OPENED_DIR + '/' + old);
            });
            var path = VELMORA_OPENED_DIR + '/' + name;
            FS.writeFile(path, new Uint8Array(buffer));
            velmoraReplays.ask({kind: VELMORA_RUN_WATCH, path: path});
        });
    },

    // A click on the bar shows the replay from the frame at that point of it.
    seek: function(event) {
        var bar = event.currentTarget;
        var box = bar.getBoundingClientRect();
        var share = Math.min(Math.max((event.clientX - box.left) / box.width, 0), 1);
        _velmora_page_seek(Math.max(1, Math.round(share * bar.max)));
    },

    watchControls: function() {
        var picker = velmoraPage.element('replay-file');
        velmoraPage.element('replay-open')
            .addEventListener('click', function() { picker.click(); });
        picker.addEventListener('change', function() {
            if (picker.files.length) velmoraReplays.open(picker.files[0]);
            picker.value = '';
        });
        document.addEventListener('dragover', function(event) {
            if (!event.dataTransfer || event.dataTransfer.types.indexOf('Files') < 0) return;
            event.preventDefault();
            event.dataTransfer.dropEffect = 'copy';
        });
        document.addEventListener('drop', function(event) {
            var files = event.dataTransfer && event.dataTransfer.files;
            if (!files || !files.length) return;
            event.preventDefault();
            velmoraReplays.open(files[0]);
        });
        velmoraPage.element('replay-bar').addEventListener('click', velmoraReplays.seek);
        var keys = document.querySelectorAll('#replay-keys [data-key]');
        for (var i = 0; i < keys.length; i++) {
            keys[i].addEventListener(
                'click',
                function(event) { velmoraReplays.press(Number(event.currentTarget.dataset.key)); });
        }
        velmoraPage.element('watch-again').addEventListener('click', function() {
            velmoraReplays.ask({kind: VELMORA_RUN_WATCH, path: velmoraReplays.watched});
        });
    },

    // The game names its files from where it runs; the page keeps those right in replays/.
    nameIn: function(path) {
        var slash = path.lastIndexOf('/');
        return path.substring(0, slash) === VELMORA_REPLAYS_DIR ? path.substring(slash + 1) : null;
    },

    fullPath: function(path) {
        try {
            return FS.lookupPath(path).path;
        } catch (error) {
            return null;  // no such file: nothing kept to forget
        }
    },

    // A file written and closed, or renamed, in replays/ is kept anew; one deleted or renamed
    // away is forgotten.
    watchFiles: function() {
        var close = FS.close, unlink = FS.unlink, rename = FS.rename;
        FS.close = function(stream) {
            var path = stream.node ? FS.getPath(stream.node) : null;
            var written = (stream.flags & 3) !== 0;  // opened to write (O_WRONLY or O_RDWR)
            close(stream);
            if (path && written) velmoraReplays.keep(path);
        };
        FS.unlink = function(path) {
            var full = velmoraReplays.fullPath(path);
            unlink(path);
            if (full) velmoraReplays.forget(full);
        };
        FS.rename = function(from, to) {
            var full = velmoraReplays.fullPath(from);
            rename(from, to);
            if (full) velmoraReplays.forget(full);
            velmoraReplays.keep(FS.lookupPath(to).path);
        };
    },

    keep: function(path) {
        var name = velmoraReplays.nameIn(path);
        if (!name) return;
        var bytes;
        try {
            bytes = FS.readFile(path);
        } catch (error) {
            return;  // deleted while it was open: forgotten already
        }
        var entry = {name: name, size: bytes.length, time: Date.now()};
        velmoraReplays.kept[name] = entry;
        velmoraReplays.inStore(function(
            store) { store.put({name: name, size: entry.size, time: entry.time, bytes: bytes}); });
        velmoraReplays.list();
    },

    forget: function(path) {
        var name = velmoraReplays.nameIn(path);
        if (!name || !(name in velmoraReplays.kept)) return;
        delete velmoraReplays.kept[name];
        velmoraReplays.inStore(function(store) { store.delete(name); });
        velmoraReplays.list();
    },

    inStore: function(change) {
        if (!velmoraReplays.db) return;
        var done = velmoraReplays.db.transaction(VELMORA_REPLAY_STORE, 'readwrite');
        change(done.objectStore(VELMORA_REPLAY_STORE));
        done.onerror = function() {
            velmoraPage.note(
                'A replay could not be kept in this browser (' +
                (done.error && done.error.message) + '): it lasts only until you leave the page.');
        };
    },

    openStore: function() {
        return new Promise(function(opened, failed) {
            var request = indexedDB.open(VELMORA_REPLAY_DB, 1);
            request.onupgradeneeded = function() {
                request.result.createObjectStore(VELMORA_REPLAY_STORE, {keyPath: 'name'});
            };
            request.onsuccess = function() { opened(request.result); };
            request.onerror = function() { failed(request.error); };
            request.onblocked = function() { failed(new Error('the store is held elsewhere')); };
        });
    },

    // The replays kept on earlier visits are back in replays/ before the game starts; where the
    // browser keeps none, those of this visit last until the page is left, and the page says so.
    // Home is made by another of the preRun's steps, which may come after this one: replays/ is
    // made once the store has answered, before the game starts.
    restore: function() {
        addRunDependency('velmora-replays');
        velmoraReplays.openStore()
            .then(function(db) {
                velmoraReplays.db = db;
                return new Promise(function(read, failed) {
                    var all = db.transaction(VELMORA_REPLAY_STORE)
                                  .objectStore(VELMORA_REPLAY_STORE)
                                  .getAll();
                    all.onsuccess = function() { read(all.result); };
                    all.onerror = function() { failed(all.error); };
                });
            })
            .then(function(stored) {
                FS.mkdirTree(VELMORA_REPLAYS_DIR);
                stored.forEach(function(file) {
                    FS.writeFile(VELMORA_REPLAYS_DIR + '/' + file.name, file.bytes);
                    velmoraReplays
                        .kept[file.name] = {name: file.name, size: file.size, time: file.time};
                });
            })
            .catch(function(error) {
                velmoraReplays.db = null;
                velmoraPage.note(
                    'This browser keeps no replays for this page (' + (error && error.message) +
                    '): those of this visit last only until you leave the page.');
            })
            .finally(function() {
                FS.mkdirTree(VELMORA_REPLAYS_DIR);
                velmoraReplays.watchFiles();
                velmoraReplays.list();
                removeRunDependency('velmora-replays');
            });
    },

    size: function(
        bytes) { return bytes < 1024 ? bytes + ' bytes' : (bytes / 1024).toFixed(1) + ' KiB'; },

    // A download is the file's bytes as the game left them, through a Blob URL made when it is
    // clicked and let go once the browser has taken it.
    download: function(event) {
        var link = event.currentTarget;
        var bytes = FS.readFile(VELMORA_REPLAYS_DIR + '/' + link.download);
        if (link.href) URL.revokeObjectURL(link.href);
        link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    },

    row: function(entry) {
        var row = document.createElement('tr');
        var cell = function(part) {
            var td = row.insertCell();
            if (typeof part === 'string')
                td.textContent = part;
            else
                td.appendChild(part);
        };
        var watch = document.createElement('button');
        watch.type = 'button';
        watch.textContent = 'Watch';
        watch.addEventListener('click', function() {
            velmoraReplays.ask(
                {kind: VELMORA_RUN_WATCH, path: VELMORA_REPLAYS_DIR + '/' + entry.name});
        });
        var link = document.createElement('a');
        link.textContent = 'Download';
        link.download = entry.name;
        link.href = '#';
        link.addEventListener('click', velmoraReplays.download);
        [entry.name, velmoraReplays.size(entry.size), watch, link].forEach(cell);
        return row;
    },

    // Newest first.
    list: function() {
        var entries = Object.keys(velmoraReplays.kept)
                          .map(function(name) { return velmoraReplays.kept[name]; });
        entries.sort(function(
            a, b) { return b.time - a.time ||
                        (a.name < b.name     ? 1 :
                             a.name > b.name ? -1 :
                                               0); });
        var table = velmoraPage.element('replay-list');
        table.replaceChildren.apply(table, entries.map(velmoraReplays.row));
        velmoraPage.element('replays-none').hidden = entries.length > 0;
    },

    start: function() {
        if (document.readyState === 'loading') {
            document.addEventListener('DOMContentLoaded', velmoraReplays.start);
            return;
        }
        velmoraReplays.next = velmoraReplays.firstRun();
        velmoraReplays.watchControls();
    },
};

// Called by the playback as it goes, once a frame.
velmoraPage.replayProgress = function(frame, frames, speed, paused) {
    var bar = velmoraPage.element('replay-bar');
    bar.max = Math.max(frames, 1);
    bar.value = frame;
    velmoraPage.element('replay-position').textContent =
        velmoraReplays.progressText(frame, frames, speed, paused);
};

(function() {
var print = Module.print, printErr = Module.printErr;
Module.print = function(text) {
    print(text);
    velmoraReplays.heard(text, false);
};
Module.printErr = function(text) {
    printErr(text);
    velmoraReplays.heard(text, true);
};
})();
Module.preRun.push(velmoraReplays.restore);
velmoraReplays.start();
