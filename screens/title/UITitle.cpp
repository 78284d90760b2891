// The title's start flow, in the order it runs:
//   1. creation          5. watcher routine         9. touch to start
//   2. client check      6. end of the bundle check 10. back to the title
//   3. bundle check      7. sign-in step            11. language change, prologue
//   4. download start    8. sign-in result          12. portraits, blur, back key
#include "screens/title/UITitle.h"

#include <fmt/format.h>
#include <algorithm>
#include <boost/algorithm/string/replace.hpp>

#include "content/DownloadManager.h"
#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/CommonLayers.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "framework/PoolManager.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/TextManager.h"
#include "framework/UILoading.h"
#include "framework/UIPopUp.h"
#include "framework/UITouchEffect.h"
#include "framework/UtilManager.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Device.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/SceneObject.h"
#include "host/Settings.h"
#include "net/ActiveUserTracker.h"
#include "net/NetworkManager.h"
#include "platform/FirebaseManager.h"
#include "screens/character/UICharPopUp.h"
#include "screens/common/UIAssetDirection.h"
#include "screens/common/UIFavorDirection.h"
#include "screens/common/UITopbar.h"
#include "screens/title/TitleServices.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

using namespace Farlane;
using kRESULT_TYPE = BundleManager::kRESULT_TYPE;

namespace {

constexpr int kTEXT_SERVER_FAILED = 70034;
constexpr int kTEXT_UPDATE_REQUIRED = 73106;
constexpr int kTEXT_DOWNLOAD_PROMPT = 70003;
constexpr int kTEXT_BUNDLE_FAILED = 70004;
constexpr int kTEXT_BANNED = 73107;
constexpr int kTEXT_QUIT_PROMPT = 70020;
constexpr int kTEXT_SUPPORT_ADDRESS = 70006;
constexpr int kTEXT_SUPPORT_SUBJECT = 70007;
constexpr int kTEXT_SUPPORT_BODY = 70046;
constexpr int kTEXT_SUPPORT_USER = 70047;
constexpr int kTEXT_SUPPORT_LOGIN = 70048;
constexpr int kTEXT_SUPPORT_CONTENT = 70049;
constexpr int kBUNDLE_TEXT_ENDING = 10049;
constexpr int kSTYLE_CANCEL = 0;
constexpr int kSTYLE_CONFIRM = 1;
// Slot 0 holds the portrait of character code 2, so a slot is the code minus 2. With four entries
// in m_PortraitPaths, codes 2 to 5 have a portrait.
constexpr int kFIRST_PORTRAIT_CODE = 2;
constexpr std::string_view kPORTRAIT_FOLDER = "Textures/Title/";
constexpr std::string_view kSOUND_SIGN_IN = "CONFIRM_b";
constexpr std::string_view kSOUND_START = "CONFIRM_a";

// Popped in this order when the player comes back to the title.
constexpr std::string_view kSCREENS_TO_CLOSE[] = {"UIBottom",         "UIHotel",          "UILobby",    "UICloset",
                                                  "UILobbyDirection", "UIGameProgrssBar", "UIRoulette", "UIExplore",
                                                  "UIAttendance",     "UIProfilePopup",   "UIConfig",   "UIClicker"};

// Layers of other screens are closed by class name, so the title needs none of their headers.
void PopLayerNamed(std::string_view name) {
  GameManager& game = GameManager::Instance();
  if (SLayer* layer = game.FindByClassName(name)) game.Pop(layer);
}

using host::SetActive;

}  // namespace

// --- 1. Creation ---

void UITitle::Initialization() {
  SLayer::Initialization();
  const ConfigData& config = DataManager::Instance().GetConfigData();
  SoundManager& sound = SoundManager::Instance();
  sound.SetBGMVolume(config.BGM_VOLUMN);
  sound.SetEffectVolume(config.EFFECT_VOLUMN);
  sound.PlayBGM(kSOUND::Title);
  SetActive(m_ObjectLogoKorean, LocalizationSettings::Instance().IsCurrentLanguage(SystemLanguage::Korean));
  SetActive(m_ObjectTitleGUI, true);
  SetActive(m_ObjectBundleGUI, false);
  ShowSignInPanel(false);
  SetActive(m_RootOfGoogleButton, true);
  SetActive(m_RootOfGameCenterButton, false);
  ShowTouchStart(false);
  if (m_ChipTextureBlurred) m_ChipTextureBlurred->SetAlpha(0);

  // A sign-in result can arrive through this event or as a notification, and both end in the same
  // handlers. The tokens are kept because OnDestroy needs them to take the subscriptions off these
  // static events.
  m_SignInToken = NetworkManager::OnSignIn.Add(WhileAlive([this](NetworkManager::kSIGN_IN result) {
    result == NetworkManager::kSIGN_IN::SignInSuccess ? OnSignInSuccess() : OnSignInFailure();
  }));
  m_DropToken = NetworkManager::OnAccountDropped.Add(WhileAlive([this] { OnSignOut(); }));
}

