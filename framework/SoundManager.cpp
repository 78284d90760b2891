#include "framework/SoundManager.h"

#include <algorithm>

#include "framework/ResourceManager.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

namespace Farlane {

namespace {

using Clip = SoundManager::Clip;
using Loader = std::shared_ptr<AudioClip> (*)(std::string, std::string);

// Returns null when the object or its player is missing. The single-player setters store that
// null, so a failed lookup also drops the player set before.
AudioPlayer* TaggedPlayer(std::string_view tag) {
  host::SceneObject* object = host::World::Main().FindWithTag(tag);
  if (!object) {
    host::log::Warn("sound: no scene object tagged '{}'", tag);
    return nullptr;
  }
  AudioPlayer* player = object->GetComponent<AudioPlayer>();
  if (!player) host::log::Warn("sound: the object tagged '{}' has no audio player", tag);
  return player;
}

std::optional<std::string> ResourceBytes(const std::string& path) {
  const std::optional<std::filesystem::path> file = host::Resources::Main().FindFile(path);
  if (!file) return std::nullopt;
  std::string error;
  // A file that exists but cannot be read gets its own warning here; one that is not found is
  // reported by Cached.
  std::optional<std::string> bytes = host::Files::ReadFile(*file, &error);
  if (!bytes) host::log::Warn("sound: cannot read '{}': {}", file->string(), error);
  return bytes;
}

// The named extension first, then the other audio type, so a bundle holding the other type of
// file still plays. With bundles off the clip comes from the application's resources, as every
// other asset does then.
std::optional<std::string> BundleBytes(std::string_view bundleName, const std::string& path, std::string_view extension) {
  const ResourceManager& resources = ResourceManager::Instance();
  if (!resources.IsBundleEnabled()) return ResourceBytes(path);
  if (std::optional<std::string> bytes = resources.LoadBundleText(bundleName, path, extension)) return bytes;
  // Only the two known types stand in for each other: ".ogg" is followed by a try with ".wav",
  // while another extension gets no second try.
  if (extension != ".wav" && extension != ".ogg") return std::nullopt;
  return resources.LoadBundleText(bundleName, path, extension == ".wav" ? ".ogg" : ".wav");
}

// A bundle that is not loaded yet (the first start plays sounds before the download) may still
// bring the clip: a miss counts only once the bundle is there, or with bundles off.
bool CanMissFor(std::string_view bundleName) {
  if (!ResourceManager::Instance().IsBundleEnabled()) return true;
  std::string name(bundleName);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return host::Resources::Main().HasSource(name);
}

// The cached clip of `key`, else the one `read` gives (decoded by `load`), cached even when
// there is none (while `missIsFinal`), so a missing clip is looked for once.
template <class Read>
Clip Cached(std::map<std::string, Clip, std::less<>>& cache, std::string_view key, Loader load, std::string_view where,
            Read&& read, bool missIsFinal = true) {
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  Clip clip;
  if (std::optional<std::string> bytes = read())
    clip = load(std::string(key), std::move(*bytes));
  else
    host::log::Warn("sound: no clip '{}' in {}", key, where);
  if (clip || missIsFinal) cache.emplace(std::string(key), clip);
  return clip;
}

}  // namespace

void SoundManager::Initialization() {
  // Token 0 means not subscribed, so calling this again adds no second handler.
  if (m_FocusToken == 0)
    m_FocusToken = GameManager::OnApplicationFocusEvent.Add([this](bool hasFocus) { OnApplicationFocusEvent(hasFocus); });
}

void SoundManager::SetAudioSourceForBGMTag(std::string_view tag) {
  m_AudioSourceForBGM = TaggedPlayer(tag);
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->SetStreamed(true);
}

void SoundManager::SetAudioSourceForEffectTag(std::string_view tag) { m_AudioSourceForEffect = TaggedPlayer(tag); }

void SoundManager::SetAudioSourceForStoryEffectTag(std::string_view tag) { m_AudioSourceForStoryEffect = TaggedPlayer(tag); }

void SoundManager::SetAudioSourceForVoiceTag(std::string_view tag) {
  // The first player registered for a tag stays; repeating the tag does not search the scene
  // again.
  if (m_DicOfAudioSourceForVoice.contains(tag)) return;
  if (AudioPlayer* player = TaggedPlayer(tag)) m_DicOfAudioSourceForVoice.emplace(std::string(tag), player);
}

void SoundManager::PlayBundleBGM(std::string_view bundleName, std::string_view key, std::string_view extension) {
  if (key.empty()) return;
  const std::string path = m_BGMRootPath + std::string(key);
  PlayBGM(Cached(
      m_DicOfBGM, key, &AudioClip::FromMusicBytes, fmt::format("bundle '{}'", bundleName),
      [&] { return BundleBytes(bundleName, path, extension); }, CanMissFor(bundleName)));
}

void SoundManager::PlayBGM(std::string_view key) {
  if (key.empty()) return;
  const std::string path = m_BGMRootPath + std::string(key);
  PlayBGM(Cached(m_DicOfBGM, key, &AudioClip::FromMusicBytes, "the resources", [&] { return ResourceBytes(path); }));
}

void SoundManager::PlayBGM(Clip clip) {
  // A clip that could not be loaded leaves the current music running.
  if (!clip || !m_AudioSourceForBGM) return;
  AudioPlayer& music = *m_AudioSourceForBGM;
  if (music.clip()) music.Stop();
  music.SetClip(std::move(clip));
  music.SetLoop(true);
  music.Play();
}

// Starts the clip the player already holds. ResumeBGM and the return of focus both rely on it, and
// it does nothing once StopBGM has removed the clip.
void SoundManager::PlayBGM() {
  if (m_AudioSourceForBGM && m_AudioSourceForBGM->clip()) m_AudioSourceForBGM->Play();
}

bool SoundManager::IsPlayingBGM(std::string_view name) const {
  return m_AudioSourceForBGM && m_AudioSourceForBGM->isPlaying() && m_AudioSourceForBGM->clip() &&
         m_AudioSourceForBGM->clip()->name() == name;
}

// Lets a screen ask for its music without restarting it when it is already playing. This depends
// on the clip's name being equal to the key.
void SoundManager::CheckPlayBGM(std::string_view key) {
  if (!IsPlayingBGM(key)) PlayBGM(key);
}

void SoundManager::StopBGM() {
  // If the player is not playing, its clip is left in place, so PlayBGM() can still start it.
  if (!m_AudioSourceForBGM || !m_AudioSourceForBGM->isPlaying()) return;
  m_AudioSourceForBGM->Stop();
  m_AudioSourceForBGM->SetClip(nullptr);
}

void SoundManager::FadeOutBGM(float seconds) {
  if (!m_AudioSourceForBGM || !m_AudioSourceForBGM->isPlaying()) return;
  m_AudioSourceForBGM->FadeOut(seconds);
  m_AudioSourceForBGM->SetClip(nullptr);
}

void SoundManager::PauseBGM() {
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->Pause();
}

void SoundManager::ResumeBGM() { PlayBGM(); }

void SoundManager::SetBGMVolume(float volume) {
  m_BGMVolume = volume;
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->SetVolume(volume);
}

// The change lasts until another clip is played, because PlayBGM(Clip) turns looping on again.
void SoundManager::SetBGMLoopChange() {
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->SetLoop(!m_AudioSourceForBGM->loop());
}

void SoundManager::SetBGMPitch(float pitch) {
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->SetPitch(pitch);
}

Clip SoundManager::LoadResourceEffect(std::string_view key) {
  if (key.empty()) return nullptr;
  const std::string path = m_EffectRootPath + std::string(key);
  return Cached(m_DicOfEffect, key, &AudioClip::FromEffectBytes, "the resources", [&] { return ResourceBytes(path); });
}

Clip SoundManager::LoadBundleEffect(std::string_view bundleName, std::string_view key) {
  if (key.empty()) return nullptr;
  const std::string path = m_EffectRootPath + std::string(key);
  return Cached(
      m_DicOfEffect, key, &AudioClip::FromEffectBytes, fmt::format("bundle '{}'", bundleName),
      [&] { return BundleBytes(bundleName, path, ".wav"); }, CanMissFor(bundleName));
}

void SoundManager::PlayEffect(Clip clip, float volume) {
  // Player volume 0 counts as muted. It is tested before the argument is applied, so passing a
  // volume cannot unmute the channel.
  if (!clip || !m_AudioSourceForEffect || m_AudioSourceForEffect->volume() == 0) return;
  // Volume 1 means keep the player's present level. Any other value is set on the player and
  // stays: after a call with 0.5, a call with 1 still plays at 0.5.
  if (volume != 1) m_AudioSourceForEffect->SetVolume(volume);
  m_AudioSourceForEffect->PlayOneShot(std::move(clip));
}

void SoundManager::StopEffect() {
  if (m_AudioSourceForEffect) m_AudioSourceForEffect->Stop();
}

void SoundManager::PauseEffect() {
  if (!m_AudioSourceForEffect) return;
  if (m_AudioSourceForEffect->isPlaying())
    m_AudioSourceForEffect->Pause();
  else
    m_AudioSourceForEffect->SetClip(nullptr);
}

void SoundManager::ResumeEffect() {
  if (m_AudioSourceForEffect && m_AudioSourceForEffect->clip()) m_AudioSourceForEffect->UnPause();
}

void SoundManager::SetEffectVolume(float volume) {
  if (m_AudioSourceForEffect) m_AudioSourceForEffect->SetVolume(volume);
}

// Without a player the answer is 0, the same as for a muted one.
float SoundManager::GetEffectVolume() const { return m_AudioSourceForEffect ? m_AudioSourceForEffect->volume() : 0; }

void SoundManager::SetEffectPitch(float pitch) {
  if (m_AudioSourceForEffect) m_AudioSourceForEffect->SetPitch(pitch);
}

void SoundManager::PlayStoryEffect(Clip clip, float volume) {
  AudioPlayer* story = m_AudioSourceForStoryEffect;
  if (!clip || !story || story->volume() == 0) return;
  if (volume != 1) story->SetVolume(volume);
  // One story effect at a time: a new one replaces the one before, where PlayEffect uses
  // one-shots. Mute and volume follow the same rules as there.
  story->Stop();
  story->SetClip(std::move(clip));
  story->Play();
}

void SoundManager::StopStoryEffect() {
  if (m_AudioSourceForStoryEffect) m_AudioSourceForStoryEffect->Stop();
}

void SoundManager::SetStoryEffectVolume(float volume) {
  if (m_AudioSourceForStoryEffect) m_AudioSourceForStoryEffect->SetVolume(volume);
}

void SoundManager::SetStoryEffectPitch(float pitch) {
  if (m_AudioSourceForStoryEffect) m_AudioSourceForStoryEffect->SetPitch(pitch);
}

// Returns the clip's length, or 0 when no voice was started.
float SoundManager::PlayVoice(std::string_view fileName, bool isCanOverlap) {
  if (fileName.empty()) return 0;
  const std::string path = m_VoiceRootPath + std::string(fileName);
  return PlayVoiceClip(
      Cached(m_DicOfVoice, fileName, &AudioClip::FromEffectBytes, "the resources", [&] { return ResourceBytes(path); }),
      isCanOverlap);
}

float SoundManager::PlayVoice(std::string_view bundleName, std::string_view fileName, std::string_view extension,
                              bool isCanOverlap) {
  if (fileName.empty()) return 0;
  const std::string path = m_VoiceRootPath + std::string(fileName);
  return PlayVoiceClip(Cached(
                           m_DicOfVoice, fileName, &AudioClip::FromEffectBytes, fmt::format("bundle '{}'", bundleName),
                           [&] { return BundleBytes(bundleName, path, extension); }, CanMissFor(bundleName)),
                       isCanOverlap);
}

float SoundManager::PlayVoiceClip(const Clip& clip, bool isCanOverlap) {
  if (!clip || m_DicOfAudioSourceForVoice.empty()) return 0;
  // Stops all voice players, not just the one used next.
  if (!isCanOverlap) StopVoice();
  AudioPlayer* chosen = nullptr;
  for (auto& [name, player] : m_DicOfAudioSourceForVoice)
    if (!player->isPlaying()) chosen = player;
  if (!chosen) chosen = m_DicOfAudioSourceForVoice.begin()->second;
  chosen->Stop();
  chosen->SetClip(clip);
  chosen->SetLoop(false);
  chosen->Play();
  return static_cast<float>(clip->length());
}

void SoundManager::StopVoice() {
  for (auto& [name, player] : m_DicOfAudioSourceForVoice) player->Stop();
}

void SoundManager::PauseVoice() {
  for (auto& [name, player] : m_DicOfAudioSourceForVoice) player->Pause();
}

void SoundManager::ResumeVoice() {
  for (auto& [name, player] : m_DicOfAudioSourceForVoice) player->UnPause();
}

bool SoundManager::IsPlayVoice() const {
  return std::any_of(m_DicOfAudioSourceForVoice.begin(), m_DicOfAudioSourceForVoice.end(),
                     [](const auto& entry) { return entry.second->isPlaying(); });
}

void SoundManager::SetVoiceVolume(float volume) {
  for (auto& [name, player] : m_DicOfAudioSourceForVoice) player->SetVolume(volume);
}

void SoundManager::SetVoicePitch(float pitch, std::string_view name) {
  for (auto& [tag, player] : m_DicOfAudioSourceForVoice)
    if (name.empty() || tag == name) player->SetPitch(pitch);
}

void SoundManager::ResetPitch() {
  SetBGMPitch(1);
  SetEffectPitch(1);
  SetStoryEffectPitch(1);
  SetVoicePitch(1);
}

// Also forgets the misses that Cached remembered, so a clip not found earlier is looked for again.
// The player pointers stay, so sounds can be played without setting the tags anew.
void SoundManager::Clear() {
  if (m_AudioSourceForBGM) m_AudioSourceForBGM->Stop();
  StopEffect();
  StopStoryEffect();
  StopVoice();
  m_DicOfBGM.clear();
  m_DicOfEffect.clear();
  m_DicOfVoice.clear();
}

void SoundManager::DisposeObject() {
  Clear();
  // Done before the base call, which destroys this object.
  LeaveFocusEvent();
  SingletonSceneObject<SoundManager>::DisposeObject();
}

// Covers destruction that does not pass through DisposeObject, such as a world being replaced.
void SoundManager::OnDestroy() {
  LeaveFocusEvent();
  SingletonSceneObject<SoundManager>::OnDestroy();
}

// The subscribed handler captures this, so it has to be removed before the object goes. Setting
// the token to 0 makes a second call harmless and lets Initialization subscribe again.
void SoundManager::LeaveFocusEvent() {
  if (m_FocusToken) GameManager::OnApplicationFocusEvent.Remove(m_FocusToken);
  m_FocusToken = 0;
}

// Only music that the focus loss paused goes on afterwards: music a screen paused or stopped on
// purpose stays so.
void SoundManager::OnApplicationFocusEvent(bool hasFocus) {
  if (!m_AudioSourceForBGM) return;
  AudioPlayer& music = *m_AudioSourceForBGM;
  if (!hasFocus) {
    // A repeated loss is ignored: the music is already paused by then, and reading isPlaying again
    // would overwrite the remembered state.
    if (m_FocusLost) return;
    m_FocusLost = true;
    // Has to be read before PauseBGM changes it.
    m_ResumeOnFocus = music.isPlaying();
    PauseBGM();
    return;
  }
  // A gain without an earlier loss does nothing.
  if (!m_FocusLost) return;
  m_FocusLost = false;
  if (!m_ResumeOnFocus) return;
  // The output may have changed while away: start the music again from where it paused.
  const double position = music.time();
  music.Stop();
  // Effects are cut only when music is restarted; if none was playing at the loss, the return
  // above leaves them alone.
  StopEffect();
  StopStoryEffect();
  // The position is read before Stop and set again before playing: music paused at 42.5 seconds
  // goes on from 42.5.
  music.SetTime(position);
  PlayBGM();
}

}  // namespace Farlane
