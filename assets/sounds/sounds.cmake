# Sound effects and music: each text source under assets/sounds is rendered by velmora-sfxgen
# into the WAV files it names, under ${CMAKE_BINARY_DIR}/sfx where the game reads them.
set(VELMORA_SFX_DIR ${CMAKE_BINARY_DIR}/sfx)

# velmora_sounds(SOURCE OUTPUT...): OUTPUTs are the files SOURCE renders, relative to sfx/.
function(velmora_sounds source)
    set(source_path ${CMAKE_SOURCE_DIR}/assets/sounds/${source})
    list(TRANSFORM ARGN PREPEND ${VELMORA_SFX_DIR}/ OUTPUT_VARIABLE outputs)
    add_custom_command(
        OUTPUT ${outputs}
        COMMAND velmora-sfxgen ${source_path} ${VELMORA_SFX_DIR}
        DEPENDS velmora-sfxgen ${source_path}
        COMMENT "Rendering sounds of ${source}"
        VERBATIM)
    set(VELMORA_SFX_OUTPUTS ${VELMORA_SFX_OUTPUTS} ${outputs} PARENT_SCOPE)
endfunction()

velmora_sounds(bullet.txt
    bullet/fire_enemy_0.wav bullet/fire_enemy_1.wav bullet/fire_enemy_2.wav
    bullet/fire_enemy_homing.wav bullet/fire_player_bullet.wav bullet/fire_fragment.wav
    bullet/impact.wav)
velmora_sounds(enemy.txt
    enemy/explosion_big.wav enemy/explosion_small.wav enemy/laser_charge.wav
    enemy/laser_release.wav)
velmora_sounds(player.txt player/chain.wav player/death.wav player/switch.wav)
velmora_sounds(menu.txt
    menu/accept.wav menu/back.wav menu/cursor.wav menu/select.wav menu/start.wav)
velmora_sounds(boss.txt boss_alert.wav music/Butsutekkai.wav)
velmora_sounds(ideal.txt music/Ideal_main.wav music/Ideal_loop.wav)
velmora_sounds(trial.txt music/Trial_main.wav music/Trial_loop.wav)