void UITitle::Notify(const NotifyValue& value) {
  const std::optional<kNOTIFY> v = value.As<kNOTIFY>();
  if (!v) return;
  switch (*v) {
    case kNOTIFY::SignInSuccess: OnSignInSuccess(); break;
    case kNOTIFY::SignInFailure: OnSignInFailure(); break;
    case kNOTIFY::SignOut: OnSignOut(); break;
    case kNOTIFY::EpisodeReset: OnEpisodeReset(); break;
    case kNOTIFY::CheckValidClient:
      // Counts only the starts asked for by notification. The update pop-up's retry calls
      // CheckValidClient directly and leaves the count alone.
      ++m_CheckValidClientCount;
      CheckValidClient();
      break;
    case kNOTIFY::FinishValidClient: FinishValidClient(); break;
    case kNOTIFY::EndingClear: OnEndingClear(); break;
    case kNOTIFY::CheckTAC: break;  // the start asks for no terms consent
    case kNOTIFY::EventDisable: UnhookLoadingIndicator(); break;
    case kNOTIFY::LanguageChange: OnLanguageChange(); break;
    case kNOTIFY::FinishPrologue: OnFinishPrologue(); break;
  }
}

// --- 2. Client check ---

void UITitle::CheckValidClient() { StartRoutine(CheckClient()); }

// The server's data for this client: its version entry, then the bundle check of that version.
host::Routine UITitle::CheckClient() {
  host::log::Info("title: start flow begins");
  m_State = kSTATE::CheckingClient;
  host::Answer<bool> answered;
  NetworkManager::Instance().ReqGetServerData(answered.Callback());
  if (!co_await answered) {
    ShowFatal(kTEXT_SERVER_FAILED);
    co_return;
  }
  DataManager& data = DataManager::Instance();
  if (data.IsOldVersion()) {
    StartRoutine(AskForUpdate());
    co_return;
  }
  m_ServerData = *data.GetServerData();
  const std::vector<VERSION_DATA>& versions = m_ServerData.PLATFORM_DATA.VERSION;
  const auto entry = std::find_if(versions.begin(), versions.end(),
                                  [](const VERSION_DATA& v) { return v.VERSION_CODE == Constants::kVERSION_CODE; });
  if (entry == versions.end()) {
    // The server does not know this client at all: it can only go on as an update would.
    host::log::Error("title: the server's version list has no entry for version code {}", Constants::kVERSION_CODE);
    StartRoutine(AskForUpdate());
    co_return;
  }
  m_versionData = *entry;
  BundleCheck(m_versionData.BUNDLE_VERSION);
}

// The store's page for the update, then the client check again when the player comes back.
host::Routine UITitle::AskForUpdate() {
  m_State = kSTATE::Stopped;
  UIPopUp* popUp = UIPopUp::Take("title");
  if (!popUp) co_return;
  const std::string url =
      DataManager::Instance().GetServerData() ? DataManager::Instance().GetServerData()->PLATFORM_DATA.URL : "";
  // The page opens on the touch itself, as a browser wants; the check waits for the way back.
  host::Answer<> back;
  popUp->MainLocalText(kTEXT_UPDATE_REQUIRED);
  popUp->ButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, kSTYLE_CONFIRM,
                            [url, back = back.Callback()] { UtilManager::Instance().OpenURL(url, back); });
  popUp->DontEscapeEvent(true);
  popUp->Show();
  co_await back;
  CheckValidClient();
}

// --- 3. Bundle check ---

std::string UITitle::ContentRoot() {
  // An empty content.url counts as unset. Trailing slashes are stripped from the server address
  // because kCONTENT_PATH begins with one. With neither setting the result is empty, which
  // BundleCheck turns into a fatal pop-up for server bundles.
  host::Settings& settings = host::Settings::Main();
  if (std::optional<std::string> root = settings.GetString("content.url"); root && !root->empty()) return *root;
  std::string server = settings.GetString("net.server_url").value_or("");
  while (server.ends_with('/')) server.pop_back();
  return server.empty() ? std::string() : server + kCONTENT_PATH;
}

