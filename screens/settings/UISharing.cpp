#include "screens/settings/UISharing.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "data/Constants.h"
#include "data/DataManager.h"
#include "framework/GameManager.h"
#include "framework/PoolManager.h"
#include "framework/ResourceManager.h"
#include "framework/SoundManager.h"
#include "framework/UILoading.h"
#include "framework/UIToast.h"
#include "host/Answer.h"
#include "host/ComponentRegistry.h"
#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"
#include "host/json/Json.h"
#include "net/NetworkManager.h"
#include "platform/AndroidManager.h"
#include "platform/FacebookManager.h"
#include "platform/FirebaseManager.h"
#include "platform/ShareInstagram.h"
#include "ui/Sprite.h"

using namespace Farlane;

namespace {

// How a post ended, whichever network answered.
enum class kPOSTED { Success, NotFoundApp, Other, TimedOut };

}  // namespace

std::optional<TextureData> ReadSharePicture(std::string_view path) {
  std::optional<std::string> bytes = ResourceManager::Instance().LoadBundleText(kBUNDLE::ShareIllust, path, ".png");
  if (!bytes) bytes = host::Resources::Main().ReadText(std::string(path) + ".png");
  if (!bytes) {
    host::log::Error("sharing: no picture '{}'", path);
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(rw ? IMG_Load_RW(rw, 1) : nullptr, SDL_FreeSurface);
  if (!loaded) {
    host::log::Error("sharing: picture '{}' cannot be read: {}", path, IMG_GetError());
    return std::nullopt;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0),
                                                                SDL_FreeSurface);
  if (!rgba) {
    host::log::Error("sharing: picture '{}' cannot be converted: {}", path, SDL_GetError());
    return std::nullopt;
  }
  TextureData picture;
  picture.width = rgba->w;
  picture.height = rgba->h;
  picture.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
  const auto* pixels = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(picture.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4, pixels + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  return picture;
}

void UISharing::Open(std::string_view textureName, int illustIndex) {
  GameManager& game = GameManager::Instance();
  if (!game.HasKey<UISharing>()) game.Push<UISharing>(Constants::kPREFAB_UI_COMMON_SHARING);
  if (UISharing* sharing = game.GetObject<UISharing>()) sharing->UpdateUI(textureName, illustIndex);
}

void UISharing::Initialization() {
  SLayer::Initialization();
  if (!AndroidManager::Instance().Initialization("sharefacebook", "Sharing"))
    host::log::Warn("sharing: the social network's sharing plug-in is missing");
}

void UISharing::UpdateUI(std::string_view textureName, int index) {
  const std::string path = std::string(kSHARE_PICTURE_PREFIX) + std::string(textureName);
  m_IllustIndex = index;
  if (std::optional<TextureData> picture = ReadSharePicture(path))
    m_Texture2D = UtilManager::CopyTexture(*picture);
  else
    m_Texture2D = {};
  if (m_Texture) m_Texture->SetTexture(path);
}

void UISharing::OnEscapeEvent() {
  if (m_IsPosting) return;
  SoundManager::Instance().PlayEffect("Sound", "CANCEL", 1.f);
  GameManager::Instance().Pop<UISharing>();
}

void UISharing::OnClickFacebook() {
  if (!m_IsPosting) StartRoutine(Post(kSNS::Facebook));
}

void UISharing::OnClickInstagram() {
  if (!m_IsPosting) StartRoutine(Post(kSNS::Instagram));
}

void UISharing::ShowLoading(bool show) {
  GameManager& game = GameManager::Instance();
  if (show && !game.HasKey<UILoading>()) game.Push<UILoading>(Constants::kPREFAB_UI_LOADING);
  if (UILoading* loading = game.GetObject<UILoading>()) loading->ConnectEvent(show);
}

host::Routine UISharing::Post(kSNS network) {
  if (!HasPicture()) {
    host::log::Warn("sharing: illustration {} has no picture to post", m_IllustIndex);
    co_return;
  }
  m_IsPosting = true;
  ShowLoading(true);
  host::Answer<kPOSTED> posted;
  auto answer = posted.Callback();
  if (network == kSNS::Facebook) {
    FacebookManager::Instance().Post(m_Texture2D, [answer](FacebookManager::kPOST_RESULT result) {
      answer(result == FacebookManager::kPOST_RESULT::Success ? kPOSTED::Success : kPOSTED::Other);
    });
  } else {
    ShareInstagram::Instance().Post(m_Texture2D, [answer](ShareInstagram::kPOST_RESULT result) {
      answer(result == ShareInstagram::kPOST_RESULT::Success       ? kPOSTED::Success
             : result == ShareInstagram::kPOST_RESULT::NotFoundApp ? kPOSTED::NotFoundApp
                                                                   : kPOSTED::Other);
    });
  }
  // A share app that never answers must not hold the player here.
  const double deadline = host::World::Main().time().realTime + kPOST_TIMEOUT_S;
  co_await host::Until{[&] { return posted.Arrived() || host::World::Main().time().realTime > deadline; }};
  kPOSTED result = kPOSTED::TimedOut;
  if (posted.Arrived()) result = co_await posted;
  ShowLoading(false);
  m_IsPosting = false;
  host::log::Info("sharing: illustration {} to {}: {}", m_IllustIndex, host::json::EnumName(network),
                  result == kPOSTED::Success ? "posted" : "not posted");

  if (result == kPOSTED::NotFoundApp || result == kPOSTED::TimedOut) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>())
      result == kPOSTED::NotFoundApp ? toast->Show(kTEXT_NO_INSTAGRAM, 0, false) : toast->Show(kTEXT_POST_TIMED_OUT, 0, true);
    co_return;
  }
  if (result != kPOSTED::Success) co_return;
  // An illustration seen for the first time is the player's only once its chapter is over; the
  // server records shares (and grants their rubies) of owned ones only.
  if (!DataManager::Instance().IsObtainIllust(m_IllustIndex)) {
    if (UIToast* toast = PoolManager::Instance().Pop<UIToast>()) toast->Show(kTEXT_REWARD_AFTER_CHAPTER, 0, true);
    GameManager::Instance().Pop<UISharing>();
    co_return;
  }

  // A failed record shows its failure and never answers: the layer stays open.
  host::Answer<> recorded;
  NetworkManager::Instance().ReqShareSNS(m_IllustIndex, network, recorded.Callback());
  co_await recorded;
  const std::string event = "SHARE_" + std::string(host::json::EnumName(network));
  std::string upper;
  for (char c : event) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FirebaseManager::Instance().LogEvent(upper);
  FacebookManager::Instance().LogAppEvent(upper, 0.01f);
  GameManager::Instance().Pop<UISharing>();
}

void UISharing::DisposeObject() {
  m_Texture2D = {};
  m_IllustIndex = 0;
  SLayer::DisposeObject();
}

HOST_COMPONENT(UISharing)
