#pragma once
// The roulette: a wheel of twelve prizes spun for gold. The prize is drawn when the spin is
// bought and sent with the payment in one request; only the answer starts the wheel, which
// turns freely for two seconds, eases to a stop inside the prize's slot, lights the slot and a
// second later hands the prize over. Beside the spin, a rewarded ad gives gold a limited number
// of times, with a wait between views counted on the server's clock.
#include <boost/describe.hpp>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableData.h"
#include "framework/SLayer.h"
#include "host/Random.h"
#include "host/Routine.h"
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

class UIRoulette : public Farlane::SLayer {
 public:
  static constexpr std::string_view kPREFAB_PATH = "Prefabs/UI/Roulette/UIRoulette";
  enum class kNOTIFY { DirectionTutorial = 0 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, DirectionTutorial)

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void OnEscapeEvent() override { OnClickExit(); }
  void DisposeObject() override;
  void OnDestroy() override;

  void OnClickExit();
  void OnClickGold();
  void OnClickAdvertise();
  // Hands the drawn prize over: a currency's toast in the top bar, else the item pop-up.
  void PlayerCompensation();

  bool IsRoulletPlaying() const { return m_IsRoulletPlaying; }
  const std::vector<RewardData>& Prizes() const { return m_RouletteCompensationData; }
  std::optional<std::size_t> CompensationIndex() const { return m_CompensationIndex; }
  // The wheel's turn in degrees.
  float WheelAngle() const;
  // Draws become repeatable (tests).
  void SeedRandom(std::uint32_t seed) { m_Random.seed(seed); }

  std::vector<ui::Sprite*> m_SpriteItem;
  std::vector<ui::Label*> m_LabelItemCount;
  std::vector<ui::Animation*> m_Animation;
  ui::Sprite* m_SpriteRoulette = nullptr;
  host::SceneObject* m_ButtonChip = nullptr;
  ui::Label* m_LabelChipButton = nullptr;
  host::SceneObject* m_ButtonAdvertise = nullptr;
  ui::Label* m_LabelAdvertiseButton = nullptr;
  host::SceneObject* m_ObjectAds = nullptr;
  host::SceneObject* m_ObjectAdsTime = nullptr;
  ui::Label* m_LabelAdvertiseTime = nullptr;
  ui::Sprite* m_SpriteAdChar = nullptr;
  float m_Acceleration = 1.02f;
  int m_MaxSize = 72;
  ui::TouchArea* m_ColliderFixed = nullptr;
  ui::TouchArea* m_ColliderExit = nullptr;
  ui::TouchArea* m_ColliderGoldButton = nullptr;
  ui::TouchArea* m_ColliderADButton = nullptr;

  BOOST_DESCRIBE_CLASS(UIRoulette, (), (OnClickExit, OnClickGold, OnClickAdvertise), (),
                       (m_SpriteItem, m_LabelItemCount, m_Animation, m_SpriteRoulette, m_ButtonChip, m_LabelChipButton,
                        m_ButtonAdvertise, m_LabelAdvertiseButton, m_ObjectAds, m_ObjectAdsTime, m_LabelAdvertiseTime,
                        m_SpriteAdChar, m_Acceleration, m_MaxSize, m_ColliderFixed, m_ColliderExit, m_ColliderGoldButton,
                        m_ColliderADButton))

 private:
  void FillSlots();
  void SetPlaying(bool playing);
  void SetButtonsShown(bool shown);
  void SetWheelAngle(float degrees);
  void ReadAdRecord();
  // Shows whether an ad may be watched now, and counts down to it when not.
  void RouletteAdsTimeReset();
  void DirectionTutorial();
  host::Routine Spin(std::size_t slot, RewardData prize);
  host::Routine TurnWheel(std::size_t slot);
  host::Routine AdCountdown();
  host::Routine WatchAd();

  std::vector<RewardData> m_RouletteCompensationData;
  std::string m_TableFault;
  std::optional<RewardData> m_CompensationData;
  std::optional<std::size_t> m_CompensationIndex;
  int m_PlayerAdCount = 0;
  std::int64_t m_PlayerAdEndTime = 0;
  bool m_IsTutorial = false;
  bool m_IsRoulletPlaying = false;
  host::RoutineId m_AdCountdown = 0;
  gamble::AdOutcome m_AdOutcome;
  std::mt19937 m_Random{host::NextRandomSeed()};
};
