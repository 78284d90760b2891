#include "app/Initialization.h"

#include "content/BundleManager.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "data/Enumerations.h"
#include "framework/CommonLayers.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UIPopUp.h"
#include "framework/UIToast.h"
#include "framework/UITouchEffect.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Settings.h"
#include "platform/AdjustManager.h"
#include "platform/AndroidManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "platform/LocalPushManager.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/title/UITitle.h"
#include "story/EpisodeManager.h"

using namespace Farlane;

void Initialization::Awake() { FirstStage(); }

void Initialization::SetUpSound() {
  SoundManager& sound = SoundManager::Instance();
  sound.Initialization();
  // The tags have to be those BuildStartScene puts on its two audio objects.
  sound.SetAudioSourceForBGMTag(kTAG::AudioSourceForBGM);
  sound.SetAudioSourceForEffectTag(kTAG::AudioSourceForEffect);
  sound.m_BGMRootPath = "Sound/BGM/";
  sound.m_EffectRootPath = "Sound/SFX/";
}

void Initialization::FirstStage() {
  ResourceManager::Instance().Initialization(m_AssetBundleConstants.BundleTargetDirectory,
                                             m_AssetBundleConstants.m_ReleaseBundleType);
  SetUpSound();
  // The same 720x1280 design size that main gives the canvas; change both together.
  GameManager::Instance().Initialization(kTAG::UIRoot, 720, 1280);
  PoolManager::Instance().Initialization(kTAG::UIRoot);
  HostServicesInitializer::Instance().Initialization();
  TextManager::Instance().LoadLocalTextFile(Constants::kLOCAL_TEXT_PATH);
  DataManager::Instance().LoadDefaultResources();
  // Set before the check starts, so that it cannot overwrite the state ReadyToStart sets when the
  // answer comes.
  m_State = State::FirstStageDone;
  InitFirebase();
}

void Initialization::InitFirebase() {
  FirebaseManager::Instance().Initialization();
  // The answer comes on a frame tick (main thread) in both outcomes; the boot goes on either way
  // and the sign-in path reports a failed check.
  FirebaseManager::Instance().CheckAndFixDependenciesAsync([this](bool) { ReadyToStart(); });
}

void Initialization::ReadyToStart() {
  LocalPushManager::Instance().Initialization(Constants::kPACKAGE_ID);
  AndroidManager::Instance().Initialization();
  AdjustManager::Instance().Initialization();
  // The social app id is a platform setting ("social", "app_id").
  FacebookManager::Instance().Initialization({});

  PoolManager& pools = PoolManager::Instance();
  // These belong to the second stage because ReStart clears the pools and relies on ReadyToStart
  // to fill them again.
  pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
  pools.Create<UIFavorDirection>(Constants::kPREFAB_UI_FAVOR_DIRECTION, 1);
  pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  pools.Create<UIPopUp>(Constants::kPREFAB_UI_POPUP, 1);
  pools.Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
  pools.Create<UITouchEffect>(Constants::kPREFAB_UI_COMMON_TOUCH_EFFECT, 1);

  GameManager& game = GameManager::Instance();
  game.OnParticleEventOnTouch<UITouchEffect>();
  game.Push<UITitle>(Constants::kPREFAB_UI_TITLE);
  // The message is meant for the title just pushed, so the push has to come first.
  game.Notify<UITitle>(UITitle::kNOTIFY::CheckValidClient);
  // ReStart sets Restarted before it calls this method, and that state is to last; only a first
  // boot ends in SecondStageDone.
  if (m_State != State::Restarted) m_State = State::SecondStageDone;
}

void Initialization::ReStart() {
  GameManager::Instance().Clear([] {
    SoundManager::Instance().DisposeObject();
    PoolManager::Instance().Clear();
    BundleManager::Instance().DisposeObject();
    DataManager::Instance().DisposeObject();
    EpisodeManager::Instance().DisposeObject();
  });
  // A sound manager made anew would otherwise have no players and no folders.
  SetUpSound();
  m_State = State::Restarted;
  ReadyToStart();
}

HOST_COMPONENT(Initialization)