void UITitle::BundleCheck(int bundleVersion) {
  m_State = kSTATE::BundleCheck;
  BundleManager& bundles = BundleManager::Instance();
  // Without bundles the flow goes straight to EndBundleCheck. The server and local types both ask
  // for the bundle data file and continue in OnBundleResult, but only the server type needs a
  // content root.
  switch (ResourceManager::Instance().BundleType()) {
    case ResourceManager::kBUNDLE_TYPE::None:
      m_ResourcePath = Farlane::kRESOURCE_PATH::Resource;
      TitleServices::SetEpisodeResourcePath(m_ResourcePath);
      EndBundleCheck();
      return;
    case ResourceManager::kBUNDLE_TYPE::Server: {
      // A second check in the same run has to count from zero: WatchResourceLoad finishes once
      // m_BundleLoadCount reaches the total, so a count left from an earlier run would end it
      // before the new loads are done.
      m_BundleLoadCount = 0;
      m_BundleDownloadCount = 0;
      bundles.ResetLoadPacket();
      bundles.ResetDownloadPacket();
      const std::string root = ContentRoot();
      if (root.empty()) {
        host::log::Error("title: no content server is set (content.url or net.server_url)");
        return ShowFatal(kTEXT_BUNDLE_FAILED);
      }
      bundles.Initialization(bundleVersion, true, root);
      break;
    }
    case ResourceManager::kBUNDLE_TYPE::Local: bundles.Initialization(bundleVersion, false, ""); break;
  }
  bundles.ReqBundleData(kBUNDLE_DATA_FILE, false, WhileAlive([this](kRESULT_TYPE result) { OnBundleResult(result); }));
}

void UITitle::OnBundleResult(kRESULT_TYPE result) {
  // Errors are handled before the state test below, so a failure reported during the download,
  // when the check itself is long over, still stops the flow.
  if (result == kRESULT_TYPE::Error) return ShowFatal(kTEXT_BUNDLE_FAILED);
  // After the check's own answer the manager reports each finished file; the watcher follows
  // those through the counters.
  if (m_State != kSTATE::BundleCheck) return;
  const bool server = ResourceManager::Instance().IsServerBundle();
  switch (result) {
    case kRESULT_TYPE::NeedToAll:
    // Missing server bundles wait for the player's consent in the prompt. Local ones start at
    // once.
    case kRESULT_TYPE::NeedToPart: server ? ShowDownloadPrompt() : StartDownload(); return;
    case kRESULT_TYPE::AlreadyAllExist:
      if (BundleManager::Instance().LoadedCount() == 0) {
        host::log::Error("title: the content manifest lists no bundles");
        return ShowFatal(kTEXT_BUNDLE_FAILED);
      }
      // Every bundle is loaded already (a second check in one run): nothing to wait for.
      m_ResourcePath = server ? Farlane::kRESOURCE_PATH::Bundle : Farlane::kRESOURCE_PATH::Local;
      TitleServices::SetEpisodeResourcePath(m_ResourcePath);
      return EndBundleCheck();
    case kRESULT_TYPE::None:
    case kRESULT_TYPE::ProceedToTheNext:
      m_ResourcePath = server ? Farlane::kRESOURCE_PATH::Bundle : Farlane::kRESOURCE_PATH::Local;
      TitleServices::SetEpisodeResourcePath(m_ResourcePath);
      return StartDownload();
    case kRESULT_TYPE::Error: return;
  }
}

void UITitle::ShowDownloadPrompt() {
  m_State = kSTATE::DownloadPrompt;
  UIPopUp* popUp = UIPopUp::Take("title");
  if (!popUp) return;
  const std::string size = BundleManager::Instance().GetDownloadSizeToString() + "MB";
  popUp->MainStringText(
      boost::algorithm::replace_first_copy(TextManager::Instance().GetLocalText(kTEXT_DOWNLOAD_PROMPT), "{0}", size));
  popUp->LeftButtonLocalSetting(Constants::kLOCAL_TEXT_CANCEL, kSTYLE_CANCEL, [] { host::Device::Quit(); });
  popUp->RightButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, kSTYLE_CONFIRM, WhileAlive([this] {
                                   TitleServices::UserLoginStep("download");
                                   StartDownload();
                                 }));
  popUp->DontEscapeEvent(true);
  popUp->Show();
}

// --- 4. Start of the download ---

