// A small driver for headless Chromium over the DevTools protocol, for the browser test and
// benchmark. It speaks the protocol on --remote-debugging-pipe (we write commands to Chromium's
// fd 3 and read its replies on fd 4, each message JSON ended by a NUL byte), so it needs nothing
// but Node's built-ins and the system's Chromium: it never downloads a browser.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const CALL_TIMEOUT_MS = 30000;
const EXIT_TIMEOUT_MS = 5000;
const POLL_MS = 50;
const STDERR_TAIL_BYTES = 4000;

const FLAGS = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--force-color-profile=srgb', '--force-device-scale-factor=1', '--hide-scrollbars',
    '--mute-audio', '--window-size=1280,1024', '--remote-debugging-pipe'
];

// The protocol's modifier bits, so a key pressed while Shift or Ctrl is held reports them.
const MODIFIER_BITS = {
    Control: 2,
    Shift: 8
};

// SDL key name -> what the page's KeyboardEvent carries. `text` makes Chromium send the keypress
// a real keyboard would; `location` tells left and right modifiers apart.
const KEYS = {
    Return: {code: 'Enter', key: 'Enter', keyCode: 13, text: '\r'},
    Escape: {code: 'Escape', key: 'Escape', keyCode: 27},
    Space: {code: 'Space', key: ' ', keyCode: 32, text: ' '},
    Up: {code: 'ArrowUp', key: 'ArrowUp', keyCode: 38},
    Down: {code: 'ArrowDown', key: 'ArrowDown', keyCode: 40},
    Left: {code: 'ArrowLeft', key: 'ArrowLeft', keyCode: 37},
    Right: {code: 'ArrowRight', key: 'ArrowRight', keyCode: 39},
    'Left Shift': {code: 'ShiftLeft', key: 'Shift', keyCode: 16, location: 1},
    'Right Shift': {code: 'ShiftRight', key: 'Shift', keyCode: 16, location: 2},
    'Left Ctrl': {code: 'ControlLeft', key: 'Control', keyCode: 17, location: 1},
    Tab: {code: 'Tab', key: 'Tab', keyCode: 9},
    Backspace: {code: 'Backspace', key: 'Backspace', keyCode: 8},
};
for (let c = 'A'.charCodeAt(0); c <= 'Z'.charCodeAt(0); c++) {
    const letter = String.fromCharCode(c);
    const lower = letter.toLowerCase();
    KEYS[letter] = {code: `Key${letter}`, key: lower, keyCode: c, text: lower};
}
for (let d = 0; d <= 9; d++) {
    KEYS[String(d)] = {code: `Digit${d}`, key: String(d), keyCode: 48 + d, text: String(d)};
}

// Every Chromium still running, so that no exit of ours, clean or not, leaves one behind.
const G_liveBrowsers = new Set();
let G_exitHooked = false;

function hookProcessExit() {
    if (G_exitHooked) return;
    G_exitHooked = true;
    // 'exit' also runs after an uncaught error; signals need their own handlers to get there.
    process.on('exit', () => {
        for (const browser of G_liveBrowsers) browser.killNow();
    });
    for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
        process.on(signal, () => process.exit(128 + os.constants.signals[signal]));
    }
}

function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

function isExecutableFile(file) {
    try {
        fs.accessSync(file, fs.constants.X_OK);
        return fs.statSync(file).isFile();
    } catch {
        return false;
    }
}

export function findChromium() {
    const fromEnv = process.env.VELMORA_CHROMIUM;
    if (fromEnv && isExecutableFile(fromEnv)) return fromEnv;
    const dirs = (process.env.PATH ?? '').split(path.delimiter).filter(Boolean);
    const onPath = dirs.map((dir) => path.join(dir, 'chromium')).find(isExecutableFile);
    if (onPath) return onPath;
    const env = fromEnv ? `VELMORA_CHROMIUM="${fromEnv}" is not an executable` :
                          'VELMORA_CHROMIUM is not set';
    throw new Error(
        `Chromium not found: ${env} and there is no \`chromium\` on PATH. ` +
        'Install Debian\'s chromium or set VELMORA_CHROMIUM to its path.');
}

