#include "framework/GameManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/CommonLayers.h"
#include "framework/PoolManager.h"
#include "host/ComponentRegistry.h"
#include "ui/Template.h"
#include "unit/framework/FrameFixture.h"

namespace {

using Farlane::GameManager;
using Farlane::SLayer;
using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// A second kind of pooled pop-up beside the common one.
class ProbePopUp : public Farlane::PooledPopUp<ProbePopUp> {};
HOST_COMPONENT(ProbePopUp)

// What happened to the probe layers, in order ("LayerA init"); kept outside the layers so it
// can be read after they are gone.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}
// Run by a probe layer of the named class after it records a notification.
std::map<std::string, std::function<void()>, std::less<>>& NotifyHandlers() {
  // std::less<> compares keys with other string types directly, so a lookup needs no temporary
  // std::string.
  static std::map<std::string, std::function<void()>, std::less<>> handlers;
  return handlers;
}

// Names other screens' notifications use; the numbers differ from the probes' own.
enum class SenderNotify { Close = 0, Dismiss = 1 };
BOOST_DESCRIBE_ENUM(SenderNotify, Close, Dismiss)

class ProbeLayer : public SLayer {
 public:
  // The numbers clash with SenderNotify on purpose of the tests: its Close is 0, which is Open
  // here, while Close is 9 here. Matching by number would therefore report Open where matching by
  // name reports Close.
  enum class kNOTIFY { Open = 0, Refresh = 7, Close = 9 };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, Open, Refresh, Close)

  void Initialization() override {
    SLayer::Initialization();
    // The flags come from fields so that a template can change them. That works because the
    // template's values are already in the fields when Initialization runs.
    SetIsTopCheckable(m_TopCheckable);
    SetIsEscapeEvent(m_EscapeEvent);
    Record("init");
  }
  void Notify(const Farlane::NotifyValue& value) override {
    // The result is empty when the sent value has no counterpart in kNOTIFY. Such a notification
    // is neither recorded nor passed to a handler.
    const std::optional<kNOTIFY> member = value.As<kNOTIFY>();
    if (!member) return;
    Record(fmt::format("notify {}", host::json::EnumName(*member)));
    // The handler runs after the record, so its own effects, such as disposing another layer, come
    // later in the journal. It may push and pop layers.
    if (auto it = NotifyHandlers().find(ClassName()); it != NotifyHandlers().end()) it->second();
  }
  void DisposeObject() override {
    // Recorded before the base class runs, so this entry precedes whatever the base disposal sets
    // off.
    Record("dispose");
    SLayer::DisposeObject();
  }
  void OnEscapeEvent() override { Record("escape"); }

  bool m_TopCheckable = true;
  bool m_EscapeEvent = true;

  // Describing the two fields makes them reachable by name, which is how a template entry such as
  // "m_TopCheckable": false gets to them.
  BOOST_DESCRIBE_CLASS(ProbeLayer, (), (), (), (m_TopCheckable, m_EscapeEvent))

 private:
  void Record(std::string_view what) { Journal().push_back(fmt::format("{} {}", ClassName(), what)); }
};

// The manager registers one layer per class, so every layer that is to be on the stack at the same
// time needs a class of its own. The probe classes add only a name, which ClassName() puts into
// the journal.
class LayerA : public ProbeLayer {
  BOOST_DESCRIBE_CLASS(LayerA, (ProbeLayer), (), (), ())
};
class LayerB : public ProbeLayer {
  BOOST_DESCRIBE_CLASS(LayerB, (ProbeLayer), (), (), ())
};
class LayerC : public ProbeLayer {
  BOOST_DESCRIBE_CLASS(LayerC, (ProbeLayer), (), (), ())
};
class LayerD : public ProbeLayer {
  BOOST_DESCRIBE_CLASS(LayerD, (ProbeLayer), (), (), ())
};
class LayerE : public ProbeLayer {
  BOOST_DESCRIBE_CLASS(LayerE, (ProbeLayer), (), (), ())
};
// A template names its components by text, so each probe class has to be registered. The fixture's
// Push reads the same registration to get the name for a class.
HOST_COMPONENT(LayerA)
HOST_COMPONENT(LayerB)
HOST_COMPONENT(LayerC)
HOST_COMPONENT(LayerD)
HOST_COMPONENT(LayerE)

