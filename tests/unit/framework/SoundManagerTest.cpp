#include "framework/SoundManager.h"

#include <SDL_mixer.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <boost/describe.hpp>

#include "framework/AudioPlayer.h"
#include "framework/ResourceManager.h"
#include "framework/SliderButtonSound.h"
#include "host/Resources.h"
#include "ui/TouchArea.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::AudioPlayer;
using Farlane::GameManager;
using Farlane::ResourceManager;
using Farlane::SliderButtonSound;
using Farlane::SoundManager;

enum class TestBundle { Sound = 7 };
// Makes the enumerator names available to code that takes a bundle as an enum value.
// Boost.Describe requires the macro in the same namespace as the enum.
BOOST_DESCRIBE_ENUM(TestBundle, Sound)

// A 16-bit mono 44.1 kHz WAV file of a quiet tone.
std::string WavBytes(double seconds) {
  const std::uint32_t rate = 44100;
  // Fractions of a frame are cut off. Four seconds give 176400 frames, which at two bytes each
  // make 352800 bytes of samples.
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string bytes;
  // Writes the lowest byte first, as WAV requires, whatever the byte order of the host: 44100 is
  // 0xAC44 and goes out as 44 AC 00 00.
  auto put = [&](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  };
  bytes += "RIFF";
  // The RIFF size counts everything after this field: 36 bytes of remaining header plus the
  // samples. One second gives 36 + 88200 = 88236.
  put(36 + frames * 2, 4);
  bytes += "WAVEfmt ";
  // In order: format chunk size, PCM, one channel, frames per second, bytes per second, bytes per
  // frame and bits per sample. The rate, byte rate and frame size must agree, so a change to
  // stereo or another depth touches several of them and the factors of 2 elsewhere.
  put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
  bytes += "data";
  put(frames * 2, 4);
  // A step of 0.05 radians at 44100 frames per second is a tone of about 351 Hz. Each sample
  // passes through int16 and then uint16, so negative values keep their two's complement bits when
  // put() shifts them out.
  for (std::uint32_t i = 0; i < frames; ++i)
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(1000 * std::sin(i * 0.05))), 2);
  return bytes;
}

// A loaded bundle holding some entries, counting the reads.
class CountingBundle : public host::ResourceSource {
 public:
  std::optional<std::string> Read(std::string_view lowerPath) override {
    // Counted before the search, so a miss costs a read as well. The caching test depends on that.
    ++reads;
    for (const auto& [name, bytes] : entries)
      if (Lower(name) == lowerPath) return bytes;
    return std::nullopt;
  }
  std::vector<std::string> List() override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : entries) names.push_back(Lower(name));
    return names;
  }
  static std::string Lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  // Full bundle path, in its original case, paired with the file's bytes.
  std::vector<std::pair<std::string, std::string>> entries;
  int reads = 0;
};

// Gives each test a manager with one music player and one effect player. The constructor order
// matters: the driver is chosen before a sound can open the output, and the tagged objects and
// clips exist before the manager is configured.
class Sound : public frametest::FrameFixture {
 protected:
  Sound() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound hardware needed; an explicit choice stays
    for (const char* tag : {"AudioSourceForBGM", "AudioSourceForEffect"}) {
      host::SceneObject* object = world.CreateObject(tag);
      object->SetTag(tag);
      object->SetSurviveSceneChange(true);
      object->AddComponent<AudioPlayer>();
    }
    // Music lasts 4 seconds and effects 2. The seeks to 2 and 3 seconds and the voice length
    // checks rely on these durations.
    PutResource("Sound/BGM/Title.wav", WavBytes(4));
    PutResource("Sound/BGM/Lobby.wav", WavBytes(4));
    PutResource("Sound/SFX/CHOICE_a.wav", WavBytes(2));
    PutResource("Sound/SFX/CANCEL.wav", WavBytes(2));
    SetUp(SoundManager::Instance());
  }
  ~Sound() override {
    // The guard keeps a test that disposed of its manager from having Instance() create a new one
    // just to clear it.
    if (SoundManager::HasInstance()) SoundManager::Instance().Clear();
  }

  // Takes the manager as a parameter so a test can configure a replacement after disposing of the
  // first. Its signature differs from the gtest hook of the same name, so gtest does not call it;
  // the constructor does.
  static void SetUp(SoundManager& sound) {
    sound.Initialization();
    sound.SetAudioSourceForBGMTag("AudioSourceForBGM");
    sound.SetAudioSourceForEffectTag("AudioSourceForEffect");
    sound.m_BGMRootPath = "Sound/BGM/";
    sound.m_EffectRootPath = "Sound/SFX/";
  }

  // Looks the manager up on each call, so after a disposal it yields the new one. The two player
  // accessors below dereference what the manager returns and therefore need SetUp to have run on
  // that manager.
  SoundManager& sound() { return SoundManager::Instance(); }
  AudioPlayer& music() { return *sound().BGMPlayer(); }
  AudioPlayer& effects() { return *sound().EffectPlayer(); }
  // The placeholder makes a comparison fail with readable text when no clip is set, where reading
  // the name would dereference null.
  std::string musicName() { return music().clip() ? music().clip()->name() : std::string("(none)"); }
};