void UITitle::StartDownload() {
  m_State = kSTATE::Downloading;
  // The flag allows one watcher at a time. WatchResourceLoad clears it when loading ends, so a
  // later check can start a new one.
  if (!m_ResourceLoadRoutine) {
    m_ResourceLoadRoutine = true;
    StartRoutine(WatchResourceLoad());
  }
  SetActive(m_ObjectBundleGUI, true);
  BundleManager& bundles = BundleManager::Instance();
  m_BundleTotalCount = bundles.GetDownloadPacketCount();
  ShowCounter(m_BundleDownloadCount, m_BundleTotalCount, 0);
  bundles.ReqBundleDownload(WhileAlive([this](float fraction) { OnDownloadProgress(fraction); }));
}

void UITitle::OnDownloadProgress(float fraction) {
  // The shown count is taken before the increment. With two of five files done, the callback with
  // fraction 1 draws a full bar with "2 / 5", and the next callback shows "3 / 5". Each callback
  // at 1 or more adds a file, so the count relies on getting one such callback per file.
  m_BundleCurrentCount = m_BundleDownloadCount;
  if (fraction >= 1) ++m_BundleDownloadCount;
  ShowCounter(m_BundleCurrentCount, m_BundleTotalCount, fraction);
}

void UITitle::OnLoadProgress(float fraction) {
  // Same counting as for downloads, but this counter also has a second reader: the watcher waits
  // on it, so the last bundle's callback at 1 is what lets the flow move on.
  m_BundleCurrentCount = m_BundleLoadCount;
  if (fraction >= 1) ++m_BundleLoadCount;
  ShowCounter(m_BundleCurrentCount, m_BundleTotalCount, fraction);
}

void UITitle::ShowCounter(int current, int total, float fraction) {
  if (m_SpriteCurrentProgressBar)
    m_SpriteCurrentProgressBar->SetSize(
        static_cast<float>(static_cast<int>(kPROGRESS_BAR_WIDTH * std::clamp(fraction, 0.0f, 1.0f))),
        m_SpriteCurrentProgressBar->m_Height);
  if (m_LabelBundleCount) m_LabelBundleCount->SetText(fmt::format("{} / {}", current, total));
}

// --- 5. The watcher ---

host::Routine UITitle::WatchResourceLoad() {
  // Runs across frames in three waits: until the manager knows how many bundles there are, until
  // it holds a load packet for that many, and until OnLoadProgress has counted them all. Because
  // it polls the manager's counts, it does not matter whether the packets come from a download or
  // were there before it started.
  BundleManager& bundles = BundleManager::Instance();
  while (bundles.GetTotalBundleCount() == 0) co_await host::NextFrame{};
  const int total = bundles.GetTotalBundleCount();
  while (bundles.GetLoadPacketCount() < total) co_await host::NextFrame{};
  SetActive(m_ObjectBundleGUI, true);
  // From here the display counts loads instead of downloads, so both the total and the bar start
  // afresh.
  m_BundleTotalCount = bundles.GetLoadPacketCount();
  ShowCounter(m_BundleLoadCount, m_BundleTotalCount, 0);
  bundles.ReqBundleLoad(WhileAlive([this](float fraction) { OnLoadProgress(fraction); }));
  while (m_BundleLoadCount < total) co_await host::NextFrame{};
  SetActive(m_ObjectBundleGUI, false);
  m_ResourceLoadRoutine = false;
  EndBundleCheck();
}

// --- 6. End of the bundle check ---

void UITitle::EndBundleCheck() {
  DataManager& data = DataManager::Instance();
  data.GetConfigData().BUNDLE_VERSION = m_versionData.BUNDLE_VERSION;
  TitleServices::RequestPushPermission([](bool granted) {
    DataManager& d = DataManager::Instance();
    // A granted permission keeps the player's own choice from the settings; a denied one
    // turns push off.
    ConfigData& config = d.GetConfigData();
    config.PUSH = granted && config.PUSH;
    FirebaseManager::Instance().SetPushable(config.PUSH);
    d.SaveConfigData();
  });
  data.SaveConfigData();
  ResourceSetUp();
  SetActive(m_ObjectTitleGUI, true);
}

