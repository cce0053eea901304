// The page's other hands on the game: touch controls drawn beside the picture, gamepads read
// through the Gamepad API, and the page's buttons that stand for keys (a replay's controls). Each
// holds down the keys its controls stand for, as the desktop controller does, in the same key array
// the keyboard fills; every source keeps what it holds, so letting go of one never lets go of a key
// another still holds. Compiled into velmora.js after page.js.

// The controls in the desktop controller's order: the eight bound ones, then Enter and Escape.
var VELMORA_CONTROLS =
    ['down', 'left', 'right', 'up', 'fire', 'switch', 'release', 'pause', 'enter', 'escape'];
var VELMORA_ENTER = 40;
var VELMORA_ESCAPE = 41;
// The bindings of a first run and the direction keys for each choice, as the game has them
// (the arrows are off on a first run); the bound action keys are the first bytes of Velmora.cfg,
// then the difficulty and the arrows flag.
var VELMORA_DEFAULT_ACTION_KEYS = [12, 18, 19, 16];  // I, O, P, M
var VELMORA_LETTER_KEYS = [22, 4, 7, 26];            // S, A, D, W
var VELMORA_ARROW_KEYS = [81, 80, 79, 82];
var VELMORA_CONFIG_ARROWS = 5;
// The standard mapping's buttons for each control; the left stick is axes 0 and 1.
var VELMORA_PAD_BUTTONS = [13, 14, 15, 12, 0, 1, 2, 3, 9, 8];
// Half a tilt of the stick counts, as on the desktop, so a resting stick that drifts moves nothing.
var VELMORA_STICK_THRESHOLD = 0.5;
// The middle of the movement pad (this much of its width from the centre) moves nothing;
// elsewhere its eight sectors, from the right clockwise, are the eight ways.
var VELMORA_PAD_DEAD_RADIUS = 0.1;
var VELMORA_PAD_WAYS = [
    ['right'], ['right', 'down'], ['down'], ['down', 'left'], ['left'], ['left', 'up'], ['up'],
    ['up', 'right']
];

