/*
 * Wraps the social SDK and the native sharing bridge behind callbacks. Requests that need an
 * account go through CheckAuthenticate, which starts the SDK and logs in only as far as needed,
 * and then look for a token themselves. A share writes a temporary PNG, passes its path to the
 * bridge and ends in OnPostResult, which deletes the file and answers the caller; the pending
 * callback and the file path are the state that ties the two halves together.
 */
#include "platform/FacebookManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"
#include "platform/standin/SignInSocialStandIn.h"

using kPOST_RESULT = FacebookManager::kPOST_RESULT;

namespace {
FacebookManager::NativeCall& Bridge() {
  static FacebookManager::NativeCall call;
  return call;
}

// False covers both a bridge that was never set and one that reports it could not make the call,
// so callers need a single check.
bool CallNative(std::string_view method, const std::vector<std::string>& args) {
  if (Bridge() && Bridge()(method, args)) return true;
  host::log::Warn("social: the native method {} cannot be called (no plug-in)", method);
  return false;
}

bool WritePng(const Farlane::TextureData& picture, const std::filesystem::path& file, std::string* error) {
  // SDL will read height times pitch bytes from this buffer, so a size mismatch has to be caught
  // first. Each pixel takes 4 bytes: 2 x 3 needs 24. The casts come before the multiplication so
  // that it is not done in int.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    *error = "the picture is empty or its size does not match its pixels";
    return false;
  }
  // The surface borrows the pixels without copying them, so the picture must outlive it; the
  // const_cast is there because SDL takes a non-const pointer. The pitch is the bytes per row, 400
  // for a width of 100.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture.rgba.data()), picture.width,
                                                            picture.height, 32, picture.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    *error = SDL_GetError();
    return false;
  }
  const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
  if (!saved) *error = IMG_GetError();
  // Releases the surface alone; the pixels stay with the picture.
  SDL_FreeSurface(surface);
  return saved;
}
}  // namespace

void FacebookManager::SetNativeBridge(NativeCall call) { Bridge() = std::move(call); }

void FacebookManager::Initialization(std::string_view appId) {
  m_AppID = appId.empty() ? standin::SignInSocialStandIn::Main().Settings().app_id : std::string(appId);
  standin::SignInSocialSdk& sdk = standin::Social();
  // A start-up already running reports its own activation.
  if (sdk.IsInitialized() || m_StartRequested) return;
  // Set before Init: should the callback run inside that call, its reset to false would otherwise
  // be overwritten, and later starts would be refused.
  m_StartRequested = true;
  sdk.Init(m_AppID, [] {
    // The callback may run after the manager is gone, so it looks the instance up; the activation
    // is reported either way.
    if (HasInstance()) Instance().m_StartRequested = false;
    standin::Social().ActivateApp();
  });
}

bool FacebookManager::IsInitialized() const { return standin::Social().IsInitialized(); }

std::string FacebookManager::GetToken() const {
  const auto token = standin::Social().CurrentAccessToken();
  return token ? token->tokenString : std::string();
}

bool FacebookManager::HasToken() const { return standin::Social().CurrentAccessToken().has_value(); }

// With the SDK running, a held token answers true straight away and a missing one leads to a
// log-in. Otherwise the SDK is started first and the log-in follows from its callback.
void FacebookManager::CheckAuthenticate(std::function<void(bool)> callback) {
  standin::SignInSocialSdk& sdk = standin::Social();
  if (sdk.IsInitialized()) {
    if (HasToken()) {
      callback(true);
      return;
    }
    LogIn(std::move(callback));
    return;
  }
  sdk.Init(m_AppID, [this, callback] { LogIn(callback); });
}

void FacebookManager::LogIn(std::function<void(bool)> done) {
  standin::SignInSocialSdk& sdk = standin::Social();
  // Reached through CheckAuthenticate when the start-up ended without a working SDK; the caller
  // still gets an answer.
  if (!sdk.IsInitialized()) {
    done(false);
    return;
  }
  sdk.ActivateApp();
  sdk.LogInWithReadPermissions({kPERMISSION_PUBLIC_PROFILE, kPERMISSION_EMAIL}, [done](const standin::SocialLoginResult& result) {
    // A cancelled log-in carries no error but no token either: Authenticate then answers empty.
    if (!result.error.empty()) {
      host::log::Warn("social: the log-in failed: {}", result.error);
      done(false);
      return;
    }
    // The result is ignored on purpose of the flow: a missing plug-in is logged but does not turn
    // a good log-in into a failure.
    CallNative(kNATIVE_INIT, {});
    done(true);
  });
}