class LayerStackFixture : public frametest::FrameFixture {
 protected:
  // The member game is initialised before this body runs, so anything journalled while the game
  // starts is dropped as well.
  LayerStackFixture() {
    Journal().clear();
    NotifyHandlers().clear();
  }
  // Handlers capture a test's locals by reference, and those are gone by now. They are dropped
  // before the base fixture is taken down.
  ~LayerStackFixture() override { NotifyHandlers().clear(); }

  // T must be registered with HOST_COMPONENT, because the result of Find is used without a null
  // check. A failed ASSERT_TRUE leaves only this helper, not the test that called it.
  template <class T>
  void Push(int depth, std::function<void()> disposeCallback = {}, boost::json::object fields = {}) {
    game.Push<T>(PutLayerTemplate(host::ComponentRegistry::Find(typeid(T))->name, depth, std::move(fields)),
                 std::move(disposeCallback));
    ASSERT_TRUE(game.HasKey<T>());
  }
  // The registered layers' class names in registry order.
  std::vector<std::string> RegistryOrder() const {
    std::vector<std::string> names;
    for (auto& [type, layer] : game.Layers()) names.emplace_back(layer->ClassName());
    return names;
  }
  std::string TopName() const {
    const SLayer* top = game.GetTopLayer();
    return top ? std::string(top->ClassName()) : "none";
  }
  void PressBack() {
    // The flag is set first because the frame run after it is what carries the key to the game.
    world.input().backDown = true;
    RunFrames(1);
  }

  GameManager& game = InitGame();
};

// An empty subclass gives these tests a suite name of their own while they share the fixture.
class LayerStack : public LayerStackFixture {};

TEST_F(LayerStack, PushingARegisteredClassAgainKeepsTheFirstInstanceAndItsDisposeCallback) {
  int firstDisposed = 0, secondDisposed = 0;
  Push<LayerA>(10, [&] { ++firstDisposed; });
  LayerA* first = game.GetObject<LayerA>();
  // The second template asks for depth 20. The layer still reports 10 below, so nothing of the
  // second push reached the first instance.
  game.Push<LayerA>(PutLayerTemplate("LayerA", 20), [&] { ++secondDisposed; });

  EXPECT_EQ(game.GetObject<LayerA>(), first);
  EXPECT_EQ(first->Depth(), 10);
  EXPECT_EQ(CountLive<LayerA>(), 1u);
  EXPECT_THAT(Journal(), ElementsAre("LayerA init")) << "not initialised again";

  game.Pop<LayerA>();
  EXPECT_EQ(firstDisposed, 1);
  EXPECT_EQ(secondDisposed, 0);
}

TEST_F(LayerStack, PopDisposesOnceUnregistersAndDestroysTheLayer) {
  int disposed = 0;
  Push<LayerA>(10, [&] { ++disposed; });
  Push<LayerB>(20);
  // Fetched before the pop, since the manager can no longer find the layer afterwards.
  host::SceneObject* object = &game.GetObject<LayerA>()->sceneObject();

  game.Pop<LayerA>();
  EXPECT_EQ(disposed, 1);
  EXPECT_FALSE(game.HasKey<LayerA>());
  // No frame has run since the pop: the scene object counts as destroyed at once, while the
  // pointer to it can still be read.
  EXPECT_TRUE(object->destroyed());
  EXPECT_THAT(RegistryOrder(), ElementsAre("LayerB"));

  // A second pop, a clear and a frame each give the layer another chance to be disposed. The
  // counter and the journal must both stay at one.
  game.Pop<LayerA>();
  game.Clear([] {});
  RunFrames(1);
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "LayerA dispose"), 1);
  EXPECT_EQ(CountLive<LayerA>(), 0u);
}

TEST_F(LayerStack, TheDisposeCallbackRunsOnceHoweverOftenTheLayerIsDisposed) {
  int disposed = 0;
  Push<LayerA>(10, [&] { ++disposed; });
  // Disposes the layer directly, without going through the manager, and then lets the pop follow.
  // The callback belongs to the first disposal, so the count stays at 1.
  game.GetObject<LayerA>()->DisposeObject();
  game.Pop<LayerA>();
  EXPECT_EQ(disposed, 1);
}