void UITitle::ResourceSetUp() {
  // Shared by the end of the bundle check and by a language change, so it has to work on a running
  // game: the old episodes are disposed of first, and they are set up again only after the texts
  // and DataManager are ready.
  TitleServices::DisposeEpisodes();
  TitleServices::SetEpisodeResourcePath(Farlane::kRESOURCE_PATH::Bundle);

  TextManager& texts = TextManager::Instance();
  // The reset comes before both loads, since it would otherwise drop what they added. If neither
  // copy of the server table can be read, the flow logs it and goes on with the local texts.
  texts.TextReset();
  texts.LoadLocalTextFile(TextManager::kLOCAL_TEXT_PATH);
  // The downloaded table when the scripts bundle is loaded, the built-in copy otherwise.
  if (std::optional<std::string> table =
          ResourceManager::Instance().LoadBundleText(kBUNDLE::Scripts, TextManager::kSERVER_TEXT_PATH, ".json"))
    texts.LoadBundleTextFile(*table);
  else if (std::optional<std::string> builtIn = host::Resources::Main().ReadText(TextManager::kSERVER_TEXT_PATH))
    texts.LoadBundleTextFile(*builtIn);
  else
    host::log::Error("title: no server text table '{}', neither downloaded nor built in", TextManager::kSERVER_TEXT_PATH);

  SetPortraitsOff();
  HookLoadingIndicator();
  DataManager::Instance().Initialization();
  TitleServices::InitEpisodes();
  TitleServices::StartOfferwall();
  FinishValidClient();
}

void UITitle::HookLoadingIndicator() {
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<UILoading>()) game.Push<UILoading>(Constants::kPREFAB_UI_LOADING);
  UnhookLoadingIndicator();
  // Looked up at each event: the indicator may be rebuilt while the title lives.
  const std::function<void(bool)> connect = [](bool connecting) {
    if (UILoading* loading = GameManager::Instance().GetObject<UILoading>()) loading->ConnectEvent(connecting);
  };
  const Event<bool>::Token download = DownloadManager::OnConnect.Add(connect);
  m_LoadingHooks.push_back([download] { DownloadManager::OnConnect.Remove(download); });
  const Event<bool>::Token cloud = FirebaseManager::OnConnect.Add(connect);
  m_LoadingHooks.push_back([cloud] { FirebaseManager::OnConnect.Remove(cloud); });
  for (std::function<void()>& unhook : TitleServices::SubscribeConnectEvents(connect))
    m_LoadingHooks.push_back(std::move(unhook));
  game.Hide<UILoading>();
}

void UITitle::UnhookLoadingIndicator() {
  // Clearing the list after running it makes a second call do nothing, which matters because
  // EventDisable, HookLoadingIndicator and OnDestroy can all come here.
  for (const std::function<void()>& unhook : m_LoadingHooks) unhook();
  m_LoadingHooks.clear();
}

// --- 7. Sign-in step ---

void UITitle::ResetSignInButtons() {
  SetActive(m_RootOfGoogleButton, true);
  SetActive(m_RootOfAppleButton, false);
  SetActive(m_RootOfGameCenterButton, false);
  // Comes after the visibility changes so that the grid is laid out for the buttons now showing.
  if (m_GridLoginPopUp) m_GridLoginPopUp->Reposition();
}

void UITitle::FinishValidClient() {
  ResetSignInButtons();
  const ConfigData& config = DataManager::Instance().GetConfigData();
  // The first connection tries Google without asking. Later starts repeat the stored login type,
  // and when that is None there is nothing to repeat, so the panel opens.
  if (config.IS_FIRST_CONNECT)
    SignIn(kLOGIN_TYPE::Google);
  else if (config.LOGIN_TYPE == kLOGIN_TYPE::None)
    OnSignInFailure();
  else
    SignIn(config.LOGIN_TYPE);
}

void UITitle::SignIn(kLOGIN_TYPE type) {
  // Leaving SignInPanel before the request is what blocks a second touch: the button handlers
  // return until OnSignInFailure puts the state back.
  m_State = kSTATE::SigningIn;
  NetworkManager::Instance().ReqLogin(type);
}

// A sign-in button of the panel: one way for each, and only while the panel waits for a choice.
void UITitle::OnTouchSignInButton(kLOGIN_TYPE type) {
  if (m_State != kSTATE::SignInPanel) return;
  SoundManager::Instance().PlayEffect(kBUNDLE::Sound, kSOUND_SIGN_IN);
  SignIn(type);
}
void UITitle::OnTouchLoginWithGoogle() { OnTouchSignInButton(kLOGIN_TYPE::Google); }
void UITitle::OnTouchLoginWithFacebook() { OnTouchSignInButton(kLOGIN_TYPE::Facebook); }
void UITitle::OnTouchLoginWithTwitter() { OnTouchSignInButton(kLOGIN_TYPE::Twitter); }
void UITitle::OnTouchLoginWithGeust() { OnTouchSignInButton(kLOGIN_TYPE::Guest); }
void UITitle::OnTouchLoginWithGameCenter() { OnTouchSignInButton(kLOGIN_TYPE::GameCenter); }
void UITitle::OnTouchLoginApple() { OnTouchSignInButton(kLOGIN_TYPE::Apple); }

