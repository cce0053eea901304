// The page's half of the web mixer (platform/mixer_web.cpp): what the game starts, stops, pauses,
// resumes and fades, told to the page's sound player, platform/web/page_sound.js.
mergeInto(LibraryManager.library, {
    velmora_sound_loaded: function(sound, path) { velmoraSound.loaded(sound, UTF8ToString(path)); },
    velmora_sound_freed: function(sound) { velmoraSound.freed(sound); },
    velmora_sound_play: function(chunk) { velmoraSound.play(chunk); },
    velmora_music_play: function(music, loops) { velmoraSound.playMusic(music, loops); },
    velmora_music_pause: function(paused) { velmoraSound.pauseMusic(paused !== 0); },
    velmora_music_fade: function(ms) { velmoraSound.fadeMusic(ms); },
    velmora_music_halt: function() { velmoraSound.haltMusic(); },
});
