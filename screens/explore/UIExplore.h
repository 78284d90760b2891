#pragma once
// The errand: the player sends the cookie to a place, waits a fixed time on the server's clock
// (or cuts it with a rewarded ad, or ends it at once with rubies) and collects one reward of the
// place, after which a new place is drawn. Before starting, the place may be changed for rubies
// or by watching an ad. The errand lives in the player's record on the server; the screen reads
// it, counts its timers against the server's clock and changes it only through the requests.
#include <boost/describe.hpp>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableData.h"
#include "data/UserData.h"
#include "framework/SLayer.h"
#include "host/Random.h"
#include "host/Routine.h"
#include "screens/explore/ExploreRules.h"
#include "screens/roulette/AdOffer.h"

namespace ui {
class Animation;
class Label;
class Sprite;
class TouchArea;
}  // namespace ui
namespace host {
class SceneObject;
}

class UIExplore : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Explore/UIExplore";
  using kMODE = explore::kMODE;
  enum class kNOTIFY { Shuffle = 0, UpdateUI = 1, DirectionTutorial = 2 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Shuffle, UpdateUI, DirectionTutorial)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnUpdate(float dt) override;
  void OnEscapeEvent() override;

  void OnClickReplace();
  void OnClickExploreStart();
  void OnClickAd();
  void OnClickRuby();
  void OnClickExploreSuccess();
  void OnClickItemList();

  const std::vector<ExploreData>& ExploreDataList() const { return m_ExploreDataList; }
  kMODE Mode() const { return m_Mode; }
  bool IsCharging() const { return m_IsCharging; }
  float CookieFill() const;
  // Draws become repeatable (tests).
  void SeedRandom(std::uint32_t seed) { m_Random.seed(seed); }

  ui::Label* m_LabelPlace = nullptr;
  std::vector<host::SceneObject*> m_ArrayPlate;
  ui::Animation* m_Animation = nullptr;
  host::SceneObject* m_BtnReplace = nullptr;
  host::SceneObject* m_BtnExplore = nullptr;
  host::SceneObject* m_ObjectCookie = nullptr;
  ui::Sprite* m_SpriteCookie = nullptr;
  host::SceneObject* m_Timer = nullptr;
  ui::Label* m_LableTimer = nullptr;
  host::SceneObject* m_BtnAd = nullptr;
  ui::Label* m_LabelAdTimer = nullptr;
  ui::Label* m_LabelAdText = nullptr;
  ui::Sprite* m_SpriteAdChar = nullptr;
  host::SceneObject* m_ButtonRubby = nullptr;
  ui::Label* m_LabelRuby = nullptr;
  host::SceneObject* m_BtnCheck = nullptr;
  host::SceneObject* m_SpriteComplete = nullptr;
  ui::Label* m_LabelDesc = nullptr;
  ui::TouchArea* m_BoxColliderPopup = nullptr;
  ui::TouchArea* m_BoxColliderReplace = nullptr;
  ui::TouchArea* m_BoxColliderExplore = nullptr;
  ui::TouchArea* m_BoxColliderExit = nullptr;

  BOOST_DESCRIBE_CLASS(
      UIExplore, (),
      (OnClickReplace, OnClickExploreStart, OnClickAd, OnClickRuby, OnClickExploreSuccess, OnClickItemList, OnEscapeEvent), (),
      (m_LabelPlace, m_ArrayPlate, m_Animation, m_BtnReplace, m_BtnExplore, m_ObjectCookie, m_SpriteCookie, m_Timer, m_LableTimer,
       m_BtnAd, m_LabelAdTimer, m_LabelAdText, m_SpriteAdChar, m_ButtonRubby, m_LabelRuby, m_BtnCheck, m_SpriteComplete,
       m_LabelDesc, m_BoxColliderPopup, m_BoxColliderReplace, m_BoxColliderExplore, m_BoxColliderExit))

 private:
  const PlayerExploreData& Record() const;
  // Redraws every widget for the mode.
  void UpdateUI();
  // Plays the change, shows the current place's picture and names `place`.
  void UpdateText(int place);
  void ShowPlate();
  void UpdateExploreTimer();
  void UpdateAdTimer();
  void ReportAchievements();
  void DirectionTutorial();
  int FinishNowPrice() const;
  void SetCookieFill(float fill);
  host::Routine FirstPlace();
  host::Routine ChangePlaceForRubies();
  host::Routine StartErrand();
  host::Routine WatchAd();
  host::Routine FinishNow(int price);
  host::Routine Collect();
  // The cookie fills up to the time left over one second; every touch waits for it.
  host::Routine Charge();

  std::vector<ExploreData> m_ExploreDataList;
  kMODE m_Mode = kMODE::ExploreStart;
  float m_Gauge = 0;
  bool m_IsCharging = false;
  bool m_IsTutorial = false;
  gamble::AdOutcome m_AdOutcome;
  std::mt19937 m_Random{host::NextRandomSeed()};
};
