#include "screens/clicker/UIClickerObject.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/UIPopUp.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "net/NetworkManager.h"
#include "platform/AppLovinManager.h"
#include "screens/clicker/ClickerRules.h"
#include "screens/clicker/UIClicker.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace {

constexpr int kTEXT_AD_OFFER = 341;  // server: the offer of ten times the prize for an ad
constexpr int kAD_PRIZE_FACTOR = 10;

UIClicker* Clicker() { return Farlane::GameManager::Instance().GetObject<UIClicker>(); }

void SetActive(ui::Sprite* sprite, bool active) {
  if (sprite) sprite->sceneObject().SetActive(active);
}

}  // namespace

void UIClickerObject::Show() {
  m_IsReward = false;
  m_RewardData.reset();
  SetActive(m_SpriteRuby, false);
  SetActive(m_SpriteFail, false);
  if (m_LabelPrize) {
    m_LabelPrize->SetText("");
    m_LabelPrize->sceneObject().SetActive(false);
  }
  if (m_SpriteClicker) m_SpriteClicker->SetSpriteName(std::string(clicker::kSPRITE_WAITING));
  SObject::Show();
  if (m_Animation) m_Animation->Play(m_ClipClickerOn);
}

void UIClickerObject::OnClickObject() {
  if (m_IsReward) return;
  UIClicker* owner = Clicker();
  if (!owner) return;
  m_IsReward = true;
  m_RewardData = clicker::PrizeOf(DataManager::Instance().GetClickerData(), owner->Uniform(0, clicker::kDRAW_TOP));
  if (!m_RewardData || m_RewardData->REWARD.QTY == 0) return ClickerOff();
  StartRoutine(Claim(*m_RewardData));
}

// A failed credit shows the update-failure pop-up and never answers: the object then stays,
// touched and inert, until the lobby stops the clicker.
host::Routine UIClickerObject::Claim(ClickerRewardData prize) {
  int qty = prize.REWARD.QTY;
  if (prize.GRADE == kSUCEESS) {
    Farlane::UIPopUp* popUp = Farlane::UIPopUp::Take("clicker");
    if (popUp) {
      host::Answer<bool> choice;
      const auto answer = choice.Callback();
      popUp->MainBundleText(kTEXT_AD_OFFER);
      popUp->DontEscapeEvent(true);
      popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, 0, [answer] { answer(false); });
      popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, 1, [answer] { answer(true); });
      popUp->DisposeEventSetting([answer] { answer(false); });
      popUp->Show();
      if (co_await choice) {
        host::Answer<AppLovinManager::kSTATE> watched;
        AppLovinManager::Instance().ShowRewardedVideo(watched.Callback());
        // An ad that ends without its reward still leaves the player the prize itself.
        if (!AppLovinManager::IsNotRewardState(co_await watched)) qty *= kAD_PRIZE_FACTOR;
      }
    }
  }
  host::Answer<> credited;
  NetworkManager::Instance().ReqItemUpdate(kLOG_ITEM_USED::CLICKER, prize.REWARD.ITEM_CODE, qty, credited.Callback());
  co_await credited;
  if (m_LabelPrize) m_LabelPrize->SetText("+" + std::to_string(qty));
  ClickerOff();
}

void UIClickerObject::ClickerOff() {
  if (!m_Animation || !m_Animation->Play(m_ClipClickerOff)) {
    // Without its hiding clip the object reveals and goes at once.
    ChangeSpirte();
    DisposeObject();
  }
  Farlane::SoundManager::Instance().PlayEffect("Sound", "CHOICE_a", 1.f);
  Farlane::GameManager::Instance().Notify<UIClicker>(UIClicker::kNOTIFY::NextObject);
}

void UIClickerObject::ChangeSpirte() {
  if (!m_RewardData) return;
  const std::optional<clicker::Reveal> reveal = clicker::RevealOf(m_RewardData->GRADE);
  if (!reveal) return;
  if (m_SpriteClicker) m_SpriteClicker->SetSpriteName(std::string(reveal->sprite));
  SetActive(m_SpriteFail, reveal->missMark);
  SetActive(m_SpriteRuby, reveal->prizeMark);
  if (m_SpriteRuby) m_SpriteRuby->SetSpriteName(std::to_string(m_RewardData->REWARD.ITEM_CODE));
  if (m_LabelPrize) m_LabelPrize->sceneObject().SetActive(reveal->prizeMark || reveal->missMark);
}

void UIClickerObject::OnAnimationEvent(std::string_view name) {
  if (name == kEVENT_REVEAL) ChangeSpirte();
  if (name == kEVENT_END) DisposeObject();
}

void UIClickerObject::DisposeObject() {
  // An offer or a credit still waiting ends with the object: it is the lobby's to stop.
  StopAllRoutines();
  m_IsReward = false;
  if (m_Animation) m_Animation->Stop();
  if (!Farlane::GameManager::HasInstance() || !Farlane::PoolManager::HasInstance()) return;  // the world is ending
  if (UIClicker* owner = Clicker()) owner->ForgetClickerObject(this);
  Farlane::PoolManager::Instance().Push<UIClickerObject>(this);
}

HOST_COMPONENT(UIClickerObject)