// --- 8. Sign-in result ---

void UITitle::OnSignInFailure() {
  // Not only for failed logins: FinishValidClient comes here when no login type is stored, and
  // OnSignOut when an account is left. The state is set along with the panel because the button
  // handlers test it.
  m_State = kSTATE::SignInPanel;
  ShowSignInPanel(true);
  ResetSignInButtons();
}

void UITitle::OnSignInSuccess() {
  ShowSignInPanel(false);
  LightClearedPortraits();
  TitleServices::StartSignedInServices();
  TitleServices::UserLoginStep("login");
  // The opt-out has to be passed on before StartAds below, so that ads start with the player's
  // choice already in place.
  if (const UserData* user = DataManager::Instance().GetUserData(); user && user->IS_DO_NOT_SELL) TitleServices::SetAdsOptOut();
  // A fresh top bar counts the signed-in player's goods; it keeps its buttons until the lobby.
  GameManager& game = GameManager::Instance();
  game.Pop<UITopbar>();
  game.Push<UITopbar>(Constants::kPREFAB_UI_TOPBAR);
  game.Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
  TitleServices::StartAds();
  // Set after the services and the top bar, since OnClickTouchStart accepts a touch only in this
  // state.
  m_State = kSTATE::Ready;
  ShowTouchStart(true);
}

// --- 9. Touch to start ---

void UITitle::OnClickTouchStart() {
  if (m_State != kSTATE::Ready) return;
  host::log::Info("title: touched to start");
  const UserData* user = DataManager::Instance().GetUserData();
  if (user && user->BANNED) {
    UIPopUp* popUp = UIPopUp::Take("title");
    if (!popUp) return;
    popUp->MainLocalText(kTEXT_BANNED);
    popUp->ButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, kSTYLE_CONFIRM, [] {
      TextManager& texts = TextManager::Instance();
      const ConfigData& config = DataManager::Instance().GetConfigData();
      UtilManager::Instance().SendToMail(texts.GetLocalText(kTEXT_SUPPORT_ADDRESS), texts.GetLocalText(kTEXT_SUPPORT_SUBJECT),
                                         texts.GetLocalText(kTEXT_SUPPORT_BODY),
                                         boost::algorithm::replace_first_copy(texts.GetLocalText(kTEXT_SUPPORT_USER), "{0}",
                                                                              FirebaseManager::Instance().GetUUID()),
                                         boost::algorithm::replace_first_copy(texts.GetLocalText(kTEXT_SUPPORT_LOGIN), "{0}",
                                                                              host::json::EnumName(config.LOGIN_TYPE)),
                                         boost::algorithm::replace_first_copy(texts.GetLocalText(kTEXT_SUPPORT_CONTENT), "{0}",
                                                                              std::to_string(config.BUNDLE_VERSION)));
    });
    popUp->Show();
    return;
  }
  OpenLobby();
}

void UITitle::OpenLobby() {
  ActiveUserTracker::Instance().Check();
  SoundManager::Instance().PlayEffect(kBUNDLE::Sound, kSOUND_START);
  m_State = kSTATE::LobbyOpen;
  Hide();
  TitleServices::OpenLobby();
}

// --- 10. Back to the title ---

void UITitle::ResetScreens() {
  // The common part of the three ways back: sign-out, progress reset and ending. It leaves m_State
  // and the touch prompt alone, so each caller must set what the player can do next.
  if (ActiveUserTracker::HasInstance()) ActiveUserTracker::Instance().DisposeObject();
  GameManager::Instance().Notify<UITopbar>(UITopbar::kNOTIFY::UpdateTitleTopbar);
  // A name with no open layer is passed over, so the list can hold screens the player never
  // opened.
  for (std::string_view name : kSCREENS_TO_CLOSE) PopLayerNamed(name);
  Show();
  LightClearedPortraits();
}

void UITitle::OnSignOut() {
  TitleServices::ExitEpisode();
  ResetScreens();
  // The bar belongs to the signed-in player: the next sign-in makes its own.
  GameManager::Instance().Pop<UITopbar>();
  // The previous account's document is still loaded: the next account must not see the
  // portraits it lit.
  SetPortraitsOff();
  OnSignInFailure();
}

