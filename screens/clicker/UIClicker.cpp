#include "screens/clicker/UIClicker.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/clicker/ClickerRules.h"
#include "screens/clicker/UIClickerObject.h"
#include "screens/lobby/UILobby.h"
#include "ui/Sprite.h"

void UIClicker::Initialization() {
  SLayer::Initialization();
  // The clicker scrolls with the lobby; the back key and the top-layer checks stay the lobby's.
  SetIsEscapeEvent(false);
  SetIsTopCheckable(false);
  Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
  if (!pools.HasKey<UIClickerObject>()) pools.Create<UIClickerObject>(UIClickerObject::kPREFAB_PATH, 1);
  m_IsClicker = DataManager::Instance().GetConfigData().CLICKER;
}

void UIClicker::Notify(const Farlane::NotifyValue& value) {
  const std::optional<kNOTIFY> notify = value.As<kNOTIFY>();
  if (!notify) return;
  switch (*notify) {
    case kNOTIFY::StopClicker: StopClicker(); break;
    case kNOTIFY::Refresh:
      m_IsStopped = false;
      m_IsRefresh = true;
      break;
    case kNOTIFY::NextObject:
      // A prize answered late may end its object after the lobby moved to the closet or hotel.
      if (!m_IsStopped) m_IsRefresh = true;
      break;
  }
}

void UIClicker::OnUpdate(float /*dt*/) {
  if (!m_IsClicker || !m_IsRefresh || m_ClickerObject) return;
  m_IsRefresh = false;
  PlaceObject();
}

namespace {

// The object sits above the lobby's buttons: over the episode button it would take the touch
// meant for the story. Its centre and the middles of its sides are kept off the button.
bool CoversEpisodeButton(const host::Transform& object) {
  const UILobby* lobby = Farlane::GameManager::Instance().GetObject<UILobby>();
  if (!lobby || !lobby->m_SpriteEpisodeBG) return false;
  constexpr float kHALF_SIZE = 48;
  const host::Vec3 p = object.position();
  for (const host::Vec2 offset : {host::Vec2{0, 0}, {kHALF_SIZE, 0}, {-kHALF_SIZE, 0}, {0, kHALF_SIZE}, {0, -kHALF_SIZE}})
    if (lobby->m_SpriteEpisodeBG->Contains({p.x + offset.x, p.y + offset.y})) return true;
  return false;
}

}  // namespace

void UIClicker::PlaceObject() {
  const Farlane::GameManager& game = Farlane::GameManager::Instance();
  UIClickerObject* object = Farlane::PoolManager::Instance().Pop<UIClickerObject>(&transform());
  if (!object) {
    host::log::Error("clicker: no object to place");
    return;
  }
  m_ClickerObject = object;
  // A few draws at most: the button covers a small share of the lobby.
  for (int draw = 0; draw < kPLACE_DRAWS; ++draw) {
    const host::Vec2 place = clicker::PlaceOf(game.GameScreenSize(), game.Ratio().y, Uniform(0, 1), Uniform(0, 1));
    object->CacheTransform().SetLocalPosition({place.x, place.y, 0});
    if (!CoversEpisodeButton(object->CacheTransform())) break;
  }
  object->Show();
}

void UIClicker::StopClicker() {
  // A refresh asked for before the stop would place the next object in the closet, the hotel or
  // under a tutorial: the stop cancels it too.
  m_IsStopped = true;
  m_IsRefresh = false;
  if (m_ClickerObject) m_ClickerObject->DisposeObject();
}

void UIClicker::ForgetClickerObject(const UIClickerObject* object) {
  if (m_ClickerObject == object) m_ClickerObject = nullptr;
}

float UIClicker::Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_Random); }

void UIClicker::DisposeObject() {
  StopClicker();
  m_ClickerObject = nullptr;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UIClicker)