TEST_F(LayerStack, CallsNamingAnUnregisteredClassDoNothing) {
  Push<LayerA>(10);
  SLayer* a = game.GetObject<LayerA>();

  game.Pop<LayerB>();
  game.Notify<LayerB>(LayerB::kNOTIFY::Close);
  game.Hide<LayerB>();
  game.Show<LayerB>();
  // After a failed TryGetObject the pointer is null, so a caller can test either the return value
  // or the pointer.
  LayerB* b = nullptr;
  EXPECT_FALSE(game.TryGetObject(b));
  EXPECT_EQ(b, nullptr);

  EXPECT_THAT(RegistryOrder(), ElementsAre("LayerA"));
  EXPECT_TRUE(a->sceneObject().activeSelf());
  EXPECT_THAT(Journal(), ElementsAre("LayerA init"));
}

TEST_F(LayerStack, APushThatFindsNoLayerLeavesTheRegistryAndTheSceneAsTheyWere) {
  Push<LayerC>(10);
  // This template is valid but holds only a Panel, so an object can be built from it and yet no
  // layer is found on it.
  PutResource("Layers/PanelOnly.json", boost::json::parse(R"({"components": [{"type": "Panel", "m_Depth": 5}]})"));
  const std::string otherLayer = PutLayerTemplate("LayerB", 5);
  // Counted once LayerC is in place, so an object left behind by a failed push shows up as one
  // child too many.
  const std::size_t childrenBefore = uiRoot()->children().size();

  // Three ways to fail: no such template, a template without a layer, and a template whose layer
  // is LayerB although LayerA is asked for.
  for (const std::string& path : {std::string("Layers/NoSuchTemplate"), std::string("Layers/PanelOnly"), otherLayer}) {
    int disposed = 0;
    game.Push<LayerA>(path, [&] { ++disposed; });
    EXPECT_FALSE(game.HasKey<LayerA>()) << path;
    EXPECT_THAT(RegistryOrder(), ElementsAre("LayerC")) << path;
    EXPECT_EQ(uiRoot()->children().size(), childrenBefore) << path;
    EXPECT_EQ(CountLive<LayerA>() + CountLive<LayerB>(), 0u) << path;
    // No layer came into being, so there is nothing to dispose and the callback is dropped without
    // being run.
    EXPECT_EQ(disposed, 0) << path;
  }
  EXPECT_THAT(Journal(), ElementsAre("LayerC init"));
}

TEST_F(LayerStack, NotifyReachesOnlyTheNamedLayer) {
  Push<LayerA>(10);
  Push<LayerB>(20);
  Journal().clear();

  game.Notify<LayerA>(LayerA::kNOTIFY::Refresh);
  game.Notify<LayerC>(LayerC::kNOTIFY::Refresh);
  EXPECT_THAT(Journal(), ElementsAre("LayerA notify Refresh"));
}

TEST_F(LayerStack, NotificationsArriveByMemberNameNotByNumber) {
  Push<LayerA>(10);
  Push<LayerB>(20);
  Journal().clear();
  frametest::LogCapture log;

  // SenderNotify::Close is 0, the number of the receivers' Open.
  game.NotifyAll(SenderNotify::Close);
  EXPECT_THAT(Journal(), ElementsAre("LayerA notify Close", "LayerB notify Close"));

  Journal().clear();
  // The receivers have no member called Dismiss, although their enum and the sender's overlap in
  // number. No probe records anything, and the unmatched name is reported as an error.
  game.NotifyAll(SenderNotify::Dismiss);
  EXPECT_TRUE(Journal().empty());
  EXPECT_TRUE(log.Has(spdlog::level::err, {"Dismiss"})) << log.Dump();
}

TEST_F(LayerStack, NotifyAllWalksASnapshotWhileHandlersPopAndPush) {
  Push<LayerA>(10);
  Push<LayerB>(20);
  Push<LayerC>(30);
  const std::string pathOfD = PutLayerTemplate("LayerD", 40);
  // Changes the registry in the middle of the walk: LayerB goes before its turn comes, and LayerD
  // takes the slot it leaves.
  NotifyHandlers()["LayerA"] = [&] {
    game.Pop<LayerB>();
    game.Push<LayerD>(pathOfD);
  };
  Journal().clear();

  game.NotifyAll(LayerA::kNOTIFY::Refresh);

  // The handler's dispose and init entries are mixed in with the notifications, so single entries
  // are looked for instead of the whole list.
  EXPECT_THAT(Journal(), Contains("LayerA notify Refresh"));
  EXPECT_THAT(Journal(), Contains("LayerB dispose"));
  // Being in the snapshot is not enough: a layer popped before its turn is passed over.
  EXPECT_THAT(Journal(), Not(Contains("LayerB notify Refresh")));
  EXPECT_THAT(Journal(), Contains("LayerC notify Refresh"));
  EXPECT_THAT(RegistryOrder(), ElementsAre("LayerA", "LayerD", "LayerC"));
}

