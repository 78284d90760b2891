/*
 * Collects small helpers for sizes, time windows, links, mail, device calls, screenshots and
 * texture blending, most of which stand alone. The flow that spans several methods is OpenURL: it
 * stores a resume callback and listens for application focus, and OnFocusForResume runs that
 * callback when focus returns. SendToMail and OpenURLInCustomTab both go through OpenURL and so
 * share its single callback slot.
 */
#include "framework/UtilManager.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "framework/EncryptManager.h"
#include "framework/GameManager.h"
#include "framework/LocalizationSettings.h"
#include "host/Device.h"
#include "host/Files.h"
#include "host/Screenshots.h"
#include "host/Settings.h"
#include "ui/Canvas.h"
#include "ui/TouchArea.h"

namespace Farlane {

host::Vec2 UtilManager::InputPosToUIPos(host::Vec2 screen, bool) const {
  return GameManager::Instance().ScreenToUIPosition(screen);
}

// The smaller ratio makes both sides fit and keeps the shape, and a size already within the limits
// is not enlarged. 400 by 200 in a 100 by 100 limit has ratios 0.25 and 0.5, so it becomes 100 by
// 50.
host::Vec2 UtilManager::FixedToMaxSize(float maxWidth, float maxHeight, float currentWidth, float currentHeight) {
  if (currentWidth <= maxWidth && currentHeight <= maxHeight) return {currentWidth, currentHeight};
  const float scale = std::min(maxWidth / currentWidth, maxHeight / currentHeight);
  return {currentWidth * scale, currentHeight * scale};
}

// Returns seconds from two millisecond times: 1500 ms ahead gives 1.5, and a compareDT already
// past gives a negative value.
double UtilManager::GetRemainTime(std::int64_t curTime, std::int64_t compareDT) {
  // Measured on the UTC line: a countdown across a daylight-saving change keeps its length.
  return double(compareDT - curTime) / 1000.0;
}

// Two zeros mean no time limit, while a single zero makes the window invalid. Both ends are
// exclusive, so curTime equal to stdt or eddt gives false.
bool UtilManager::IsValidTime(std::int64_t stdt, std::int64_t curTime, std::int64_t eddt) {
  if (stdt == 0 && eddt == 0) return true;
  return stdt != 0 && eddt != 0 && curTime > stdt && eddt > curTime;
}

void UtilManager::OnFocusForResume(bool hasFocus) {
  // Losing focus is ignored, as that is the step away to the link; the return is what counts.
  if (!hasFocus) return;
  GameManager::Instance().RemoveApplicationFocusEvent(m_FocusToken);
  // The token is cleared before the callback runs, so a callback that calls OpenURL can register a
  // new listener.
  m_FocusToken = 0;
  if (auto cb = std::move(m_OpenURLCallback)) {
    m_OpenURLCallback = nullptr;
    cb();
  }
}

void UtilManager::OpenURL(std::string_view url, std::function<void()> resumeCallback) {
  m_OpenURLCallback = std::move(resumeCallback);
  // A token of 0 means no listener is registered. A second OpenURL before focus returns replaces
  // the stored callback, even with an empty one, and keeps the existing listener.
  if (m_OpenURLCallback && m_FocusToken == 0)
    m_FocusToken = GameManager::Instance().AddApplicationFocusEvent([this](bool f) { OnFocusForResume(f); });
  if (!host::Device::OpenLink(url)) host::log::Warn("link not opened: '{}'", url);
}

std::string UtilManager::BuildMailLink(std::string_view emailAddress, std::string_view subject, std::string_view body,
                                       std::string_view uuid, std::string_view loginType, std::string_view bundleVer) {
  constexpr std::string_view kRule = "-----------------------------------";
  constexpr std::string_view kBreak = "\n<br>";
  std::string text;
  auto line = [&](std::string_view a, std::string_view b = {}) {
    text += a;
    text += b;
    text += kBreak;
  };
  line(kRule);
  line("ID : ", uuid);
  line("DEVICE MODEL : ", host::Device::Model());
  line("VERSION : ", host::Device::AppVersion());
  line("BUNDLE VERSION : ", bundleVer);
  line("PLATFORM : ", host::Device::PlatformName());
  line("LOGIN : ", loginType);
  line(kRule);
  line("");
  text += body;
  // Subject and text are escaped because a raw '&' in them would start a new field of the link.
  return fmt::format("mailto:{}?subject={}&body={}", emailAddress, EscapeURL(subject), EscapeURL(text));
}

void UtilManager::SendToMail(std::string_view emailAddress, std::string_view subject, std::string_view body,
                             std::string_view uuid, std::string_view loginType, std::string_view bundleVer) {
  OpenURL(BuildMailLink(emailAddress, subject, body, uuid, loginType, bundleVer));
}

std::string UtilManager::EscapeURL(std::string_view url) {
  // Form encoding (space as '+'), then '+' as "%20" so mail programs show spaces.
  std::string out;
  // The bytes must be unsigned: isalnum is undefined for most negative values, and a UTF-8 byte
  // above 127 has to print as two hex digits.
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '*' || c == '\'' || c == '(' || c == ')')
      out += char(c);
    else if (c == ' ')
      out += '+';
    else
      out += fmt::format("%{:02x}", c);
  }
  std::string result;
  // A '+' in the input has already become "%2b", so each '+' left here stands for a space.
  for (char c : out) result += c == '+' ? std::string("%20") : std::string(1, c);
  return result;
}

