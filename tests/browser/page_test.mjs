// Plays the page in headless Chromium as a person would, with the keyboard, and holds its canvas
// against the frames velmora-dev renders headless for the same keys: the title, the menu after a
// few keys, and the first second of a game, firing. Then, each in a browser of its own: the
// settings kept after a reload, no storage and no sounds; the picture fitted to a phone and other
// windows, the page's words when it cannot play, play again after Escape, and Tab through its
// controls; a phone played by touch and a gamepad, frame for frame as the keys; sound on demand,
// the alarm heard through the first boss's warning; and the scores kept, the game downloaded
// once, offline play and a new version replacing the old. Given "replays", it plays instead the
// page's replays: watched, kept, downloaded, and crossing between the page and the desktop.
//
// usage: node page_test.mjs PAGE_DIR VELMORA_DEV SFX_DIR [WHY_THE_BUILD_HAS_NO_PAGE [replays]]
// Exits 77 (a skip) when the build has no page or no Chromium is there, saying why.
import {execFileSync, spawnSync} from 'node:child_process';
import {cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

import {findChromium, launchChromium} from '../../tools/web/chromium.mjs';
import {serveFolder} from '../../tools/web/static_server.mjs';

const SKIP = 77;
const [pageDir, velmoraDev, sfxDir] = process.argv.slice(2, 5).map((arg) => resolve(arg));
const whyNoPage = process.argv[5];
// The replays' part runs as a test of its own, beside the rest, which it would slow down.
const part = process.argv[6];
if (whyNoPage) skip(`no page in this build: ${whyNoPage}`);
if (!existsSync(join(pageDir, 'velmora.wasm'))) fail(`the page was not built in ${pageDir}`);
try {
    findChromium();
} catch (error) {
    skip(`${error.message} (./test.sh installs it)`);
}

const scratch = mkdtempSync(join(tmpdir(), 'velmora-page-'));
const frames = join(scratch, 'frames');
mkdirSync(frames);

function skip(why) {
    console.log(`skipped: ${why}`);
    process.exit(SKIP);
}

function fail(what) { throw new Error(what); }

// The game's key script for velmora-dev: from 3 s on, each key held 50 ms, 100 ms apart; then
// the fire key (or those given) held down, in the black second before play; and the window closed
// 3 s later (the first second of play is over by then).
function keyScript(keys, held = [FIRE]) {
    const start = 3000;
    const presses = keys.flatMap(
        (key, i) => [`${start + 100 * i} down ${key}`, `${start + 100 * i + 50} up ${key}`]);
    const end = start + 100 * keys.length;
    const holds = held.map((key) => `${end} down ${key}`);
    return [...presses, ...holds, `${end + 3000} quit`].join('\n') + '\n';
}

// The title and the menu present only the frames that change: the title with its prompt (1) and
// without (2), the menu (3), one frame per menu key, the black second before play, then play.
const TITLE_KEYS = ['Return'];
const CHOICE_KEYS = ['S', 'Return', 'S', 'Return'];  // Hard, and the arrow keys
const PLAY_KEYS = ['W', 'W', 'Return'];
// Held from before play on, in both: every shot throws sparks at angles drawn from rand().
const FIRE = 'I';
// The ship fires from the 7th frame of play on; the screenshots are taken once the sparks fly.
const FIRING_FRAMES = 12;
const MENU_FRAME = 3;
const CHOSEN_FRAME = 7;
const BLACK_FRAME = 10;
// The rate shown at the foot of the screen is measured: it reads 1 through the game's first second
// in the page as headless, and only then what each machine managed.
const FIRST_SECOND_FRAMES = 60;
const HARD_WITH_ARROWS = [12, 18, 19, 16, 2, 1, 1];
const TAB_SCANCODE = 43;
const BOUND = {
    keys: ['J', 'K', 'L', 'N'],
    codes: [13, 14, 15, 17]
};

function renderHeadless(name, keys, shots, settings, held) {
    const dir = join(frames, name);
    mkdirSync(dir);
    symlinkSync(sfxDir, join(dir, 'sfx'));
    if (settings) writeFileSync(join(dir, 'Velmora.cfg'), Buffer.from(settings));
    writeFileSync(join(dir, 'keys.txt'), keyScript(keys, held));
    const args = ['run', 'keys.txt'];
    for (const [frame, file] of Object.entries(shots))
        args.push('--shot', `${frame}=${join(frames, file)}`);
    execFileSync(velmoraDev, args, {cwd: dir, stdio: ['ignore', 'ignore', 'inherit']});
}

function renderReferences() {
    const shots = {
        1: 'title_prompt.png',
        2: 'title_plain.png',
        [MENU_FRAME]: 'menu.png',
        [MENU_FRAME + 1]: 'menu_down.png',
        [CHOSEN_FRAME]: 'menu_chosen.png'
    };
    for (let k = 1; k <= FIRST_SECOND_FRAMES; k++) shots[BLACK_FRAME + k] = `play_${k}.png`;
    renderHeadless('first', [...TITLE_KEYS, ...CHOICE_KEYS, ...PLAY_KEYS], shots);
    renderHeadless('saved', TITLE_KEYS, {[MENU_FRAME]: 'menu_saved.png'}, HARD_WITH_ARROWS);
    for (const device of DEVICES) {
        const shots = {[MENU_FRAME]: `${device.name}_menu.png`};
        for (let k = 1; k <= FIRST_SECOND_FRAMES; k++)
            shots[MENU_FRAME + 1 + k] = `${device.name}_play_${k}.png`;
        const keys = device.keys;
        renderHeadless(
            device.name, [...TITLE_KEYS, 'Return'], shots, device.settings,
            [keys.fire.name, keys.up.name, keys.left.name]);
    }
}

// compare-window reduces the shot (640x480 unless a scale is given) to the 320x240 RGB565 frame,
// block by block.
function matches(shot, frame, scale) {
    const args = ['compare-window', shot, join(frames, frame)];
    if (scale) args.push('--scale', String(scale));
    const run = spawnSync(velmoraDev, args, {encoding: 'utf8'});
    return {same: run.status === 0, report: run.stdout.trim()};
}

let shotCount = 0;
async function screenshot(page) {
    const path = join(scratch, `shot_${shotCount++}.png`);
    await page.screenshot('#screen', path);
    return path;
}

async function expectScreen(page, what, ...candidates) {
    return expectShot(async () => ({path: await screenshot(page)}), what, candidates);
}

async function expectShot(shoot, what, candidates) {
    let report = '';
    for (let tries = 0; tries < 100; tries++) {
        const shot = await shoot();
        report = '';
        for (const frame of candidates) {
            const result = matches(shot.path, frame, shot.scale);
            if (result.same) return;
            report += `\n${result.report}`;
        }
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
    fail(`the page never showed the ${what}:${report}`);
}

const shown = (page) => page.evaluate('velmoraPage.framesShown');

// Play starts after one black frame; the frames counted since then say which frames of play a
// screenshot can hold (the screen may lag the canvas by a few), and one taken in the first
// second must be one of them.
const SCREEN_LAG_FRAMES = 3;
async function expectFirstSecondOfPlay(page, before) {
    await page.waitFor(`velmoraPage.framesShown > ${before + 1 + FIRING_FRAMES}`);
    for (;;) {
        const from = (await shown(page)) - before - 1;
        const shot = await screenshot(page);
        const to = (await shown(page)) - before - 1;
        if (to > FIRST_SECOND_FRAMES) return false;
        for (let k = Math.max(from - SCREEN_LAG_FRAMES, 1); k <= to; k++) {
            if (matches(shot, `play_${k}.png`).same) return true;
        }
        fail(`the canvas after ${from} to ${to} frames of play is none of those frames (${shot})`);
    }
}

async function pressAll(page, keys) {
    for (const key of keys) await page.press(key);
}

const settingsInPage = (page) => page.evaluate('Array.from(FS.readFile(\'/velmora/Velmora.cfg\'))');
const notes = (page) => page.evaluate('document.getElementById(\'notes\').textContent');

function expectNoErrors(page) {
    const errors = page.console.filter((line) => /Uncaught|abort|RuntimeError|refused/i.test(line));
    if (errors.length) fail(`the page reported:\n${errors.join('\n')}`);
}

async function playAndKeepSettings(server) {
    const profile = join(scratch, 'profile');
    const browser = await launchChromium({userDataDir: profile});
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await page.press('Return');
        await expectScreen(page, 'menu', 'menu.png');
        await pressAll(page, CHOICE_KEYS);
        await expectScreen(page, 'menu with Hard and the arrow keys', 'menu_chosen.png');
        let before = await shown(page);
        await pressAll(page, PLAY_KEYS);
        await page.keyDown(FIRE);
        // A machine too busy to catch the first second tries again: Play has saved Hard and the
        // arrow keys, so the menu opens on Play and the same game starts.
        for (let attempt = 1; !(await expectFirstSecondOfPlay(page, before)); attempt++) {
            if (attempt === 3) fail('three times no screenshot landed in the first second of play');
            await page.keyUp(FIRE);
            await page.reload();
            await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
            await page.press('Return');
            await expectScreen(page, 'menu with the saved settings', 'menu_saved.png');
            before = await shown(page);
            await page.press('Return');
            await page.keyDown(FIRE);
        }
        await page.keyUp(FIRE);
        console.log(
            'The page showed the title, the menu and the first second of play, as headless.');

        await page.reload();
        await expectScreen(page, 'title after a reload', 'title_prompt.png', 'title_plain.png');
        await page.press('Return');
        await expectScreen(
            page, 'menu with the settings kept from the last visit', 'menu_saved.png');
        await pressAll(page, ['Down', 'Down', 'Down', 'Return', ...BOUND.keys]);
        await page.waitFor(
            `localStorage.getItem('velmora/Velmora.cfg') === '${hex([...BOUND.codes, 2, 1, 1])}'`);
        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        const restored = await settingsInPage(page);
        if (restored.join() !== [...BOUND.codes, 2, 1, 1].join())
            fail(`after a reload Velmora.cfg holds ${restored}`);
        await page.press('Return');
        await expectScreen(page, 'menu after the binding and a reload', 'menu_saved.png');
        await expectSoundsTimed(page);
        expectNoErrors(page);
        console.log('Settings and a new binding chosen in the page were there after a reload.');
    } finally {
        await browser.close();
    }
}

// The page keeps of each sound what the silent mixer times it by: every file loads, as long as
// the file beside the desktop game.
async function expectSoundsTimed(page) {
    const names = readdirSync(sfxDir, {recursive: true}).filter((name) => name.endsWith('.wav'));
    const loaded =
        page.console.filter((line) => /^Loading (sound|music) .* done$/.test(line)).length;
    if (loaded < names.length)
        fail(`only ${loaded} of the ${names.length} sounds loaded:\n${page.console.join('\n')}`);
    for (const name of names) {
        const size = await page.evaluate(`FS.stat('/velmora/sfx/${name}').size`);
        if (size !== statSync(join(sfxDir, name)).size)
            fail(`the page's sfx/${name} is ${size} bytes`);
    }
}

function hex(bytes) { return bytes.map((b) => b.toString(16).padStart(2, '0')).join(''); }

// Storage turned off, storage full: the page starts on the defaults, says so, and plays on.
const STORAGE_CASES = [
    {
        name: 'no storage',
        beforeLoad:
            'Object.defineProperty(window, \'localStorage\', { get() { throw new DOMException(\'The operation is insecure.\', \'SecurityError\'); } });',
        says: /keeps nothing for this page/,
    },
    {
        name: 'storage full',
        beforeLoad:
            'Storage.prototype.setItem = function () { throw new DOMException(\'The quota has been exceeded.\', \'QuotaExceededError\'); };',
        says: /settings could not be kept/,
    },
];

async function withoutStorage(server) {
    for (const c of STORAGE_CASES) {
        const browser = await launchChromium();
        try {
            const page = await browser.open(server.url, {beforeLoad: c.beforeLoad});
            await expectScreen(page, `title with ${c.name}`, 'title_prompt.png', 'title_plain.png');
            await page.press('Return');
            await expectScreen(page, `menu with ${c.name}`, 'menu.png');
            const before = await shown(page);
            await page.press('Return');
            await page.waitFor(`velmoraPage.framesShown > ${before + 30}`);
            if (!c.says.test(await notes(page)))
                fail(`with ${c.name} the page says: ${await notes(page)}`);
            expectNoErrors(page);
        } finally {
            await browser.close();
        }
    }
    console.log(
        'Without storage and with storage full the page started on the defaults and said so.');
}

async function withoutSounds(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title without the sounds', 'title_prompt.png', 'title_plain.png');
        await page.press('Return');
        await expectScreen(page, 'menu without the sounds', 'menu.png');
        await page.press('Escape');
        await page.waitFor(
            '/The game has ended/.test(document.getElementById(\'notes\').textContent)');
        if (!page.console.some((line) => /^No sounds/.test(line)))
            fail('the page did not say its sounds were missing');
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('Without its sounds the page started, played silently, and Escape ended the game.');
}

// The picture at the chosen scale, or the largest whole one that fits the window, or below the
// designed 2x the fraction that fits its width (the page keeps 8 px about it).
const FIT_CASES = [
    {name: 'phone', width: 390, height: 844, mobile: true, choice: '2', scale: (390 - 16) / 320},
    {name: '1024x768 at 3x', width: 1024, height: 768, choice: '3', scale: 2},
    {name: '1024x768 fitted', width: 1024, height: 768, choice: 'fit', scale: 2},
    {name: '1280x1024', width: 1280, height: 1024, choice: '2', scale: 2},
    {name: '1280x1024 at 4x', width: 1280, height: 1024, choice: '4', scale: 3},
    {name: '1280x1024 fitted', width: 1280, height: 1024, choice: 'fit', scale: 3},
];

const canvasBox = (page) => page.evaluate(`(() => {
    const box = document.getElementById('screen').getBoundingClientRect();
    return {left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width,
            height: box.height, innerWidth, innerHeight};
})()`);

async function chooseScale(page, choice) {
    await page.evaluate(`(() => {
        const scale = document.getElementById('scale');
        scale.value = '${choice}';
        scale.dispatchEvent(new Event('change'));
    })()`);
}

async function fitsAnyScreen(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await page.waitFor('velmoraPage.framesShown > 0');
        for (const c of FIT_CASES) {
            await page.setViewport(c.width, c.height, c.mobile);
            await chooseScale(page, c.choice);
            const box = await canvasBox(page);
            const inside = box.left >= 0 && box.top >= 0 && box.right <= box.innerWidth &&
                box.bottom <= box.innerHeight;
            if (!inside || Math.abs(box.width - 320 * c.scale) > 0.5 ||
                Math.abs(box.height - 240 * c.scale) > 0.5)
                fail(`${c.name}: the canvas's box is ${JSON.stringify(box)}, not at ${c.scale}x`);
        }
        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        const kept = await page.evaluate('document.getElementById(\'scale\').value');
        const stored = await page.evaluate('localStorage.getItem(\'velmora/Velmora.cfg\')');
        if (kept !== 'fit' || stored !== null)
            fail(`after a reload the scale is ${kept} and Velmora.cfg is stored as ${stored}`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('The picture fitted a phone, 1024x768 and 1280x1024, and its scale was kept.');
}

// Opened from the disk, or in a browser without WebAssembly, the page says why it cannot play.
const FAILURE_CASES = [
    {
        name: 'file://',
        url: (server) => `file://${pageDir}/index.html`,
        says: /needs a web server.*python3 -m http\.server/
    },
    {
        name: 'no WebAssembly',
        url: (server) => server.url,
        beforeLoad: 'delete window.WebAssembly;',
        says: /cannot run the game/
    },
    {
        name: 'WebAssembly without SIMD',
        url: (server) => server.url,
        beforeLoad: 'WebAssembly.validate = () => false;',
        says: /cannot run the game: .*none with SIMD/
    },
];

async function explainsFailures(server) {
    for (const c of FAILURE_CASES) {
        const browser = await launchChromium();
        try {
            const page = await browser.open(c.url(server), {beforeLoad: c.beforeLoad});
            const loading = 'document.getElementById(\'loading\').textContent';
            await page.waitFor(`${c.says}.test(${loading})`).catch(async () => {
                fail(`${c.name}: the page says "${await page.evaluate(loading)}"`);
            });
        } finally {
            await browser.close();
        }
    }
    console.log(
        'From the disk and without WebAssembly or its SIMD the page said why it cannot play.');
}

// Escape at the title ends the game; the page's button starts it again, to the same title, and
// it plays on from there.
async function playsAgain(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await page.press('Escape');
        await page.waitFor('document.activeElement.id === \'again\'');
        await page.press('Return');
        await expectScreen(page, 'title played again', 'title_prompt.png', 'title_plain.png');
        await page.press('Return');
        await expectScreen(page, 'menu of the game played again', 'menu.png');
        if (/ended/.test(await notes(page)))
            fail(`playing again the page says: ${await notes(page)}`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('After Escape at the title the page played again, from the same title.');
}

const FOCUSABLE =
    `Array.from(document.querySelectorAll('button, select, input, a[href], [tabindex]'))
    .filter((e) => !e.disabled && e.getClientRects().length).map((e) => e.id)`;
const focused = (page) => page.evaluate('document.activeElement.id');

// Tab walks from the canvas through every control of the page, Shift+Tab comes back, and the
// canvas tells assistive technology what it is; in fullscreen, Escape only leaves fullscreen.
async function keyboardReachesAll(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        const controls = await page.evaluate(FOCUSABLE);
        const reached = [await focused(page)];
        for (let i = 1; i < controls.length; i++) {
            await page.press('Tab', 20, 20);
            reached.push(await focused(page));
        }
        if (reached.join() !== controls.join())
            fail(`Tab reached ${reached.join(', ')} of ${controls.join(', ')}`);
        await page.keyDown('Left Shift');
        for (let i = 1; i < controls.length; i++) await page.press('Tab', 20, 20);
        await page.keyUp('Left Shift');
        if ((await focused(page)) !== 'screen')
            fail(`Shift+Tab came back to ${await focused(page)}`);
        const {role, name} = await page.accessibility('#screen');
        if (role !== 'application' || !/Velmora/.test(name ?? ''))
            fail(`the canvas reads as ${role} "${name}"`);
        await page.press('Return');
        await expectScreen(page, 'menu after Tab and back', 'menu.png');
        await page.click('#fullscreen');
        await page.waitFor('document.fullscreenElement !== null');
        await page.press('Escape');
        await page.waitFor('document.fullscreenElement === null');
        await page.press('S');
        await expectScreen(page, 'menu after Escape left fullscreen', 'menu_down.png');
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    await expectTabKeptWhenBound(server);
    console.log(
        'Tab reached every control, the canvas has its name, Escape left fullscreen only;' +
        ' bound to fire, Tab stayed with the game.');
}

// A player who bound Tab to an action keeps it for the game: it moves the focus nowhere.
async function expectTabKeptWhenBound(server) {
    const tabAsFire = hex([TAB_SCANCODE, ...HARD_WITH_ARROWS.slice(1)]);
    const browser = await launchChromium();
    try {
        const page = await browser.open(
            server.url,
            {beforeLoad: `localStorage.setItem('velmora/Velmora.cfg', '${tabAsFire}');`});
        await page.waitFor('velmoraPage.framesShown > 0');
        await page.press('Tab', 20, 20);
        if ((await focused(page)) !== 'screen')
            fail(`with Tab bound to fire, Tab took the focus to ${await focused(page)}`);
    } finally {
        await browser.close();
    }
}

// Everything the page connects to the speakers also goes to an analyser of ours, made before the
// page loads: what it reads is what the page plays.
const AUDIO_TAP = `(() => {
    const connect = AudioNode.prototype.connect;
    AudioNode.prototype.connect = function(target, ...rest) {
        if (target instanceof AudioDestinationNode) {
            window.velmoraTap ??= this.context.createAnalyser();
            connect.call(this, window.velmoraTap);
        }
        return connect.call(this, target, ...rest);
    };
})();`;
const FULL_SOUNDS = 'velmora-sounds-full.pack';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const ALARM = 'sfx/boss_alert.wav';
const AUDIBLE = 0.01;  // the loudest sample of a tap that hears something

const loudest = (page) => page.evaluate(`(() => {
    const samples = new Float32Array(velmoraTap.fftSize);
    velmoraTap.getFloatTimeDomainData(samples);
    return samples.reduce((most, sample) => Math.max(most, Math.abs(sample)), 0);
})()`);
const soundState = (page) => page.evaluate('document.getElementById(\'sound-state\').textContent');
const requests = (page, file) => page.evaluate(
    `performance.getEntriesByType('resource').filter((e) => e.name.endsWith('/${file}')).length`);

// A real click, a gesture of the player's, which the browser asks for before a page's sound
// starts; the keys then go back to the game.
async function click(page, id) {
    await page.click(`#${id}`);
    await page.evaluate('document.getElementById(\'screen\').focus()');
}

async function setVolume(page, which, value) {
    await page.evaluate(`(() => {
        const slider = document.getElementById('${which}-volume');
        slider.value = ${value};
        slider.dispatchEvent(new Event('input'));
    })()`);
}

async function turnSoundOn(page) {
    await click(page, 'sound');
    await page.waitFor('document.getElementById(\'sound-state\').textContent === \'Sound is on.\'');
}

// The analyser takes a moment to hear a change: polls until `heard` holds of what it reads.
async function expectHeard(page, what, heard) {
    const deadline = Date.now() + 3000;
    let level;
    while (!heard((level = await loudest(page)))) {
        if (Date.now() > deadline) fail(`${what}: the page's output peaks at ${level}`);
        await sleep(50);
    }
}

// A first visit is silent and fetches only the timing pack; sound turned on fetches the real
// sounds once and plays the game's, off again it is silent, and the choice and the volumes are
// there after a reload.
async function soundOnDemand(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url, {beforeLoad: AUDIO_TAP});
        await expectScreen(page, 'title with sound off', 'title_prompt.png', 'title_plain.png');
        await pressAll(page, ['Return', 'Return']);
        await page.keyDown(FIRE);
        await page.waitFor(`velmoraPage.framesShown > ${BLACK_FRAME + FIRST_SECOND_FRAMES}`);
        if (!/^Sound is off/.test(await soundState(page)))
            fail(`on a first visit the page says: ${await soundState(page)}`);
        const fetched =
            [await requests(page, 'velmora-sounds.pack'), await requests(page, FULL_SOUNDS)];
        if (fetched.join() !== '1,0' || (await page.evaluate('typeof velmoraTap')) !== 'undefined')
            fail(`a silent visit fetched the packs ${fetched} times and made sound`);

        await turnSoundOn(page);
        const names =
            readdirSync(sfxDir, {recursive: true}).filter((name) => name.endsWith('.wav'));
        const decoded = await page.evaluate('Object.keys(velmoraSound.buffers).length');
        if (decoded !== names.length) fail(`${decoded} of the ${names.length} sounds decoded`);
        await expectHeard(page, 'firing with sound on', (level) => level > AUDIBLE);
        await click(page, 'sound');
        await expectHeard(page, 'firing with sound off', (level) => level === 0);
        await page.keyUp(FIRE);
        await turnSoundOn(page);
        await setVolume(page, 'effects', 40);
        await setVolume(page, 'music', 0);
        if ((await requests(page, FULL_SOUNDS)) !== 1) fail('the real sounds were fetched again');

        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        const kept = await page.evaluate(`[document.getElementById('sound').checked,
            velmoraSound.volumes.effects, velmoraSound.volumes.music].join()`);
        if (kept !== 'true,40,0') fail(`after a reload the sound control and volumes are ${kept}`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('A silent visit fetched no real sounds; sound turned on played, and was kept.');
}

// A host without the real sounds: turned on, the page says so and the game plays on silently.
async function withoutRealSounds() {
    const server = await serveFolder(pageDir, {hidden: [FULL_SOUNDS]});
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await click(page, 'sound');
        await page.waitFor(
            '/could not be fetched \\(404/.test(document.getElementById(\'sound-state\').textContent)');
        await page.press('Return');
        await expectScreen(page, 'menu without the real sounds', 'menu.png');
        expectNoErrors(page);
    } finally {
        await browser.close();
        await server.close();
    }
    console.log('Without the real sounds the page said so and played on silently.');
}

// The first boss's warning comes some 190 s into a game with fire and Enter held. The browser's
// virtual time plays it in a few seconds; it stops at the end of each step, where the alarm, once
// the game has started it, plays on in real time with the game held still. The shots still
// sounding then end first, so that what the page plays is the alarm alone.
const WARNING_BY_MS = 400000;
const VIRTUAL_STEP_MS = 2000;
const ALARM_S = 3.5;
const AUDIO_MARGIN_S = 0.1;
const isAlarm = `velmoraSound.paths[e.sound] === '${ALARM}'`;
async function alarmDuringWarning(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url, {beforeLoad: AUDIO_TAP});
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await turnSoundOn(page);
        await setVolume(page, 'music', 0);
        await pressAll(page, ['Return', 'Return']);
        await page.keyDown(FIRE);
        await page.keyDown('Return');
        for (let played = 0; !(await page.evaluate(`velmoraSound.effects.some((e) => ${isAlarm})`));
             played += VIRTUAL_STEP_MS) {
            if (played > WARNING_BY_MS) fail(`no alarm after ${played / 1000} s of play`);
            const stepped = page.nextEvent('Emulation.virtualTimeBudgetExpired');
            await page.call(
                'Emulation.setVirtualTimePolicy', {policy: 'advance', budget: VIRTUAL_STEP_MS});
            await stepped;
        }
        // Held still, the page dispatches no ended sounds; the longest of those it started is
        // over on the audio clock, while the alarm has seconds to go.
        const {now, others} = await page.evaluate(`({
            now: velmoraSound.context.currentTime,
            others: Math.max(0, ...velmoraSound.effects.filter((e) => !(${isAlarm}))
                .map((e) => e.source.buffer.duration))})`);
        await page.waitFor(`velmoraSound.context.currentTime > ${now + others + AUDIO_MARGIN_S}`);
        await expectHeard(page, 'the alarm', (level) => level > AUDIBLE);
        const heardAt = await page.evaluate('velmoraSound.context.currentTime');
        if (heardAt > now + ALARM_S - AUDIO_MARGIN_S) fail('the alarm was heard only as it ended');
        await click(page, 'sound');
        await expectHeard(page, 'the warning with sound off', (level) => level === 0);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('With sound on the page played the alarm during the boss warning; off, nothing.');
}

// The devices without a keyboard drive the same controls: Enter at the title and at the menu,
// then fire with the ship steered up and left through the first second of play; their frames
// must be those headless renders with the keys the controls are bound to held. A phone (its
// viewport, a touch screen, the settings of an earlier visit with J K L N bound and the arrow
// keys chosen) by fingers on the touch controls, a second finger on fire while the first holds
// the pad; a gamepad (navigator.getGamepads stubbed, on the first run's bindings), plugged in
// at the title, with the d-pad up, the stick left, and its other axis resting within the dead
// zone.
const SCREEN_W = 320;

const PAD_STUB = `(() => {
    const pads = [null, null, null, null];
    const button = (down) => ({pressed: down, touched: down, value: down ? 1 : 0});
    window.testPad = {
        connect() {
            pads[0] = {id: 'Test pad', index: 0, connected: true, mapping: 'standard',
                       timestamp: 0, axes: [0, 0, 0, 0],
                       buttons: Array.from({length: 17}, () => button(false))};
        },
        button(index, down) { pads[0].buttons[index] = button(down); },
        stick(x, y) { pads[0].axes = [x, y, 0, 0]; },
        disconnect() { pads[0] = null; },
    };
    Object.defineProperty(Navigator.prototype, 'getGamepads',
                          {configurable: true, value: () => pads.slice()});
})();`;
// The page reads its pads once an animation frame: the next frame has seen what the pad did.
const onPad = (page, change) =>
    page.evaluate(`${change}, new Promise((seen) => requestAnimationFrame(seen))`);
const PAD = {
    enter: 9,
    fire: 0,
    up: 12
};
const STICK_LEFT = [-0.8, 0.3];

const FINGERS = {
    enter: 1,
    fire: 2,
    'up-left': 3
};
const touchTarget = (control) =>
    control === 'up-left' ? ['#touch-pad', 0.2, 0.2] : [`#touch [data-control=${control}]`];

const DEVICES = [
    {
        name: 'phone',
        open: {
            touchDevice: {width: 390, height: 844},
            beforeLoad:
                `localStorage.setItem('velmora/Velmora.cfg', '${hex([...BOUND.codes, 2, 1, 1])}');`,
        },
        settings: [...BOUND.codes, 2, 1, 1],
        keys: {
            fire: {name: 'J', code: 13},
            up: {name: 'Up', code: 82},
            left: {name: 'Left', code: 80}
        },
        async hold(page, control, down) {
            if (!down) return page.touchUp(FINGERS[control]);
            return page.touchDown(FINGERS[control], await page.touchPoint(...touchTarget(control)));
        },
        connect: async () => {},
        drop: (page) => page.touchCancel(),
        heldAfterBlur: false,  // a finger is let go with the keys
    },
    {
        name: 'gamepad',
        open: {beforeLoad: PAD_STUB},
        keys: {fire: {name: 'I', code: 12}, up: {name: 'W', code: 26}, left: {name: 'A', code: 4}},
        hold(page, control, down) {
            if (control !== 'up-left')
                return onPad(page, `testPad.button(${PAD[control]}, ${down})`);
            const stick = down ? STICK_LEFT : [0, 0];
            return onPad(page, `testPad.button(${PAD.up}, ${down}), testPad.stick(${stick})`);
        },
        connect: (page) => onPad(page, 'testPad.connect()'),
        drop: (page) => onPad(page, 'testPad.disconnect()'),
        // As the desktop's controller, whose buttons a window losing the keyboard leaves alone.
        heldAfterBlur: true,
    },
];

// The canvas's own pixels and the frame they hold, read at one moment: a screenshot of a picture
// scaled by a fraction would not hold them.
async function canvasShot(page) {
    const {frame, url, width} = await page.evaluate(`(() => {
        const canvas = document.getElementById('screen');
        return {frame: velmoraPage.framesShown, url: canvas.toDataURL('image/png'),
                width: canvas.width};
    })()`);
    const path = join(scratch, `shot_${shotCount++}.png`);
    writeFileSync(path, Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
    return {path, frame, scale: width / SCREEN_W};
}

async function tap(page, device, control) {
    await device.hold(page, control, true);
    await sleep(120);
    await device.hold(page, control, false);
    await sleep(120);
}

// Every canvas of the first second of play is checked against its frame, up to a few frames
// before its end: a page whose first second ran long may already show the rate it measured. False
// when none was caught in time.
const SURE_PLAY_FRAMES = FIRST_SECOND_FRAMES - 10;
async function expectPlayOnCanvas(page, device, before) {
    await page.waitFor(`velmoraPage.framesShown > ${before + 1 + FIRING_FRAMES}`);
    for (let checked = 0;; checked++) {
        const shot = await canvasShot(page);
        const k = shot.frame - before - 1;
        if (k > SURE_PLAY_FRAMES) return checked > 0;
        const result = matches(shot.path, `${device.name}_play_${k}.png`, shot.scale);
        if (!result.same)
            fail(`on the ${device.name}, frame ${k} of play is not as headless: ${result.report}`);
    }
}

async function playOn(browser, server, device) {
    const page = await browser.open(server.url, device.open);
    const canvas = (what, ...candidates) =>
        expectShot(() => canvasShot(page), `${what} on the ${device.name}`, candidates);
    await canvas('title', 'title_prompt.png', 'title_plain.png');
    await device.connect(page);
    await tap(page, device, 'enter');
    await canvas('menu', `${device.name}_menu.png`);
    const before = await shown(page);
    await device.hold(page, 'enter', true);
    await page.waitFor(`velmoraPage.framesShown > ${before}`);
    await device.hold(page, 'enter', false);
    await device.hold(page, 'up-left', true);
    await device.hold(page, 'fire', true);
    return (await expectPlayOnCanvas(page, device, before)) && page;
}

const keyHeld = (page, key) => page.evaluate(`HEAPU8[velmoraPage.keys + ${key.code}] === 1`);

async function expectHeld(page, device, key, held, when) {
    if ((await keyHeld(page, key)) !== held)
        fail(`on the ${device.name}, ${key.name} is ${held ? 'not ' : ''}held ${when}`);
}

// Each source holds its own keys: a key the keyboard holds stays down when the device lets go of
// it or goes away, and the other way round.
async function expectSourcesApart(page, device) {
    const {fire, up, left} = device.keys;
    await page.keyDown(fire.name);
    await device.hold(page, 'fire', false);
    await expectHeld(page, device, fire, true, 'with the key still down');
    await page.keyUp(fire.name);
    await expectHeld(page, device, fire, false, 'once the key and the control are let go');
    await device.hold(page, 'fire', true);
    await page.keyDown(fire.name);
    await page.keyUp(fire.name);
    await expectHeld(page, device, fire, true, 'with the control still down');
    await page.keyDown(left.name);
    await device.drop(page);
    await page.waitFor(`HEAPU8[velmoraPage.keys + ${up.code}] === 0`);
    await expectHeld(page, device, fire, false, 'once the device has gone');
    await expectHeld(page, device, left, true, 'by the keyboard after the device has gone');
    await page.keyUp(left.name);
    await device.connect(page);
    await device.hold(page, 'fire', true);
    await page.waitFor(`HEAPU8[velmoraPage.keys + ${fire.code}] === 1`);
    await page.evaluate('window.dispatchEvent(new Event(\'blur\'))');
    await sleep(100);
    await expectHeld(page, device, fire, device.heldAfterBlur, 'after the page lost the keyboard');
}

async function onDevices(server) {
    for (const device of DEVICES) {
        for (let attempt = 1;; attempt++) {
            const browser = await launchChromium();
            try {
                const page = await playOn(browser, server, device);
                if (page) {
                    await expectSourcesApart(page, device);
                    expectNoErrors(page);
                    break;
                }
                if (attempt === 3)
                    fail(`three times no canvas on the ${
                        device.name} landed in the first second of play`);
            } finally {
                await browser.close();
            }
        }
    }
    console.log('On a phone by touch and with a gamepad the page played as with the keys.');
}

// The page's service worker keeps it for offline play once it controls the page.
const WORKER_READY = 'navigator.serviceWorker.controller !== null';

async function expectInstallable(page) {
    const {errors, data} = await page.call('Page.getAppManifest');
    const manifest = JSON.parse(data ?? 'null');
    if (errors.length || manifest?.name !== 'Velmora' || !manifest.icons?.length)
        fail(`the page's manifest: ${data}\n${JSON.stringify(errors)}`);
}

async function offlineAfterFirstVisit() {
    const server = await serveFolder(pageDir);
    const browser = await launchChromium({userDataDir: join(scratch, 'offline-profile')});
    try {
        const page = await browser.open(server.url);
        await expectInstallable(page);
        await page.waitFor(WORKER_READY);
        await server.close();
        await page.reload();
        await expectScreen(page, 'title offline', 'title_prompt.png', 'title_plain.png');
        await page.press('Return');
        await expectScreen(page, 'menu offline', 'menu.png');
    } finally {
        await browser.close();
        await server.close();
    }
    console.log('Once visited, the page started and played with its server stopped.');
}

// A new build is deployed over the old one: the next visit keeps the new files under the new
// version and drops the old, and the visit after that plays the new page.
const WORKER_TEMPLATE =
    fileURLToPath(new URL('../../platform/web/velmora-worker.js', import.meta.url));
const WORKER_STAMP =
    fileURLToPath(new URL('../../platform/web/stamp_worker.cmake', import.meta.url));
const NEW_PAGE_MARK = '<meta name="velmora-deployed" content="new">';

function workerVersion(folder) {
    const worker = readFileSync(join(folder, 'velmora-worker.js'), 'utf8');
    const version = /const VERSION = '(\w+)';/.exec(worker);
    const files = /'([\w. -]+)'\.split\(' '\)/.exec(worker);
    if (!version || !files) fail(`velmora-worker.js names no version or files:\n${worker}`);
    return {version: version[1], files: files[1].split(' ')};
}

function deployNewPage(folder) {
    const html = join(folder, 'index.html');
    writeFileSync(html, readFileSync(html, 'utf8').replace('<head>', `<head>\n${NEW_PAGE_MARK}`));
    execFileSync('cmake', [
        `-DPAGE_DIR=${folder}`, `-DTEMPLATE=${WORKER_TEMPLATE}`,
        `-DFILES=${workerVersion(folder).files.join(',')}`, '-P', WORKER_STAMP
    ]);
}

async function newVersionReplacesOld() {
    const folder = join(scratch, 'deployed');
    cpSync(pageDir, folder, {recursive: true});
    const old = workerVersion(folder).version;
    const server = await serveFolder(folder);
    const browser = await launchChromium({userDataDir: join(scratch, 'update-profile')});
    try {
        const page = await browser.open(server.url);
        await page.waitFor(WORKER_READY);
        deployNewPage(folder);
        const fresh = workerVersion(folder).version;
        if (fresh === old) fail(`the new page has the old version ${old}`);
        await page.reload();
        await page.waitFor(
            '/new version of the game is ready/.test(document.getElementById(\'notes\').textContent)');
        // The new worker takes over first, then drops the old files.
        await page.waitFor(`caches.keys().then((names) => names.join() === 'velmora-${fresh}')`);
        await page.reload();
        if (!(await page.evaluate(
                'document.querySelector(\'meta[name=velmora-deployed]\') !== null')))
            fail('the visit after the update still showed the old page');
        await expectScreen(page, 'title of the new version', 'title_prompt.png', 'title_plain.png');
        expectNoErrors(page);
    } finally {
        await browser.close();
        await server.close();
    }
    console.log('A new version replaced the old one on the next visit, and the old was dropped.');
}

// However the host types the game, the page downloads it once; the worker, which keeps its own
// copy, is left out here.
const WASM_TYPES = ['application/wasm', 'application/octet-stream'];
const NO_WORKER = 'delete Navigator.prototype.serviceWorker;';

async function wasmFetchedOnce() {
    for (const type of WASM_TYPES) {
        const server = await serveFolder(pageDir, {types: {'.wasm': type}});
        const browser = await launchChromium();
        try {
            const page = await browser.open(server.url, {beforeLoad: NO_WORKER});
            await expectScreen(
                page, `title with the game as ${type}`, 'title_prompt.png', 'title_plain.png');
            const fetched = server.requests.get('velmora.wasm');
            if (fetched !== 1)
                fail(`served as ${type}, velmora.wasm was asked for ${fetched} times`);
            expectNoErrors(page);
        } finally {
            await browser.close();
            await server.close();
        }
    }
    console.log(`Served as ${WASM_TYPES.join(' and as ')}, the game was downloaded once.`);
}

// Escape in play ends a game on 0 points, the first of its table: the page keeps the table and
// shows it as the game prints it, again after a reload.
const PLAY_FRAMES = 90;
const SCORE_SHOWN =
    /^(Easy|Normal|Hard):\n +Place +Score +Date +Chain +Both bosses\n +1 +0 +\d{4}-\d\d-\d\d +0 +no$/m;
const scoresShown = (page) => page.evaluate('document.getElementById(\'scores\').textContent');

async function scoreKeptAndShown(server) {
    const browser = await launchChromium({userDataDir: join(scratch, 'scores-profile')});
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title before a game', 'title_prompt.png', 'title_plain.png');
        if (!/^Easy: none yet$/m.test(await scoresShown(page)))
            fail(`before any game the page shows the scores:\n${await scoresShown(page)}`);
        await page.press('Return');
        await expectScreen(page, 'menu before a game', 'menu.png');
        const before = await shown(page);
        await page.press('Return');
        await page.waitFor(`velmoraPage.framesShown > ${before + PLAY_FRAMES}`);
        await page.press('Escape');
        await page.waitFor('localStorage.getItem(\'velmora/Velmora.scores\') !== null');
        await page.waitFor(`${SCORE_SHOWN}.test(document.getElementById('scores').textContent)`);
        const after = await scoresShown(page);
        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        if ((await scoresShown(page)) !== after)
            fail(`after a reload the page shows the scores:\n${await scoresShown(page)}\nnot:\n${
                after}`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('A game\'s score was kept, shown at its end, and shown again after a reload.');
}
// Replays between the desktop and the page. The desktop's velmora-dev records a short session
// (the title, the menu, a second of play firing) headless; the page must play it back to the
// same result line, opened with the picker during a game, dropped at the title and watched
// again, and refuse a file that is not a replay with the game's own line; its buttons must press
// the watching keys and its progress sit under the picture. The page keeps what is in
// replays/ across visits, lists it newest first, downloads it byte for byte and forgets a file
// deleted; a session recorded in the page (?record=NAME) and downloaded must play to match on
// the desktop, with the same content id as the desktop's.
const REPLAY_KEYS = '1000 down Return\n1050 up Return\n1500 down Return\n1550 up Return\n' +
    `2000 down ${FIRE}\n8000 quit\n`;
// Frames of play, sparks flying, that the page must show as the desktop does; the watching keys
// are pressed after them, while the replay still plays.
const REPLAY_FRAMES = [20, 80];
const REPLAY_RESULT = /^replay: frames=(\d+) hash=([0-9a-f]{16}) (.*)$/;
const CONTENT_ID = [18, 26];  // after the magic and the format version
const SETTINGS = [26, 33];
const KEPT_DIR = '/velmora/replays';
const KEPT_NAMES = ['2027-01-01_12-00-00_normal_000100.vrp', '2027-01-02_08-30-00_hard_000200.vrp'];
// Each watching button and the key it presses, in an order that leaves the replay playing on to
// its end: paused and resumed, faster and slower, a frame stepped (which pauses) and resumed,
// back to the start and 10 s back (Escape, which stops, is tried on its own; Right, 10 s on,
// would end this short replay).
const WATCH_BUTTONS = [
    ['Pause', 44], ['Pause', 44], ['Faster', 82], ['Slower', 81], ['Frame', 55], ['Pause', 44],
    ['Start', 74], ['\u221210 s', 80]
];

function desktopReplay() {
    const dir = join(frames, 'replay');
    mkdirSync(dir);
    symlinkSync(sfxDir, join(dir, 'sfx'));
    writeFileSync(join(dir, 'keys.txt'), REPLAY_KEYS);
    const file = join(dir, 'desktop.vrp');
    execFileSync(velmoraDev, ['record', 'keys.txt', file], {cwd: dir, stdio: 'ignore'});
    const played = playOnDesktop(file);
    if (played.status !== 0 || played.result[3] !== 'match')
        fail(`the desktop's own replay plays to ${played.line}`);
    const last = `replay_last.png`;
    const shots = ['--shot', `${played.result[1]}=${join(frames, last)}`];
    for (let k = REPLAY_FRAMES[0]; k <= REPLAY_FRAMES[1]; k++)
        shots.push('--shot', `${k}=${join(frames, `replay_${k}.png`)}`);
    execFileSync(velmoraDev, ['replay', file, ...shots], {cwd: dir, stdio: 'ignore'});
    return {file, bytes: readFileSync(file), line: played.line, last};
}

function playOnDesktop(file) {
    const run =
        spawnSync(velmoraDev, ['replay', file], {cwd: join(frames, 'replay'), encoding: 'utf8'});
    const line = run.stdout.trim().split('\n').pop();
    return {status: run.status, line, result: REPLAY_RESULT.exec(line) ?? []};
}

const notesText = (page) => page.evaluate('document.getElementById(\'notes\').textContent');
const replayLine = (page) => page.waitFor(
    `(() => {
    const lines = Array.from(document.querySelectorAll('#notes p'), (p) => p.textContent);
    return lines.find((line) => /^replay: |^velmora: /.test(line));
})()`,
    60000);

// The file handed to the page as the player would: through the picker, or dropped onto it.
async function openWithPicker(page, file) {
    const {root} = await page.call('DOM.getDocument');
    const {nodeId} =
        await page.call('DOM.querySelector', {nodeId: root.nodeId, selector: '#replay-file'});
    await page.call('DOM.setFileInputFiles', {nodeId, files: [file]});
}

async function dropOnPage(page, file) {
    const bytes = readFileSync(file).toString('base64');
    await page.evaluate(`(() => {
        const bytes = Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0));
        const dropped = new DataTransfer();
        dropped.items.add(new File([bytes], '${file.split('/').pop()}'));
        document.getElementById('screen').dispatchEvent(
            new DragEvent('drop', {dataTransfer: dropped, bubbles: true, cancelable: true}));
    })()`);
}

// During a game, once its shots have thrown sparks: the game has drawn from rand() that the replay
// must draw again from its start.
const OPEN_CASES = [
    {
        name: 'picked during a game',
        open: openWithPicker,
        during: ['Return', 'Return'],
        frames: BLACK_FRAME + FIRING_FRAMES + 20
    },
    {name: 'dropped at the title', open: dropOnPage, during: [], frames: 0},
];

// The frames shown before a replay begins, so that the canvas's frames are told by their number
// in it.
const COUNT_REPLAY_FRAMES = `(() => {
    const begin = velmoraReplays.begin;
    velmoraReplays.begin = (run) => {
        window.shownBeforeReplay = velmoraPage.framesShown;
        begin(run);
    };
})()`;

async function expectReplayFrames(page, what) {
    const [from, to] = REPLAY_FRAMES;
    await page.waitFor(`velmoraPage.framesShown - shownBeforeReplay >= ${from}`);
    for (let checked = 0;; checked++) {
        const shot = await canvasShot(page);
        const k = shot.frame - (await page.evaluate('shownBeforeReplay'));
        if (k > to) {
            if (!checked) fail(`${what}, no canvas landed in frames ${from} to ${to}`);
            return;
        }
        const result = matches(shot.path, `replay_${k}.png`, shot.scale);
        if (!result.same) fail(`${what}, frame ${k} is not as on the desktop: ${result.report}`);
    }
}

// While the replay plays each button holds its key in the game's keyboard until the game has
// seen it; the progress is drawn under the canvas, never on it.
async function expectWatchControls(page) {
    await page.waitFor('!document.getElementById(\'replay-playing\').hidden');
    for (const [label, key] of WATCH_BUTTONS) {
        const held = await page.evaluate(`(() => {
            const button = Array.from(document.querySelectorAll('#replay-keys button'))
                .find((b) => b.textContent === '${label}');
            button.click();
            return HEAPU8[velmoraPage.keys + ${key}];
        })()`);
        if (held !== 1) fail(`the ${label} button did not press key ${key}`);
        await page.waitFor(`!velmoraPage.keys || HEAPU8[velmoraPage.keys + ${key}] === 0`);
    }
    const shown = await page.evaluate('document.getElementById(\'replay-position\').textContent');
    if (!/^frame \d+\/\d+  \d\d:\d\d\/\d\d:\d\d  (1x|2x|4x|max)/.test(shown))
        fail(`the game's progress reads "${shown}"`);
    const fastest = await page.evaluate(`(() => {
        velmoraPage.replayProgress(7, 3600, 0, 0);
        return document.getElementById('replay-position').textContent;
    })()`);
    if (fastest !== 'frame 7/3600  00:00/01:00  max')
        fail(`as fast as it goes, the progress reads "${fastest}"`);
    const {text, value, max, below} = await page.evaluate(`(() => {
        velmoraPage.replayProgress(1234, 3600, 2, 1);
        const bar = document.getElementById('replay-bar');
        const canvas = document.getElementById('screen').getBoundingClientRect();
        return {text: document.getElementById('replay-position').textContent, value: bar.value,
                max: bar.max, below: bar.getBoundingClientRect().top >= canvas.bottom};
    })()`);
    if (text !== 'frame 1234/3600  00:20/01:00  2x  paused' || value !== 1234 || max !== 3600 ||
        !below)
        fail(`the progress reads "${text}" at ${value}/${max}, ${
            below ? 'under' : 'on'} the picture`);
}

async function expectWatched(page, desktop, what) {
    const line = await replayLine(page);
    if (line !== desktop.line)
        fail(`${what}, the page's replay says "${line}", not "${desktop.line}"`);
    await expectShot(() => canvasShot(page), `last frame of the replay ${what}`, [desktop.last]);
    if (!(await page.evaluate('document.getElementById(\'replay-playing\').hidden')))
        fail(`${what}, the watching controls stay after the replay`);
}

async function watchesReplays(server, desktop) {
    for (const c of OPEN_CASES) {
        const browser = await launchChromium();
        try {
            const page = await browser.open(server.url);
            await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
            await page.evaluate(COUNT_REPLAY_FRAMES);
            await pressAll(page, c.during);
            await page.keyDown(FIRE);
            await page.waitFor(`velmoraPage.framesShown > ${c.frames}`);
            await c.open(page, desktop.file);
            await page.keyUp(FIRE);
            await expectReplayFrames(page, c.name);
            await expectWatchControls(page);
            await expectWatched(page, desktop, c.name);
            await page.waitFor('!document.getElementById(\'watch-again\').hidden');
            if (!/The replay has ended/.test(await notesText(page)))
                fail(`${c.name}, after the replay the page says: ${await notesText(page)}`);
            await page.click('#watch-again');
            await page.waitFor('!document.getElementById(\'replay-playing\').hidden');
            await expectWatched(page, desktop, `${c.name}, watched again`);
            await page.waitFor('!document.getElementById(\'again\').hidden');
            await page.click('#again');
            await expectScreen(
                page, `title after the replay ${c.name}`, 'title_prompt.png', 'title_plain.png');
            expectNoErrors(page);
        } finally {
            await browser.close();
        }
    }
    await refusesAndStops(server, desktop);
    console.log(
        'A desktop replay, picked during a game or dropped, played to match in the page;' +
        ' its buttons pressed the watching keys.');
}

// Paused, a click on the bar under the picture shows the replay from the frame there, ahead
// (played unseen to it) and behind (played again from the start), and the pause stays.
async function entersAnywhere(server, desktop) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await dropOnPage(page, desktop.file);
        await page.waitFor('!document.getElementById(\'replay-playing\').hidden');
        await page.evaluate(`Array.from(document.querySelectorAll('#replay-keys button'))
            .find((b) => b.textContent === 'Pause').click()`);
        await page.waitFor(
            '/paused$/.test(document.getElementById(\'replay-position\').textContent)');
        for (const frame of [REPLAY_FRAMES[1] - 10, REPLAY_FRAMES[0] + 10]) {
            await page.evaluate(`(() => {
                const bar = document.getElementById('replay-bar');
                const box = bar.getBoundingClientRect();
                bar.dispatchEvent(new MouseEvent('click', {bubbles: true,
                    clientX: box.left + box.width * ${frame} / bar.max}));
            })()`);
            await page.waitFor(`/^frame ${frame}\\/.*paused$/.test(
                document.getElementById('replay-position').textContent)`);
            await expectShot(
                () => canvasShot(page), `the replay entered at frame ${frame}`,
                [`replay_${frame}.png`]);
        }
        await page.press('Escape');
        const line = await replayLine(page);
        if (!/ stopped$/.test(line))
            fail(`entered anywhere and stopped, the replay says "${line}"`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log('A click on the bar showed the replay from that frame, ahead and behind.');
}

// A file that is not a replay is refused with the game's line; Stop ends a replay as Escape does.
async function refusesAndStops(server, desktop) {
    const notReplay = join(scratch, 'not-a-replay.vrp');
    writeFileSync(notReplay, 'hello\n');
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title', 'title_prompt.png', 'title_plain.png');
        await dropOnPage(page, notReplay);
        const refused = await replayLine(page);
        if (refused !== 'velmora: /velmora/opened/not-a-replay.vrp is not a replay')
            fail(`a file that is not a replay: the page says "${refused}"`);
        await page.waitFor('!document.getElementById(\'again\').hidden');
        await openWithPicker(page, desktop.file);
        await page.waitFor('!document.getElementById(\'replay-playing\').hidden');
        await page.waitFor('velmoraPage.framesShown > 20');
        await page.evaluate(`Array.from(document.querySelectorAll('#replay-keys button'))
            .find((b) => b.textContent === 'Stop').click()`);
        const stopped = await replayLine(page);
        if (!/^replay: frames=\d+ hash=[0-9a-f]{16} stopped$/.test(stopped))
            fail(`stopped, the page's replay says "${stopped}"`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
}

// How many replays the browser's store holds: what the next visit finds.
const storedCount = (count) => `new Promise((counted) => {
    indexedDB.open('velmora-replays').onsuccess = (opened) => {
        const store = opened.target.result.transaction('replays').objectStore('replays');
        store.count().onsuccess = (event) => counted(event.target.result === ${count});
    };
})`;
const keptList = (page) => page.evaluate(`Array.from(document.querySelectorAll('#replay-list tr'),
    (row) => Array.from(row.cells, (cell) => cell.textContent).join('|'))`);

// The Download link's bytes, as the browser would save them.
async function download(page, name) {
    const data = await page.evaluate(`(async () => {
        const link = Array.from(document.querySelectorAll('#replay-list a'))
            .find((a) => a.download === '${name}');
        link.click();
        const bytes = new Uint8Array(await (await fetch(link.href)).arrayBuffer());
        let text = '';
        for (const byte of bytes) text += String.fromCharCode(byte);
        return btoa(text);
    })()`);
    return Buffer.from(data, 'base64');
}

async function keepsReplays(server, desktop) {
    const browser = await launchChromium({userDataDir: join(scratch, 'replays-profile')});
    try {
        const page = await browser.open(server.url);
        await page.waitFor('velmoraPage.framesShown > 0');
        const bytes = desktop.bytes.toString('base64');
        for (const name of KEPT_NAMES) {
            await page.evaluate(`FS.writeFile('${KEPT_DIR}/${name}',
                Uint8Array.from(atob('${bytes}'), (c) => c.charCodeAt(0)))`);
            await sleep(20);
        }
        const size = `${(desktop.bytes.length / 1024).toFixed(1)} KiB`;
        const expected = [...KEPT_NAMES].reverse().map((name) => `${name}|${size}|Watch|Download`);
        await page.waitFor(`document.querySelectorAll('#replay-list tr').length === 2`);
        await page.waitFor(storedCount(2));
        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        if ((await keptList(page)).join() !== expected.join())
            fail(`after a reload the page lists:\n${(await keptList(page)).join('\n')}`);
        const restored = await page.evaluate(`FS.stat('${KEPT_DIR}/${KEPT_NAMES[0]}').size`);
        if (restored !== desktop.bytes.length) fail(`a kept replay came back as ${restored} bytes`);
        if (!(await download(page, KEPT_NAMES[1])).equals(desktop.bytes))
            fail('the downloaded replay is not the file kept');
        await page.evaluate(`FS.unlink('${KEPT_DIR}/${KEPT_NAMES[1]}')`);
        await page.waitFor(storedCount(1));
        await page.reload();
        await page.waitFor('velmoraPage.framesShown > 0');
        const left = await keptList(page);
        const gone = await page.evaluate(`FS.analyzePath('${KEPT_DIR}/${KEPT_NAMES[1]}').exists`);
        if (left.join() !== expected[1] || gone)
            fail(`after a deletion and a reload the page lists ${left.join()} (still there: ${
                gone})`);
        await page.evaluate('document.querySelector(\'#replay-list button\').click()');
        await expectWatched(page, desktop, 'kept and watched from the list');
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log(
        'The page kept its replays across visits, newest first, downloaded one whole, and' +
        ' forgot one deleted.');
}

// Recorded in the page, downloaded, and played on the desktop.
async function recordedInPagePlaysOnDesktop(server, desktop) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(`${server.url}?record=page.vrp`);
        await expectScreen(page, 'title while recording', 'title_prompt.png', 'title_plain.png');
        await pressAll(page, ['Return', 'Return']);
        await page.keyDown(FIRE);
        await page.waitFor(`velmoraPage.framesShown > ${BLACK_FRAME + FIRST_SECOND_FRAMES}`);
        await page.keyUp(FIRE);
        for (let presses = 0; !/The game has ended/.test(await notesText(page)); presses++) {
            if (presses === 6)
                fail(`Escape did not end the recorded game: ${await notesText(page)}`);
            await page.press('Escape');
            await sleep(300);
        }
        await page.waitFor('document.querySelectorAll(\'#replay-list a\').length === 1');
        const recorded = await download(page, 'page.vrp');
        const file = join(scratch, 'page.vrp');
        writeFileSync(file, recorded);
        const played = playOnDesktop(file);
        if (played.status !== 0 || played.result[3] !== 'match')
            fail(`recorded in the page, the desktop plays it to "${played.line}"`);
        const same = (range) =>
            recorded.subarray(...range).equals(desktop.bytes.subarray(...range));
        if (!same(SETTINGS) || !same(CONTENT_ID))
            fail('the page and the desktop give the same settings different content ids');
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log(
        'A session recorded in the page played to match on the desktop, with the' +
        ' desktop\'s content id.');
}

// A game played in the page is kept by the game itself, listed, watched to match in the page and,
// downloaded, on the desktop.
const KEPT_GAME = /^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_normal_\d+\.vrp$/;
// One game played in the page, fire held through its first second, left with Escape: the name
// of the replay the game kept of it, once the page lists it.
async function playAKeptGame(page, kept) {
    await pressAll(page, ['Return', 'Return']);
    const from = await page.evaluate('velmoraPage.framesShown');
    await page.keyDown(FIRE);
    await page.waitFor(`velmoraPage.framesShown > ${from + BLACK_FRAME + FIRST_SECOND_FRAMES}`);
    await page.keyUp(FIRE);
    await page.press('Escape');
    return page.waitFor(`Array.from(document.querySelectorAll('#replay-list a'),
        (a) => a.download).find((name) => ${KEPT_GAME}.test(name) &&
        !${JSON.stringify(kept)}.includes(name))`);
}

// A game played in the page is kept, and so is one played again after Escape at the title: each
// plays to match on the desktop, as a program started afresh there plays it.
async function keepsItsGames(server) {
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await expectScreen(page, 'title before a kept game', 'title_prompt.png', 'title_plain.png');
        const first = await playAKeptGame(page, []);
        await page.press('Escape');
        await page.waitFor('document.activeElement.id === \'again\'');
        await page.press('Return');
        await expectScreen(page, 'title played again', 'title_prompt.png', 'title_plain.png');
        const second = await playAKeptGame(page, [first]);
        let played = null;
        for (const [name, what] of [[first, 'the first game'], [second, 'a game played again']]) {
            const file = join(scratch, name);
            writeFileSync(file, await download(page, name));
            played = playOnDesktop(file);
            if (played.status !== 0 || played.result[3] !== 'match')
                fail(
                    `kept in the page, ${what} (${name}) plays on the desktop to "${played.line}"`);
        }
        await page.evaluate('document.querySelector(\'#replay-list button\').click()');
        const line = await replayLine(page);
        if (line !== played.line) fail(`kept in the page, ${second} plays there to "${line}"`);
        expectNoErrors(page);
    } finally {
        await browser.close();
    }
    console.log(
        'Games played in the page, the first and one played again, were kept, and played to ' +
        'match there and on the desktop.');
}

async function replaysBothWays(server) {
    const desktop = desktopReplay();
    await watchesReplays(server, desktop);
    await entersAnywhere(server, desktop);
    await keepsReplays(server, desktop);
    await recordedInPagePlaysOnDesktop(server, desktop);
    await keepsItsGames(server);
}
async function main() {
    renderReferences();
    const server = await serveFolder(pageDir);
    const silent = await serveFolder(pageDir, {hidden: ['velmora-sounds.pack']});
    try {
        if (part === 'replays') {
            await replaysBothWays(server);
            return;
        }
        await playAndKeepSettings(server);
        await withoutStorage(server);
        await withoutSounds(silent);
        await fitsAnyScreen(server);
        await explainsFailures(server);
        await playsAgain(server);
        await keyboardReachesAll(server);
        await onDevices(server);
        await soundOnDemand(server);
        await withoutRealSounds();
        await alarmDuringWarning(server);
        await scoreKeptAndShown(server);
        await wasmFetchedOnce();
        await offlineAfterFirstVisit();
        await newVersionReplacesOld();
    } finally {
        await server.close();
        await silent.close();
    }
    rmSync(scratch, {recursive: true, force: true});
}

main().catch((error) => {
    console.error(`FAILED: ${error.message}\n(screenshots and frames in ${scratch})`);
    process.exit(1);
});
