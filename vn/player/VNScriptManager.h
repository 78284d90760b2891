#pragma once
// The script player as a scene-bound singleton: the stage layers it drives are registered here by
// their class, and the scene object's frame ticks, focus changes and restart reach the player
// through it. What the player does is ScriptPlayer's. The game's player derives from
// VNScriptManager<itself> and fills in the hooks.
#include <string_view>

#include "framework/GameManager.h"
#include "framework/Singleton.h"
#include "host/Log.h"
#include "vn/player/ScriptPlayer.h"

namespace Farlane {

template <class T>
class VNScriptManager : public SingletonSceneObject<T>, public ScriptPlayer {
 public:
  // Stage layers: pushed on the layer stack from their template (kept if already there).
  template <class L>
  void OnBackgroundEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Background, path, ignoreEmptyData);
  }
  template <class L>
  void OnCharacterEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Character, path, ignoreEmptyData);
  }
  template <class L>
  void OnCutScene(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_CutScene, path, ignoreEmptyData);
  }
  template <class L>
  void OnScreenEffectEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_ScreenEffect, path, ignoreEmptyData);
  }
  template <class L>
  void OnSelectEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Select, path, ignoreEmptyData);
  }
  template <class L>
  void OnTalkEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_TalkBox, path, ignoreEmptyData);
  }
  template <class L>
  void OnScriptEvent(std::string_view path, bool ignoreEmptyData) {
    Register<L>(m_Script, path, ignoreEmptyData);
  }
  template <class L>
  void OnDebug(std::string_view path) {
    L* layer = PushLayer<L>(path);
    m_Debug.Set(layer);
  }

  // The restart: the stage layers leave the layer stack, the content is forgotten, the
  // singleton goes.
  void DisposeObject() override {
    DisposePlayer();
    SingletonSceneObject<T>::DisposeObject();
  }
  void OnDestroy() override {
    WithdrawCurrent();
    SingletonSceneObject<T>::OnDestroy();
  }
  // Hides every stage layer; the player itself stays active.
  void Hide() override { HideStage(); }

  void OnUpdate(float /*dt*/) override { Tick(); }
  void OnApplicationFocus(bool hasFocus) override { UpdateApplicationFocus(hasFocus); }

 private:
  template <class L>
  L* PushLayer(std::string_view path) {
    GameManager& game = GameManager::Instance();
    game.Push<L>(path);
    L* layer = game.GetObject<L>();
    if (!layer) host::log::Error("script player: stage layer {} from '{}' is missing", TypeName<L>(), path);
    return layer;
  }
  template <class L>
  void Register(StageLayerSlot<UIBaseVNLayer>& slot, std::string_view path, bool ignoreEmptyData) {
    L* layer = PushLayer<L>(path);
    slot.Set(layer);
    if (layer) layer->SetIgnoreEmptyData(ignoreEmptyData);
  }
};

}  // namespace Farlane
