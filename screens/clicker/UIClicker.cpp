#include "screens/clicker/UIClicker.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "screens/clicker/ClickerRules.h"
#include "screens/clicker/UIClickerObject.h"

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
    case kNOTIFY::Refresh: m_IsRefresh = true; break;
  }
}

void UIClicker::OnUpdate(float /*dt*/) {
  if (!m_IsClicker || !m_IsRefresh || m_ClickerObject) return;
  m_IsRefresh = false;
  PlaceObject();
}

void UIClicker::PlaceObject() {
  const Farlane::GameManager& game = Farlane::GameManager::Instance();
  const host::Vec2 place = clicker::PlaceOf(game.GameScreenSize(), game.Ratio().y, Uniform(0, 1), Uniform(0, 1));
  UIClickerObject* object = Farlane::PoolManager::Instance().Pop<UIClickerObject>(&transform());
  if (!object) {
    host::log::Error("clicker: no object to place");
    return;
  }
  m_ClickerObject = object;
  object->CacheTransform().SetLocalPosition({place.x, place.y, 0});
  object->Show();
}

void UIClicker::StopClicker() {
  // A refresh asked for before the stop would place the next object in the closet, the hotel or
  // under a tutorial: the stop cancels it too.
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
