// The page's half of the web backend (platform/backend_web.cpp): thin calls into the page's
// script, platform/web/page.js, which is compiled into the same scope.
mergeInto(LibraryManager.library, {
    velmora_page_open: function(
        keys, keyCount) { return velmoraPage.open(keys, keyCount) ? 1 : 0; },
    velmora_page_show: function(
        picture, width, height) { velmoraPage.show(picture, width, height); },
    velmora_page_blurred: function() { return velmoraPage.takeBlur() ? 1 : 0; },
    velmora_page_alert: function(
        title, text) { velmoraPage.alert(UTF8ToString(title), UTF8ToString(text)); },
    velmora_page_ended: function() { velmoraPage.ended(); },
    velmora_page_quit_asked: function() { return velmoraReplays.takeQuit() ? 1 : 0; },
    velmora_page_next_run: function(path, size) {
        var run = velmoraReplays.takeRun();
        if (!run) return -1;
        stringToUTF8(run.path || '', path, size);
        return run.kind;
    },
});