void UITitle::OnEpisodeReset() {
  ResetScreens();
  // The account is still signed in, so the title goes straight back to waiting for a touch,
  // without another login.
  m_State = kSTATE::Ready;
  ShowTouchStart(true);
}

void UITitle::OnEndingClear() {
  ResetScreens();
  m_State = kSTATE::Ready;
  UIPopUp* popUp = UIPopUp::Take("title");
  if (!popUp) return ShowTouchStart(true);
  popUp->MainBundleText(kBUNDLE_TEXT_ENDING);
  popUp->ButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, kSTYLE_CONFIRM, WhileAlive([this] { ShowTouchStart(true); }));
  popUp->DontEscapeEvent(true);
  popUp->Show();
}

// --- 11. Language change and the prologue ---

void UITitle::OnLanguageChange() {
  PoolManager& pools = PoolManager::Instance();
  // Each pool is emptied before one new instance is created from its prefab, so a layer built
  // before the language change is not handed out again. UIPopUp is rebuilt before the request
  // below, whose failure needs one.
  pools.Clear<UIAssetDirection>();
  pools.Create<UIAssetDirection>(Constants::kPREFAB_UI_ASSET_DIRECTION, 1);
  pools.Clear<UIFavorDirection>();
  pools.Create<UIFavorDirection>(Constants::kPREFAB_UI_FAVOR_DIRECTION, 1);
  pools.Clear<UIToast>();
  pools.Create<UIToast>(Constants::kPREFAB_UI_TOAST, 1);
  pools.Clear<UIPopUp>();
  pools.Create<UIPopUp>(Constants::kPREFAB_UI_POPUP, 1);
  pools.Clear<UICharPopUp>();
  pools.Create<UICharPopUp>(Constants::kPREFAB_UI_CHAR_POPUP, 1);
  pools.Clear<UITouchEffect>();
  pools.Create<UITouchEffect>(Constants::kPREFAB_UI_COMMON_TOUCH_EFFECT, 1);
  GameManager::Instance().OnParticleEventOnTouch<UITouchEffect>();

  m_State = kSTATE::CheckingClient;
  NetworkManager::Instance().ReqGetServerData(WhileAlive([this](bool ok) {
    if (!ok) return ShowFatal(kTEXT_SERVER_FAILED);
    // The version list and the bundles are not checked again. The texts are loaded anew, and the
    // flow then runs on through sign-in as at a normal start.
    ResourceSetUp();
  }));
}

void UITitle::OnFinishPrologue() {
  TitleServices::UserLoginStep("prologue_1_end");
  DataManager& data = DataManager::Instance();
  data.GetConfigData().IS_CLEAR_PROLOGUE = true;
  data.SaveConfigData();
  // The bundle display shows whether a download or load is still going on. If it is off, the
  // bundle check is closed from here. If it is on, the watcher calls EndBundleCheck itself when
  // loading ends, so only the episodes are disposed of and the title comes back to the front.
  if (!m_ObjectBundleGUI || !m_ObjectBundleGUI->activeSelf()) return EndBundleCheck();
  TitleServices::DisposeEpisodes();
  SetActive(m_ObjectTitleGUI, true);
}

// --- 12. Portraits, the blur sweep, the back key, showing and hiding ---

const std::string& UITitle::PortraitPath(int slot) const {
  // The function returns a reference, so the answer for a slot out of range must be a string that
  // outlives the call.
  static const std::string kNone;
  return slot >= 0 && slot < static_cast<int>(m_PortraitPaths.size()) ? m_PortraitPaths[static_cast<std::size_t>(slot)] : kNone;
}

void UITitle::SetPortrait(int slot, int charCode, bool lit) {
  if (slot < 0 || slot >= static_cast<int>(m_PortraitPaths.size())) {
    host::log::Warn("title: no portrait for character code {}", charCode);
    return;
  }
  // Code 3 when lit goes to slot 1 as "Textures/Title/3_on.png". The path is recorded even if that
  // slot has no texture assigned, so PortraitPath still reports it.
  std::string path = fmt::format("{}{}{}.png", kPORTRAIT_FOLDER, charCode, lit ? "_on" : "_off");
  if (slot < static_cast<int>(m_ArrayCharacter.size()) && m_ArrayCharacter[static_cast<std::size_t>(slot)])
    m_ArrayCharacter[static_cast<std::size_t>(slot)]->SetTexture(path);
  m_PortraitPaths[static_cast<std::size_t>(slot)] = std::move(path);
}

void UITitle::SetPortraitsOff() {
  for (int slot = 0; slot < static_cast<int>(m_PortraitPaths.size()); ++slot)
    SetPortrait(slot, slot + kFIRST_PORTRAIT_CODE, false);
}