std::string UtilManager::GetNewGuid() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) host::log::Error("guid: the random source failed");
  std::string b64 = EncryptManager::Instance().EncryptBase64(std::string_view(reinterpret_cast<char*>(bytes), sizeof bytes));
  // Removing slashes means the length can differ from one id to the next.
  std::erase(b64, '/');
  return b64;
}

std::string UtilManager::Clipboard() const { return host::Device::Clipboard(); }
void UtilManager::SetClipboard(std::string_view text) { host::Device::SetClipboard(text); }
void UtilManager::Vibrator() { host::Device::Vibrate(); }
void UtilManager::KillApp() { host::Device::Quit(); }

std::string UtilManager::ScreenShot() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The name is the count of milliseconds since midnight UTC, so 01:00 gives 3600000.png and names
  // start over each day.
  const auto msOfDay = std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % (24LL * 3600 * 1000);
  const std::string file = host::Files::PersistentDir().string() + "/" + std::to_string(msOfDay) + ".png";
  host::Screenshots::Request(file);
  return file;
}

host::SceneObject* UtilManager::GetTouchObject(std::string_view tag) const {
  ui::Canvas* canvas = ui::Canvas::Main();
  if (!canvas) return nullptr;
  const host::Vec2 at = canvas->PixelToUi(host::World::Main().input().pointerPosition);
  ui::TouchArea* area = canvas->HitTest(at);
  if (!area) return nullptr;
  host::SceneObject* o = &area->sceneObject();
  // An empty tag accepts whatever was hit. A hit with another tag gives null, with no search for a
  // further area.
  return tag.empty() || o->tag() == tag ? o : nullptr;
}

// The result keeps the size of base. x and y may be negative, since pixels of add that fall
// outside base are skipped. Both buffers must hold four bytes for each pixel, row by row.
TextureData UtilManager::CombineTextures(const TextureData& base, const TextureData& add, int x, int y) {
  TextureData out = base;
  for (int ay = 0; ay < add.height; ++ay) {
    for (int ax = 0; ax < add.width; ++ax) {
      const int bx = x + ax, by = y + ay;
      if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
      const std::uint8_t* a = &add.rgba[std::size_t(ay * add.width + ax) * 4];
      std::uint8_t* b = &out.rgba[std::size_t(by * base.width + bx) * 4];
      const float alpha = std::clamp(a[3] / 255.f, 0.f, 1.f);
      // Moves each channel toward add by its alpha, and the 0.5 turns truncation into rounding.
      // From 100 toward 200 with alpha 128, the share is about 0.502, so 150.2 plus 0.5 is stored
      // as 150.
      for (int ch = 0; ch < 4; ++ch)
        b[ch] = static_cast<std::uint8_t>(std::clamp(b[ch] + (a[ch] - b[ch]) * alpha + 0.5f, 0.f, 255.f));
    }
  }
  return out;
}

int UtilManager::GetAndoridAPILevel() const { return host::Device::ApiLevel(); }

std::string UtilManager::GetPrivacyURL() const {
  return host::Settings::Main().GetString("links.privacy").value_or("https://mossgrove.example/privacy");
}

std::string UtilManager::GetCCPAURL() const {
  if (LocalizationSettings::Instance().GetCurrentLanguage() == SystemLanguage::Korean)
    return host::Settings::Main().GetString("links.ccpa.korean").value_or("https://mossgrove.example/ko/privacy-choices");
  return host::Settings::Main().GetString("links.ccpa").value_or("https://mossgrove.example/privacy-choices");
}

void UtilManager::OpenURLInCustomTab(std::string_view url, std::string_view, std::function<void()> resumeCallback) {
  // An empty url returns before OpenURL stores anything, so resumeCallback is dropped without
  // running and an earlier one stays in place.
  if (url.empty()) return;
  OpenURL(url, std::move(resumeCallback));
}

}  // namespace Farlane
