// The page around the game: it gives the web backend its canvas and keys, keeps Velmora.cfg in
// the browser's storage, unpacks the sounds the game times, and says on the page what the player
// should know. Compiled into velmora.js ahead of the game, in the same scope as Emscripten's FS.

// The game runs in HOME as it runs in the player's directory on the desktop: its files and sfx/
// lie there.
var VELMORA_HOME = '/velmora';
// The files of HOME the browser's storage keeps for the next visit, each under the prefix and its
// name (the page's other scripts add theirs); `changed`, if any, is told when the game has
// written one anew.
var VELMORA_STORAGE_PREFIX = 'velmora/';
var VELMORA_KEPT = [{name: 'Velmora.cfg', what: 'settings'}];
var VELMORA_SETTINGS = VELMORA_HOME + '/Velmora.cfg';
var VELMORA_SOUNDS = 'velmora-sounds.pack';
var VELMORA_PACK_MAGIC = 'VELMORA-PACK 1\n';
// The player's choice of scale is the page's own, never part of Velmora.cfg.
var VELMORA_SCALE_KEY = 'velmora/scale';
var VELMORA_FRAME_W = 320;
var VELMORA_FRAME_H = 240;
// The designed window is the frame at 2x: below that the picture takes any fraction that fits.
var VELMORA_DESIGNED_SCALE = 2;
var VELMORA_PAGE_MARGIN = 8;  // main's padding, kept free around the picture
var VELMORA_TAB = 43;

// KeyboardEvent.code to the scancode the game reads (the USB usage numbers, which SDL uses too).
var VELMORA_SCANCODES = (function() {
    var codes = {
        Enter: 40,
        Escape: 41,
        Backspace: 42,
        Tab: 43,
        Space: 44,
        Minus: 45,
        Equal: 46,
        BracketLeft: 47,
        BracketRight: 48,
        Backslash: 49,
        Semicolon: 51,
        Quote: 52,
        Backquote: 53,
        Comma: 54,
        Period: 55,
        Slash: 56,
        CapsLock: 57,
        PrintScreen: 70,
        ScrollLock: 71,
        Pause: 72,
        Insert: 73,
        Home: 74,
        PageUp: 75,
        Delete: 76,
        End: 77,
        PageDown: 78,
        ArrowRight: 79,
        ArrowLeft: 80,
        ArrowDown: 81,
        ArrowUp: 82,
        NumLock: 83,
        NumpadDivide: 84,
        NumpadMultiply: 85,
        NumpadSubtract: 86,
        NumpadAdd: 87,
        NumpadEnter: 88,
        Numpad0: 98,
        NumpadDecimal: 99,
        IntlBackslash: 100,
        ContextMenu: 101,
        NumpadEqual: 103,
        ControlLeft: 224,
        ShiftLeft: 225,
        AltLeft: 226,
        MetaLeft: 227,
        ControlRight: 228,
        ShiftRight: 229,
        AltRight: 230,
        MetaRight: 231,
    };
    for (var i = 0; i < 26; i++) codes['Key' + String.fromCharCode(65 + i)] = 4 + i;
    for (var d = 1; d <= 9; d++) codes['Digit' + d] = 29 + d;
    codes.Digit0 = 39;
    for (var n = 1; n <= 9; n++) codes['Numpad' + n] = 88 + n;
    for (var f = 1; f <= 12; f++) codes['F' + f] = 57 + f;
    return codes;
})();

