// Plays the page in headless Chromium as a person would, with the keyboard, and holds its canvas
// against the frames velmora-dev renders headless for the same keys: the title, the menu after a
// few keys, and the first second of a game, firing. Then the settings chosen in the page must be
// there after a reload, and the page must start and say so without storage, and play without its
// sounds.
//
// usage: node page_test.mjs PAGE_DIR VELMORA_DEV SFX_DIR [WHY_THE_BUILD_HAS_NO_PAGE]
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
// the fire key held down, in the black second before play; and the window closed 3 s later (the
// first second of play is over by then).
function keyScript(keys) {
    const start = 3000;
    const presses = keys.flatMap(
        (key, i) => [`${start + 100 * i} down ${key}`, `${start + 100 * i + 50} up ${key}`]);
    const end = start + 100 * keys.length;
    return [...presses, `${end} down ${FIRE}`, `${end + 3000} quit`].join('\n') + '\n';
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
const BOUND = {
    keys: ['J', 'K', 'L', 'N'],
    codes: [13, 14, 15, 17]
};

function renderHeadless(name, keys, shots, settings) {
    const dir = join(frames, name);
    mkdirSync(dir);
    symlinkSync(sfxDir, join(dir, 'sfx'));
    if (settings) writeFileSync(join(dir, 'Velmora.cfg'), Buffer.from(settings));
    writeFileSync(join(dir, 'keys.txt'), keyScript(keys));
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
        [CHOSEN_FRAME]: 'menu_chosen.png'
    };
    for (let k = 1; k <= FIRST_SECOND_FRAMES; k++) shots[BLACK_FRAME + k] = `play_${k}.png`;
    renderHeadless('first', [...TITLE_KEYS, ...CHOICE_KEYS, ...PLAY_KEYS], shots);
    renderHeadless('saved', TITLE_KEYS, {[MENU_FRAME]: 'menu_saved.png'}, HARD_WITH_ARROWS);
}

// compare-window reduces the 640x480 shot to the 320x240 RGB565 frame, block by block.
function matches(shot, frame) {
    const run =
        spawnSync(velmoraDev, ['compare-window', shot, join(frames, frame)], {encoding: 'utf8'});
    return {same: run.status === 0, report: run.stdout.trim()};
}

let shotCount = 0;
async function screenshot(page) {
    const path = join(scratch, `shot_${shotCount++}.png`);
    await page.screenshot('#screen', path);
    return path;
}

async function expectScreen(page, what, ...candidates) {
    let report = '';
    for (let tries = 0; tries < 100; tries++) {
        const shot = await screenshot(page);
        report = '';
        for (const frame of candidates) {
            const result = matches(shot, frame);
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

async function main() {
    renderReferences();
    const server = await serveFolder(pageDir);
    const silent = await serveFolder(pageDir, {hidden: ['velmora-sounds.pack']});
    try {
        await playAndKeepSettings(server);
        await withoutStorage(server);
        await withoutSounds(silent);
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