var velmoraInput = {
    keyboard: new Uint8Array(512),  // by scancode, whether its key is down; the game's KEY_COUNT
    touches: {},                    // pointerId -> the control bits its finger holds
    sources: {touch: 0, pad: 0},    // the control bits each source holds
    buttons: new Uint8Array(512),   // by scancode, the keys the page's own buttons hold down

    bit: function(name) { return 1 << VELMORA_CONTROLS.indexOf(name); },

    // The keys each control stands for now, read where the game keeps them, so the touch
    // controls and the pads follow a rebinding as the keys do.
    controlKeys: function() {
        var config = new Uint8Array(0);
        try {
            config = FS.readFile(VELMORA_SETTINGS);
        } catch (error) {
            // No settings yet: a first run's bindings.
        }
        // As the game reads the file: a byte past the end of a short one leaves its default, and
        // the arrows flag is on for any byte but 0.
        var actions = VELMORA_DEFAULT_ACTION_KEYS.map(function(
            key, i) { return i < config.length ? config[i] : key; });
        var arrows = config.length > VELMORA_CONFIG_ARROWS && config[VELMORA_CONFIG_ARROWS] !== 0;
        var directions = arrows ? VELMORA_ARROW_KEYS : VELMORA_LETTER_KEYS;
        return directions.concat(actions, [VELMORA_ENTER, VELMORA_ESCAPE]);
    },

    // Writes the keys of every source into the game's key array.
    compose: function() {
        var keys = velmoraPage.keys;
        if (!keys) return;
        var held = velmoraInput.keyboard.slice(0, velmoraPage.keyCount);
        for (var k = 0; k < held.length; k++) held[k] |= velmoraInput.buttons[k];
        var bits = velmoraInput.sources.touch | velmoraInput.sources.pad;
        var controlKeys = bits ? velmoraInput.controlKeys() : [];
        for (var c = 0; c < controlKeys.length; c++) {
            // Scancode 0 is no key: an unbound control holds nothing.
            if (bits & (1 << c) && controlKeys[c] && controlKeys[c] < held.length)
                held[controlKeys[c]] = 1;
        }
        HEAPU8.set(held, keys);
    },

    holdKey: function(scancode, down) {
        velmoraInput.keyboard[scancode] = down ? 1 : 0;
        velmoraInput.compose();
    },

    holdButtonKey: function(scancode, down) {
        velmoraInput.buttons[scancode] = down ? 1 : 0;
        velmoraInput.compose();
    },

    setSource: function(source, bits) {
        if (velmoraInput.sources[source] === bits) return;
        velmoraInput.sources[source] = bits;
        velmoraInput.compose();
    },

    // As a window losing the keyboard: the keys and fingers are let go; a pad's buttons stay as
    // the pad holds them, as the desktop's controller does.
    letGo: function() {
        velmoraInput.keyboard.fill(0);
        velmoraInput.touches = {};
        velmoraInput.showTouches();
        velmoraInput.sources.touch = 0;
        velmoraInput.compose();
    },

    showTouches: function() {
        var bits = 0;
        for (var id in velmoraInput.touches) bits |= velmoraInput.touches[id];
        var buttons = document.querySelectorAll('#touch [data-control]');
        for (var i = 0; i < buttons.length; i++) {
            var held = bits & velmoraInput.bit(buttons[i].dataset.control);
            buttons[i].classList.toggle('held', held !== 0);
        }
        return bits;
    },

    touched: function() { velmoraInput.setSource('touch', velmoraInput.showTouches()); },

    // The way a finger on the movement pad points: none near its middle, else one of eight.
    padWay: function(pad, event) {
        var box = pad.getBoundingClientRect();
        var x = (event.clientX - box.left) / box.width - 0.5;
        var y = (event.clientY - box.top) / box.height - 0.5;
        if (Math.hypot(x, y) < VELMORA_PAD_DEAD_RADIUS) return 0;
        var sector = (Math.round(Math.atan2(y, x) / (Math.PI / 4)) + 8) % 8;
        return VELMORA_PAD_WAYS[sector].reduce(
            function(bits, way) { return bits | velmoraInput.bit(way); }, 0);
    },

    onPad: function(event) {
        event.preventDefault();
        if (event.type === 'pointerdown')
            event.currentTarget.setPointerCapture(event.pointerId);
        else if (!(event.pointerId in velmoraInput.touches))
            return;
        velmoraInput.touches[event.pointerId] = velmoraInput.padWay(event.currentTarget, event);
        velmoraInput.touched();
    },

    onButton: function(event) {
        event.preventDefault();
        velmoraInput.touches[event.pointerId] =
            velmoraInput.bit(event.currentTarget.dataset.control);
        velmoraInput.touched();
    },

    onLift: function(event) {
        delete velmoraInput.touches[event.pointerId];
        velmoraInput.touched();
    },

    hasTouch: function() {
        return 'ontouchstart' in window || navigator.maxTouchPoints > 0 ||
            window.matchMedia('(pointer: coarse)').matches;
    },

    watchTouch: function() {
        var block = velmoraPage.element('touch');
        if (!block || !velmoraInput.hasTouch()) return;
        block.hidden = false;
        var pad = velmoraPage.element('touch-pad');
        pad.addEventListener('pointerdown', velmoraInput.onPad);
        pad.addEventListener('pointermove', velmoraInput.onPad);
        var buttons = block.querySelectorAll('button[data-control]');
        for (var i = 0; i < buttons.length; i++)
            buttons[i].addEventListener('pointerdown', velmoraInput.onButton);
        ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(
            type) { block.addEventListener(type, velmoraInput.onLift); });
        block.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    },

    // The controls one pad holds: the d-pad and buttons, with the stick folded into the d-pad.
    padBits: function(pad) {
        var bits = 0;
        for (var c = 0; c < VELMORA_PAD_BUTTONS.length; c++) {
            var button = pad.buttons[VELMORA_PAD_BUTTONS[c]];
            if (button && button.pressed) bits |= 1 << c;
        }
        var x = pad.axes[0] || 0, y = pad.axes[1] || 0;
        if (x <= -VELMORA_STICK_THRESHOLD) bits |= velmoraInput.bit('left');
        if (x >= VELMORA_STICK_THRESHOLD) bits |= velmoraInput.bit('right');
        if (y <= -VELMORA_STICK_THRESHOLD) bits |= velmoraInput.bit('up');
        if (y >= VELMORA_STICK_THRESHOLD) bits |= velmoraInput.bit('down');
        return bits;
    },

    // Once an animation frame, every pad there is, those plugged in while playing included; a
    // pad that has gone holds nothing. Only pads of the standard layout are read: another's
    // buttons could be anywhere, and the desktop game leaves such pads alone too.
    pollPads: function() {
        var pads = navigator.getGamepads ? navigator.getGamepads() : [];
        var bits = 0;
        for (var i = 0; i < pads.length; i++) {
            var pad = pads[i];
            if (pad && pad.connected && pad.mapping === 'standard')
                bits |= velmoraInput.padBits(pad);
        }
        velmoraInput.setSource('pad', bits);
        window.requestAnimationFrame(velmoraInput.pollPads);
    },

    start: function() {
        if (document.readyState === 'loading') {
            document.addEventListener('DOMContentLoaded', velmoraInput.start);
            return;
        }
        velmoraInput.watchTouch();
        window.requestAnimationFrame(velmoraInput.pollPads);
    },
};

velmoraInput.start();
