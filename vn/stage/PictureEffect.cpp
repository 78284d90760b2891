#include "vn/stage/PictureEffect.h"

#include <algorithm>
#include <random>
#include <utility>

#include "host/Component.h"
#include "host/Random.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "host/World.h"
#include "ui/Sprite.h"
#include "ui/Widget.h"
#include "vn/StageInterfaces.h"
#include "vn/stage/StagePictures.h"

namespace Farlane {

namespace {

// Without a main world no time passes, so an effect of positive length stays at progress 0.
float FrameTime() { return host::World::HasMain() ? host::World::Main().time().deltaTime : 0.f; }

float RandomShake() {
  static std::mt19937 engine{host::NextRandomSeed()};
  return std::uniform_real_distribution<float>(-PictureEffect::kSHAKE_RANGE, PictureEffect::kSHAKE_RANGE)(engine);
}

}  // namespace

float PictureEffectSettings::DefaultDuration(kPICTURE_EFFECT type) const {
  switch (type) {
    case kPICTURE_EFFECT::FadeOut:
    case kPICTURE_EFFECT::FadeInOut: return kFADE_OUT_DELAY;
    case kPICTURE_EFFECT::FadeIn:
    case kPICTURE_EFFECT::FadeOutIn: return kFADE_IN_DELAY;
    case kPICTURE_EFFECT::Flicker: return kFLICKER_DELAY;
    case kPICTURE_EFFECT::Shaking: return kSHAKING_DELAY;
    case kPICTURE_EFFECT::Down: return kDOWN_DELAY;
    case kPICTURE_EFFECT::None: break;
  }
  return 0;
}

bool PictureEffect::HasRoutine(int type, bool allowDown) {
  switch (type) {
    case static_cast<int>(kPICTURE_EFFECT::FadeOut):
    case static_cast<int>(kPICTURE_EFFECT::FadeIn):
    case static_cast<int>(kPICTURE_EFFECT::FadeInOut):
    case static_cast<int>(kPICTURE_EFFECT::FadeOutIn):
    case static_cast<int>(kPICTURE_EFFECT::Flicker):
    case static_cast<int>(kPICTURE_EFFECT::Shaking): return true;
    case static_cast<int>(kPICTURE_EFFECT::Down): return allowDown;
    default: return false;
  }
}

void PictureEffect::Prepare(kPICTURE_EFFECT type) {
  if (m_Picture) {
    const bool startsHidden = type == kPICTURE_EFFECT::FadeOut || type == kPICTURE_EFFECT::FadeInOut;
    // White removes the grey left by an earlier two-phase fade. The hidden start shows only when
    // the length is zero; otherwise Run's first Step replaces it before the first wait.
    m_Picture->SetColor({1, 1, 1, startsHidden ? 0.f : 1.f});
  }
  // A flicker that was stopped may have left the picture disabled.
  SetVisible(true);
}

void PictureEffect::Step(kPICTURE_EFFECT type, float p) {
  // The two-phase fades spend the first half on one way and the second half on the way back.
  const float first = std::clamp(p * 2, 0.f, 1.f);
  const float second = std::clamp(p * 2 - 1, 0.f, 1.f);
  switch (type) {
    case kPICTURE_EFFECT::FadeOut:
      if (m_Picture) m_Picture->SetAlpha(1 - p);
      break;
    case kPICTURE_EFFECT::FadeIn:
      if (m_Picture) m_Picture->SetAlpha(p);
      break;
    case kPICTURE_EFFECT::FadeInOut: SetLevel(p <= 0.5f ? first : 1 - second); break;
    case kPICTURE_EFFECT::FadeOutIn: SetLevel(p <= 0.5f ? 1 - first : second); break;
    case kPICTURE_EFFECT::Flicker:
      if (m_Picture) SetVisible(!m_Picture->enabled());
      break;
    case kPICTURE_EFFECT::Shaking: SetCameraPosition(RandomShake(), RandomShake()); break;
    case kPICTURE_EFFECT::Down: SetPicturePosition(0, m_DownBasicHeight * (1 - p)); break;
    case kPICTURE_EFFECT::None: break;
  }
}

void PictureEffect::Final(kPICTURE_EFFECT type) {
  switch (type) {
    case kPICTURE_EFFECT::Flicker: SetVisible(true); break;
    case kPICTURE_EFFECT::Shaking: SetCameraPosition(0, 0); break;
    case kPICTURE_EFFECT::Down: SetPicturePosition(0, 0); break;
    default: break;
  }
}

void PictureEffect::Complete(int type) {
  switch (type) {
    case static_cast<int>(kPICTURE_EFFECT::FadeIn):
    case static_cast<int>(kPICTURE_EFFECT::FadeOutIn):
      if (m_Picture) m_Picture->SetAlpha(1);
      break;
    case static_cast<int>(kPICTURE_EFFECT::FadeOut):
    case static_cast<int>(kPICTURE_EFFECT::FadeInOut):
      if (m_Picture) m_Picture->SetAlpha(0);
      break;
    case static_cast<int>(kPICTURE_EFFECT::Flicker):
    case static_cast<int>(kPICTURE_EFFECT::Shaking):
    case static_cast<int>(kPICTURE_EFFECT::Down): Final(static_cast<kPICTURE_EFFECT>(type)); break;
    default: break;
  }
}

void PictureEffect::Start(host::Component& owner, kPICTURE_EFFECT type, float duration, std::function<void()> onEnd) {
  const unsigned generation = ++m_Generation;
  // Set before the routine starts, because Run may finish, and clear it, before StartRoutine
  // returns.
  m_Running = true;
  m_Routine = 0;
  const host::RoutineId id = owner.StartRoutine(Run(type, duration, generation, std::move(onEnd)));
  // The id is kept only if this run is still current. It may have ended already, or its callback
  // may have started another effect whose id must not be overwritten.
  if (m_Running && m_Generation == generation) m_Routine = id;
}

bool PictureEffect::Stop(host::Component& owner) {
  if (!m_Running) return false;
  // Makes the stopped run outdated, so it can no longer clear the state of a later one. Its end
  // callback is not called.
  ++m_Generation;
  m_Running = false;
  if (m_Routine != 0) owner.StopRoutine(m_Routine);
  m_Routine = 0;
  return true;
}

host::Routine PictureEffect::Run(kPICTURE_EFFECT type, float duration, unsigned generation, std::function<void()> onEnd) {
  Prepare(type);
  const bool twoPhase = type == kPICTURE_EFFECT::FadeInOut || type == kPICTURE_EFFECT::FadeOutIn;
  const int phases = twoPhase ? 2 : 1;
  const float phaseLength = duration / static_cast<float>(phases);
  for (int phase = 0; phase < phases; ++phase) {
    // The next phase starts in the tick in which the previous one is found complete.
    float t = 0;
    while (t < phaseLength) {
      t += FrameTime();
      const float p = std::clamp(t / phaseLength, 0.f, 1.f);
      Step(type, twoPhase ? (static_cast<float>(phase) + p) / 2 : p);
      co_await host::NextFrame{};
    }
  }
  Final(type);
  if (m_Generation == generation) {
    m_Running = false;
    m_Routine = 0;
  }
  if (onEnd) onEnd();
}

void PictureEffect::SetLevel(float level) {
  if (!m_Picture) return;
  if (m_TwoPhaseByAlpha)
    m_Picture->SetColor({1, 1, 1, level});
  else
    m_Picture->SetColor({level, level, level, 1});
}

void PictureEffect::SetVisible(bool visible) {
  if (m_Picture) m_Picture->SetEnabled(visible);
}

void PictureEffect::SetPicturePosition(float x, float y) {
  if (m_Picture) m_Picture->transform().SetLocalPosition({x, y, 0});
}

void PictureEffect::SetCameraPosition(float x, float y) {
  if (m_Camera) m_Camera->transform().SetLocalPosition({x, y, 0});
}

PictureEffect::kOUTCOME PictureEffect::Play(host::Component& owner, ui::Texture* picture, const Line& line,
                                            std::function<void()> onEnd) {
  const VNScriptPlayer* player = VNScriptPlayer::Current();
  if (!line.path.empty() && picture) {
    if (player && player->ResourcePath() == kRESOURCE_PATH::Local)
      picture->SetTexture(ui::Textures::Load(line.path));
    else
      picture->SetTexture(StagePictures::Load(line.bundle, line.path));
  }
  if (player && player->Auto() == kAUTO::FastAuto) return kOUTCOME::Complete;
  if (line.type == static_cast<int>(kPICTURE_EFFECT::None)) {
    if (picture) picture->SetAlpha(1);
    return kOUTCOME::Done;
  }
  if (!HasRoutine(line.type, line.allowDown)) return kOUTCOME::Done;
  Start(owner, static_cast<kPICTURE_EFFECT>(line.type), line.duration, std::move(onEnd));
  return kOUTCOME::Running;
}

}  // namespace Farlane
