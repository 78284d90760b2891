#include "framework/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "host/Log.h"

namespace Farlane {

namespace {

enum class OutputState { Untried, Open, Failed };
// Leaves Untried on the first Open() and never returns to it, so a missing device is tried and
// logged once.
OutputState g_Output = OutputState::Untried;
constexpr int kChannels = 32;

void CloseOutput() {
  if (g_Output != OutputState::Open) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Failed rather than Untried, so a late call during exit can neither reopen the device nor
  // decode.
  g_Output = OutputState::Failed;
}

SDL_RWops* ReadBytes(const std::string& bytes) { return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())); }

// Loading converts a chunk to the output's format, so the device's spec gives its length: at 44100
// Hz, 16-bit stereo, a frame is 4 bytes and 176400 bytes last 1 second.
double ChunkSeconds(const Mix_Chunk& chunk) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
  const int bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return bytesPerFrame > 0 ? static_cast<double>(chunk.alen) / bytesPerFrame / frequency : 0;
}

}  // namespace

bool AudioOutput::Open() {
  if (g_Output != OutputState::Untried) return g_Output == OutputState::Open;
  // Set ahead of the attempts so that each early return below leaves the final answer behind.
  g_Output = OutputState::Failed;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    host::log::Warn("audio: no output ({}); the game runs silent", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; without this one OGG clips fail to load
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    host::log::Warn("audio: cannot open the output device ({}); the game runs silent", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  g_Output = OutputState::Open;
  std::atexit(CloseOutput);
  return true;
}

bool AudioOutput::IsOpen() { return g_Output == OutputState::Open; }

std::shared_ptr<AudioClip> AudioClip::FromMusicBytes(std::string name, std::string bytes) {
  if (bytes.empty()) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(bytes)));
  if (!AudioOutput::Open()) return clip;
  if (!clip->music()) {
    host::log::Warn("audio: music '{}' does not decode: {}", clip->m_Name, Mix_GetError());
    return nullptr;
  }
  // The mixer reports a negative duration when it can't tell; that becomes 0.
  const double seconds = Mix_MusicDuration(clip->m_Music);
  clip->m_Length = seconds > 0 ? seconds : 0;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromEffectBytes(std::string name, std::string bytes) {
  if (bytes.empty()) return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), std::move(bytes)));
  if (!AudioOutput::Open()) return clip;
  if (!clip->chunk()) {
    host::log::Warn("audio: effect '{}' does not decode: {}", clip->m_Name, Mix_GetError());
    return nullptr;
  }
  clip->m_Length = ChunkSeconds(*clip->m_Chunk);
  return clip;
}

AudioClip::~AudioClip() {
  // Freeing halts whatever still plays them.
  if (m_Chunk) Mix_FreeChunk(m_Chunk);
  if (m_Music) Mix_FreeMusic(m_Music);
}

Mix_Chunk* AudioClip::chunk() const {
  // The final 1 makes the mixer close the reader, not free m_Bytes. A failed decode isn't
  // remembered, so the next call tries again.
  if (!m_Chunk && AudioOutput::IsOpen()) m_Chunk = Mix_LoadWAV_RW(ReadBytes(m_Bytes), 1);
  return m_Chunk;
}

Mix_Music* AudioClip::music() const {
  if (!m_Music && AudioOutput::IsOpen()) m_Music = Mix_LoadMUS_RW(ReadBytes(m_Bytes), 1);
  return m_Music;
}

}  // namespace Farlane
