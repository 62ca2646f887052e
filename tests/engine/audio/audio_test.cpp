/*
 * Checks what AudioSystem records when an AudioSource plays, by reading its list of plays after
 * pausing, changing volume or deactivating the object.
 */
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/test_app.h"

namespace {

class AudioTest : public testing_support::AppTest {
protected:
    engine::AudioSystem& audio = app.require<engine::AudioSystem>();
    engine::AudioSource& source = make("goalSound").addComponent<engine::AudioSource>();
};

TEST_F(AudioTest, GlobalPauseRecordsPlaysAsUnheard) {
    source.clip = "goal";
    audio.setPaused(true);
    source.play();
    source.playOneShot("cheer");
    // A source counts as playing during a global pause, although its play is recorded as not
    // audible.
    EXPECT_TRUE(source.isPlaying());
    audio.setPaused(false);
    source.play();

    ASSERT_EQ(audio.plays().size(), 3u);
    EXPECT_TRUE(audio.plays()[0].paused);
    EXPECT_FALSE(audio.plays()[0].audible());
    EXPECT_TRUE(audio.plays()[1].oneShot);
    EXPECT_EQ(audio.plays()[2].source, "goalSound");
    EXPECT_TRUE(audio.plays()[2].audible());
    // By default only audible plays are counted. "goal" was played once paused and once not: 1 by
    // default, 2 with false.
    EXPECT_EQ(audio.countPlays("goal"), 1u);
    EXPECT_EQ(audio.countPlays("goal", false), 2u);
    EXPECT_EQ(audio.countPlays("cheer"), 0u);
}

TEST_F(AudioTest, VolumeIsClampedAndScaledByTheMaster) {
    // 3.0 is clamped to 1 and halved by the master, giving 0.5; -1.0 is clamped to 0, which is
    // inaudible.
    source.volume = 3.0f;
    audio.setMasterVolume(0.5f);
    source.play();
    source.volume = -1.0f;
    source.play();
    EXPECT_FLOAT_EQ(audio.plays()[0].volume, 0.5f);
    EXPECT_FALSE(audio.plays()[1].audible());
}

TEST_F(AudioTest, InactiveSourceRefusesAndPlayOnAwakeReplaysOnEnabling) {
    source.clip = "music";
    source.play();
    source.gameObject().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(app.log().contains("AudioSource goalSound: cannot play \"music\""));
    source.gameObject().setActive(true);
    EXPECT_TRUE(source.isPlaying());
    // The first play and the replay on enabling; the refused one adds nothing.
    EXPECT_EQ(audio.countPlays("music"), 2u);
}

}  // namespace
