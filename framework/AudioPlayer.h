#pragma once
// A sound player on a scene object: one clip with its volume, loop and pitch, played, paused and
// stopped. A streamed player (the music) plays through the mixer's single music stream and can
// be positioned; the others play on mixer channels, several at once for one-shots. Without an
// audio device every call still keeps the player's state.
#include <boost/describe.hpp>
#include <memory>

#include "framework/AudioClip.h"
#include "host/Component.h"

namespace Farlane {

class AudioPlayer : public host::Component {
 public:
  const std::shared_ptr<const AudioClip>& clip() const { return m_Clip; }
  // A new clip stops what the player sounds.
  void SetClip(std::shared_ptr<const AudioClip> clip);

  float volume() const { return m_Volume; }
  void SetVolume(float volume);  // clamped to 0 ... 1, applied at once to what sounds
  bool loop() const { return m_Loop; }
  void SetLoop(bool loop);
  // The mixer cannot change pitch; the value is kept for those who read it back.
  float pitch() const { return m_Pitch; }
  void SetPitch(float pitch) { m_Pitch = pitch; }
  bool streamed() const { return m_Streamed; }
  void SetStreamed(bool streamed);

  // Plays the clip from the position set with SetTime (else the start), stopping what this
  // player sounds; a paused player resumes instead.
  void Play();
  // Takes `clip` and plays it once over whatever this player already sounds (not for a streamed
  // player).
  void PlayOneShot(std::shared_ptr<const AudioClip> clip);
  void Stop();
  void Pause();
  void UnPause();
  // Stops after fading out over `seconds`.
  void FadeOut(float seconds);

  bool isPlaying() const;
  bool isPaused() const { return m_State == State::Paused; }
  // Seconds into the clip: where a streamed player is, else where the next Play starts.
  double time() const;
  void SetTime(double seconds);
  // How many times a sound was started, for those who check that nothing started.
  int startCount() const { return m_StartCount; }

  void OnDestroy() override { Stop(); }

  BOOST_DESCRIBE_CLASS(AudioPlayer, (), (Play, Stop, Pause, UnPause), (), (m_Volume, m_Loop, m_Streamed))

 private:
  enum class State { Stopped, Playing, Paused };

  bool OwnsMusic() const;
  void Start(bool overlap);
  void HaltSounds();

  std::shared_ptr<const AudioClip> m_Clip;
  float m_Volume = 1;
  bool m_Loop = false;
  bool m_Streamed = false;
  float m_Pitch = 1;
  State m_State = State::Stopped;
  double m_StartAt = 0;
  int m_StartCount = 0;
};

}  // namespace Farlane
