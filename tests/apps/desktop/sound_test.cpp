/*
 * Checks the desktop sound from both ends: the generated clips as plain lists of samples, then the
 * voices that play them. The second test changes engine audio sources, calls update by hand and
 * judges the outcome by the voice count alone.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "apps/desktop/sound.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/game_test.h"

namespace desktop_test {
namespace {

TEST(GeneratedClip, EachKindSoundsItsOwnWayWithinRange) {
    const char* kinds[] = {"gameplay_music", "button_click", "goal", "buzzer", "collect", "ouch"};
    std::vector<std::vector<float>> clips;
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        std::vector<float> clip = desktop::generatedClip(kind);
        ASSERT_FALSE(clip.empty());
        for (float sample : clip) {
            ASSERT_LE(std::abs(sample), 1.0f);
        }
        // Compares whole clips sample by sample, so a generator with unseeded noise or state kept
        // between calls would fail here.
        EXPECT_EQ(clip, desktop::generatedClip(kind)) << "the same name, the same clip";
        for (const auto& other : clips) {
            EXPECT_NE(clip, other);
        }
        clips.push_back(std::move(clip));
    }
    EXPECT_GT(clips[0].size(), clips[1].size() * 20) << "music lasts, a click is short";
}

class SoundTest : public testing_support::GameTest {
protected:
    // Runs before the test body builds its Sound, so SDL finds the dummy driver and needs no audio
    // device.
    SoundTest() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    engine::AudioSource& source(const std::string& name, const std::string& clip, bool loop) {
        auto& made = make(name).addComponent<engine::AudioSource>();
        made.clip = clip;
        made.loop = loop;
        // Keeps the first frame from starting the source, which the count of 0 voices relies on.
        made.playOnAwake = false;
        return made;
    }
};

TEST_F(SoundTest, HeardPlaysStartVoicesAndPlayingLoopsKeepOne) {
    desktop::Sound sound(app);
    engine::AudioSource& music = source("bgSound", "gameplay_music", true);
    engine::AudioSource& goal = source("goalSound", "goal", false);
    frames(1);
    sound.update(scene());
    EXPECT_EQ(sound.voices(), 0u);

    music.play();
    goal.play();
    sound.update(scene());
    EXPECT_EQ(sound.voices(), 2u) << "the loop and the goal";
    sound.update(scene());
    // An upper bound, since the goal clip may have ended by now; restarting the loop would make 3.
    EXPECT_LE(sound.voices(), 2u) << "a playing loop is one voice, however often it is seen";

    music.stop();
    app.require<engine::AudioSystem>().setPaused(true);
    goal.play();  // asked for during the global pause: not heard
    sound.update(scene());
    EXPECT_LE(sound.voices(), 1u);
}

}  // namespace
}  // namespace desktop_test
