// The page on any host and off the network: one download of the game whatever type the host
// gives it, and the service worker (velmora-worker.js) that keeps the page's files for the next
// visit. Compiled into velmora.js after platform/web/page.js.

var VELMORA_WASM = 'velmora.wasm';
var VELMORA_WORKER = 'velmora-worker.js';
var VELMORA_WASM_TYPE = /^application\/wasm\s*(;|$)/i;

var velmoraOffline = {
    // Compiled as it downloads when the host says it is WebAssembly; from its bytes otherwise,
    // where the loader's own way would download it a second time.
    instantiate: function(imports, receive) {
        velmoraPage.fetchFile(VELMORA_WASM, {credentials: 'same-origin'})
            .then(function(response) {
                var typed = VELMORA_WASM_TYPE.test(response.headers.get('Content-Type') || '');
                if (typed && WebAssembly.instantiateStreaming)
                    return WebAssembly.instantiateStreaming(response, imports);
                return response.arrayBuffer().then(function(
                    bytes) { return WebAssembly.instantiate(bytes, imports); });
            })
            .then(function(result) { receive(result.instance, result.module); })
            .catch(function(error) { abort(VELMORA_WASM + ': ' + error); });
        return {};
    },

    // Only a page from a web server has a worker (file:// has none), and only once the game runs,
    // so that its downloads never hold up the first frame. A worker that replaces another has
    // kept a new version of the page.
    register: function() {
        if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
        var workers = navigator.serviceWorker;
        var replacing = !!workers.controller;
        workers.addEventListener('controllerchange', function() {
            if (replacing)
                velmoraPage.note('A new version of the game is ready: reload the page to play it.');
        });
        workers.register(VELMORA_WORKER).catch(function(error) {
            console.warn('The page will not play offline (' + error.message + ')');
        });
    },
};

Module.instantiateWasm = velmoraOffline.instantiate;
Module.postRun = [].concat(Module.postRun || [], velmoraOffline.register);