TEST_F(LayerStack, ClearDisposesEveryLayerAndOpenPopUpThenRunsTheCallbackOnAnEmptyStack) {
  std::vector<std::string> disposeCallbacks;
  Push<LayerA>(10, [&] { disposeCallbacks.push_back("A"); });
  Push<LayerB>(20, [&] { disposeCallbacks.push_back("B"); });
  // Built straight from the template instead of through Push, so the manager knows it only as a
  // pop-up and it is not in the registry.
  host::SceneObject* popupObject = ui::Templates::Instantiate(PutLayerTemplate("LayerE", 100), uiRoot());
  ASSERT_NE(popupObject, nullptr);
  game.AddPopup(popupObject->GetComponent<LayerE>());
  ASSERT_TRUE(game.HasPopUp());

  bool calledOnEmptyStack = false;
  // The state is read inside the callback, because a check after Clear returns could not tell
  // whether the stack was already empty when the callback ran.
  game.Clear([&] { calledOnEmptyStack = game.Layers().empty() && !game.HasPopUp() && !game.TopLayer(); });

  EXPECT_TRUE(calledOnEmptyStack);
  EXPECT_THAT(disposeCallbacks, ElementsAre("A", "B"));
  EXPECT_THAT(Journal(), Contains("LayerE dispose"));
  EXPECT_EQ(game.PopupCount(), 0u);
  // A pop-up still queued after the clear would receive this press. The press also runs a frame
  // before the live layers are counted.
  PressBack();
  EXPECT_THAT(Journal(), Not(Contains("LayerE escape")));
  EXPECT_EQ(CountLive<LayerA>() + CountLive<LayerB>(), 0u);
}

TEST_F(LayerStack, ClearLeavesNoLayerBehindWhenDisposeCallbacksPopOrPush) {
  int disposedB = 0;
  const std::string pathOfD = PutLayerTemplate("LayerD", 40);
  // LayerA's callback pops LayerB while Clear is still at work, so LayerB could be met twice;
  // disposedB has to end at 1. LayerC's callback pushes a new layer in the same situation, which
  // is refused with a warning naming LayerD.
  Push<LayerA>(10, [&] { game.Pop<LayerB>(); });
  Push<LayerB>(20, [&] { ++disposedB; });
  Push<LayerC>(30, [&] { game.Push<LayerD>(pathOfD); });

  frametest::LogCapture log;
  game.Clear([] {});
  RunFrames(1);

  EXPECT_TRUE(log.Has(spdlog::level::warn, {"LayerD"})) << log.Dump();
  EXPECT_EQ(disposedB, 1);
  EXPECT_TRUE(game.Layers().empty());
  EXPECT_EQ(CountLive<ProbeLayer>(), 0u) << "a layer pushed while clearing stays on screen unregistered";
  // The same push succeeds once Clear has finished, so the refusal lasts only as long as the
  // clearing.
  game.Push<LayerD>(pathOfD);
  EXPECT_EQ(CountLive<LayerD>(), 1u);
}

class TopLayer : public LayerStackFixture {};

TEST_F(TopLayer, ShowAndHideMoveTheTopLayer) {
  Push<LayerA>(10);
  Push<LayerB>(20);
  EXPECT_TRUE(game.IsTop<LayerB>());

  game.Hide<LayerB>();
  EXPECT_TRUE(game.IsTop<LayerA>());
  // IsTop and TopLayer are separate calls and have to agree after each change.
  EXPECT_EQ(game.TopLayer(), game.GetObject<LayerA>());
  EXPECT_FALSE(game.IsActive<LayerB>());

  game.Show<LayerB>();
  EXPECT_TRUE(game.IsTop<LayerB>());
  EXPECT_EQ(game.TopLayer(), game.GetObject<LayerB>());
}

