#pragma once
// What the game asks of the phone it runs on: the screen, vibration, the clipboard, links,
// quitting, the system language and the identity and permission answers of the platform.
// All static: there is one device per process. Safe to use from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class Orientation { Portrait, Landscape };

class Device {
 public:
  Device() = delete;

  // Screen size in pixels, reported by the driver.
  static void SetScreen(int width, int height);
  static int ScreenWidth();
  static int ScreenHeight();
  // Portrait when the screen is at least as tall as it is wide.
  static Orientation ScreenOrientation();

  // A desktop cannot vibrate: each call is logged and counted.
  static void Vibrate();
  static std::int64_t VibrationCount();

  // The system clipboard while SDL video runs; an in-process one otherwise.
  static std::string Clipboard();
  static void SetClipboard(std::string_view text);

  // Opens an http, https or mailto link with the desktop's opener (xdg-open, started directly,
  // never through a shell). False for any other link, one starting with '-', one with control
  // characters, or when the opener cannot be started.
  static bool OpenLink(std::string_view url);
  static bool IsOpenableLink(std::string_view url);
  // Replaces starting xdg-open (tests and the headless driver); an empty function restores it.
  using LinkOpener = std::function<bool(std::string_view url)>;
  static void SetLinkOpener(LinkOpener opener);

  // The frame rate the game asks for (0 until it asks); the window driver paces itself by it.
  static void SetTargetFrameRate(int fps);
  static int TargetFrameRate();
  // Keeps the screen from blanking while the game runs (while SDL video runs; remembered and
  // applied by the driver otherwise).
  static void SetNeverSleep(bool neverSleep);
  static bool NeverSleep();

  // Asks the frame loop to stop after the current frame.
  static void Quit();
  static bool QuitRequested();

  // The system language by its English name ("Korean", "English", ...), from the locale
  // (LC_ALL, then LC_MESSAGES, then LANG); "English" when none is set or it is unknown.
  static std::string SystemLanguage();
  // Overrides the locale (the --language option); empty goes back to the locale.
  static void SetSystemLanguage(std::string name);
  // The language of a locale name such as "ko_KR.UTF-8"; "English" when unknown.
  static std::string LanguageOfLocale(std::string_view locale);

  // Generated once and kept in the settings ("host.advertising_id").
  static std::string AdvertisingId();
  // Settings "host.api_level"; 33 when unset.
  static int ApiLevel();
  // Settings "host.permission.<name>"; not granted when unset.
  static bool HasPermission(std::string_view name);
  static void SetPermission(std::string_view name, bool granted);

  static std::string_view Model();         // "Linux desktop"
  static std::string_view PlatformName();  // "Android": the game takes this build's branches
  static std::string_view AppVersion();    // HOST_APP_VERSION when defined, else "0.1.0"

  // Forgets the screen, frame rate, sleep wish, counts, quit request, language override, opener and in-process
  // clipboard (tests; a restarted driver).
  static void Reset();
};

}  // namespace host