void UITitle::LightClearedPortraits() {
  const UserData* user = DataManager::Instance().GetUserData();
  if (!user) return;
  for (int episode : user->PLAYER_EPISODE_DATA.CLEAR_ENDINGS) {
    const int charCode = TitleServices::FavorCharacterOfEpisode(episode);
    // Zero means the episode has no such character. Without the test it would reach SetPortrait as
    // slot -2 and log a warning.
    if (charCode != 0) SetPortrait(charCode - kFIRST_PORTRAIT_CODE, charCode, true);
  }
}

void UITitle::OnUpdate(float dt) {
  // A duration of zero or less switches the sweep off and also keeps the division below valid.
  if (m_BlurEffectDuration <= 0) return;
  m_BlurEffectTime += dt;
  const float t = std::clamp(m_BlurEffectTime / m_BlurEffectDuration, 0.0f, 1.0f);
  // With a duration of 2 and a maximum of 0.015, half a second into a downward sweep t is 0.25,
  // the distance 0.01125 and the alpha 0.75. An upward sweep at the same moment would give an
  // alpha of 0.25.
  m_BlurDistance = m_IsBlurEffectTurnUp ? m_MaxBlurDistance * t : m_MaxBlurDistance * (1 - t);
  if (m_ChipTextureBlurred && m_MaxBlurDistance > 0) m_ChipTextureBlurred->SetAlpha(m_BlurDistance / m_MaxBlurDistance);
  if (m_BlurEffectTime >= m_BlurEffectDuration) {
    // Subtracting keeps the overshoot: reaching 2.1 in a sweep of 2 starts the next one at 0.1.
    // The direction turns at most once per frame, however large dt is.
    m_BlurEffectTime -= m_BlurEffectDuration;
    m_IsBlurEffectTurnUp = !m_IsBlurEffectTurnUp;
  }
}

void UITitle::OnEscapeEvent() {
  if (!m_ObjectTouchStart || !m_ObjectTouchStart->activeSelf()) return;
  UIPopUp* popUp = UIPopUp::Take("title");
  if (!popUp) return;
  popUp->MainLocalText(kTEXT_QUIT_PROMPT);
  popUp->LeftButtonBundleSetting(Constants::kBUNDLE_TEXT_CANCEL, kSTYLE_CANCEL);
  popUp->RightButtonBundleSetting(Constants::kBUNDLE_TEXT_CONFIRM, kSTYLE_CONFIRM, [] { host::Device::Quit(); });
  popUp->Show();
}

void UITitle::Show() {
  SoundManager::Instance().PlayBGM(kSOUND::Title);
  // Tested again at each showing, so the logo follows the language in use at that time.
  SetActive(m_ObjectLogoKorean, LocalizationSettings::Instance().IsCurrentLanguage(SystemLanguage::Korean));
  SLayer::Show();
}

void UITitle::Hide() {
  SoundManager::Instance().StopBGM();
  // Show() brings the music back but not this prompt, so every path back to the title has to call
  // ShowTouchStart itself once a touch may count.
  ShowTouchStart(false);
  SLayer::Hide();
}

void UITitle::ShowTouchStart(bool show) { SetActive(m_ObjectTouchStart, show); }
void UITitle::ShowSignInPanel(bool show) { SetActive(m_RootOfButtons, show); }

void UITitle::ShowFatal(int localText) {
  m_State = kSTATE::Stopped;
  SetActive(m_ObjectBundleGUI, false);
  UIPopUp* popUp = UIPopUp::Take("title");
  if (!popUp) return;
  popUp->MainLocalText(localText);
  popUp->ButtonLocalSetting(Constants::kLOCAL_TEXT_CONFIRM, kSTYLE_CONFIRM, [] { host::Device::Quit(); });
  popUp->DontEscapeEvent(true);
  popUp->Show();
}

void UITitle::OnDestroy() {
  // Dropping the only owning pointer expires the weak ones held by the WhileAlive wrappers, so
  // answers that come later do nothing. The hooks and the two tokens are removed as well, because
  // those events go on after this title.
  m_Alive.reset();
  UnhookLoadingIndicator();
  NetworkManager::OnSignIn.Remove(m_SignInToken);
  NetworkManager::OnAccountDropped.Remove(m_DropToken);
  SLayer::OnDestroy();
}

void UITitle::DisposeObject() {
  ShowTouchStart(false);
  SLayer::DisposeObject();
}

HOST_COMPONENT(UITitle)