// The text of a protocol RemoteObject, as the console would print it.
function remoteText(object) {
    if ('value' in object) {
        return typeof object.value === 'string' ? object.value : JSON.stringify(object.value);
    }
    return object.unserializableValue ?? object.description ?? object.type;
}

function exceptionText(details) {
    return details.exception ? remoteText(details.exception) : details.text;
}

export async function launchChromium({userDataDir} = {}) {
    const executable = findChromium();
    const ownsDir = !userDataDir;
    const dir = userDataDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-chromium-'));
    const flags = [...FLAGS, `--user-data-dir=${dir}`];
    // The sandbox protects real users; only root, where Chromium refuses to start with it, goes
    // without.
    if (process.getuid?.() === 0) flags.push('--no-sandbox');
    hookProcessExit();
    // Its own process group, so that killing the group also takes its renderer and GPU processes.
    const child = spawn(executable, [...flags, 'about:blank'], {
        detached: true,
        stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
    });
    const browser = new Browser(child, dir, ownsDir);
    try {
        await browser.call('Browser.getVersion');
    } catch (error) {
        await browser.close();
        throw new Error(
            `Chromium (${executable}) did not start: ${error.message}\n` + browser.stderrTail);
    }
    return browser;
}

class Browser {
    constructor(child, userDataDir, ownsDir) {
        this.child = child;
        this.userDataDir = userDataDir;
        this.ownsDir = ownsDir;
        this.exitStatus = undefined;
        this.stderrTail = '';
        this.lastId = 0;
        this.pending = new Map();
        this.pages = new Map();
        this.input = Buffer.alloc(0);
        this.closing = undefined;
        // A process that could not be started reports an error and may never report an exit.
        this.exited = new Promise((resolve) => {
            child.on('exit', (code, signal) => resolve(this.onExit(code ?? signal)));
            child.on('error', (error) => resolve(this.onExit(error.message)));
        });
        child.stdio[4].on('data', (chunk) => this.onData(chunk));
        // A write after Chromium died fails here; its exit is what reports that.
        for (const pipe of [child.stdio[3], child.stdio[4]]) pipe.on('error', () => {});
        child.stderr.on('data', (chunk) => {
            this.stderrTail = (this.stderrTail + chunk).slice(-STDERR_TAIL_BYTES);
        });
        // Pending calls keep the process alive; a finished script that forgot close() must still
        // be able to exit, and the exit hook then kills Chromium.
        for (const handle of [child, child.stdio[3], child.stdio[4], child.stderr]) handle.unref();
        G_liveBrowsers.add(this);
    }

