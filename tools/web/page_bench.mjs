// Measures the page: the size of what a visit downloads, and what a frame of play costs in
// headless Chromium (the page's script time and its whole task time, from the DevTools
// protocol's counters, over some seconds of a game with the fire key held).
//
// usage: node tools/web/page_bench.mjs PAGE_DIR [SECONDS]
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {launchChromium} from './chromium.mjs';
import {serveFolder} from './static_server.mjs';

const [pageDir, secondsArgument = '20'] = process.argv.slice(2);
if (!pageDir) {
    console.error('usage: node tools/web/page_bench.mjs PAGE_DIR [SECONDS]');
    process.exit(2);
}
const SECONDS = Number(secondsArgument);
const SETTLE_MS = 2000;  // past the black second and the first frames of play

const kib = (bytes) => `${(bytes / 1024).toFixed(0)} KiB`;

function printSizes() {
    let total = 0, packed = 0;
    for (const name of readdirSync(pageDir).sort()) {
        const bytes = readFileSync(join(pageDir, name));
        const gzipped = gzipSync(bytes, {level: 9}).length;
        total += bytes.length;
        packed += gzipped;
        console.log(
            `${name.padEnd(22)} ${kib(statSync(join(pageDir, name)).size).padStart(9)}  gzip ${
                kib(gzipped).padStart(9)}`);
    }
    console.log(`${'the whole page'.padEnd(22)} ${kib(total).padStart(9)}  gzip ${
        kib(packed).padStart(9)}`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function measurePlay() {
    const server = await serveFolder(pageDir);
    const browser = await launchChromium();
    try {
        const page = await browser.open(server.url);
        await page.waitFor('velmoraPage.framesShown > 0');
        await page.press('Return');
        await page.press('Return');
        await page.keyDown('I');
        await sleep(SETTLE_MS);
        const before = {
            metrics: await page.metrics(),
            frames: await page.evaluate('velmoraPage.framesShown')
        };
        await sleep(SECONDS * 1000);
        const after = {
            metrics: await page.metrics(),
            frames: await page.evaluate('velmoraPage.framesShown')
        };
        const frames = after.frames - before.frames;
        const perFrame = (name) =>
            ((after.metrics[name] - before.metrics[name]) * 1000 / frames).toFixed(3);
        console.log(`${frames} frames of play in ${SECONDS} s: ${
            (frames / SECONDS).toFixed(1)} frames a second`);
        console.log(`per frame: script ${perFrame('ScriptDuration')} ms, whole task ${
            perFrame('TaskDuration')} ms`);
    } finally {
        await browser.close();
        await server.close();
    }
}

printSizes();
await measurePlay();
