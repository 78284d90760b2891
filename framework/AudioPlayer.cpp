/*
 * Plays clips either on the mixer's single music stream or on its numbered channels, while keeping
 * a play state that works without an output too. File-wide tables record which player started
 * what; volume, pause, halt and fade act only on sounds the player still owns there. Play and
 * PlayOneShot both go through Start, which claims ownership, and Stop and FadeOut give it up.
 */
#include "framework/AudioPlayer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/ComponentRegistry.h"

namespace Farlane {

namespace {

// The mixer has one music stream and numbered channels; these say which player uses them.
const AudioPlayer* g_MusicOwner = nullptr;
// Indexed by channel number and grown on demand. A sound that ends by itself leaves its entry
// until the channel is reused or the owner stops, so an entry doesn't prove that something is
// sounding.
std::vector<const AudioPlayer*> g_ChannelOwners;

// Maps 0..1 to the mixer's 0..128, so 0.5 becomes 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

template <class F>
void ForOwnChannels(const AudioPlayer* player, F&& f) {
  for (std::size_t channel = 0; channel < g_ChannelOwners.size(); ++channel)
    if (g_ChannelOwners[channel] == player) f(static_cast<int>(channel));
}

}  // namespace

void AudioPlayer::SetClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the current clip again leaves it playing without a restart.
  if (clip == m_Clip) return;
  if (m_State != State::Stopped) Stop();
  m_Clip = std::move(clip);
}

void AudioPlayer::SetVolume(float volume) {
  m_Volume = std::clamp(volume, 0.f, 1.f);
  if (OwnsMusic()) Mix_VolumeMusic(MixerVolume(m_Volume));
  ForOwnChannels(this, [&](int channel) { Mix_Volume(channel, MixerVolume(m_Volume)); });
}

void AudioPlayer::SetLoop(bool loop) {
  if (loop == m_Loop) return;
  m_Loop = loop;
  // A stream's loop count is fixed when it starts: start it again where it is.
  if (m_State == State::Playing && OwnsMusic() && m_Clip && m_Clip->music()) {
    // Read before the restart, which puts the stream back to its beginning. A loop count of -1
    // repeats without end, 0 plays once.
    const double position = Mix_GetMusicPosition(m_Clip->music());
    Mix_PlayMusic(m_Clip->music(), m_Loop ? -1 : 0);
    if (position > 0) Mix_SetMusicPosition(position);
  }
}

void AudioPlayer::SetStreamed(bool streamed) {
  if (streamed == m_Streamed) return;
  // Stops under the old mode first, which also drops a pending start position.
  Stop();
  m_Streamed = streamed;
}

void AudioPlayer::Play() {
  if (!m_Clip) return;
  if (m_State == State::Paused) {
    UnPause();
    return;
  }
  Start(false);
}

void AudioPlayer::PlayOneShot(std::shared_ptr<const AudioClip> clip) {
  // A streamed player can't overlap sounds, since the mixer has only one music stream.
  if (!clip || m_Streamed) return;
  m_Clip = std::move(clip);
  Start(true);
}

void AudioPlayer::Start(bool overlap) {
  if (!overlap) HaltSounds();
  // The position set by SetTime serves one start only; it is cleared even if the sound then fails
  // to start.
  const double startAt = m_StartAt;
  m_StartAt = 0;
  // Set before the output is checked, so a silent game still sees the player as playing.
  m_State = State::Playing;
  ++m_StartCount;
  if (!AudioOutput::IsOpen()) return;
  if (m_Streamed) {
    Mix_Music* music = m_Clip->music();
    if (!music || Mix_PlayMusic(music, m_Loop ? -1 : 0) != 0) return;
    // Starting music replaces any other player's stream; taking the ownership makes that player's
    // isPlaying() false and keeps its later Stop() from halting this one.
    g_MusicOwner = this;
    Mix_VolumeMusic(MixerVolume(m_Volume));
    if (startAt > 0) Mix_SetMusicPosition(startAt);
    return;
  }
  Mix_Chunk* chunk = m_Clip->chunk();
  if (!chunk) return;
  // -1 lets the mixer pick a free channel. One-shots never loop, whatever m_Loop says.
  const int channel = Mix_PlayChannel(-1, chunk, m_Loop && !overlap ? -1 : 0);
  if (channel < 0) return;  // every channel busy: the sound is dropped, as the mixer does
  if (g_ChannelOwners.size() <= static_cast<std::size_t>(channel)) g_ChannelOwners.resize(channel + 1, nullptr);
  g_ChannelOwners[channel] = this;
  // A channel keeps the volume of its last user, so it is set anew for each sound.
  Mix_Volume(channel, MixerVolume(m_Volume));
}

