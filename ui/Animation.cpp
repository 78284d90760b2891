#include "ui/Animation.h"

#include <algorithm>

#include "host/ComponentRegistry.h"
#include "host/SceneObject.h"
#include "ui/Panel.h"
#include "ui/Widget.h"

namespace ui {

namespace {
// Expects keys in time order and holds the first and last values outside their range. Keys [0, 0]
// and [0.3, 1] give 0.5 at t = 0.15.
float ValueAt(const std::vector<std::vector<float>>& keys, float t) {
  if (keys.empty()) return 0;
  if (t <= keys.front()[0]) return keys.front().size() > 1 ? keys.front()[1] : 0;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].size() < 2 || keys[i - 1].size() < 2) continue;
    if (t <= keys[i][0]) {
      const float t0 = keys[i - 1][0], t1 = keys[i][0];
      const float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
      return keys[i - 1][1] + (keys[i][1] - keys[i - 1][1]) * k;
    }
  }
  return keys.back().size() > 1 ? keys.back()[1] : 0;
}

void SetProperty(host::SceneObject& node, std::string_view property, float v) {
  host::Transform& t = node.transform();
  host::Vec3 p = t.localPosition(), s = t.localScale(), r = t.localRotation();
  if (property == "x")
    p.x = v;
  else if (property == "y")
    p.y = v;
  else if (property == "scale")
    s.x = s.y = v;
  else if (property == "scaleX")
    s.x = v;
  else if (property == "scaleY")
    s.y = v;
  else if (property == "rotation")
    r.z = v;
  else if (property == "alpha") {
    for (auto& c : node.components()) {
      if (auto* w = dynamic_cast<Widget*>(c.get())) w->SetAlpha(v);
      if (auto* pn = dynamic_cast<Panel*>(c.get())) pn->SetAlpha(v);
    }
    return;
  }
  t.SetLocalPosition(p);
  t.SetLocalScale(s);
  t.SetLocalRotation(r);
}
}  // namespace

void Animation::Awake() {
  if (!m_PlayOnAwake.empty()) Play(m_PlayOnAwake);
}

bool Animation::Play(std::string_view clip) {
  for (const AnimationClip& c : m_Clips)
    if (c.name == clip) {
      m_Playing = &c;
      m_Time = 0;
      Sample(0);
      // The lower bound is exclusive, so -1 lets an event at time 0 fire.
      FireEvents(-1, 0);
      return true;
    }
  return false;
}

void Animation::Sample(float t) {
  for (const AnimationTrack& track : m_Playing->tracks) {
    // The path is looked up at every sample, and a track whose node is not found is skipped.
    host::SceneObject* node = track.path.empty() ? &sceneObject() : sceneObject().Find(track.path);
    if (node) SetProperty(*node, track.property, ValueAt(track.keys, t));
  }
}

// Covers times after `from` up to and including `to`, so consecutive frames deliver an event once:
// one at 0.5 fires in the frame ending at 0.5, not in the next.
void Animation::FireEvents(float from, float to) {
  const AnimationClip* clip = m_Playing;
  for (const AnimationEvent& e : clip->events) {
    if (e.time > from && e.time <= to) {
      for (auto& c : sceneObject().components())
        if (auto* l = dynamic_cast<AnimationListener*>(c.get()); l && !c->destroyed()) l->OnAnimationEvent(e.name);
      if (m_Playing != clip || destroyed()) return;  // a handler started another clip or ended us
    }
  }
}

void Animation::OnUpdate(float dt) {
  if (!m_Playing) return;
  const float before = m_Time;
  m_Time += dt;
  const AnimationClip* clip = m_Playing;
  if (m_Time >= clip->length) {
    // A looping clip of length 0 has nothing to wrap around and ends through Finish instead.
    if (clip->loop && clip->length > 0) {
      Sample(clip->length);
      FireEvents(before, clip->length);
      if (m_Playing != clip) return;
      // With length 1.2, a step from 1.1 to 1.3 fires the events up to 1.2, wraps to 0.1 and then
      // fires those from 0 to 0.1.
      m_Time -= clip->length;
      FireEvents(-1, m_Time);
      if (m_Playing == clip) Sample(m_Time);
      return;
    }
    m_Time = before;  // Finish fires the events between the last frame and the end
    Finish();
    return;
  }
  // The pose is set before the events, so listeners see the node as it is at this time.
  Sample(m_Time);
  FireEvents(before, m_Time);
}

// Ends a looping clip as well, since nothing here looks at `loop`.
void Animation::Finish() {
  if (!m_Playing) return;
  const AnimationClip* clip = m_Playing;
  const float before = m_Time;
  m_Time = clip->length;
  Sample(clip->length);
  FireEvents(before, clip->length);
  if (m_Playing == clip) m_Playing = nullptr;  // an event may have started another clip
}

HOST_COMPONENT_NAMED(Animation, "Animation")

}  // namespace ui
