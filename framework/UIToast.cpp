/*
 * Puts up a short text at once, then plays its sound and "show" animation either right away or
 * from a routine that waits out the delay. DisposeObject ends both and returns the toast to its
 * pool.
 */
#include "framework/UIToast.h"

#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Animation.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace Farlane {

void UIToast::Show(std::string_view text, float delay) {
  if (delay < 0) return;
  SObject::Show();
  if (m_Toast) m_Toast->SetActive(true);
  if (m_Label) m_Label->SetText(std::string(text));
  if (delay > 0)
    StartRoutine(PlayAfter(delay));
  else
    Play();
}

void UIToast::Show(int textCode, float delay, bool useLocalData) {
  TextManager& texts = TextManager::Instance();
  Show(useLocalData ? texts.GetLocalText(textCode) : texts.GetBundleText(textCode), delay);
}

host::Routine UIToast::PlayAfter(float delay) {
  co_await host::Seconds{delay};
  Play();
}

void UIToast::Play() {
  SoundManager::Instance().PlayEffect("Sound", "TOASTSTRING_a", 1.f);
  if (m_Animation) m_Animation->Play("show");
}

void UIToast::DisposeObject() {
  // Cancels a waiting PlayAfter, which would otherwise play the sound for a toast already back in
  // the pool.
  StopAllRoutines();
  if (m_Animation) m_Animation->Stop();
  PoolManager::Instance().Push<UIToast>(this);
}

HOST_COMPONENT(UIToast)

}  // namespace Farlane
