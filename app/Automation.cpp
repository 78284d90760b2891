#include "app/Automation.h"

#include <chrono>

#include "vn/stage/UISelectText.h"

#include <fmt/format.h>

#include <charconv>
#include <sstream>

#include "framework/GameManager.h"
#include "host/Device.h"
#include "host/Files.h"
#include "host/Log.h"
#include "host/Screenshots.h"
#include "host/World.h"
#include "ui/Canvas.h"
#include "ui/Label.h"
#include "ui/TextMarkup.h"
#include "ui/TouchArea.h"
#include "ui/Widget.h"
#include "vn/stage/UISelectText.h"

namespace {

// The whole string has to be the number: "1.5" gives 1.5, while "1.5s", " 2" and an empty string
// give nullopt.
std::optional<double> Number(std::string_view s) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

bool Matches(const host::SceneObject& o, std::string_view segment) {
  if (o.name() == segment) return true;
  for (auto& c : o.components())
    if (auto* area = dynamic_cast<const ui::TouchArea*>(c.get()); area && area->m_Handler == segment) return true;
  return false;
}

// A node is listed before its descendants, and a match does not stop the descent, so nested nodes
// of the same name count separately for "#N". Inactive nodes are kept, which lets a check for
// "hidden" find them; destroyed ones are left out with all below them.
void CollectMatches(const host::SceneObject& under, std::string_view segment, std::vector<host::SceneObject*>& out) {
  for (auto& child : under.children()) {
    if (child->destroyed()) continue;
    if (Matches(*child, segment)) out.push_back(child.get());
    CollectMatches(*child, segment, out);
  }
}

// "name#2" -> ("name", 2); no suffix -> index 1.
std::pair<std::string_view, int> SplitIndex(std::string_view segment) {
  const auto hash = segment.rfind('#');
  // A segment without a usable index is taken whole as the name: "#2", "row#0" and "row#x" all
  // keep their text and get index 1. Since the last '#' counts, "a#b#2" gives "a#b" and 2.
  if (hash == std::string_view::npos || hash == 0) return {segment, 1};
  int n = 0;
  auto [p, ec] = std::from_chars(segment.data() + hash + 1, segment.data() + segment.size(), n);
  if (ec != std::errc() || p != segment.data() + segment.size() || n < 1) return {segment, 1};
  return {segment.substr(0, hash), n};
}

void CollectClassObjects(const host::SceneObject& o, std::string_view cls, std::vector<host::SceneObject*>& out) {
  // Unlike in CollectMatches, an inactive object hides its whole subtree from this search.
  if (o.destroyed() || !o.activeInHierarchy()) return;
  for (auto& c : o.components())
    if (!c->destroyed() && c->ClassName() == cls) {
      out.push_back(const_cast<host::SceneObject*>(&o));
      // One entry per object, even if it carries two components of the class; otherwise "#N" would
      // count it twice.
      break;
    }
  for (auto& child : o.children()) CollectClassObjects(*child, cls, out);
}

}  // namespace

std::optional<Automation> Automation::Load(const std::filesystem::path& file, std::string* error) {
  std::string readError;
  auto text = host::Files::ReadFile(file, &readError);
  if (!text) {
    if (error) *error = fmt::format("input script '{}': {}", file.string(), readError);
    return std::nullopt;
  }
  return Parse(*text, error);
}

std::optional<Automation> Automation::Parse(std::string_view text, std::string* error) {
  Automation a;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    Command c;
    c.line = number;
    c.text = line.substr(first);
    std::istringstream words(c.text);
    words >> c.verb;
    for (std::string w; words >> w;) c.args.push_back(w);
    const auto space = c.text.find(' ');
    c.rest = space == std::string::npos ? "" : c.text.substr(c.text.find_first_not_of(' ', space));
    if (!FindVerb(c.verb)) {
      if (error) *error = fmt::format("input script line {}: unknown command '{}'", number, c.verb);
      return std::nullopt;
    }
    a.m_Commands.push_back(std::move(c));
  }
  return a;
}

