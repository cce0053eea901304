// The page's sound, on demand: silent by default, as the game is designed. When the player turns
// it on (a click, which a browser needs before it lets a page play), the real sounds are fetched
// once, decoded, and played with Web Audio at the moments the game starts, stops, pauses, resumes
// and fades them (platform/mixer_web.cpp tells us), at the player's volumes for effects and
// music, 0 to 100 as on the desktop. The choice and the volumes are kept in the browser's storage.

var VELMORA_FULL_SOUNDS = 'velmora-sounds-full.pack';
var VELMORA_SOUND_KEYS = {
    on: 'velmora/sound',
    effects: 'velmora/effects-volume',
    music: 'velmora/music-volume'
};
var VELMORA_MAX_VOLUME = 100;
var VELMORA_MS = 1000;

var velmoraSound = {
    on: false,
    volumes: {effects: VELMORA_MAX_VOLUME, music: VELMORA_MAX_VOLUME},
    paths: {},      // each sound the game loaded, by its address, to its file
    buffers: {},    // each file, decoded, once the real sounds are in
    fetched: null,  // the promise of the real sounds, asked for once
    context: null,
    gains: null,  // effects and music, each under the player's volume
    effects: [],  // {sound, source} while an effect plays
    tune: null,   // the game's music: {sound, loops, begun, offset, paused, fading, source}

    now: function() { return performance.now() / VELMORA_MS; },

    say: function(text) { velmoraPage.element('sound-state').textContent = text; },

    // From the game's side: what it loaded, played, paused, faded and stopped.
    loaded: function(sound, path) { velmoraSound.paths[sound] = path; },

    freed: function(sound) {
        velmoraSound.effects.forEach(function(effect) {
            if (effect.sound === sound) effect.source.stop();
        });
        if (velmoraSound.tune && velmoraSound.tune.sound === sound) velmoraSound.haltMusic();
        delete velmoraSound.paths[sound];
    },

    play: function(chunk) {
        var source = velmoraSound.source(chunk, velmoraSound.gains && velmoraSound.gains.effects);
        if (!source) return;
        var effect = {sound: chunk, source: source};
        velmoraSound.effects.push(effect);
        source.onended = function() {
            var at = velmoraSound.effects.indexOf(effect);
            if (at >= 0) velmoraSound.effects.splice(at, 1);
        };
        source.start();
    },

    playMusic: function(music, loops) {
        velmoraSound.haltMusic();
        velmoraSound.tune = {sound: music, loops: loops, begun: velmoraSound.now(), offset: 0};
        velmoraSound.startTune();
    },

    pauseMusic: function(paused) {
        var tune = velmoraSound.tune;
        if (!tune || tune.paused === paused) return;
        if (paused) {
            tune.offset = velmoraSound.now() - tune.begun;
            velmoraSound.stopTune();
        } else {
            tune.begun = velmoraSound.now() - tune.offset;
        }
        tune.paused = paused;
        if (!paused) velmoraSound.startTune();
    },

    fadeMusic: function(ms) {
        var tune = velmoraSound.tune;
        if (!tune) return;
        if (ms <= 0) return velmoraSound.haltMusic();
        tune.fading = true;
        if (!tune.source) return;
        var gain = tune.source.fade.gain, end = velmoraSound.context.currentTime + ms / VELMORA_MS;
        gain.setValueAtTime(gain.value, velmoraSound.context.currentTime);
        gain.linearRampToValueAtTime(0, end);
        tune.source.stop(end);
    },

    haltMusic: function() {
        velmoraSound.stopTune();
        velmoraSound.tune = null;
    },

    // A source for a sound, when sound is on and the sound is in; null otherwise.
    source: function(sound, output) {
        var buffer = velmoraSound.on && output && velmoraSound.buffers[velmoraSound.paths[sound]];
        if (!buffer) return null;
        var source = velmoraSound.context.createBufferSource();
        source.buffer = buffer;
        source.connect(output);
        return source;
    },

    // The music plays from where the game's has got to, on the same clock as the game's: so
    // sound turned on while it plays, or a pause ended, picks it up there. A fading tune is
    // not started again.
    startTune: function() {
        var tune = velmoraSound.tune;
        if (!tune || tune.paused || tune.fading || tune.source) return;
        var fade = velmoraSound.context && velmoraSound.context.createGain();
        var source = velmoraSound.source(tune.sound, fade);
        if (!source) return;
        var length = source.buffer.duration, at = velmoraSound.now() - tune.begun;
        var passes = tune.loops < 0 ? Infinity : Math.max(tune.loops, 1);
        if (at >= passes * length) return;
        source.loop = passes > 1;
        fade.connect(velmoraSound.gains.music);
        source.fade = fade;
        source.start(0, at % length);
        if (passes !== Infinity)
            source.stop(velmoraSound.context.currentTime + passes * length - at);
        source.onended = function() {
            if (tune.source === source) tune.source = null;
        };
        tune.source = source;
    },

    stopTune: function() {
        var tune = velmoraSound.tune;
        if (!tune || !tune.source) return;
        tune.source.stop();
        tune.source = null;
    },

    stopAll: function() {
        velmoraSound.effects.forEach(function(effect) { effect.source.stop(); });
        velmoraSound.effects = [];
        velmoraSound.stopTune();
    },

    // The graph: effects and music, each through the player's volume, to the speakers.
    makeContext: function() {
        var context = new AudioContext();
        velmoraSound.context = context;
        velmoraSound.gains = {effects: context.createGain(), music: context.createGain()};
        velmoraSound.gains.effects.connect(context.destination);
        velmoraSound.gains.music.connect(context.destination);
        velmoraSound.setVolumes();
        // A context made without the player's gesture (sound kept on from the last visit) waits
        // for the first one.
        var resume = function() {
            if (velmoraSound.on) context.resume();
        };
        window.addEventListener('pointerdown', resume);
        window.addEventListener('keydown', resume);
    },

    setVolumes: function() {
        if (!velmoraSound.gains) return;
        velmoraSound.gains.effects.gain.value = velmoraSound.volumes.effects / VELMORA_MAX_VOLUME;
        velmoraSound.gains.music.gain.value = velmoraSound.volumes.music / VELMORA_MAX_VOLUME;
    },

    // The real sounds, once: the timing pack's files with their samples.
    fetchSounds: function() {
        velmoraSound.fetched = velmoraSound.fetched ||
            velmoraPage.fetchFile(VELMORA_FULL_SOUNDS)
                .then(function(response) { return response.arrayBuffer(); })
                .then(function(buffer) {
                    var decoded = [];
                    velmoraPage.eachPacked(buffer, function(path, bytes) {
                        decoded.push(
                            velmoraSound.context.decodeAudioData(bytes.buffer)
                                .then(function(audio) { velmoraSound.buffers[path] = audio; }));
                    });
                    return Promise.all(decoded);
                });
        return velmoraSound.fetched;
    },

    turn: function(on) {
        velmoraSound.on = on;
        if (!on) {
            velmoraSound.stopAll();
            return velmoraSound.say('Sound is off: the game is silent, as it was designed.');
        }
        if (!velmoraSound.context) velmoraSound.makeContext();
        velmoraSound.context.resume();
        velmoraSound.say('Fetching the sounds\u2026');
        velmoraSound.fetchSounds()
            .then(function() {
                if (!velmoraSound.on) return;
                velmoraSound.say('Sound is on.');
                velmoraSound.startTune();
            })
            .catch(function(error) {
                velmoraSound.fetched = null;  // the next try fetches again
                velmoraSound.say(
                    'The sounds could not be fetched (' + error.message +
                    '): the game plays on silently.');
            });
    },

    watchVolume: function(which) {
        var slider = velmoraPage.element(which + '-volume');
        var stored = velmoraPage.stored(VELMORA_SOUND_KEYS[which]);
        var kept = Number(stored);
        if (stored !== null && kept >= 0 && kept <= VELMORA_MAX_VOLUME)
            velmoraSound.volumes[which] = Math.round(kept);
        slider.value = velmoraSound.volumes[which];
        slider.addEventListener('input', function() {
            velmoraSound.volumes[which] = Number(slider.value);
            velmoraPage.store(VELMORA_SOUND_KEYS[which], slider.value);
            velmoraSound.setVolumes();
        });
    },

    start: function() {
        var control = velmoraPage.element('sound');
        velmoraSound.watchVolume('effects');
        velmoraSound.watchVolume('music');
        control.addEventListener('change', function() {
            velmoraPage.store(VELMORA_SOUND_KEYS.on, control.checked ? 1 : 0);
            velmoraSound.turn(control.checked);
        });
        control.checked = velmoraPage.stored(VELMORA_SOUND_KEYS.on) === '1';
        velmoraSound.turn(control.checked);
    },
};

velmoraSound.start();
