#pragma once
// The title screen and the owner of the start flow: the client's version against the server's,
// the content bundles (prompt, download and load with a progress display), the texts and the
// managers, the sign-in (automatic when it can, else a panel of buttons) and the touch that
// opens the lobby. It stays on the stack, hidden, under the lobby; signing out, a progress
// reset and a final ending come back to it, and a language change makes a new one.
#include <boost/describe.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BundleManager.h"
#include "data/Enumerations.h"
#include "data/ServerData.h"
#include "framework/Event.h"
#include "framework/SLayer.h"
#include "host/Routine.h"
#include "vn/StageInterfaces.h"

namespace ui {
class Grid;
class Label;
class Sprite;
class Texture;
}  // namespace ui

class UITitle : public Farlane::SLayer {
 public:
  enum class kNOTIFY {
    SignInSuccess = 0,
    SignInFailure = 1,
    SignOut = 2,
    EpisodeReset = 3,
    CheckValidClient = 4,
    FinishValidClient = 5,
    EndingClear = 6,
    CheckTAC = 7,
    EventDisable = 8,
    LanguageChange = 9,
    FinishPrologue = 10
  };
  BOOST_DESCRIBE_NESTED_ENUM(kNOTIFY, SignInSuccess, SignInFailure, SignOut, EpisodeReset, CheckValidClient, FinishValidClient,
                             EndingClear, CheckTAC, EventDisable, LanguageChange, FinishPrologue)

  // Where the flow stands; what the player sees follows from it.
  enum class kSTATE {
    Created,
    CheckingClient,
    BundleCheck,
    DownloadPrompt,
    Downloading,
    SigningIn,
    SignInPanel,
    Ready,
    LobbyOpen,
    Stopped  // a pop-up whose only way on is to quit, or the store page
  };

  static constexpr float kPROGRESS_BAR_WIDTH = 650;
  static constexpr const char* kBUNDLE_DATA_FILE = "BundleData.json";
  // The content root when no setting names one: the backend's own content path.
  static constexpr const char* kCONTENT_PATH = "/silverorchid/cdn/";

  void Initialization() override;
  void Notify(const Farlane::NotifyValue& value) override;
  void Show() override;
  void Hide() override;
  void OnEscapeEvent() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;
  void DisposeObject() override;

  void OnTouchLoginWithGoogle();
  void OnTouchLoginWithFacebook();
  void OnTouchLoginWithTwitter();
  void OnTouchLoginWithGeust();
  void OnTouchLoginWithGameCenter();
  void OnTouchLoginApple();
  void OnClickTouchStart();

  kSTATE State() const { return m_State; }
  int CheckValidClientCount() const { return m_CheckValidClientCount; }
  float BlurDistance() const { return m_BlurDistance; }
  const std::string& PortraitPath(int slot) const;
  // The content root: the setting "content.url", else the backend's address with kCONTENT_PATH.
  static std::string ContentRoot();

  host::SceneObject* m_ObjectTitleGUI = nullptr;
  host::SceneObject* m_ObjectLogoKorean = nullptr;
  host::SceneObject* m_ObjectBundleGUI = nullptr;
  ui::Sprite* m_SpriteCurrentProgressBar = nullptr;
  ui::Label* m_LabelBundleCount = nullptr;
  host::SceneObject* m_RootOfButtons = nullptr;
  ui::Grid* m_GridLoginPopUp = nullptr;
  host::SceneObject* m_RootOfGoogleButton = nullptr;
  host::SceneObject* m_RootOfAppleButton = nullptr;
  host::SceneObject* m_RootOfGameCenterButton = nullptr;
  host::SceneObject* m_ObjectTouchStart = nullptr;
  std::vector<ui::Texture*> m_ArrayCharacter;
  // The chip and its blurred copy; the sweep cross-fades the copy over it.
  ui::Texture* m_ChipTexture = nullptr;
  ui::Texture* m_ChipTextureBlurred = nullptr;
  float m_MaxBlurDistance = 0.015f;
  float m_BlurEffectDuration = 2;

  BOOST_DESCRIBE_CLASS(UITitle, (),
                       (OnTouchLoginWithGoogle, OnTouchLoginWithFacebook, OnTouchLoginWithTwitter, OnTouchLoginWithGeust,
                        OnTouchLoginWithGameCenter, OnTouchLoginApple, OnClickTouchStart),
                       (),
                       (m_ObjectTitleGUI, m_ObjectLogoKorean, m_ObjectBundleGUI, m_SpriteCurrentProgressBar, m_LabelBundleCount,
                        m_RootOfButtons, m_GridLoginPopUp, m_RootOfGoogleButton, m_RootOfAppleButton, m_RootOfGameCenterButton,
                        m_ObjectTouchStart, m_ArrayCharacter, m_ChipTexture, m_ChipTextureBlurred, m_MaxBlurDistance,
                        m_BlurEffectDuration))

 private:
  void CheckValidClient();
  host::Routine CheckClient();
  void BundleCheck(int bundleVersion);
  void OnBundleResult(BundleManager::kRESULT_TYPE result);
  void ShowDownloadPrompt();
  void StartDownload();
  void OnDownloadProgress(float fraction);
  void OnLoadProgress(float fraction);
  host::Routine WatchResourceLoad();
  void EndBundleCheck();
  void ResourceSetUp();
  void FinishValidClient();
  void ResetSignInButtons();
  void SignIn(kLOGIN_TYPE type);
  void OnTouchSignInButton(kLOGIN_TYPE type);
  void OnSignInSuccess();
  void OnSignInFailure();
  void OpenLobby();
  void ResetScreens();
  void OnSignOut();
  void OnEpisodeReset();
  void OnEndingClear();
  void OnLanguageChange();
  void OnFinishPrologue();
  void SetPortraitsOff();
  void LightClearedPortraits();
  void SetPortrait(int slot, int charCode, bool lit);
  void ShowTouchStart(bool show);
  void ShowSignInPanel(bool show);
  void HookLoadingIndicator();
  void UnhookLoadingIndicator();
  void ShowCounter(int current, int total, float fraction);
  // A pop-up whose one button quits the game.
  void ShowFatal(int localText);
  host::Routine AskForUpdate();

  // Calls that answer on a later frame check this first: the title may be gone by then.
  template <class F>
  auto WhileAlive(F f) {
    return [alive = std::weak_ptr<bool>(m_Alive), f = std::move(f)](auto&&... args) {
      if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }

  kSTATE m_State = kSTATE::Created;
  int m_CheckValidClientCount = 0;
  ServerData m_ServerData;
  VERSION_DATA m_versionData;
  Farlane::kRESOURCE_PATH m_ResourcePath = Farlane::kRESOURCE_PATH::Bundle;
  int m_BundleTotalCount = 0;
  int m_BundleCurrentCount = 0;
  int m_BundleDownloadCount = 0;
  int m_BundleLoadCount = 0;
  bool m_ResourceLoadRoutine = false;  // the watcher runs
  float m_BlurEffectTime = 0;
  bool m_IsBlurEffectTurnUp = false;
  float m_BlurDistance = 0;
  std::vector<std::string> m_PortraitPaths = std::vector<std::string>(4);
  std::vector<std::function<void()>> m_LoadingHooks;  // each takes one subscription back
  Farlane::Event<>::Token m_SignInToken = 0;
  Farlane::Event<>::Token m_DropToken = 0;
  std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};