    // Sends a command, to the browser or to a page's session; resolves to its result.
    call(method, params = {}, sessionId = undefined) {
        if (this.exitStatus !== undefined) {
            return Promise.reject(new Error(`${method}: Chromium has exited (${this.exitStatus})`));
        }
        const id = ++this.lastId;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no reply in ${CALL_TIMEOUT_MS / 1000} s`));
            }, CALL_TIMEOUT_MS);
            this.pending.set(id, {method, resolve, reject, timer});
            this.child.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + '\0');
        });
    }

    onData(chunk) {
        this.input = Buffer.concat([this.input, chunk]);
        let end;
        while ((end = this.input.indexOf(0)) >= 0) {
            const message = JSON.parse(this.input.subarray(0, end).toString('utf8'));
            this.input = this.input.subarray(end + 1);
            this.dispatch(message);
        }
    }

    dispatch(message) {
        if (message.id === undefined) {
            this.pages.get(message.sessionId)?.onEvent(message.method, message.params);
            return;
        }
        const call = this.pending.get(message.id);
        if (!call) return;
        this.pending.delete(message.id);
        clearTimeout(call.timer);
        if (message.error) {
            const data = message.error.data ? ` (${message.error.data})` : '';
            call.reject(new Error(`${call.method}: ${message.error.message}${data}`));
        } else {
            call.resolve(message.result);
        }
    }

    onExit(status) {
        if (this.exitStatus !== undefined) return;
        this.exitStatus = status;
        for (const call of this.pending.values()) {
            clearTimeout(call.timer);
            call.reject(new Error(`${call.method}: Chromium has exited (${status})`));
        }
        this.pending.clear();
    }

    // `touchDevice` ({width, height}) makes the page a phone's before it loads: see setTouchDevice.
    async open(url, {beforeLoad, touchDevice} = {}) {
        const {targetId} = await this.call('Target.createTarget', {url: 'about:blank'});
        const {sessionId} = await this.call('Target.attachToTarget', {targetId, flatten: true});
        const page = new Page(this, sessionId, targetId);
        this.pages.set(sessionId, page);
        await page.prepare(beforeLoad);
        if (touchDevice) await page.setTouchDevice(touchDevice);
        await page.navigate(url);
        return page;
    }

    // Asks Chromium to quit and waits until all its processes have gone, killing what is left
    // after 5 s; then removes a profile of our own.
    close() {
        this.closing ??= (async () => {
            const deadline = Date.now() + EXIT_TIMEOUT_MS;
            this.call('Browser.close').catch(() => {});  // Chromium may exit before replying
            while (this.groupRuns() && Date.now() < deadline) await sleep(POLL_MS);
            this.killGroup();
            await this.exited;
            this.removeOwnDir();
            G_liveBrowsers.delete(this);
        })();
        return this.closing;
    }

    // Whether a process of Chromium's group still runs. Its exited processes stay in the group as
    // zombies until init reaps them, which can take seconds, so they do not count.
    groupRuns() {
        for (const entry of fs.readdirSync('/proc')) {
            let stat;
            try {
                stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
            } catch {
                continue;  // not a process, or one that just went
            }
            const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            if (Number(group) === this.child.pid && state !== 'Z') return true;
        }
        return false;
    }

    killGroup() {
        try {
            process.kill(-this.child.pid, 'SIGKILL');
        } catch {
            // Already gone.
        }
    }

    // For the process exit hook, which cannot wait.
    killNow() {
        this.killGroup();
        this.removeOwnDir();
    }

    removeOwnDir() {
        if (!this.ownsDir) return;
        try {
            fs.rmSync(this.userDataDir, {recursive: true, force: true, maxRetries: 3});
        } catch {
            // A Chromium child still writing as it dies; the temporary dir is left to the system.
        }
    }
}

class Page {
    constructor(browser, sessionId, targetId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.targetId = targetId;
        this.console = [];
        this.loads = [];  // loader ids of the top frame's finished loads, in order
        this.loadListeners = new Set();
        this.eventWaiters = new Map();  // method -> the resolves of those waiting for it
        this.modifiers = 0;
        this.fingers = new Map();  // id -> the protocol's touch point, for each finger down
    }

    call(method, params = {}) { return this.browser.call(method, params, this.sessionId); }

    onEvent(method, params) {
        const waiters = this.eventWaiters.get(method) ?? [];
        this.eventWaiters.delete(method);
        for (const resolve of waiters) resolve(params);
        if (method === 'Runtime.consoleAPICalled') {
            this.console.push(params.args.map(remoteText).join(' '));
        } else if (method === 'Runtime.exceptionThrown') {
            this.console.push(exceptionText(params.exceptionDetails));
        } else if (
            method === 'Page.lifecycleEvent' && params.name === 'load' &&
            params.frameId === this.targetId) {
            this.loads.push(params.loaderId);
            for (const listener of this.loadListeners) listener();
        }
    }

    async prepare(beforeLoad) {
        const calls = [
            this.call('Page.enable'),
            this.call('Page.setLifecycleEventsEnabled', {enabled: true}),
            this.call('Runtime.enable'),
            this.call('Performance.enable'),
        ];
        if (beforeLoad !== undefined) {
            calls.push(this.call('Page.addScriptToEvaluateOnNewDocument', {source: beforeLoad}));
        }
        await Promise.all(calls);
    }

    // Waits for a load of the top frame recorded at index `from` or later, of `loaderId` if given.
    // Loads are recorded as they come, so one that arrives before the command's reply still counts.
    untilLoaded(method, from, loaderId) {
        const loaded = () => this.loads.slice(from).some((id) => !loaderId || id === loaderId);
        return new Promise((resolve, reject) => {
            const finish = (error) => {
                clearTimeout(timer);
                this.loadListeners.delete(check);
                error ? reject(error) : resolve();
            };
            const check = () => loaded() && finish();
            const timer = setTimeout(
                () => finish(new Error(`${method}: no load event in ${CALL_TIMEOUT_MS / 1000} s`)),
                CALL_TIMEOUT_MS);
            this.loadListeners.add(check);
            check();
        });
    }

    // Resolves to the parameters of the page's next event `method` (its domain must be enabled,
    // as Page's and Runtime's are, or come without, as Emulation's do).
    nextEvent(method, timeoutMs = CALL_TIMEOUT_MS) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(
                () => reject(new Error(`no ${method} in ${timeoutMs / 1000} s`)), timeoutMs);
            const waiters = this.eventWaiters.get(method) ?? [];
            waiters.push((params) => {
                clearTimeout(timer);
                resolve(params);
            });
            this.eventWaiters.set(method, waiters);
        });
    }

    async navigate(url) {
        const from = this.loads.length;
        const {loaderId, errorText} = await this.call('Page.navigate', {url});
        if (errorText) throw new Error(`Page.navigate: ${url}: ${errorText}`);
        // No loader id means a navigation within the same document, which fires no load.
        if (loaderId) await this.untilLoaded('Page.navigate', from, loaderId);
    }

    async reload() {
        const from = this.loads.length;
        await this.call('Page.reload');
        await this.untilLoaded('Page.reload', from);
    }

    async keyEvent(type, name) {
        const key = KEYS[name];
        if (!key) throw new Error(`unknown key name "${name}"`);
        // A modifier's own keydown already reports it held, and its keyup no longer does.
        const bit = MODIFIER_BITS[key.key] ?? 0;
        const down = type === 'keyDown';
        this.modifiers = down ? this.modifiers | bit : this.modifiers & ~bit;
        const shifted = this.modifiers & MODIFIER_BITS.Shift && /^[a-z]$/.test(key.key);
        const text = shifted ? key.text.toUpperCase() : key.text;
        return this.call('Input.dispatchKeyEvent', {
            // A keydown with text also makes the keypress; one without is a raw keydown.
            type: down ? (text ? 'keyDown' : 'rawKeyDown') : 'keyUp',
            code: key.code,
            key: shifted ? key.key.toUpperCase() : key.key,
            windowsVirtualKeyCode: key.keyCode,
            location: key.location ?? 0,
            modifiers: this.modifiers,
            text: down ? text : undefined,
        });
    }

    keyDown(name) { return this.keyEvent('keyDown', name); }

    keyUp(name) { return this.keyEvent('keyUp', name); }

    async press(name, holdMs = 120, afterMs = 120) {
        await this.keyDown(name);
        await sleep(holdMs);
        await this.keyUp(name);
        await sleep(afterMs);
    }

    // A phone's viewport, in CSS pixels, with a touch screen: the page then sees 'ontouchstart',
    // navigator.maxTouchPoints and a coarse pointer. It holds for the documents loaded after it.
    async setTouchDevice({width, height, maxTouchPoints = 5}) {
        await this.setViewport(width, height, true);
        await this.call('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints});
    }

    // The viewport point at (fx, fy) of the element's box (0.5, 0.5 is its middle), scrolled into
    // view first, for a finger to land on.
    async touchPoint(selector, fx = 0.5, fy = 0.5) {
        const point = await this.evaluate(`(() => {
            const element = document.querySelector(${JSON.stringify(selector)});
            if (!element) return null;
            element.scrollIntoView({block: 'nearest', inline: 'nearest'});
            const box = element.getBoundingClientRect();
            return {x: box.left + box.width * ${fx}, y: box.top + box.height * ${fy}};
        })()`);
        if (!point) throw new Error(`touchPoint: no element matches ${selector}`);
        return point;
    }

    // Each finger by its own id: a touch screen reports every finger still down with each change.
    touchEvent(type) {
        return this.call(
            'Input.dispatchTouchEvent', {type, touchPoints: [...this.fingers.values()]});
    }

    touchDown(id, {x, y}) {
        this.fingers.set(id, {x, y, id});
        return this.touchEvent('touchStart');
    }

    // Chromium lifts the fingers a touchEnd names, and only those.
    touchUp(id) {
        const finger = this.fingers.get(id);
        this.fingers.delete(id);
        return this.call('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [finger]});
    }

    // The system takes every finger away, as when a call comes in.
    touchCancel() {
        this.fingers.clear();
        return this.touchEvent('touchCancel');
    }

    async evaluate(expression) {
        const {result, exceptionDetails} = await this.call(
            'Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
        if (exceptionDetails)
            throw new Error(`evaluate(${expression}): ${exceptionText(exceptionDetails)}`);
        return result.value;
    }

    // Polls until `expression` is truthy and returns its value. An expression that throws, as one
    // naming what the page has not made yet does, counts as not yet true.
    async waitFor(expression, timeoutMs = 20000) {
        const deadline = Date.now() + timeoutMs;
        let last = 'it stayed false';
        for (;;) {
            try {
                const value = await this.evaluate(expression);
                if (value) return value;
            } catch (error) {
                if (this.browser.exitStatus !== undefined) throw error;
                last = error.message;
            }
            if (Date.now() >= deadline) {
                throw new Error(`waitFor(${expression}): not true after ${timeoutMs} ms (${last})`);
            }
            await sleep(POLL_MS);
        }
    }

    // A PNG of exactly the element's box, in CSS pixels (the device scale factor is 1).
    async screenshot(selector, file) {
        const clip = await this.evaluate(`(() => {
            const element = document.querySelector(${JSON.stringify(selector)});
            if (!element) return null;
            const box = element.getBoundingClientRect();
            return {x: box.left + scrollX, y: box.top + scrollY, width: box.width,
                    height: box.height, scale: 1};
        })()`);
        if (!clip) throw new Error(`screenshot: no element matches ${selector}`);
        const {data} = await this.call(
            'Page.captureScreenshot', {format: 'png', clip, captureBeyondViewport: false});
        await fs.promises.writeFile(file, Buffer.from(data, 'base64'));
    }

    // The window's size as a device of that size would give it; `mobile` lays the page out as a
    // phone's browser does.
    setViewport(width, height, mobile = false) {
        return this.call(
            'Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile});
    }

    // A mouse click at the middle of the element: a user's gesture, which the Fullscreen API
    // asks for.
    async click(selector) {
        const point = await this.evaluate(`(() => {
            const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
            return {x: box.left + box.width / 2, y: box.top + box.height / 2};
        })()`);
        const mouse = {...point, button: 'left', clickCount: 1};
        await this.call('Input.dispatchMouseEvent', {type: 'mousePressed', ...mouse});
        await this.call('Input.dispatchMouseEvent', {type: 'mouseReleased', ...mouse});
    }

    // The element's role and name as assistive technology reads them.
    async accessibility(selector) {
        const {root} = await this.call('DOM.getDocument');
        const {nodeId} = await this.call('DOM.querySelector', {nodeId: root.nodeId, selector});
        const {nodes} =
            await this.call('Accessibility.getPartialAXTree', {nodeId, fetchRelatives: false});
        return {role: nodes[0].role?.value, name: nodes[0].name?.value};
    }

    async metrics() {
        const {metrics} = await this.call('Performance.getMetrics');
        return Object.fromEntries(metrics.map(({name, value}) => [name, value]));
    }
}
