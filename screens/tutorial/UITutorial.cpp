#include "screens/tutorial/UITutorial.h"

#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "net/NetworkManager.h"
#include "platform/EventManager.h"
#include "screens/character/UICharacterPopup.h"
#include "screens/explore/UIExplore.h"
#include "screens/lobby/UILobby.h"
#include "screens/roulette/UIRoulette.h"
#include "screens/tutorial/TutorialManager.h"
#include "screens/tutorial/TutorialRules.h"
#include "story/EpisodeManager.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TouchArea.h"

namespace {

using Farlane::GameManager;

constexpr std::string_view kPICTURE_ATLAS = "Atlas/Tutorial_";
constexpr std::string_view kLOCK_NOTIFY = "DirectionTutorial";

using host::SetActive;

void SetTouch(ui::TouchArea* area, bool on) {
  if (area) area->SetEnabled(on);
}

void PlayEffect(std::string_view effect) { Farlane::SoundManager::Instance().PlayEffect("Sound", effect, 1.f); }

void Place(host::SceneObject* object, float x, float y) {
  if (!object) return;
  const host::Vec3 p = object->transform().localPosition();
  object->transform().SetLocalPosition({x, y, p.z});
}

bool IsBelow(const host::SceneObject* object, const host::SceneObject* ancestor) {
  for (const host::SceneObject* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// Whether the object is still in the scene. A widget's parent can go with its screen while the
// widget is lifted; only a pointer comparison is safe then.
bool InScene(const host::SceneObject* object) {
  const auto search = [object](const auto& self, const host::SceneObject& node) -> bool {
    if (&node == object) return !node.destroyed();
    for (const auto& child : node.children())
      if (self(self, *child)) return true;
    return false;
  };
  for (const auto& root : host::World::Main().roots())
    if (search(search, *root)) return true;
  return false;
}

Farlane::SLayer* LayerNamed(std::string_view name) {
  return name.empty() ? nullptr : GameManager::Instance().FindByClassName(name);
}

// The layer of the screen a kind explains, or nullptr when it has none or it is not open.
Farlane::SLayer* ScreenLayer(kTUTORIAL kind) { return LayerNamed(tutorial::ScreenOf(kind)); }

// The layers whose widgets a kind's steps lift: its screen and the pop-up it opens from it.
std::vector<Farlane::SLayer*> ExplainedLayers(kTUTORIAL kind) {
  std::vector<Farlane::SLayer*> layers;
  for (Farlane::SLayer* layer : {ScreenLayer(kind), LayerNamed(tutorial::PopUpOf(kind))})
    if (layer) layers.push_back(layer);
  return layers;
}

// A kind that explains a screen of its own, not the lobby: the screen opens with its tutorial, or
// slides into view.
bool ExplainsOwnScreen(kTUTORIAL kind) {
  const std::string_view screen = tutorial::ScreenOf(kind);
  return !screen.empty() && screen != "UILobby";
}

// The longest wait for a screen to settle before its step's widget is looked for all the same.
constexpr float kSETTLE_SECONDS = 10.f;

// While the lobby's panels slide (the hotel comes into view) or a request is out (a screen that
// has just opened asks the server, its loading block over it), a widget is not where it will be.
bool ScreenSettling() {
  const UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
  return NetworkManager::Instance().LoadingCount() > 0 || (lobby && lobby->IsSliding());
}

// The widget a touch area makes touchable: the area's own object, or, for a slot's touch zone (an
// object with nothing but the touch area, right under a slot of a list), the whole slot with its
// picture and label.
host::SceneObject& TouchedWidget(host::SceneObject& hit, const host::SceneObject& layer) {
  host::SceneObject* slot = hit.parent();
  const bool slotTouchZone = hit.components().size() == 1 && slot && slot != &layer && slot->GetComponent<Farlane::SObject>() &&
                             !slot->GetComponent<Farlane::SLayer>();
  return slotTouchZone ? *slot : hit;
}

// Runs the touch's handler as the widget's own screen would: on the widget itself (a room button
// handles its own touch), else on the screen it was lifted from.
void CallHandler(host::SceneObject& widget, host::SceneObject* home, const std::string& method) {
  for (const auto& component : widget.components())
    if (!component->destroyed() && component->CallMethod(method)) return;
  if (home && InScene(home)) home->CallUpwards(method);
}

// The errand's and the roulette's tutorials explain a screen of their own: it opens under the
// overlay, unless the player has it open already.
void OpenScreen(kTUTORIAL kind) {
  GameManager& game = GameManager::Instance();
  if (kind == kTUTORIAL::Explore && !game.HasKey<UIExplore>()) game.Push<UIExplore>(UIExplore::kPREFAB_PATH);
  if (kind == kTUTORIAL::Roulette && !game.HasKey<UIRoulette>()) game.Push<UIRoulette>(UIRoulette::kPREFAB_PATH);
}

// The buttons of the explained screens that their tutorial lock has turned off. The hit test
// looks for a step's widget among them too: a locked button is still the one the step points
// at. A touch area with no handler only keeps touches off what lies below: never a step's widget.
std::vector<ui::TouchArea*> LockedAreas(kTUTORIAL kind) {
  std::vector<ui::TouchArea*> areas;
  for (Farlane::SLayer* layer : ExplainedLayers(kind)) {
    std::vector<ui::TouchArea*> found;
    layer->sceneObject().GetComponentsInChildren<ui::TouchArea>(found);
    for (ui::TouchArea* area : found)
      if (!area->enabled() && !area->m_Handler.empty()) areas.push_back(area);
  }
  return areas;
}

}  // namespace

void UITutorial::Initialization() {
  SLayer::Initialization();
  m_Index = 0;
  if (m_SpriteImage && m_SpriteImage->m_Atlas.empty())
    m_SpriteImage->SetAtlas(std::string(kPICTURE_ATLAS) + Farlane::LocalizationSettings::Instance().GetCurrentLanguageToString());
}

void UITutorial::UpdateUI(kTUTORIAL type, std::vector<TutorialData> steps) {
  if (m_HasKind && m_Type != type) {
    // Another kind takes over the overlay: the first one's widget and lock go back.
    PutBack();
    m_Index = 0;
  }
  m_HasKind = true;
  m_Type = type;
  m_List = std::move(steps);
  SetActive(m_ObjectSkip, type != kTUTORIAL::Critical);
  OpenScreen(type);
  Lock(type);
  // A screen other than the lobby comes up with its tutorial: it opens, or (the hotel) the lobby
  // starts sliding it into view right after.
  ShowStep(m_Index, ExplainsOwnScreen(type));
}

void UITutorial::Notify(const Farlane::NotifyValue& value) {
  if (value.As<kNOTIFY>() != kNOTIFY::FinishEvent) return;
  // Only the action the current step waits for moves on.
  const TutorialData* step = CurrentStep();
  if (!step || !WaitsForAction(*step)) return;
  ++m_Index;
  PutBack();
  // The hotel's room opens its character's gift list under the overlay, for the next step; the
  // room fills it once this returns.
  const bool opensPopUp = m_Type == kTUTORIAL::Hotel;
  if (opensPopUp && !GameManager::Instance().HasKey<UICharacterPopup>())
    GameManager::Instance().Push<UICharacterPopup>(UICharacterPopup::kPREFAB_PATH);
  ShowStep(m_Index, opensPopUp);
}

const TutorialData* UITutorial::CurrentStep() const { return m_Index < m_List.size() ? &m_List[m_Index] : nullptr; }

// A step waits for the real action only when there is a lifted widget to act on; without one,
// a touch of the dim moves on, so the player is never left with nothing to touch.
bool UITutorial::WaitsForAction(const TutorialData& step) const { return step.TARGET.EVENT != 0 && m_TargetObject; }

// --- Showing a step ---

void UITutorial::ShowStep(std::size_t index, bool screenJustOpened) {
  if (index >= m_List.size()) {
    Record(Finish());
    return;
  }
  const TutorialData& step = m_List[index];
  ShowTalkBox(step);
  if (m_TargetSearch) StopRoutine(std::exchange(m_TargetSearch, 0));
  if (tutorial::HasTarget(step) && ExplainsOwnScreen(m_Type) && (screenJustOpened || ScreenSettling()))
    m_TargetSearch = StartRoutine(ShowTargetWhenSettled(index));
  else
    ShowTarget(step);
  ShowHand(step);
  ShowImage(step);
}

// The step's widget is looked for once its screen has been filled (a frame after it opened) and
// has settled, or after a while in any case; meanwhile a touch of the dim does nothing.
host::Routine UITutorial::ShowTargetWhenSettled(std::size_t index) {
  SetTouch(m_BoxCollider, false);
  co_await host::NextFrame{};
  for (float waited = 0; ScreenSettling() && waited < kSETTLE_SECONDS; waited += host::World::Main().time().deltaTime)
    co_await host::NextFrame{};
  m_TargetSearch = 0;
  if (index == m_Index && index < m_List.size()) ShowTarget(m_List[index]);
}

void UITutorial::ShowTalkBox(const TutorialData& step) {
  Place(m_TalkBox, step.TALKBOX.X, step.TALKBOX.Y);
  if (m_LabelTalkBox) m_LabelTalkBox->SetText(Farlane::TextManager::Instance().GetBundleText(step.STRING));
  SetActive(m_TalkBox, tutorial::ShowsTalkBox(step));
}

void UITutorial::ShowTarget(const TutorialData& step) {
  if (tutorial::HasTarget(step)) {
    // The overlay's touch areas off, so the hit test sees what lies below the overlay.
    const bool skipShown = m_ObjectSkip && m_ObjectSkip->activeSelf();
    SetTouch(m_BoxCollider, false);
    SetTouch(m_BoxColliderFixed, false);
    SetActive(m_ObjectSkip, false);
    const std::vector<ui::TouchArea*> locked = LockedAreas(m_Type);
    for (ui::TouchArea* area : locked) area->SetEnabled(true);
    host::SceneObject* target = FindTarget({step.TARGET.X, step.TARGET.Y});
    for (ui::TouchArea* area : locked) area->SetEnabled(false);
    SetActive(m_ObjectSkip, skipShown);
    SetTouch(m_BoxColliderFixed, true);
    if (!target)
      host::log::Warn("tutorial: no widget of the {} screen under ({}, {})", host::json::EnumName(m_Type), step.TARGET.X,
                      step.TARGET.Y);
    else if (target != m_TargetObject)
      Lift(*target);
  }
  // A step that waits for the action leaves the touch to the lifted widget.
  SetTouch(m_BoxCollider, !WaitsForAction(step));
}

void UITutorial::ShowHand(const TutorialData& step) {
  const std::optional<float> rotation = tutorial::HandRotation(step.MOUSE.DIRECTION);
  SetActive(m_Mouse, rotation.has_value());
  if (!rotation || !m_Mouse) return;
  Place(m_Mouse, step.MOUSE.X, step.MOUSE.Y);
  if (m_SpriteMouse) m_SpriteMouse->sceneObject().transform().SetLocalRotation({0, 0, *rotation});
}

void UITutorial::ShowImage(const TutorialData& step) {
  if (!m_SpriteImage) return;
  host::SceneObject& image = m_SpriteImage->sceneObject();
  image.SetActive(!step.IMAGE.IMAGE_NAME.empty());
  if (step.IMAGE.IMAGE_NAME.empty()) return;
  m_SpriteImage->SetSpriteName(step.IMAGE.IMAGE_NAME);
  m_SpriteImage->MakePixelPerfect();
  Place(&image, step.IMAGE.X, step.IMAGE.Y);
}

// The touchable widget of the explained screen under a design point. The point goes to the
// device screen through the screen fit and back to the UI surface, so it lands on the same
// widget on a screen of any shape.
host::SceneObject* UITutorial::FindTarget(host::Vec2 design) const {
  ui::Canvas* canvas = ui::Canvas::Main();
  if (!canvas) return nullptr;
  const GameManager& game = GameManager::Instance();
  const host::Vec2 pixel = tutorial::DesignToScreen(design, game.DeviceScreenSize(), game.GameScreenSize(), game.Ratio());
  const ui::TouchArea* area = canvas->HitTest(game.ScreenToUIPosition(pixel));
  if (!area) return nullptr;
  host::SceneObject& hit = area->sceneObject();
  // Under the overlay only the widget lifted already counts.
  if (IsBelow(&hit, &sceneObject())) return &hit == m_TargetObject ? m_TargetObject : nullptr;
  if (tutorial::ScreenOf(m_Type).empty()) return &hit;
  for (const Farlane::SLayer* layer : ExplainedLayers(m_Type))
    if (IsBelow(&hit, &layer->sceneObject())) return &TouchedWidget(hit, layer->sceneObject());
  return nullptr;
}

// The widget draws above the dim where it stands now, under the overlay.
void UITutorial::Lift(host::SceneObject& target) {
  PutBack();
  if (!m_ObjectLift) return;
  m_TargetObject = &target;
  m_TransParentTargetObject = target.parent();
  m_TargetLocalPosition = target.transform().localPosition();
  const host::Vec3 world = target.transform().position();
  std::vector<ui::TouchArea*> areas;
  target.GetComponentsInChildren<ui::TouchArea>(areas, true);
  for (ui::TouchArea* area : areas) {
    m_LiftedTouches.push_back({area, area->m_Handler, area->onClick, area->enabled()});
    // Lifted, it takes the touch even while its screen's lock keeps its other buttons still.
    area->SetEnabled(true);
    area->onClick = [widget = &area->sceneObject(), parent = m_TransParentTargetObject,
                     handler = std::exchange(area->m_Handler, {})] {
      // The handler may put the widget back, which replaces this callable: work on copies.
      host::SceneObject* const own = widget;
      host::SceneObject* const screen = parent;
      const std::string method = handler;
      CallHandler(*own, screen, method);
    };
  }
  target.SetParent(m_ObjectLift);
  target.transform().SetPosition(world);
  if (m_SpriteSpot && !areas.empty()) {
    const host::Vec2 size = areas.front()->size();
    m_SpriteSpot->SetSize(size.x + 2 * m_SpotMargin, size.y + 2 * m_SpotMargin);
    m_SpriteSpot->sceneObject().transform().SetPosition(areas.front()->sceneObject().transform().position());
    m_SpriteSpot->sceneObject().SetActive(true);
  }
}

void UITutorial::PutBack() {
  host::SceneObject* target = std::exchange(m_TargetObject, nullptr);
  host::SceneObject* parent = std::exchange(m_TransParentTargetObject, nullptr);
  if (!target) return;
  for (LiftedTouch& lifted : m_LiftedTouches) {
    lifted.area->m_Handler = std::move(lifted.handler);
    lifted.area->onClick = std::move(lifted.onClick);
    lifted.area->SetEnabled(lifted.enabled);
  }
  m_LiftedTouches.clear();
  if (m_SpriteSpot) m_SpriteSpot->sceneObject().SetActive(false);
  if (!parent || !InScene(parent)) {
    // Its screen closed while the widget was lifted: it goes the way of its screen.
    target->Destroy();
    return;
  }
  target->SetParent(parent);
  target->transform().SetLocalPosition(m_TargetLocalPosition);
  SetTouch(m_BoxCollider, true);
}

// --- Moving on ---

void UITutorial::OnClickScreen() {
  const TutorialData* step = CurrentStep();
  if (!step) return;
  if (WaitsForAction(*step)) {
    SetTouch(m_BoxCollider, false);
    return;
  }
  PlayEffect("CHOICE_a");
  PutBack();
  ++m_Index;
  ShowStep(m_Index);
}

void UITutorial::OnClickSkip() {
  PlayEffect("CANCEL");
  Record(Skip());
}

// Sends the record; a touch while the server is asked does nothing, and after a failure (its
// pop-up shown) the same touch asks again.
void UITutorial::Record(host::Routine routine) {
  if (m_Recording && NetworkManager::Instance().LoadingCount() > 0) return;
  if (m_Recording) StopRoutine(m_Recording);
  m_Recording = StartRoutine(std::move(routine));
}

host::Routine UITutorial::Finish() {
  const kTUTORIAL kind = m_Type;
  host::Answer<> recorded;
  NetworkManager::Instance().ReqTutorialUpdate(static_cast<int>(kind), recorded.Callback());
  co_await recorded;
  m_Recording = 0;
  if (kind == kTUTORIAL::Critical) {
    EpisodeManager& episodes = EpisodeManager::Instance();
    if (const DirectionSEQData* episode = episodes.GetEpisodeData(EpisodeManager::kCRITICAL_TUTORIAL_EPISODE))
      episodes.PlayEpisode(*episode);
    else
      host::log::Error("tutorial: the episode table has no episode {}", EpisodeManager::kCRITICAL_TUTORIAL_EPISODE);
  }
  GameManager::Instance().Pop<UITutorial>();
}

host::Routine UITutorial::Skip() {
  host::Answer<> recorded;
  NetworkManager::Instance().ReqTutorialSkip(recorded.Callback());
  co_await recorded;
  m_Recording = 0;
  PutBack();
  GameManager::Instance().Pop<UITutorial>();
}

// --- The explained screen's lock ---

void UITutorial::Lock(kTUTORIAL kind) {
  if (m_LockedKind == kind) return;
  Unlock();
  m_LockedKind = kind;
  if (tutorial::ScreenOf(kind) == "UILobby") {
    if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->SetTutorialLock(true);
  } else if (Farlane::SLayer* screen = ScreenLayer(kind)) {
    screen->Notify({kLOCK_NOTIFY, 0});
  }
}

void UITutorial::Unlock() {
  const std::optional<kTUTORIAL> kind = std::exchange(m_LockedKind, std::nullopt);
  if (!kind) return;
  if (tutorial::ScreenOf(*kind) == "UILobby") {
    if (UILobby* lobby = GameManager::Instance().GetObject<UILobby>()) lobby->SetTutorialLock(false);
  } else if (Farlane::SLayer* screen = ScreenLayer(*kind)) {
    screen->Notify({kLOCK_NOTIFY, 0});
  }
}

void UITutorial::DisposeObject() {
  PutBack();
  m_List.clear();
  if (m_HasKind && m_Type == kTUTORIAL::Hotel) GameManager::Instance().Pop<UICharacterPopup>();
  Unlock();
  if (m_HasKind && m_Type == kTUTORIAL::Lobby) {
    EventManager::Instance().UserLoginStep("tutorial_end");
    // The lobby's tutorial leads into the shop once it is recorded.
    UILobby* lobby = GameManager::Instance().GetObject<UILobby>();
    if (lobby && TutorialManager::IsTutorialFinished(kTUTORIAL::Lobby)) lobby->PushShopOrTutorial();
  }
  m_HasKind = false;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UITutorial)
