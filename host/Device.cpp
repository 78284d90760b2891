#include "host/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include <SDL.h>
#include <fmt/format.h>
#include <boost/uuid/uuid_generators.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "host/Log.h"
#include "host/Settings.h"

extern char** environ;

namespace host {
namespace {

constexpr std::string_view kAdvertisingIdKey = "host.advertising_id";
constexpr std::string_view kApiLevelKey = "host.api_level";
constexpr std::string_view kPermissionPrefix = "host.permission.";
constexpr int kDefaultApiLevel = 33;
constexpr std::string_view kDefaultLanguage = "English";

// Width and height are separate atomics, so a reader on another thread can see a new width
// together with the old height.
std::atomic<int> g_ScreenWidth{0};
std::atomic<int> g_ScreenHeight{0};
std::atomic<std::int64_t> g_Vibrations{0};
std::atomic<bool> g_QuitRequested{false};
std::atomic<int> g_TargetFrameRate{0};
std::atomic<bool> g_NeverSleep{false};

// Guards everything below.
std::mutex g_Mutex;
std::string g_Clipboard;
std::string g_LanguageOverride;
Device::LinkOpener g_LinkOpener;

// ASCII only: schemes and locale names are ASCII, and the C library's tolower follows the locale.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// Why a link may not be opened, or nothing when it may.
std::optional<std::string_view> LinkRefusal(std::string_view url) {
  if (url.empty()) return "it is empty";
  if (url.front() == '-') return "it starts with '-'";
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }))
    return "it holds a control character";
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "it has no scheme";
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return "only http, https and mailto links are opened";
  return std::nullopt;
}

bool SpawnXdgOpen(std::string_view url) {
  // argv needs writable char pointers, so both strings are local copies that outlive the spawn
  // call. The link travels as one argument, so spaces or shell characters in it have no special
  // meaning.
  std::string program = "xdg-open";
  std::string argument(url);
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself rather than setting errno, hence the message is
  // built from the result.
  if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ)) {
    log::Warn("cannot start xdg-open: {}", std::generic_category().message(error));
    return false;
  }
  // xdg-open hands the link to the desktop and exits; reap it without holding up the frame.
  try {
    // Without a wait the finished child would stay as a zombie. The pid is captured by value
    // because the detached thread outlives this call.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error& e) {
    log::Warn("xdg-open started but will not be reaped: {}", e.what());
  }
  // Reached even when the waiting thread could not be created, since the opener itself has been
  // started.
  return true;
}

struct LocaleLanguage {
  std::string_view code;  // ISO 639-1
  std::string_view name;
};

constexpr auto kLanguages = std::to_array<LocaleLanguage>({
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},     {"bs", "SerboCroatian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"de", "German"},        {"el", "Greek"},
    {"en", "English"},   {"es", "Spanish"},    {"et", "Estonian"},   {"eu", "Basque"},        {"fi", "Finnish"},
    {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},         {"hr", "SerboCroatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},     {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"sv", "Swedish"},
    {"th", "Thai"},      {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},    {"zh", "Chinese"},
});

std::string_view LanguageOfCode(std::string_view code) {
  for (const auto& language : kLanguages)
    if (language.code == code) return language.name;
  return kDefaultLanguage;
}

}  // namespace

void Device::SetScreen(int width, int height) {
  g_ScreenWidth = width;
  g_ScreenHeight = height;
}
int Device::ScreenWidth() { return g_ScreenWidth; }
int Device::ScreenHeight() { return g_ScreenHeight; }
Orientation Device::ScreenOrientation() {
  // Equal sides count as portrait, and so does the 0 by 0 screen before a driver has reported its
  // size.
  return g_ScreenHeight >= g_ScreenWidth ? Orientation::Portrait : Orientation::Landscape;
}

void Device::Vibrate() {
  // Keeps the result of the atomic increment, so the logged number belongs to this call even when
  // threads vibrate together.
  const auto count = ++g_Vibrations;
  log::Debug("vibrate ({} so far)", count);
}
std::int64_t Device::VibrationCount() { return g_Vibrations; }

std::string Device::Clipboard() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    char* text = SDL_GetClipboardText();
    // SDL allocates the text, so it is copied and then released with SDL_free; a null result
    // becomes an empty string.
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
  }
  std::lock_guard lock(g_Mutex);
  return g_Clipboard;
}

void Device::SetClipboard(std::string_view text) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_SetClipboardText(std::string(text).c_str()) != 0) log::Warn("clipboard not set: {}", SDL_GetError());
    return;
  }
  std::lock_guard lock(g_Mutex);
  g_Clipboard = text;
}

bool Device::IsOpenableLink(std::string_view url) { return !LinkRefusal(url); }