var velmoraPage = {
    keys: 0,
    keyCount: 0,
    context: null,
    picture: null,
    blurred: false,
    framesShown: 0,
    storage: null,
    playAgain: false,
    endedNote: null,
    endedWords: 'The game has ended.',  // or what else has ended (page_replays.js)

    element: function(id) { return document.getElementById(id); },

    // One line under the game per thing the player should know.
    note: function(text) {
        var line = document.createElement('p');
        line.textContent = text;
        velmoraPage.element('notes').appendChild(line);
        return line;
    },

    setKey: function(code, down) {
        var scancode = VELMORA_SCANCODES[code];
        if (scancode === undefined || !velmoraPage.keys || scancode >= velmoraPage.keyCount) {
            return false;
        }
        velmoraInput.holdKey(scancode, down);
        return true;
    },

    // The browser keeps its own shortcuts (reload, full screen, its tools): the game still sees
    // those keys, but only the others stop scrolling the page.
    onKey: function(event) {
        if (event.type === 'keydown' && velmoraPage.pageKey(event)) return;
        var known = velmoraPage.setKey(event.code, event.type === 'keydown');
        var shortcut = event.ctrlKey || event.metaKey || /^F\d+$/.test(event.code);
        if (known && !shortcut) event.preventDefault();
    },

    // Keys pressed for the page, not the game (their releases still reach the game, which may
    // have seen them go down): those typed into its controls; Tab and Shift+Tab, which move
    // between them, unless Tab is bound to an action; and Escape in fullscreen, which leaves it.
    pageKey: function(event) {
        if (event.target.closest && event.target.closest('button, select, input, a[href]'))
            return true;
        if (event.code === 'Tab') return !velmoraPage.tabIsBound();
        if (event.code !== 'Escape' || !document.fullscreenElement) return false;
        document.exitFullscreen();
        event.preventDefault();
        return true;
    },

    tabIsBound: function() { return velmoraInput.controlKeys().indexOf(VELMORA_TAB) >= 0; },

    // As a window losing the keyboard: every key is let go, and the game pauses.
    onBlur: function() {
        velmoraInput.letGo();
        velmoraPage.blurred = true;
    },

    onVisibility: function() {
        if (document.hidden) velmoraPage.onBlur();
    },

    open: function(keys, keyCount) {
        var canvas = velmoraPage.element('screen');
        velmoraPage.context = canvas && canvas.getContext('2d');
        if (!velmoraPage.context) return false;
        velmoraPage.keys = keys;
        velmoraPage.keyCount = keyCount;
        window.addEventListener('keydown', velmoraPage.onKey);
        window.addEventListener('keyup', velmoraPage.onKey);
        window.addEventListener('blur', velmoraPage.onBlur);
        document.addEventListener('visibilitychange', velmoraPage.onVisibility);
        velmoraPage.element('loading').hidden = true;
        velmoraPage.element('again').hidden = true;
        canvas.focus();
        return true;
    },

    // The canvas reads the picture where the game left it, through a view that is made again
    // only when the game's memory grows (which replaces the buffer under it).
    show: function(picture, width, height) {
        if (!velmoraPage.picture || velmoraPage.picture.data.buffer !== HEAPU8.buffer) {
            var pixels = new Uint8ClampedArray(HEAPU8.buffer, picture, width * height * 4);
            velmoraPage.picture = new ImageData(pixels, width, height);
        }
        velmoraPage.context.putImageData(velmoraPage.picture, 0, 0);
        velmoraPage.framesShown++;
    },

    takeBlur: function() {
        var blurred = velmoraPage.blurred;
        velmoraPage.blurred = false;
        return blurred;
    },

    alert: function(title, text) { velmoraPage.note(title + ': ' + text); },

    ended: function() {
        window.removeEventListener('keydown', velmoraPage.onKey);
        window.removeEventListener('keyup', velmoraPage.onKey);
        velmoraPage.keys = 0;
        // The keys are no longer watched, so none counts as held: a game played again starts with
        // every key up.
        velmoraInput.letGo();
        velmoraPage.endedNote = velmoraPage.note(velmoraPage.endedWords);
        var again = velmoraPage.element('again');
        again.hidden = false;
        again.focus();
    },

    // The game waits, once ended, for this to say the player asked for another.
    takePlayAgain: function() {
        var asked = velmoraPage.playAgain;
        velmoraPage.playAgain = false;
        return asked;
    },

    // What the page offered once the game ended goes when the player takes up one of its offers.
    clearEnded: function() {
        velmoraPage.element('again').hidden = true;
        if (velmoraPage.endedNote) velmoraPage.endedNote.remove();
        velmoraPage.endedNote = null;
    },

    watchPlayAgain: function() {
        velmoraPage.element('again').addEventListener('click', function() {
            velmoraPage.clearEnded();
            velmoraPage.playAgain = true;
        });
    },

    // Private windows and quota errors leave the page without storage: the game then starts on
    // its defaults, as on a first visit, and the page says so.
    restoreKept: function() {
        try {
            velmoraPage.storage = window.localStorage;
            VELMORA_KEPT.forEach(velmoraPage.restoreFile);
        } catch (error) {
            velmoraPage.storage = null;
            velmoraPage.note(
                'This browser keeps nothing for this page (' + error.message +
                '): the game starts on its default settings, and what you change ' +
                'lasts only until you leave the page.');
        }
    },

    restoreFile: function(kept) {
        var stored = velmoraPage.storage.getItem(VELMORA_STORAGE_PREFIX + kept.name);
        if (stored === null) return;
        if (!/^([0-9a-f]{2})*$/.test(stored)) {
            console.warn(
                'The stored ' + kept.what + ' are not readable; the game starts without them');
            return;
        }
        var bytes = new Uint8Array(stored.length / 2);
        for (var i = 0; i < bytes.length; i++) bytes[i] = parseInt(stored.substr(2 * i, 2), 16);
        FS.writeFile(VELMORA_HOME + '/' + kept.name, bytes);
    },

    keepFile: function(kept) {
        if (!velmoraPage.storage) return;
        var bytes = FS.readFile(VELMORA_HOME + '/' + kept.name);
        var text = '';
        for (var i = 0; i < bytes.length; i++)
            text += (bytes[i] < 16 ? '0' : '') + bytes[i].toString(16);
        try {
            velmoraPage.storage.setItem(VELMORA_STORAGE_PREFIX + kept.name, text);
        } catch (error) {
            velmoraPage.note(
                'The ' + kept.what + ' could not be kept in this browser (' + error.message +
                '): they last only until you leave the page.');
        }
    },

    // The game writes each of its files whole beside the old one and renames it into place, so
    // the rename is the moment the new file is complete. It names the file from where it runs.
    watchKept: function() {
        var rename = FS.rename;
        FS.rename = function(from, to) {
            rename(from, to);
            var path = FS.lookupPath(to).path;
            VELMORA_KEPT.forEach(function(kept) {
                if (path !== VELMORA_HOME + '/' + kept.name) return;
                velmoraPage.keepFile(kept);
                if (kept.changed) kept.changed();
            });
        };
    },

    // The pack (tools/web/pack_files.py): its magic line, then for each file a line
    // "SIZE PATH SILENT_FROM SILENT_BYTES" and the bytes kept; the samples left out unpack as
    // silence. Each file goes to visit(path, bytes); returns how many there were.
    eachPacked: function(buffer, visit) {
        var bytes = new Uint8Array(buffer);
        var text = new TextDecoder('latin1');
        var at = VELMORA_PACK_MAGIC.length;
        if (text.decode(bytes.subarray(0, at)) !== VELMORA_PACK_MAGIC)
            throw new Error('not a pack');
        var count = 0;
        while (at < bytes.length) {
            var end = bytes.indexOf(10, at);
            var line = end < 0 ? '' : text.decode(bytes.subarray(at, end));
            var entry = /^(\d+) ((?:[\w.-]+\/)*[\w.-]+) (\d+) (\d+)$/.exec(line);
            if (!entry || entry[2].split('/').indexOf('..') >= 0)
                throw new Error('damaged at byte ' + at);
            var size = Number(entry[1]), silentFrom = Number(entry[3]), silent = Number(entry[4]);
            var kept = end + 1 + size - silent;
            if (silentFrom + silent > size || kept > bytes.length)
                throw new Error('cut short in ' + entry[2]);
            var file = new Uint8Array(size);
            file.set(bytes.subarray(end + 1, end + 1 + silentFrom));
            file.set(bytes.subarray(end + 1 + silentFrom, kept), silentFrom + silent);
            visit(entry[2], file);
            at = kept;
            count++;
        }
        return count;
    },

    // The timing pack unpacks beside the game, where it loads its sounds from.
    unpack: function(buffer) {
        return velmoraPage.eachPacked(buffer, function(name, file) {
            var path = VELMORA_HOME + '/' + name;
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
            FS.writeFile(path, file);
        });
    },

    // One of the page's files from its host, whose answer of an error is a failure too.
    fetchFile: function(name, options) {
        return fetch(name, options).then(function(response) {
            if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
            return response;
        });
    },

    // Without its sounds the game plays on, as the desktop game does without sfx/.
    loadSounds: function() {
        addRunDependency('velmora-sounds');
        velmoraPage.fetchFile(VELMORA_SOUNDS)
            .then(function(response) { return response.arrayBuffer(); })
            .then(function(
                buffer) { console.log('Unpacked ' + velmoraPage.unpack(buffer) + ' sounds'); })
            .catch(function(error) {
                console.warn(
                    'No sounds (' + VELMORA_SOUNDS + ': ' + error.message +
                    '): the game plays without them');
            })
            .finally(function() { removeRunDependency('velmora-sounds'); });
    },

    prepare: function() {
        FS.mkdir(VELMORA_HOME);
        FS.chdir(VELMORA_HOME);
        velmoraPage.restoreKept();
        velmoraPage.watchKept();
        velmoraPage.loadSounds();
    },

    fail: function(what) {
        velmoraPage.element('loading').hidden = true;
        velmoraPage.note(
            'The game stopped on an error: ' + what + '. Reload the page to play again.');
    },

    // The chosen whole factor of the frame, or the largest that fits when that is smaller; when
    // not even the designed 2x fits, the fraction that does.
    fitScale: function(choice, width, height) {
        var fraction = Math.min(width / VELMORA_FRAME_W, height / VELMORA_FRAME_H);
        var whole = Math.floor(fraction);
        return Math.min(choice, whole >= VELMORA_DESIGNED_SCALE ? whole : fraction);
    },

    // Fullscreen takes the largest picture that fits the screen, as the desktop's does; in the
    // page the picture fits under what is above it and inside the window's width.
    layout: function() {
        var stage = velmoraPage.element('stage');
        var canvas = velmoraPage.element('screen');
        var choice = velmoraPage.element('scale').value;
        var full = document.fullscreenElement === stage;
        var width = full ? stage.clientWidth :
                           document.documentElement.clientWidth - 2 * VELMORA_PAGE_MARGIN;
        var top = stage.getBoundingClientRect().top + window.scrollY;
        var height = full ? stage.clientHeight : window.innerHeight - top - VELMORA_PAGE_MARGIN;
        var scale = velmoraPage.fitScale(
            full || choice === 'fit' ? Infinity : Number(choice), width, height);
        canvas.style.width = VELMORA_FRAME_W * scale + 'px';
        canvas.style.height = VELMORA_FRAME_H * scale + 'px';
    },

    // The scale chosen is kept for the next visit, where the browser keeps anything.
    // The page's own choices (the scale, the sound) are kept beside the game's files; where the
    // browser keeps nothing the settings' note says so already, and a choice lasts until the page
    // is left.
    stored: function(key) {
        try {
            return window.localStorage.getItem(key);
        } catch (error) {
            return null;
        }
    },

    store: function(key, value) {
        try {
            window.localStorage.setItem(key, String(value));
        } catch (error) {
            // As above.
        }
    },

    restoreScale: function() {
        var choice = velmoraPage.element('scale');
        var stored = velmoraPage.stored(VELMORA_SCALE_KEY);
        if (stored !== null && choice.querySelector('option[value="' + stored + '"]'))
            choice.value = stored;
    },

    // A choice made with the mouse gives the keys back to the game; one made with the keyboard
    // leaves the focus where the player is.
    watchScale: function() {
        var choice = velmoraPage.element('scale');
        velmoraPage.restoreScale();
        choice.addEventListener('change', function() {
            velmoraPage.store(VELMORA_SCALE_KEY, choice.value);
            velmoraPage.layout();
            if (!choice.matches(':focus-visible')) velmoraPage.element('screen').focus();
        });
        window.addEventListener('resize', velmoraPage.layout);
        document.addEventListener('fullscreenchange', velmoraPage.layout);
        velmoraPage.layout();
    },

    watchFullscreen: function() {
        var button = velmoraPage.element('fullscreen');
        if (!document.fullscreenEnabled) {
            button.hidden = true;
            return;
        }
        button.addEventListener('click', function() {
            velmoraPage.element('stage').requestFullscreen().then(
                function() { velmoraPage.element('screen').focus(); });
        });
    },
};

Module.preRun = [velmoraPage.prepare];
Module.onAbort = velmoraPage.fail;
Module.print = function(text) {
    console.log(text);
};
Module.printErr = function(text) {
    console.warn(text);
};
velmoraPage.watchScale();
velmoraPage.watchFullscreen();
velmoraPage.watchPlayAgain();