host::SceneObject* Automation::Resolve(std::string_view path, std::string* why) {
  auto fail = [&](std::string reason) -> host::SceneObject* {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  std::vector<std::string_view> segments;
  for (std::size_t start = 0; start <= path.size();) {
    const auto slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (segments.empty() || segments[0].empty()) return fail("empty path");

  // First segment: a registered layer of that class, else an active object carrying that class,
  // else an active object of that name (an overlay of the platform's stand-ins).
  auto [cls, clsIndex] = SplitIndex(segments[0]);
  std::vector<host::SceneObject*> candidates;
  for (auto& [type, layer] : Farlane::GameManager::Instance().Layers())
    if (layer->ClassName() == cls) candidates.push_back(&layer->sceneObject());
  if (candidates.empty())
    for (auto& root : host::World::Main().roots()) CollectClassObjects(*root, cls, candidates);
  if (candidates.empty())
    for (auto& root : host::World::Main().roots()) {
      if (!root->destroyed() && root->activeInHierarchy() && Matches(*root, cls)) candidates.push_back(root.get());
      CollectMatches(*root, cls, candidates);
    }
  if (int(candidates.size()) < clsIndex) return fail(fmt::format("no layer or object of class or name '{}'", cls));
  host::SceneObject* at = candidates[clsIndex - 1];

  for (std::size_t i = 1; i < segments.size(); ++i) {
    auto [name, index] = SplitIndex(segments[i]);
    std::vector<host::SceneObject*> found;
    CollectMatches(*at, name, found);
    if (int(found.size()) < index) return fail(fmt::format("no node '{}' below '{}'", segments[i], at->name()));
    at = found[index - 1];
  }
  return at;
}

host::Vec2 Automation::CentreOf(const host::SceneObject& node) {
  if (auto* w = node.GetComponent<ui::Widget>()) {
    host::Vec2 q[4];
    w->WorldCorners(q);
    // The middle of two opposite corners: (100, 200) and (300, 260) give (200, 230). This relies
    // on corners 0 and 2 being diagonal.
    return (q[0] + q[2]) * 0.5f;
  }
  const host::Vec3 p = node.transform().position();
  return {p.x, p.y};
}

// Returns false so that Run can return it directly. Step sees the same false as for a waiting
// command; the filled m_Failure is what keeps its loop from running again.
bool Automation::Fail(const Command& c, std::string_view reason) {
  m_Failure = fmt::format("input script line {}: '{}': {}", c.line, c.text, reason);
  return false;
}

namespace {
void CollectLabels(const host::SceneObject& o, std::vector<ui::Label*>& out) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (auto* l = o.GetComponent<ui::Label>(); l && l->isActiveAndEnabled()) out.push_back(l);
  for (auto& c : o.children()) CollectLabels(*c, out);
}

ui::TouchArea* TouchTargetOf(const host::SceneObject& node) {
  for (const host::SceneObject* o = &node; o; o = o->parent())
    if (auto* a = o->GetComponent<ui::TouchArea>(); a && a->isActiveAndEnabled()) return a;
  return nullptr;
}

// The touch area of a label's row when the label lies over it, beside it rather than inside it
// (a list row's name over the row's touch area).
ui::TouchArea* RowTouchTargetOf(const host::SceneObject& node) {
  if (const host::SceneObject* row = node.parent())
    for (const auto& sibling : row->children())
      if (auto* a = sibling->GetComponent<ui::TouchArea>(); a && a->isActiveAndEnabled()) return a;
  return nullptr;
}

bool HasTouchTargetInside(const host::SceneObject& node) {
  for (const auto& child : node.children()) {
    if (!child->activeInHierarchy()) continue;
    if (auto* a = child->GetComponent<ui::TouchArea>(); a && a->isActiveAndEnabled()) return true;
    if (HasTouchTargetInside(*child)) return true;
  }
  return false;
}

// "UILobby/Root/Button", for the messages about a node that covers another.
std::string NamePath(const host::SceneObject& node) {
  std::string path = node.name();
  for (const host::SceneObject* o = node.parent(); o; o = o->parent()) path = o->name() + "/" + path;
  return path;
}
}  // namespace

ui::TouchArea* Automation::FindTouchTargetWithText(std::string_view text) {
  std::vector<ui::Label*> labels;
  for (auto& root : host::World::Main().roots()) CollectLabels(*root, labels);
  for (ui::Label* l : labels)
    if (l->PlainText() == text)
      if (ui::TouchArea* a = TouchTargetOf(l->sceneObject())) return a;
  for (ui::Label* l : labels)
    if (l->PlainText() == text)
      if (ui::TouchArea* a = RowTouchTargetOf(l->sceneObject())) return a;
  return nullptr;
}

ui::TouchArea* Automation::FirstChoiceOption() {
  host::SceneObject* select = Resolve("UISelect");
  if (!select || !select->activeInHierarchy()) return nullptr;
  // The options only: the layer's other buttons (the hint) are not choices.
  std::vector<Farlane::UISelectText*> options;
  select->GetComponentsInChildren(options);
  // An option that asks for an advertisement is taken only when no other is open: a watched
  // advertisement waits for its close button, which a script taps by position.
  ui::TouchArea* advertised = nullptr;
  for (Farlane::UISelectText* option : options) {
    if (!option->sceneObject().activeInHierarchy()) continue;
    std::vector<ui::TouchArea*> areas;
    option->sceneObject().GetComponentsInChildren(areas);
    for (ui::TouchArea* a : areas) {
      if (!a->isActiveAndEnabled()) continue;  // the choice layer disables options the player cannot take
      if (option->SelectData().AD == 0) return a;
      if (!advertised) advertised = a;
    }
  }
  return advertised;
}

// Takes UI units but gives the input pixels; without a main canvas the point is used as it is. The
// same pixel is kept for the release, so both ends of the tap agree even if the node moves in
// between.
void Automation::TapAt(host::Vec2 ui, host::Input& input) {
  const ui::Canvas* canvas = ui::Canvas::Main();
  const host::Vec2 px = canvas ? canvas->UiToPixel(ui) : ui;
  input.PressPointer(px);
  m_PendingRelease = px;
}

void Automation::Step(host::Input& input, double now) {
  if (m_PendingRelease) {
    input.ReleasePointer(*m_PendingRelease);
    m_PendingRelease.reset();
    // The script's last tap is done once released, even when it makes the game quit.
    if (m_Next >= m_Commands.size()) m_Finished = true;
    return;  // a tap takes its own frame, so the release is seen before the next command
  }
  while (!m_Finished && m_Failure.empty()) {
    if (m_Next >= m_Commands.size()) {
      m_Finished = true;
      return;
    }
    const Command& c = m_Commands[m_Next];
    if (m_CommandStart < 0) {
      m_CommandStart = now;
      m_CommandStartReal = std::chrono::steady_clock::now();
    }
    const Verb* verb = FindVerb(c.verb);
    if (!verb) {
      Fail(c, "unknown command");
      return;
    }
    if (!(this->*verb->run)(c, input, now)) return;  // waiting, or failed
    ++m_Next;
    m_CommandStart = -1;
    m_LastAdvance = -1;
    if (m_PendingRelease || verb->endsFrame) return;
  }
}

// Headless game time runs ahead of the clock, while the server answers in real time: a wait
// gives up only once its seconds have passed in both.
bool Automation::TimedOut(double now, double limit) const {
  // With a limit of 10, 40 game seconds that passed in 3 real ones are no timeout yet; once more
  // than 10 real seconds are over, they are.
  const std::chrono::duration<double> real = std::chrono::steady_clock::now() - m_CommandStartReal;
  return now - m_CommandStart > limit && real.count() > limit;
}

const Automation::Verb* Automation::FindVerb(std::string_view name) {
  static constexpr Verb kVerbs[] = {
      {"wait", &Automation::RunWait, false},
      {"tap", &Automation::RunTap, false},
      {"tap-text", &Automation::RunTapText, false},
      {"key", &Automation::RunKey, true},
      {"type", &Automation::RunType, true},
      {"until", &Automation::RunUntilOrExpect, false},
      {"expect", &Automation::RunUntilOrExpect, false},
      {"expect-text", &Automation::RunExpectText, false},
      {"until-text", &Automation::RunUntilText, false},
      {"advance-until", &Automation::RunAdvanceUntil, false},
      {"choose", &Automation::RunChoose, false},
      {"tap-if-shown", &Automation::RunTapIfShown, false},
      {"shot", &Automation::RunShot, true},
      {"quit", &Automation::RunQuit, false},
  };
  for (const Verb& verb : kVerbs)
    if (verb.name == name) return &verb;
  return nullptr;
}

bool Automation::RunWait(const Command& c, host::Input&, double now) {
  auto s = c.args.size() == 1 ? Number(c.args[0]) : std::nullopt;
  if (!s) return Fail(c, "expected: wait SECONDS");
  return now - m_CommandStart >= *s;
}

bool Automation::RunTap(const Command& c, host::Input& input, double now) {
  if (c.args.size() == 2) {
    auto x = Number(c.args[0]), y = Number(c.args[1]);
    if (x && y) {
      TapAt({float(*x), float(*y)}, input);
      return true;
    }
  }
  if (c.args.size() != 1) return Fail(c, "expected: tap X Y, or tap PATH");
  std::string why;
  host::SceneObject* node = Resolve(c.args[0], &why);
  if (!node) return Fail(c, why);
  if (!node->activeInHierarchy()) return Fail(c, "the node is hidden");
  return TapWhenUncovered(c, *node, input, now);
}

// A loading block or a closing pop-up may still lie over the target for a moment while the server
// answers in real time; the tap waits for it, then goes anyway (a script may mean to tap a
// covered button), saying what lay on top.
bool Automation::TapWhenUncovered(const Command& c, const host::SceneObject& node, host::Input& input, double now) {
  const host::Vec2 centre = CentreOf(node);
  ui::Canvas* canvas = ui::Canvas::Main();
  ui::TouchArea* top = canvas ? canvas->HitTest(centre) : nullptr;
  // The tap reaches the node when the top touch target is the node's own (on it, above it, or on
  // a node inside it); a node with no touch target of its own is tapped at once.
  ui::TouchArea* own = TouchTargetOf(node);
  const bool reaches = top && (top == own || top->sceneObject().IsDescendantOf(node) || &top->sceneObject() == &node);
  if (!reaches && (own || HasTouchTargetInside(node))) {
    if (!TimedOut(now, kTapCoverWaitSeconds)) return false;
    host::log::Info("input script line {}: the target is covered by {}; tapped anyway", c.line,
                    top ? NamePath(top->sceneObject()) : std::string("nothing touchable"));
  }
  TapAt(centre, input);
  return true;
}

bool Automation::RunKey(const Command& c, host::Input& input, double) {
  if (c.args.size() == 1 && c.args[0] == "back")
    input.backDown = true;
  else if (c.args.size() == 1 && c.args[0] == "right")
    input.rightDown = true;
  else if (c.args.size() == 1 && c.args[0] == "backspace")
    input.Erase();
  else
    return Fail(c, "expected: key back|right|backspace");
  return true;
}

bool Automation::RunType(const Command& c, host::Input& input, double) {
  input.AppendText(c.rest);
  return true;
}

bool Automation::RunUntilOrExpect(const Command& c, host::Input&, double now) {
  const bool isUntil = c.verb == "until";
  if (c.args.size() != (isUntil ? 3u : 2u) || (c.args[1] != "visible" && c.args[1] != "hidden"))
    return Fail(c, isUntil ? "expected: until PATH visible|hidden SECONDS" : "expected: expect PATH visible|hidden");
  std::string why;
  host::SceneObject* node = Resolve(c.args[0], &why);
  const bool visible = node && node->activeInHierarchy();
  if (visible == (c.args[1] == "visible")) return true;
  if (!isUntil) return Fail(c, node ? (visible ? "the node is visible" : "the node is hidden") : why);
  auto limit = Number(c.args[2]);
  if (!limit) return Fail(c, "bad SECONDS");
  if (TimedOut(now, *limit)) return Fail(c, fmt::format("not {} after {} s", c.args[1], c.args[2]));
  return false;
}

// The plain text of the label at PATH (or the first one inside it); none, with why, when there is
// no such node or label.
std::optional<std::string> Automation::LabelTextAt(const std::string& path, std::string* why) {
  host::SceneObject* node = Resolve(path, why);
  if (!node) return std::nullopt;
  ui::Label* label = node->GetComponent<ui::Label>();
  if (!label) label = node->GetComponentInChildren<ui::Label>(true);
  if (!label) {
    *why = "no label at the node";
    return std::nullopt;
  }
  return label->PlainText();
}

bool Automation::RunExpectText(const Command& c, host::Input&, double) {
  const auto space = c.rest.find(' ');
  if (space == std::string::npos) return Fail(c, "expected: expect-text PATH TEXT");
  const std::string path = c.rest.substr(0, space), want = c.rest.substr(space + 1);
  std::string why;
  const std::optional<std::string> shown = LabelTextAt(path, &why);
  if (!shown) return Fail(c, why);
  if (*shown != want) return Fail(c, fmt::format("the label shows '{}'", *shown));
  return true;
}

// Waits for what comes in real time as well as game time, such as a reward the server confirms.
bool Automation::RunUntilText(const Command& c, host::Input&, double now) {
  if (c.args.size() < 3) return Fail(c, "expected: until-text PATH SECONDS TEXT");
  const auto limit = Number(c.args[1]);
  if (!limit) return Fail(c, "bad SECONDS");
  // TEXT is the rest of the line after PATH and SECONDS, spaces and all.
  std::string_view want = c.rest;
  for (int word = 0; word < 2; ++word) {
    want.remove_prefix(std::min(want.size(), want.find(' ')));
    want.remove_prefix(std::min(want.size(), want.find_first_not_of(' ')));
  }
  std::string why;
  const std::optional<std::string> shown = LabelTextAt(c.args[0], &why);
  if (shown && *shown == want) return true;
  if (!TimedOut(now, *limit)) return false;
  return Fail(c, shown ? fmt::format("the label shows '{}' after {} s", *shown, c.args[1]) : why);
}

bool Automation::RunTapText(const Command& c, host::Input& input, double now) {
  if (c.rest.empty()) return Fail(c, "expected: tap-text TEXT");
  ui::TouchArea* target = FindTouchTargetWithText(c.rest);
  if (!target) return Fail(c, fmt::format("no touch target shows '{}'", c.rest));
  return TapWhenUncovered(c, target->sceneObject(), input, now);
}

bool Automation::RunAdvanceUntil(const Command& c, host::Input& input, double now) {
  auto limit = c.args.size() == 2 ? Number(c.args[1]) : std::nullopt;
  if (!limit) return Fail(c, "expected: advance-until PATH SECONDS");
  host::SceneObject* node = Resolve(c.args[0]);
  if (node && node->activeInHierarchy()) return true;
  if (TimedOut(now, *limit)) return Fail(c, fmt::format("not visible after {} s", c.args[1]));
  Advance(input, now);
  return false;
}

void Automation::Advance(host::Input& input, double now) {
  if (now - m_LastAdvance < 0.2) return;
  m_LastAdvance = now;
  // An open choice takes its first option the player can take; otherwise the story is tapped.
  if (ui::TouchArea* option = FirstChoiceOption())
    TapAt(CentreOf(option->sceneObject()), input);
  else
    TapAt({0, 0}, input);
}

host::SceneObject* Automation::ChoiceOptionWithText(std::string_view text) {
  host::SceneObject* select = Resolve("UISelect");
  if (!select || !select->activeInHierarchy()) return nullptr;
  std::vector<Farlane::UISelectText*> options;
  select->GetComponentsInChildren(options);
  for (Farlane::UISelectText* option : options) {
    std::vector<ui::Label*> labels;
    CollectLabels(option->sceneObject(), labels);
    for (ui::Label* l : labels)
      if (l->PlainText() == text) return &option->sceneObject();
  }
  return nullptr;
}

// The route of a story path: the option TEXT of a later choice, the other choices on the way
// taken as advance-until takes them. The option is waited for while the choice flies in; one that
// stays closed (its condition unmet) runs the command out of time.
bool Automation::RunChoose(const Command& c, host::Input& input, double now) {
  const std::size_t space = c.rest.find(' ');
  const auto limit = c.args.size() >= 2 ? Number(c.args[0]) : std::nullopt;
  if (!limit || space == std::string::npos) return Fail(c, "expected: choose SECONDS TEXT");
  const std::string_view text = std::string_view(c.rest).substr(space + 1);
  if (TimedOut(now, *limit)) return Fail(c, fmt::format("no open option '{}' after {} s", text, c.args[0]));
  if (host::SceneObject* option = ChoiceOptionWithText(text)) {
    std::vector<ui::TouchArea*> areas;
    option->GetComponentsInChildren(areas);
    for (ui::TouchArea* a : areas) {
      if (!a->isActiveAndEnabled()) continue;
      TapAt(CentreOf(a->sceneObject()), input);
      return true;
    }
    return false;
  }
  Advance(input, now);
  return false;
}

// For what a long run meets only sometimes (a reward pop-up after one episode, none after the
// next): the node is tapped if it shows within the seconds, and the script goes on either way.
bool Automation::RunTapIfShown(const Command& c, host::Input& input, double now) {
  auto limit = c.args.size() == 2 ? Number(c.args[1]) : std::nullopt;
  if (!limit) return Fail(c, "expected: tap-if-shown PATH SECONDS");
  host::SceneObject* node = Resolve(c.args[0]);
  if (node && node->activeInHierarchy()) return TapWhenUncovered(c, *node, input, now);
  return TimedOut(now, *limit);
}

bool Automation::RunShot(const Command& c, host::Input&, double) {
  if (c.args.size() != 1 || c.args[0].find('/') != std::string::npos || c.args[0].find("..") != std::string::npos)
    return Fail(c, "expected: shot NAME (a plain file name)");
  host::Screenshots::Request((m_ScreenshotDir / (c.args[0] + ".png")).string());
  return true;
}

bool Automation::RunQuit(const Command&, host::Input&, double) {
  m_Finished = true;
  return true;
}
