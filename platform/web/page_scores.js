// The best scores in the page: Velmora.scores is kept in the browser's storage with the settings,
// and its tables are shown under the game, printed by the game itself as velmora --scores prints
// them. Compiled into velmora.js after platform/web/page.js.

var velmoraScores = {
    show: function() {
        velmoraPage.element('scores').textContent = UTF8ToString(_velmora_scores_text());
        velmoraPage.element('best-scores').hidden = false;
    },

    // The game renames the new table into place at a game's end and goes on; the tables are read
    // once it has handed the page its turn.
    changed: function() { setTimeout(velmoraScores.show); },
};

VELMORA_KEPT.push({name: 'Velmora.scores', what: 'scores', changed: velmoraScores.changed});
Module.postRun = [].concat(Module.postRun || [], velmoraScores.show);