bool Device::OpenLink(std::string_view url) {
  if (const auto refusal = LinkRefusal(url)) {
    log::Warn("link not opened, {}: {:?}", *refusal, url.substr(0, 200));
    return false;
  }
  // The opener is copied under the lock but called outside it. An opener that itself uses the
  // clipboard or SetLinkOpener would otherwise block on the same non-recursive mutex.
  LinkOpener opener;
  {
    std::lock_guard lock(g_Mutex);
    opener = g_LinkOpener;
  }
  return opener ? opener(url) : SpawnXdgOpen(url);
}

void Device::SetLinkOpener(LinkOpener opener) {
  std::lock_guard lock(g_Mutex);
  g_LinkOpener = std::move(opener);
}

// Negative rates are stored as 0, the same value as when no rate has been asked for.
void Device::SetTargetFrameRate(int fps) { g_TargetFrameRate = std::max(fps, 0); }
int Device::TargetFrameRate() { return g_TargetFrameRate; }

void Device::SetNeverSleep(bool neverSleep) {
  // Stored before the video check, so the wish is kept even when SDL cannot apply it yet.
  g_NeverSleep = neverSleep;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (neverSleep)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}
bool Device::NeverSleep() { return g_NeverSleep; }

void Device::Quit() {
  host::log::Info("device: the game asked to quit");
  g_QuitRequested = true;
}
bool Device::QuitRequested() { return g_QuitRequested; }

std::string Device::SystemLanguage() {
  {
    std::lock_guard lock(g_Mutex);
    if (!g_LanguageOverride.empty()) return g_LanguageOverride;
  }
  // The first variable that is set and not empty decides, even if its language is unknown: with
  // LC_ALL=C and LANG=ko_KR.UTF-8 the answer is "English", because LANG is not reached.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(variable); value && value[0]) return LanguageOfLocale(value);
  return std::string(kDefaultLanguage);
}

void Device::SetSystemLanguage(std::string name) {
  std::lock_guard lock(g_Mutex);
  g_LanguageOverride = std::move(name);
}

std::string Device::LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; BCP 47 tags use '-' for '_'.
  const std::size_t languageEnd = std::min(locale.find_first_of("_-.@"), locale.size());
  // For "ko_KR.UTF-8" the first separator is at index 2, so the code is "ko". With no separator,
  // find_first_of returns npos and min turns that into the full length.
  const std::string code = Lower(locale.substr(0, languageEnd));
  if (code != "zh") return std::string(LanguageOfCode(code));

  // Chinese needs the part after the code. "zh_TW.UTF-8" leaves "_TW" once the codeset is cut,
  // lowered to "_tw", which is traditional; "zh_CN" is simplified; "zh.UTF-8" leaves nothing and
  // stays plain "Chinese".
  std::string_view rest = locale.substr(languageEnd);
  rest = rest.substr(0, std::min(rest.find_first_of(".@"), rest.size()));
  const std::string region = Lower(rest);
  for (std::string_view traditional : {"_tw", "_hk", "_mo", "-tw", "-hk", "-mo", "-hant"})
    if (region.starts_with(traditional)) return "ChineseTraditional";
  if (!region.empty()) return "ChineseSimplified";
  return "Chinese";
}

std::string Device::AdvertisingId() {
  // Held from the read to the write, so two threads asking for the first time cannot each generate
  // an id and return different ones. An empty stored id counts as none.
  std::lock_guard lock(g_Mutex);
  auto& settings = Settings::Main();
  if (auto id = settings.GetString(kAdvertisingIdKey); id && !id->empty()) return *id;
  std::string id = boost::uuids::to_string(boost::uuids::random_generator()());
  settings.SetString(kAdvertisingIdKey, id);
  return id;
}

int Device::ApiLevel() {
  const auto level = Settings::Main().GetInt(kApiLevelKey);
  if (!level) return kDefaultApiLevel;
  return static_cast<int>(std::clamp<std::int64_t>(*level, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Device::HasPermission(std::string_view name) {
  // Any stored number except 0 counts as granted, although SetPermission writes only 1 or 0.
  return Settings::Main().GetInt(fmt::format("{}{}", kPermissionPrefix, name)).value_or(0) != 0;
}

void Device::SetPermission(std::string_view name, bool granted) {
  Settings::Main().SetInt(fmt::format("{}{}", kPermissionPrefix, name), granted ? 1 : 0);
}

std::string_view Device::Model() { return "Linux desktop"; }
std::string_view Device::PlatformName() { return "Android"; }
std::string_view Device::AppVersion() {
#ifdef HOST_APP_VERSION
  return HOST_APP_VERSION;
#else
  return "0.1.0";
#endif
}

// Values kept in the settings are not touched, so the advertising id, API level and permissions
// survive a reset.
void Device::Reset() {
  g_ScreenWidth = 0;
  g_ScreenHeight = 0;
  g_Vibrations = 0;
  g_QuitRequested = false;
  g_TargetFrameRate = 0;
  g_NeverSleep = false;
  std::lock_guard lock(g_Mutex);
  g_Clipboard.clear();
  g_LanguageOverride.clear();
  g_LinkOpener = nullptr;
}

}  // namespace host
