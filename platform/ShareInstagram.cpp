#include "platform/ShareInstagram.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"

namespace {

// The picture as PNG bytes; empty, with the reason in `error`, when it cannot be encoded.
std::string EncodePng(const Farlane::TextureData& texture, std::string* error) {
  const std::size_t expected =
      static_cast<std::size_t>(std::max(texture.width, 0)) * static_cast<std::size_t>(std::max(texture.height, 0)) * 4;
  if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() != expected) {
    *error = fmt::format("the picture is {}x{} but holds {} bytes", texture.width, texture.height, texture.rgba.size());
    return {};
  }
  std::vector<std::uint8_t> pixels = texture.rgba;
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), texture.width, texture.height, 32, texture.width * 4,
                                         SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (!surface) {
    *error = SDL_GetError();
    return {};
  }
  // Room for the worst case of an incompressible picture: the pixels, a filter byte a row and
  // the chunk and deflate framing.
  std::string bytes(expected + static_cast<std::size_t>(texture.height) + expected / 64 + 4096, '\0');
  SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!memory || IMG_SavePNG_RW(surface.get(), memory, 0) != 0) {
    *error = SDL_GetError();
    if (memory) SDL_RWclose(memory);
    return {};
  }
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
  SDL_RWclose(memory);
  return bytes;
}

}  // namespace

void ShareInstagram::Post(const Farlane::TextureData& texture, PostCallback successCallback) {
  if (!standin::NativeBridge::Main().HasLaunchIntent(kAPP_PACKAGE)) {
    if (successCallback) successCallback(kPOST_RESULT::NotFoundApp);
    return;
  }
  if (!host::Device::HasPermission(kPERMISSION_WRITE_STORAGE)) {
    // The player shares again once the permission is granted.
    standin::NativeBridge::Main().RequestPermission(std::string(kPERMISSION_WRITE_STORAGE), nullptr);
    if (successCallback) successCallback(kPOST_RESULT::NoPermission);
    return;
  }
  if (!m_JavaClass) m_JavaClass = standin::NativeBridge::Main().FindClass(kPLUGIN_CLASS);
  m_PostCallback = std::move(successCallback);
  if (!m_JavaClass) {
    host::log::Warn("instagram share: the plug-in {} is not present", kPLUGIN_CLASS);
    Fail(kPOST_RESULT::NoPermission);
    return;
  }
  if (!WritePicture(texture)) {
    Fail(kPOST_RESULT::Error);
    return;
  }
  standin::NativeBridge::Main().SetReceiver("ShareInstagram", [](std::string_view method, const std::string& text) {
    if (method == "OnPostResult" && ShareInstagram::HasInstance()) ShareInstagram::Instance().OnPostResult(text);
  });
  std::string error;
  if (!m_JavaClass->Invoke("ShareWithInstagram", {standin::NativeBridge::Main().CurrentActivity(), m_TmpImagePath}, &error)) {
    host::log::Warn("instagram share: {}", error);
    Fail(kPOST_RESULT::NoPermission);
  }
}

bool ShareInstagram::WritePicture(const Farlane::TextureData& texture) {
  std::string error;
  const std::string png = EncodePng(texture, &error);
  if (png.empty()) {
    host::log::Error("instagram share: the picture cannot be encoded as PNG: {}", error);
    return false;
  }
  if (host::Files::PersistentDir().empty()) {
    host::log::Error("instagram share: no persistent folder to write the picture in");
    return false;
  }
  const std::filesystem::path path = host::Files::PersistentDir() / kTMP_IMAGE_NAME;
  if (!host::Files::WriteFileAtomic(path, png, &error)) {
    host::log::Error("instagram share: {}", error);
    return false;
  }
  // Set after the write has succeeded; an empty path tells DeleteTmpImage that there is nothing to
  // remove.
  m_TmpImagePath = path.string();
  return true;
}

void ShareInstagram::OnPostResult(const std::string& result) {
  // Deleted before the callback runs: a callback that posts again writes a new picture under the
  // same name, which a later delete would remove.
  DeleteTmpImage();
  kPOST_RESULT outcome = kPOST_RESULT::Error;
  if (result == "Success")
    outcome = kPOST_RESULT::Success;
  else if (result == "Cancel")
    outcome = kPOST_RESULT::Cancel;
  else if (result != "Error")
    host::log::Warn("instagram share: the plug-in reported '{}'; taken as an error", result);
  // The member is emptied before the call, so IsPostPending is already false inside the callback
  // and a new Post from there keeps its own callback.
  if (PostCallback callback = std::exchange(m_PostCallback, nullptr)) callback(outcome);
}

void ShareInstagram::Fail(kPOST_RESULT result) {
  DeleteTmpImage();
  if (PostCallback callback = std::exchange(m_PostCallback, nullptr)) callback(result);
}

void ShareInstagram::DeleteTmpImage() {
  if (m_TmpImagePath.empty()) return;
  std::error_code ec;
  std::filesystem::remove(m_TmpImagePath, ec);
  m_TmpImagePath.clear();
}

void ShareInstagram::DisposeObject() {
  DeleteTmpImage();
  // Dropped without being called: a share cut off by disposal reports no result to its caller.
  m_PostCallback = nullptr;
  m_JavaClass.reset();
  SingletonSceneObject::DisposeObject();
}