TEST_F(TopLayer, HiddenAndUncheckableLayersAreNeverTopWhateverTheirDepth) {
  Push<LayerA>(5);
  Push<LayerB>(50);
  game.Hide<LayerB>();
  // Depths 50 and 90 both beat 5, but LayerB is hidden and LayerC is not checkable, which leaves
  // LayerA on top.
  Push<LayerC>(90, {}, {{"m_TopCheckable", false}});
  EXPECT_EQ(TopName(), "LayerA");

  game.Hide<LayerA>();
  EXPECT_EQ(TopName(), "none");
  EXPECT_EQ(game.TopLayer(), nullptr);
}

// Layers of equal depth: the one met first in registry order is on top. A class registered
// after a pop takes the slot freed last.
TEST_F(TopLayer, EqualDepthsGoToTheLayerFirstInRegistryOrder) {
  struct Case {
    std::vector<std::string> steps;  // "+A" pushes LayerA, "-A" pops it
    std::vector<std::string> order;
    std::string top;
  };
  // In the fourth case LayerA frees slot 0 and then LayerB frees slot 1. LayerD takes slot 1, the
  // one freed last, and LayerE takes slot 0, giving E, D, C. In the fifth case LayerC takes slot
  // 0, no free slot is left, and LayerD goes to the end, giving C, B, D.
  const std::vector<Case> cases = {
      {{"+A", "+B", "+C"}, {"LayerA", "LayerB", "LayerC"}, "LayerA"},
      {{"+A", "+B", "+C", "-A", "+D"}, {"LayerD", "LayerB", "LayerC"}, "LayerD"},
      {{"+A", "+B", "+C", "-B", "+D"}, {"LayerA", "LayerD", "LayerC"}, "LayerA"},
      {{"+A", "+B", "+C", "-A", "-B", "+D", "+E"}, {"LayerE", "LayerD", "LayerC"}, "LayerE"},
      {{"+A", "+B", "-A", "+C", "+D"}, {"LayerC", "LayerB", "LayerD"}, "LayerC"},
  };
  const std::map<char, std::function<void(bool)>> step = {
      {'A', [&](bool push) { push ? Push<LayerA>(10) : game.Pop<LayerA>(); }},
      {'B', [&](bool push) { push ? Push<LayerB>(10) : game.Pop<LayerB>(); }},
      {'C', [&](bool push) { push ? Push<LayerC>(10) : game.Pop<LayerC>(); }},
      {'D', [&](bool push) { push ? Push<LayerD>(10) : game.Pop<LayerD>(); }},
      {'E', [&](bool push) { push ? Push<LayerE>(10) : game.Pop<LayerE>(); }},
  };
  for (const Case& c : cases) {
    const std::string label = testing::PrintToString(c.steps);
    // Layers or freed slots left from the previous case would change the order, so every case
    // starts from an empty registry.
    game.Clear([] {});
    // The step "+A" becomes step.at('A')(true), a push, and "-A" passes false, a pop. All layers
    // get depth 10, so only the registry order can decide the top.
    for (const std::string& s : c.steps) step.at(s[1])(s[0] == '+');
    EXPECT_EQ(RegistryOrder(), c.order) << label;
    EXPECT_EQ(TopName(), c.top) << label;
  }
}

TEST_F(TopLayer, TheChangeEventFollowsTheTopButClearRaisesNone) {
  std::vector<std::string> changes;
  GameManager::OnChangeTopLayer.Add([&](SLayer* top) { changes.push_back(top ? std::string(top->ClassName()) : "none"); });

  Push<LayerA>(10);
  Push<LayerB>(20);
  Push<LayerC>(5);
  game.Hide<LayerB>();
  game.Show<LayerB>();
  game.Pop<LayerB>();
  EXPECT_THAT(changes, ElementsAre("LayerA", "LayerB", "LayerA", "LayerB", "LayerA"));

  game.Clear([] {});
  EXPECT_THAT(changes, ElementsAre("LayerA", "LayerB", "LayerA", "LayerB", "LayerA"));
  EXPECT_EQ(game.TopLayer(), nullptr);
}

