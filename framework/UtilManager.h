#pragma once
// Small services of the frame: finding tagged objects, screen-to-UI positions, layout
// arithmetic, time windows, links and mail, the clipboard, vibration, quitting, screenshots,
// picture copies for sharing, and JSON lists read into records.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "host/Math.h"
#include "host/SceneObject.h"
#include "host/World.h"
#include "host/json/Json.h"

namespace Farlane {

// An RGBA picture in memory, 8 bits per channel, rows from the top.
struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class UtilManager : public SingletonObject<UtilManager> {
 public:
  static constexpr std::string_view kANDROID_API_LEVEL_CLASS = "android/os/Build$VERSION";
  static constexpr std::string_view kANDROID_API_LEVEL_CLASS_FIELD_NAME = "SDK_INT";
  static constexpr std::string_view kANDROID_API_LEVEL_CLASS_FIELD_SIG = "I";

  host::SceneObject* FindObject(std::string_view tag) const { return host::World::Main().FindWithTag(tag); }
  template <class T, class TagEnum>
  T* FindObject(TagEnum tag) const {
    host::SceneObject* o = FindObject(host::json::EnumName(tag));
    return o ? o->GetComponent<T>() : nullptr;
  }

  host::Vec2 InputPosToUIPos(host::Vec2 screen, bool correctedCoord = false) const;
  static float GetFirstObjectPositionX(float cellWidth, int count) { return float(count - 1) * -0.5f * cellWidth; }
  static float GetFirstObjectPositionY(float cellHeight, int count) { return float(count - 1) * 0.5f * cellHeight; }
  static host::Vec2 FixedToMaxSize(float maxWidth, float maxHeight, float currentWidth, float currentHeight);
  // Seconds from curTime to compareDT (server times); negative once compareDT has passed.
  static double GetRemainTime(std::int64_t curTime, std::int64_t compareDT);
  static bool IsValidTime(std::int64_t stdt, std::int64_t curTime, std::int64_t eddt);

  // Opens a link (http, https, mailto only); the callback runs once when the game next gets
  // focus back. A second call before that replaces the waiting callback.
  void OpenURL(std::string_view url, std::function<void()> resumeCallback = {});
  void SendToMail(std::string_view emailAddress, std::string_view subject, std::string_view body, std::string_view uuid,
                  std::string_view loginType, std::string_view bundleVer);
  static std::string BuildMailLink(std::string_view emailAddress, std::string_view subject, std::string_view body,
                                   std::string_view uuid, std::string_view loginType, std::string_view bundleVer);
  static std::string EscapeURL(std::string_view url);
  static std::string GetNewGuid();

  std::string Clipboard() const;
  void SetClipboard(std::string_view text);
  void Vibrator();
  void KillApp();
  // Saves a screenshot to the persistent folder as "/<ms of the current UTC day>.png".
  std::string ScreenShot();
  // The touch target under the pointer (front-most), optionally only one carrying `tag`.
  host::SceneObject* GetTouchObject(std::string_view tag = {}) const;

  static TextureData CopyTexture(const TextureData& texture) { return texture; }
  static TextureData CombineTextures(const TextureData& base, const TextureData& add, int x, int y);
  int GetAndoridAPILevel() const;

  // The privacy and consumer-privacy page links, from the settings.
  std::string GetPrivacyURL() const;
  std::string GetCCPAURL() const;
  // This desktop host has no in-app browser tab: links open in the system browser.
  bool IsCustomTabSupported() const { return false; }
  void OpenURLInCustomTab(std::string_view url, std::function<void()> resumeCallback = {}) {
    OpenURLInCustomTab(url, "#3F51B5", std::move(resumeCallback));
  }
  void OpenURLInCustomTab(std::string_view url, std::string_view toolbarColorHex, std::function<void()> resumeCallback);

  template <class T>
  static std::vector<T> ParseToJson(std::string_view text, host::json::Errors* errors = nullptr) {
    std::vector<T> list;
    host::json::ReadText(text, list, errors);
    return list;
  }
  template <class T>
  static void ParseToData(std::string_view text, std::vector<T>& list, host::json::Errors* errors = nullptr) {
    std::vector<T> more = ParseToJson<T>(text, errors);
    list.insert(list.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
  }

 private:
  void OnFocusForResume(bool hasFocus);
  std::function<void()> m_OpenURLCallback;
  std::uint64_t m_FocusToken = 0;
};

}  // namespace Farlane
