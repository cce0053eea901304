// Serves a folder of static files on 127.0.0.1, as any static web host would serve the page;
// the names in `hidden` answer 404, as a host that lacks them, and `types` gives an extension
// another Content-Type, as a host that does not know it. `requests` counts the asks per name.
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
};

export async function serveFolder(folder, {hidden = [], types = {}} = {}) {
    const root = normalize(folder + sep);
    const requests = new Map();
    const server = createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) ||
            'index.html';
        requests.set(name, (requests.get(name) ?? 0) + 1);
        const path = normalize(join(root, name));
        if (!path.startsWith(root) || hidden.includes(name)) return answer(response, 404);
        try {
            const body = await readFile(path);
            const type = types[extname(path)] ?? TYPES[extname(path)] ?? 'application/octet-stream';
            response.writeHead(200, {'Content-Type': type});
            response.end(body);
        } catch {
            answer(response, 404);
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        // The browser's open connections go too, as when a host goes off the network.
        close: () => new Promise((resolve) => {
            server.close(resolve);
            server.closeAllConnections();
        }),
    };
}

function answer(response, status) {
    response.writeHead(status);
    response.end();
}