// Pooled pop-ups queue for the back key while shown; a screen layer sits behind them.
class BackKey : public LayerStackFixture {
 protected:
  BackKey() {
    Farlane::PoolManager& pools = Farlane::PoolManager::Instance();
    PutResource("Popups/UIPopUp.json",
                boost::json::parse(R"({"components": [{"type": "Panel", "m_Depth": 100}, {"type": "UIPopUp"}]})"));
    PutResource("Popups/ProbePopUp.json",
                boost::json::parse(R"({"components": [{"type": "Panel", "m_Depth": 100}, {"type": "ProbePopUp"}]})"));
    pools.Create<Farlane::UIPopUp>("Popups/UIPopUp", 1);
    pools.Create<ProbePopUp>("Popups/ProbePopUp", 1);
  }
  template <class T>
  T* OpenPopUp() {
    T* popup = Farlane::PoolManager::Instance().Pop<T>();
    if (popup) popup->Show();
    return popup;
  }
  template <class T>
  bool IsIdleInPool(const Farlane::SObject* o) const {
    const Farlane::PoolObjects* pool = Farlane::PoolManager::Instance().Pool(typeid(T));
    return pool && pool->IsIdle(o) && !o->sceneObject().activeSelf();
  }
};

TEST_F(BackKey, GoesToTheOldestPopUpEvenWhenAScreenIsDeeper) {
  Push<LayerA>(500);
  auto* older = OpenPopUp<Farlane::UIPopUp>();
  auto* newer = OpenPopUp<ProbePopUp>();
  ASSERT_TRUE(older && newer);
  Journal().clear();

  PressBack();
  EXPECT_TRUE(IsIdleInPool<Farlane::UIPopUp>(older));
  EXPECT_EQ(game.OldestPopup(), newer);
  EXPECT_TRUE(Journal().empty());

  PressBack();
  EXPECT_TRUE(IsIdleInPool<ProbePopUp>(newer));
  EXPECT_FALSE(game.HasPopUp());
  EXPECT_TRUE(Journal().empty());

  PressBack();
  EXPECT_THAT(Journal(), ElementsAre("LayerA escape"));
}

TEST_F(BackKey, ATargetThatTakesNoBackKeyStopsIt) {
  Push<LayerA>(500);
  auto* older = OpenPopUp<Farlane::UIPopUp>();
  auto* newer = OpenPopUp<ProbePopUp>();
  ASSERT_TRUE(older && newer);
  older->SetIsEscapeEvent(false);
  Journal().clear();

  PressBack();
  EXPECT_TRUE(older->sceneObject().activeSelf());
  EXPECT_EQ(game.PopupCount(), 2u);
  EXPECT_EQ(game.OldestPopup(), older);
  EXPECT_TRUE(Journal().empty()) << "not passed to the screen behind";

  game.Clear([] {});
  Push<LayerB>(10, {}, {{"m_EscapeEvent", false}});
  Journal().clear();
  PressBack();
  EXPECT_TRUE(Journal().empty());
}

TEST_F(BackKey, WithoutATargetNothingHappens) {
  struct Case {
    std::string name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"nothing registered", [] {}},
      {"only a hidden layer",
       [&] {
         Push<LayerA>(10);
         game.Hide<LayerA>();
       }},
      {"only an uncheckable layer",
       [&] {
         Push<LayerA>(10, {}, {{"m_TopCheckable", false}});
       }},
  };
  for (const Case& c : cases) {
    game.Clear([] {});
    c.arrange();
    Journal().clear();
    PressBack();
    EXPECT_TRUE(Journal().empty()) << c.name;
  }
}

TEST_F(BackKey, ClosingTheNewerPopUpKeepsTheOlderOneAsTheTarget) {
  Push<LayerA>(500);
  auto* older = OpenPopUp<Farlane::UIPopUp>();
  auto* newer = OpenPopUp<ProbePopUp>();
  ASSERT_TRUE(older && newer);

  newer->DisposeObject();  // closed by its own button
  EXPECT_EQ(game.PopupCount(), 1u);
  EXPECT_EQ(game.OldestPopup(), older);

  Journal().clear();
  PressBack();
  EXPECT_TRUE(IsIdleInPool<Farlane::UIPopUp>(older));
  EXPECT_FALSE(game.HasPopUp());
  EXPECT_TRUE(Journal().empty());

  PressBack();
  EXPECT_THAT(Journal(), ElementsAre("LayerA escape"));
}

}  // namespace