void FacebookManager::Authenticate(std::function<void(const std::string& token)> callback) {
  CheckAuthenticate([this, callback](bool ok) { callback(ok && HasToken() ? GetToken() : std::string()); });
}

void FacebookManager::Post(const Farlane::TextureData& picture, std::function<void(kPOST_RESULT)> callback) {
  // Picture and callback are captured by value, since the log-in may finish long after Post has
  // returned.
  CheckAuthenticate([this, picture, callback](bool ok) {
    if (!ok || !HasToken()) {
      if (callback) callback(kPOST_RESULT::Error);
      return;
    }
    // Clears the file of an earlier share before its path is replaced, or nothing would remember
    // it for deletion.
    DeleteTmpImage();
    // Stored before the file is written, because the failure paths below answer through
    // OnPostResult, which reads it.
    m_PostCallback = callback;
    const std::filesystem::path file = host::Files::PersistentDir() / (Farlane::UtilManager::GetNewGuid() + ".png");
    std::string error;
    if (!WritePng(picture, file, &error)) {
      host::log::Error("social: the picture to share cannot be written to {}: {}", file.string(), error);
      OnPostResult("Error");
      return;
    }
    // Kept before the bridge is called, so that an answer arriving during the call already finds
    // the file to delete.
    m_TmpImagePath = file.string();
    // Without the sharing plug-in no answer would ever come: the share fails at once.
    if (!CallNative(kNATIVE_SHARE, {m_TmpImagePath})) OnPostResult("Error");
  });
}

void FacebookManager::OnPostResult(const std::string& result) {
  DeleteTmpImage();
  // Taken out of the member before it is called, so the callback may start another Post without
  // its new callback being wiped.
  std::function<void(kPOST_RESULT)> callback = std::move(m_PostCallback);
  m_PostCallback = nullptr;  // a repeated answer finds nothing to reward
  if (!callback) return;
  const std::optional<kPOST_RESULT> value = host::json::EnumFromName<kPOST_RESULT>(result);
  if (!value) host::log::Warn("social: the share answered \"{}\", which is not a result; taken as Error", result);
  callback(value.value_or(kPOST_RESULT::Error));
}

void FacebookManager::DeleteTmpImage() {
  if (m_TmpImagePath.empty()) return;
  // The error_code form does not throw, and a file that is already gone is no error. The path is
  // forgotten even when the deletion fails, so it is not tried again.
  std::error_code ec;
  std::filesystem::remove(m_TmpImagePath, ec);
  if (ec) host::log::Warn("social: the shared picture {} cannot be deleted: {}", m_TmpImagePath, ec.message());
  m_TmpImagePath.clear();
}

void FacebookManager::SignOut() {
  if (standin::Social().IsLoggedIn()) standin::Social().LogOut();
}

void FacebookManager::OpenURL() {
  const std::string& page = standin::SignInSocialStandIn::Main().Settings().page_url;
  if (page.empty() || !host::Device::OpenLink(page))
    host::log::Warn("social: the maker's page cannot be opened (settings \"social\".\"page_url\": \"{}\")", page);
}

// Passes no value at all, which differs from the other overloads, where even 0 is sent as a value.
void FacebookManager::LogAppEvent(std::string_view name) { standin::Social().LogAppEvent(std::string(name), std::nullopt, {}); }

void FacebookManager::LogAppEvent(std::string_view name, float value) {
  standin::Social().LogAppEvent(std::string(name), value, {});
}

void FacebookManager::LogAppEvent(std::string_view name, const std::map<std::string, std::string>& parameters, float value) {
  standin::Social().LogAppEvent(std::string(name), value, parameters);
}

void FacebookManager::DisposeObject() {
  DeleteTmpImage();
  // A share still waiting is dropped without an answer; a late OnPostResult then finds no callback
  // and returns.
  m_PostCallback = nullptr;
  SingletonSceneObject::DisposeObject();
}
