// Serves a folder of static files on 127.0.0.1, as any static web host would serve the page;
// the names in `hidden` answer 404, as a host that lacks them.
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize, sep} from 'node:path';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
};

export async function serveFolder(folder, {hidden = []} = {}) {
    const root = normalize(folder + sep);
    const server = createServer(async (request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).slice(1) ||
            'index.html';
        const path = normalize(join(root, name));
        if (!path.startsWith(root) || hidden.includes(name)) return answer(response, 404);
        try {
            const body = await readFile(path);
            response.writeHead(
                200, {'Content-Type': TYPES[extname(path)] || 'application/octet-stream'});
            response.end(body);
        } catch {
            answer(response, 404);
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((resolve) => server.close(resolve)),
    };
}

function answer(response, status) {
    response.writeHead(status);
    response.end();
}
