// The page's service worker: it keeps the page's files on the first visit, so the game plays
// offline, and answers from them. The build writes in the version, a digest of those files, so a
// new build is a new worker: it keeps the new files under its own name, takes over at once and
// drops the old ones (the page open at the time plays on; the next visit plays the new one).
const VERSION = '@VELMORA_PAGE_VERSION@';
const PREFIX = 'velmora-';
const CACHE = PREFIX + VERSION;
const FILES = ['./', ...'@VELMORA_PAGE_FILES@'.split(' ')];

// Asked of the host again rather than taken from the browser's HTTP cache, which may still hold
// the old version: a host that sends Last-Modified or ETag answers what has not changed with 304.
self.addEventListener('install', (event) => {
    const fresh = FILES.map((name) => new Request(name, {cache: 'no-cache'}));
    event.waitUntil(
        caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    const old = (name) => name.startsWith(PREFIX) && name !== CACHE;
    event.waitUntil(
        caches.keys()
            .then((names) => Promise.all(names.filter(old).map((name) => caches.delete(name))))
            .then(() => self.clients.claim()));
});

// The kept files first; anything else of the page's own (the sounds fetched when asked for)
// joins them when it first arrives.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(caches.open(CACHE).then(
        (cache) => cache.match(request, {ignoreSearch: true})
                       .then((kept) => kept || fetch(request).then((response) => {
                           if (response.ok) cache.put(request, response.clone());
                           return response;
                       }))));
});
