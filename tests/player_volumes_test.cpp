/*
 * Puts the same series of volume calls to SDL_mixer and to the headless mixer and demands equal
 * answers, at several volumes chosen by the player. volumeAnswers collects the replies;
 * SdlMixerOnDummyAudio sets the player's volumes before the mixer is opened and puts them back to
 * 0 afterwards. The replies at 0 and 0 are checked against a literal list and then serve as the
 * model for the rest.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/headless.h"
#include "platform/mixer.h"
#include "platform/mixer_headless.h"
#include "platform/mixer_volumes.h"

namespace {

// What the game asks of the mixer's volumes, and a few things it might: the answers are all a
// replay keeps of them.
std::vector<int> volumeAnswers(const MixerBackend& m) {
    // The order counts, since setting a volume returns the one before it and -1 only asks. Near
    // the end, cutting to 4 channels and going back to 32 leaves 4 at 0 and 28 new ones at 128, so
    // the average is 3584 / 32 = 112.
    std::vector<int> answers;
    answers.push_back(m.open());
    answers.push_back(m.channelVolume(-1, -1));
    answers.push_back(m.musicVolume(-1));
    answers.push_back(m.allocateChannels(32));
    answers.push_back(m.channelVolume(-1, 0));
    answers.push_back(m.musicVolume(0));
    answers.push_back(m.channelVolume(-1, -1));
    answers.push_back(m.musicVolume(-1));
    answers.push_back(m.channelVolume(31, 200));
    answers.push_back(m.channelVolume(31, -1));
    answers.push_back(m.channelVolume(32, 5));
    answers.push_back(m.musicVolume(300));
    answers.push_back(m.musicVolume(-1));
    answers.push_back(m.allocateChannels(4));
    answers.push_back(m.channelVolume(-1, -1));
    answers.push_back(m.allocateChannels(32));
    answers.push_back(m.channelVolume(-1, -1));
    answers.push_back(m.channelVolume(20, -1));
    return answers;
}

// SDL_mixer itself, on SDL's dummy audio driver: it mixes, but into nothing.
class SdlMixerOnDummyAudio {
public:
    bool up;
    explicit SdlMixerOnDummyAudio(PlayerVolumes player) {
        // SDL reads the driver's name while it starts audio, so this must come before
        // SDL_InitSubSystem.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setPlayerVolumes(player.effects, player.music);
        up = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    ~SdlMixerOnDummyAudio() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setPlayerVolumes(0, 0);
    }
};

struct Heard {
    PlayerVolumes player;
    int master;  // SDL_mixer's own volumes underneath
    int music;
};

TEST(PlayerVolumes, AnswersStayTheGamesWhileTheMixerPlaysAtThePlayersVolumes) {
    std::vector<int> silent;
    {
        SdlMixerOnDummyAudio sdl({0, 0});
        ASSERT_TRUE(sdl.up) << SDL_GetError();
        silent = volumeAnswers(G_sdlMixer);
        // Silent as designed: the game's own volumes reach SDL_mixer.
        EXPECT_EQ(Mix_Volume(0, -1), 0);
        // With both of the player's volumes 0 the master stays full, whereas effects 0 with music
        // 1, below, expects a master of 0.
        EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
    }
    const std::vector<int> expected = {1,   128, 128, 32,  128, 128, 0,  0,   0,
                                       128, 0,   0,   128, 4,   0,   32, 112, 128};
    EXPECT_EQ(silent, expected);

    headlessReset();
    headlessMixerReset();
    EXPECT_EQ(volumeAnswers(G_headlessMixer), silent) << "the silent mixer answers as SDL_mixer";
    headlessMixerReset();

    // Percentages become volumes from 0 to 128: 50 gives 64, and 99 gives 126.72, expected as 127.
    // The game's last music volume, 300, counts as full, so the music heard shows the player's
    // share alone.
    const Heard HEARD[] = {
        {{100, 100}, 128, 128}, {{50, 0}, 64, 0}, {{0, 1}, 0, 1}, {{1, 99}, 1, 127}};
    for (const Heard& h : HEARD) {
        SCOPED_TRACE(testing::Message()
                     << "effects " << h.player.effects << ", music " << h.player.music);
        SdlMixerOnDummyAudio sdl(h.player);
        ASSERT_TRUE(sdl.up) << SDL_GetError();
        EXPECT_EQ(volumeAnswers(G_sdlMixer), silent);
        EXPECT_EQ(Mix_MasterVolume(-1), h.master);
        EXPECT_EQ(Mix_VolumeMusic(-1), h.music);
        EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME) << "the channels stay at full volume";
    }
}

}  // namespace
