#pragma once
// The automation script: one command a line, run frame by frame against the live game.
//   wait S | tap X Y | tap PATH | tap-text TEXT | key back|right|backspace | type TEXT
//   until PATH visible|hidden S | expect PATH visible|hidden | expect-text PATH TEXT
//   advance-until PATH S (tap the story every 0.2 s, taking the first open choice) | shot NAME | quit
//   choose S TEXT (advance the same way until a choice offers the option TEXT, then take it)
// PATH is a layer class (or the class of an active pooled object), then node names found at any
// depth below it, separated by "/"; "#N" after a segment picks its N-th match in tree order.
// A segment matches a node's name or the handler of a touch target on it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/Input.h"
#include "host/Math.h"
#include "host/SceneObject.h"

namespace ui {
class TouchArea;
}

class Automation {
 public:
  struct Command {
    int line = 0;
    std::string text;  // the whole line, for messages
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // everything after the verb
  };

  // Nullopt with `error` naming the line when the script cannot be read.
  static std::optional<Automation> Load(const std::filesystem::path& file, std::string* error);
  static std::optional<Automation> Parse(std::string_view text, std::string* error);

  void SetScreenshotDir(std::filesystem::path dir) { m_ScreenshotDir = std::move(dir); }

  // Runs this frame's share of the script; may add input for the frame.
  void Step(host::Input& input, double now);
  bool finished() const { return m_Finished; }
  bool failed() const { return !m_Failure.empty(); }
  const std::string& failure() const { return m_Failure; }

  // Finds the node a PATH names, or nullptr (with the reason).
  static host::SceneObject* Resolve(std::string_view path, std::string* why = nullptr);
  // The centre of a node in UI units: its widget's rectangle, else its position.
  static host::Vec2 CentreOf(const host::SceneObject& node);

 private:
  // How long a tap waits for whatever lies over its target to go.
  static constexpr double kTapCoverWaitSeconds = 5;
  // One verb of the script: the function that runs it (true when the command is done), and
  // whether it leaves the rest of the frame to the game (input needs a frame; a screenshot is
  // of this frame, before the next command acts).
  struct Verb {
    std::string_view name;
    bool (Automation::*run)(const Command& c, host::Input& input, double now);
    bool endsFrame;
  };
  static const Verb* FindVerb(std::string_view name);

  bool RunWait(const Command& c, host::Input& input, double now);
  bool RunTap(const Command& c, host::Input& input, double now);
  bool RunKey(const Command& c, host::Input& input, double now);
  bool RunType(const Command& c, host::Input& input, double now);
  bool RunUntilOrExpect(const Command& c, host::Input& input, double now);
  bool RunExpectText(const Command& c, host::Input& input, double now);
  bool RunUntilText(const Command& c, host::Input& input, double now);
  std::optional<std::string> LabelTextAt(const std::string& path, std::string* why);
  bool RunTapText(const Command& c, host::Input& input, double now);
  bool RunAdvanceUntil(const Command& c, host::Input& input, double now);
  bool RunChoose(const Command& c, host::Input& input, double now);
  // One step of reading on: the first open option of a shown choice, else a tap on the story.
  void Advance(host::Input& input, double now);
  bool RunTapIfShown(const Command& c, host::Input& input, double now);
  bool RunShot(const Command& c, host::Input& input, double now);
  bool RunQuit(const Command& c, host::Input& input, double now);
  bool TimedOut(double now, double limit) const;
  bool Fail(const Command& c, std::string_view reason);
  void TapAt(host::Vec2 ui, host::Input& input);
  bool TapWhenUncovered(const Command& c, const host::SceneObject& node, host::Input& input, double now);
  static ui::TouchArea* FindTouchTargetWithText(std::string_view text);
  static ui::TouchArea* FirstChoiceOption();
  // The option of the shown choice whose label reads `text`, or nullptr.
  static host::SceneObject* ChoiceOptionWithText(std::string_view text);
  double m_LastAdvance = -1;

  std::vector<Command> m_Commands;
  std::size_t m_Next = 0;
  double m_CommandStart = -1;
  std::chrono::steady_clock::time_point m_CommandStartReal;
  std::optional<host::Vec2> m_PendingRelease;  // device pixels, released on the next frame
  std::filesystem::path m_ScreenshotDir = ".";
  bool m_Finished = false;
  std::string m_Failure;
};
