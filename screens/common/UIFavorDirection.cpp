#include "screens/common/UIFavorDirection.h"

#include <random>
#include <string>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "host/ComponentRegistry.h"
#include "host/Random.h"
#include "ui/ParticleEmitter.h"
#include "ui/Sprite.h"

// Both limits are exclusive: with a maximum of 10 and a middle of 5, a gain of 11 gives 0, 10
// gives 1 and 5 gives 2.
int UIFavorDirection::Mismatches(int favor, int maxValue, int middleValue) {
  if (favor > maxValue) return 0;
  if (favor > middleValue) return 1;
  return 2;
}

void UIFavorDirection::UpdateUI(int charCode, int favor, std::function<void()> callback) {
  Farlane::SoundManager::Instance().PlayEffect("Sound", "LOVE", 1.f);
  m_Callback = std::move(callback);
  m_Favor = favor;
  if (m_SpriteName) {
    m_SpriteName->SetSpriteName("favorName_" + std::to_string(charCode));
    m_SpriteName->MakePixelPerfect();
  }
  for (ui::Sprite* face : m_SpriteFace)
    if (face) face->SetSpriteName("Favor_" + std::to_string(charCode));
  const DataManager& data = DataManager::Instance();
  const int m =
      Mismatches(favor, data.GetValueData(Constants::kIVALUE_FAVOR_MAX), data.GetValueData(Constants::kIVALUE_FAVOR_MIDDLE));
  static std::mt19937 rng{host::NextRandomSeed()};
  std::uniform_int_distribution<int> other(1, 5);
  const int faces = static_cast<int>(m_SpriteFace.size());
  for (int i = std::max(0, faces - m); i < faces; ++i) {
    int n = other(rng);
    while (n == charCode) n = other(rng);
    if (m_SpriteFace[i]) m_SpriteFace[i]->SetSpriteName("Favor_None_" + std::to_string(n));
  }
  if (m_ParticleSystem) m_ParticleSystem->SetRate(float(favor) * 5.f);
  Show();
  if (m_Animation) m_Animation->Play("favor");
}

void UIFavorDirection::SetMachine(std::string_view suffix) {
  if (m_SpriteMachine) m_SpriteMachine->SetSpriteName("favorMachine" + std::string(suffix));
  if (m_SpriteStick) m_SpriteStick->SetSpriteName("favorLever" + std::string(suffix));
  if (m_SpriteGrip) m_SpriteGrip->SetSpriteName("favorLeverhandle" + std::string(suffix));
}

void UIFavorDirection::PuchaseSelectFavor() { SetMachine("_buy"); }

void UIFavorDirection::PlayPaticle() {
  if (m_ParticleSystem) m_ParticleSystem->Play();
}

void UIFavorDirection::OnAnimationEvent(std::string_view name) {
  if (name == "PlayPaticle") PlayPaticle();
  if (name == "__END_ANIMATION__") DisposeObject();
}

void UIFavorDirection::DisposeObject() {
  // Taken out of the member first, so a callback that leads back here does not run twice.
  if (auto cb = std::move(m_Callback)) {
    m_Callback = nullptr;
    cb();
  }
  // Pooled layers keep their sprites, so a "_buy" look would otherwise carry over to the next
  // showing.
  SetMachine("");
  if (m_ParticleSystem) m_ParticleSystem->Stop();
  if (m_Animation) m_Animation->Stop();
  SLayer::DisposeObject();
  Farlane::PoolManager::Instance().Push<UIFavorDirection>(this);
}

HOST_COMPONENT(UIFavorDirection)