void AudioPlayer::HaltSounds() {
  if (OwnsMusic()) {
    Mix_HaltMusic();
    g_MusicOwner = nullptr;
  }
  ForOwnChannels(this, [](int channel) {
    Mix_HaltChannel(channel);
    // Without this, the player's later calls would act on whatever sound uses the channel next.
    g_ChannelOwners[channel] = nullptr;
  });
}

void AudioPlayer::Stop() {
  HaltSounds();
  m_State = State::Stopped;
  m_StartAt = 0;
}

void AudioPlayer::Pause() {
  if (m_State != State::Playing) return;
  m_State = State::Paused;
  if (OwnsMusic()) Mix_PauseMusic();
  ForOwnChannels(this, [](int channel) { Mix_Pause(channel); });
}

void AudioPlayer::UnPause() {
  if (m_State != State::Paused) return;
  m_State = State::Playing;
  if (OwnsMusic()) Mix_ResumeMusic();
  ForOwnChannels(this, [](int channel) { Mix_Resume(channel); });
}

// Gives up ownership at once while the mixer finishes the fade alone: 1.5 seconds become 1500 ms,
// but the state is Stopped immediately and later volume changes don't reach the fading sound.
void AudioPlayer::FadeOut(float seconds) {
  const int ms = static_cast<int>(std::max(0.f, seconds) * 1000);
  if (OwnsMusic()) {
    Mix_FadeOutMusic(ms);
    g_MusicOwner = nullptr;
  }
  ForOwnChannels(this, [ms](int channel) {
    Mix_FadeOutChannel(channel, ms);
    g_ChannelOwners[channel] = nullptr;
  });
  m_State = State::Stopped;
  m_StartAt = 0;
}

bool AudioPlayer::isPlaying() const {
  if (m_State != State::Playing) return false;
  // With no output nothing ever reaches its end, so the player counts as playing until it is
  // stopped or paused.
  if (!AudioOutput::IsOpen()) return true;
  if (m_Streamed) return OwnsMusic() && Mix_PlayingMusic();
  bool sounding = false;
  ForOwnChannels(this, [&](int channel) { sounding = sounding || Mix_Playing(channel); });
  return sounding;
}

// Only owned music has a live position; otherwise this is the pending start, which is 0 once a
// start has used it.
double AudioPlayer::time() const {
  if (m_State != State::Stopped && OwnsMusic() && m_Clip && m_Clip->music()) {
    const double position = Mix_GetMusicPosition(m_Clip->music());
    return position > 0 ? position : 0;
  }
  return m_StartAt;
}

void AudioPlayer::SetTime(double seconds) {
  seconds = std::max(0.0, seconds);
  // Playing or paused music jumps at once; in other cases the position waits for the next Start,
  // where only a streamed clip applies it.
  if (m_State != State::Stopped && OwnsMusic()) {
    Mix_SetMusicPosition(seconds);
    return;
  }
  m_StartAt = seconds;
}

bool AudioPlayer::OwnsMusic() const { return g_MusicOwner == this && AudioOutput::IsOpen(); }

HOST_COMPONENT(AudioPlayer)

}  // namespace Farlane