TEST_F(Sound, ThePlayersAreTheTaggedObjectsAndTheOutputOpensOnTheDummyDriver) {
  EXPECT_EQ(sound().BGMSource(), world.FindWithTag("AudioSourceForBGM"));
  EXPECT_EQ(sound().EffectSource(), world.FindWithTag("AudioSourceForEffect"));
  // Music is streamed and effects are not, which matches SDL_mixer's split between its single
  // music stream and its mixing channels.
  EXPECT_TRUE(music().streamed());
  EXPECT_FALSE(effects().streamed());
  sound().PlayBGM("Title");
  EXPECT_TRUE(Farlane::AudioOutput::IsOpen());
  EXPECT_TRUE(music().isPlaying());
  EXPECT_TRUE(music().loop());
  EXPECT_NEAR(music().clip()->length(), 4.0, 0.01);
}

// Every form that loads a clip caches what it found, and also what it did not: a second call
// never looks again, even once the file is there, until Clear().
TEST_F(Sound, AMissingOrBrokenClipIsLookedUpOnceUntilClear) {
  struct Case {
    std::string name;
    std::function<void()> play;
    std::function<const AudioPlayer&()> player;
    std::string file;
    std::string laterBytes;
  };
  const std::vector<Case> cases = {
      {"missing music", [this] { sound().PlayBGM("Hotel"); }, [this]() -> const AudioPlayer& { return music(); },
       "Sound/BGM/Hotel.wav", WavBytes(1)},
      {"music that does not decode", [this] { sound().PlayBGM("Broken"); }, [this]() -> const AudioPlayer& { return music(); },
       "Sound/BGM/Broken.wav", WavBytes(1)},
      {"missing effect", [this] { sound().PlayEffect("LOVE"); }, [this]() -> const AudioPlayer& { return effects(); },
       "Sound/SFX/LOVE.wav", WavBytes(1)},
  };
  PutResource("Sound/BGM/Broken.wav", std::string_view("not a sound file"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frametest::LogCapture log;
    const int started = c.player().startCount();
    c.play();
    EXPECT_EQ(c.player().startCount(), started);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();

    PutResource(c.file, c.laterBytes);
    c.play();
    EXPECT_EQ(c.player().startCount(), started);
    EXPECT_EQ(log.Lines().size(), 1u) << "looked up again:\n" << log.Dump();

    sound().Clear();
    c.play();
    EXPECT_EQ(c.player().startCount(), started + 1);
  }
}

TEST_F(Sound, ABundleClipIsReadOnceAndEitherExtensionIsFound) {
  auto bundle = std::make_shared<CountingBundle>();
  // Lobby also exists as a plain resource, so its name alone does not tell where it came from.
  // ENTER is only in the bundle, so its start shows that the bundle was read.
  bundle->entries = {{"Assets/Bundle/Sound/BGM/Lobby.wav", WavBytes(1)}, {"Assets/Bundle/Sound/SFX/ENTER.wav", WavBytes(1)}};
  host::Resources::Main().AddSource("sound", bundle);
  ResourceManager::Instance().Initialization("Assets/Bundle/", ResourceManager::kBUNDLE_TYPE::Local);

  // The bundle-by-name form asks for ".ogg" first; the file is a ".wav".
  sound().PlayBGM("Sound", "Lobby");
  EXPECT_EQ(musicName(), "Lobby");
  EXPECT_TRUE(music().isPlaying());
  sound().PlayEffect(TestBundle::Sound, "ENTER");
  EXPECT_EQ(effects().startCount(), 1);

  const int reads = bundle->reads;
  sound().PlayBGM(TestBundle::Sound, "Lobby");
  sound().PlayEffect(TestBundle::Sound, "ENTER");
  sound().PlayBGM(TestBundle::Sound, "Missing");
  // Measured rather than written as a constant, because the number of paths tried for a missing
  // clip is a detail of the lookup. If it came to 2 here, the repeated call below would have to
  // leave the total at reads + 2.
  const int readsOfMissing = bundle->reads - reads;
  sound().PlayBGM(TestBundle::Sound, "Missing");
  EXPECT_EQ(bundle->reads, reads + readsOfMissing);
  EXPECT_GT(readsOfMissing, 0);
  // ENTER started twice although its bytes were cached, so caching must not swallow the play
  // itself.
  EXPECT_EQ(effects().startCount(), 2);
}

// The first start plays sounds before its bundles are downloaded: those clips play once the
// bundle is there.
TEST_F(Sound, AClipAskedForBeforeItsBundleIsLoadedPlaysOnceTheBundleArrives) {
  ResourceManager::Instance().Initialization("Assets/Bundle/", ResourceManager::kBUNDLE_TYPE::Server);
  sound().PlayEffect(TestBundle::Sound, "CANCEL");
  EXPECT_EQ(effects().startCount(), 0);
  auto bundle = std::make_shared<CountingBundle>();
  bundle->entries = {{"Assets/Bundle/Sound/SFX/CANCEL.wav", WavBytes(1)}};
  host::Resources::Main().AddSource("sound", bundle);
  sound().PlayEffect(TestBundle::Sound, "CANCEL");
  EXPECT_EQ(effects().startCount(), 1);
}

TEST_F(Sound, WithBundlesOffTheBundleFormsPlayFromTheResources) {
  // In this mode the bundle name selects nothing, and the clip comes from the root paths given in
  // SetUp: Lobby from the music folder, CANCEL from the effect folder.
  ResourceManager::Instance().Initialization("Assets/Bundle/", ResourceManager::kBUNDLE_TYPE::None);
  sound().PlayBGM(TestBundle::Sound, "Lobby");
  sound().PlayEffect("Sound", "CANCEL");
  EXPECT_EQ(musicName(), "Lobby");
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(effects().startCount(), 1);
  EXPECT_EQ(effects().clip()->name(), "CANCEL");
}

TEST_F(Sound, PlayingTheSameMusicTwiceRestartsItFromTheStart) {
  sound().PlayBGM("Title");
  // The jump deep into the 4 second clip separates a restart from continued play: continued music
  // would report about 3 seconds, restarted music close to 0. The wide limits leave room for time
  // passing during the test.
  music().SetTime(3.0);
  ASSERT_GT(music().time(), 2.5);

  sound().PlayBGM("Title");
  EXPECT_EQ(music().startCount(), 2);
  EXPECT_LT(music().time(), 1.0);
  EXPECT_TRUE(music().isPlaying());
}

TEST_F(Sound, CheckPlayBGMStartsOnlyOtherOrStoppedMusic) {
  sound().CheckPlayBGM("Title");
  music().SetTime(3.0);
  // Same key and still playing, so neither the counter nor the position may change.
  sound().CheckPlayBGM("Title");
  EXPECT_EQ(music().startCount(), 1);
  EXPECT_GT(music().time(), 2.5) << "the same music was restarted";

  sound().CheckPlayBGM("Lobby");
  EXPECT_EQ(music().startCount(), 2);
  EXPECT_EQ(musicName(), "Lobby");

  // Stopping makes the same key eligible again, so the start count goes from 2 to 3 with Lobby.
  sound().StopBGM();
  sound().CheckPlayBGM("Lobby");
  EXPECT_EQ(music().startCount(), 3);
  EXPECT_TRUE(music().isPlaying());

  sound().CheckPlayBGM(TestBundle::Sound, "");
  EXPECT_EQ(music().startCount(), 3);
}

TEST_F(Sound, StopBGMStopsTheMusicAndForgetsItsClip) {
  sound().PlayBGM("Title");
  sound().StopBGM();
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().clip(), nullptr);
  // Asks the mixer directly, since the player's flag could be cleared while the sound went on.
  EXPECT_FALSE(Mix_PlayingMusic());

  sound().PlayBGM();  // nothing left to resume
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(Sound, FadingOutEndsTheMusicAndForgetsItsClip) {
  sound().PlayBGM("Title");
  // The player counts as stopped and loses its clip at once, while SDL_mixer is still lowering the
  // volume over half a second. Code that checks isPlaying() therefore sees the end of the music
  // before the sound has fully died away.
  sound().FadeOutBGM(0.5f);
  EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
  EXPECT_FALSE(music().isPlaying());
  EXPECT_EQ(music().clip(), nullptr);

  sound().CheckPlayBGM("Title");  // a fading music is over: the same key starts again
  EXPECT_EQ(music().startCount(), 2);
  // The new start has to replace the running fade; otherwise the restarted music would fade out
  // with the old one.
  EXPECT_EQ(Mix_FadingMusic(), MIX_NO_FADING);
}

TEST_F(Sound, EffectsOverlapAndAPerShotVolumeStaysOnTheEffectPlayer) {
  sound().PlayEffect("CHOICE_a");
  sound().PlayEffect("CANCEL");
  EXPECT_EQ(effects().startCount(), 2);
  // With -1, Mix_Playing counts the busy channels, so 2 means both effects sound together even
  // though the player remembers only the latest clip.
  EXPECT_EQ(Mix_Playing(-1), 2) << "the second effect cut the first";
  EXPECT_EQ(effects().clip()->name(), "CANCEL");

  // The volume passed for one shot is written to the player and not restored, so the next call
  // without a volume also plays at 0.5.
  sound().PlayEffect("CHOICE_a", 0.5f);
  EXPECT_FLOAT_EQ(sound().GetEffectVolume(), 0.5f);
  sound().PlayEffect("CHOICE_a");
  EXPECT_FLOAT_EQ(sound().GetEffectVolume(), 0.5f);

  sound().StopEffect();
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FALSE(effects().isPlaying());
}

TEST_F(Sound, WithTheEffectVolumeAtZeroNothingStartsAndNothingIsReplayedLater) {
  sound().SetEffectVolume(0);
  sound().PlayEffect("CHOICE_a");
  // A volume given with the call does not lift the mute: nothing starts and the stored volume
  // stays 0 instead of becoming 0.7.
  sound().PlayEffect("CANCEL", 0.7f);
  EXPECT_EQ(effects().startCount(), 0);
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_FLOAT_EQ(sound().GetEffectVolume(), 0.f);

  // Muted requests are dropped, not queued, so raising the volume must start nothing by itself.
  sound().SetEffectVolume(1);
  EXPECT_EQ(effects().startCount(), 0);
  EXPECT_FALSE(effects().isPlaying());
  sound().PlayEffect("CHOICE_a");
  EXPECT_EQ(effects().startCount(), 1);
}

TEST_F(Sound, LosingFocusPausesTheMusicAndRegainingItGoesOnWhereItWas) {
  sound().PlayBGM("Title");
  // A position away from the start lets the later checks tell resuming from restarting.
  music().SetTime(2.0);
  sound().PlayEffect("CHOICE_a");

  GameManager::OnApplicationFocusEvent.Raise(false);
  GameManager::OnApplicationFocusEvent.Raise(false);  // a second loss changes nothing
  EXPECT_TRUE(music().isPaused());
  EXPECT_TRUE(Mix_PausedMusic());
  // The position is read while paused and compared after the resume, so a jump back to 0 would
  // miss the half second tolerance.
  const double pausedAt = music().time();
  EXPECT_NEAR(pausedAt, 2.0, 0.5);

  GameManager::OnApplicationFocusEvent.Raise(true);
  EXPECT_TRUE(music().isPlaying());
  EXPECT_FALSE(Mix_PausedMusic());
  EXPECT_NEAR(music().time(), pausedAt, 0.5);
  EXPECT_EQ(musicName(), "Title");
  EXPECT_FALSE(effects().isPlaying()) << "effects stop when the focus comes back";
}

TEST_F(Sound, MusicPausedOrStoppedOnPurposeStaysSoAfterAFocusChange) {
  sound().PlayBGM("Title");
  // The manager has to tell its own pause on focus loss from one the game asked for. Resuming
  // whatever is paused when the focus returns would undo the game's choice.
  sound().PauseBGM();
  GameManager::OnApplicationFocusEvent.Raise(false);
  GameManager::OnApplicationFocusEvent.Raise(true);
  EXPECT_TRUE(music().isPaused());

  sound().ResumeBGM();
  EXPECT_TRUE(music().isPlaying());
  EXPECT_EQ(music().startCount(), 1) << "resuming restarted the music";

  // Stopped music must not come back either, since there was nothing playing when the focus was
  // lost.
  sound().StopBGM();
  GameManager::OnApplicationFocusEvent.Raise(false);
  GameManager::OnApplicationFocusEvent.Raise(true);
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(Sound, VolumeLoopAndPitchAreKeptOnThePlayers) {
  sound().PlayBGM("Title");
  sound().SetBGMVolume(0.25f);
  EXPECT_FLOAT_EQ(sound().GetBGMVolume(), 0.25f);
  // Passing -1 reads the volume without changing it. SDL_mixer's scale ends at 128, so 0.25
  // becomes 32.
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);
  // Toggles the loop flag, which is on after PlayBGM, and must leave the running music alone.
  sound().SetBGMLoopChange();
  EXPECT_FALSE(music().loop());
  EXPECT_TRUE(music().isPlaying()) << "changing the loop stopped the music";
  sound().SetBGMPitch(1.5f);
  sound().SetEffectPitch(0.5f);
  // One call resets both players, hence the different pitches set on them beforehand.
  sound().ResetPitch();
  EXPECT_FLOAT_EQ(music().pitch(), 1.f);
  EXPECT_FLOAT_EQ(effects().pitch(), 1.f);
}

// The output opens once per process, so the silent run happens in a fresh one.
TEST_F(Sound, WithoutAnOutputDeviceEveryCallStillKeepsItsStateAndTheFailureIsLoggedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        frametest::LogCapture log;
        sound().PlayBGM("Title");
        sound().PlayEffect("CHOICE_a");
        sound().PlayEffect("CANCEL");
        const bool musicKept = music().isPlaying() && musicName() == "Title" && music().startCount() == 1;
        sound().PauseBGM();
        const bool paused = music().isPaused();
        sound().ResumeBGM();
        const bool effectsKept = effects().startCount() == 2 && effects().clip()->name() == "CANCEL";
        int failures = 0;
        for (const auto& line : log.Lines()) failures += line.text.find("silent") != std::string::npos;
        std::exit(!Farlane::AudioOutput::IsOpen() && musicKept && paused && music().isPlaying() && effectsKept && failures == 1
                      ? 0
                      : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(Sound, UnregisteredStoryAndVoicePlayersIgnoreEveryCall) {
  sound().PlayStoryEffect("CHOICE_a");
  sound().StopStoryEffect();
  // A length of 0 tells the caller that no voice plays, so waiting for the voice to end takes no
  // time.
  EXPECT_EQ(sound().PlayVoice("Hello", false), 0.f);
  EXPECT_FALSE(sound().IsPlayVoice());
  sound().SetVoicePitch(2);
  EXPECT_EQ(effects().startCount(), 0);
}

TEST_F(Sound, VoicesPlayOnAFreePlayerAndTellTheirLength) {
  for (const char* tag : {"Voice_A", "Voice_B"}) {
    host::SceneObject* object = world.CreateObject(tag);
    object->SetTag(tag);
    object->AddComponent<AudioPlayer>();
    sound().SetAudioSourceForVoiceTag(tag);
  }
  // Registering a tag again must not add a second entry, so the map keeps its two players.
  sound().SetAudioSourceForVoiceTag("Voice_A");
  ASSERT_EQ(sound().VoicePlayers().size(), 2u);
  // The voices borrow the effect clips, whose 2 second length is what PlayVoice has to return.
  sound().m_VoiceRootPath = "Sound/SFX/";

  // With overlap allowed, the second voice must take the idle player rather than cut off the
  // first.
  EXPECT_NEAR(sound().PlayVoice("CHOICE_a", true), 2.0, 0.01);
  EXPECT_NEAR(sound().PlayVoice("CANCEL", true), 2.0, 0.01);
  EXPECT_TRUE(sound().VoicePlayers().at("Voice_A")->isPlaying());
  EXPECT_TRUE(sound().VoicePlayers().at("Voice_B")->isPlaying());

  sound().PlayVoice("CHOICE_a", false);
  EXPECT_EQ(Mix_Playing(-1), 1) << "a voice without overlap stops the others";
  sound().StopVoice();
  EXPECT_FALSE(sound().IsPlayVoice());
}

TEST_F(Sound, PressingASliderThumbClicksOnceAndKeepsTheAreasOwnHandler) {
  host::SceneObject* thumb = world.CreateObject("Thumb");
  ui::TouchArea* area = thumb->AddComponent<ui::TouchArea>();
  int pressedBefore = 0;
  // Assigned before the component is added, so the component finds a handler to preserve. An
  // assignment made afterwards would replace whatever the component had installed.
  area->onPress = [&] { ++pressedBefore; };
  auto* clicker = thumb->AddComponent<SliderButtonSound>();

  // Calling the handler directly stands in for a touch. One call must reach both the earlier
  // handler and the click sound.
  area->onPress();
  EXPECT_TRUE(clicker->m_IsPressState);
  EXPECT_EQ(pressedBefore, 1);
  EXPECT_EQ(effects().startCount(), 1);
  EXPECT_EQ(effects().clip()->name(), "CHOICE_a");

  // Letting go clears the pressed state but makes no second sound.
  area->onRelease();
  EXPECT_FALSE(clicker->m_IsPressState);
  EXPECT_EQ(effects().startCount(), 1);
}

TEST_F(Sound, DisposingLeavesTheFocusEventAndTheNextManagerIsFresh) {
  // Leaves a failed lookup in the old manager's cache, which the last check uses to show that the
  // new manager does not inherit it.
  sound().PlayBGM("Hotel");  // cached as missing
  // Kept only for comparing addresses; it must not be dereferenced after the disposal below.
  const SoundManager* old = &sound();
  sound().DisposeObject();
  EXPECT_TRUE(GameManager::OnApplicationFocusEvent.empty());
  EXPECT_FALSE(SoundManager::HasInstance());
  GameManager::OnApplicationFocusEvent.Raise(false);

  PutResource("Sound/BGM/Hotel.wav", WavBytes(1));
  SoundManager& fresh = SoundManager::Instance();
  EXPECT_NE(&fresh, old);
  // A new manager is neither subscribed nor connected to players until SetUp runs on it, even
  // though the tagged objects are still in the scene.
  EXPECT_FALSE(fresh.IsFocusSubscribed());
  EXPECT_EQ(fresh.BGMPlayer(), nullptr);
  SetUp(fresh);
  fresh.PlayBGM("Hotel");
  EXPECT_EQ(musicName(), "Hotel") << "the old cache survived";
}

}  // namespace
