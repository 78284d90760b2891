#pragma once
// Keyframe animation clips played on an object and its children: tracks move a property of a
// node (found by path below the animated object) through keys with linear blending, and named
// events fire at their time, reaching every AnimationListener on the animated object.
//   {"type": "Animation", "m_PlayOnAwake": "show", "m_Clips": [{"name": "show", "length": 1.2,
//     "tracks": [{"path": "Box", "property": "alpha", "keys": [[0, 0], [0.3, 1]]}],
//     "events": [{"time": 1.2, "name": "__END_ANIMATION__"}]}]}
// Properties: x, y (local position), scale (x and y), scaleX, scaleY, rotation (z, degrees),
// alpha (every widget and panel of the node).
#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "host/Component.h"

namespace ui {

struct AnimationKey {
  float time = 0;
  float value = 0;
};

struct AnimationTrack {
  std::string path;  // "" is the animated object itself
  std::string property;
  std::vector<std::vector<float>> keys;  // [time, value] pairs, as templates write them
};
BOOST_DESCRIBE_STRUCT(AnimationTrack, (), (path, property, keys))

struct AnimationEvent {
  float time = 0;
  std::string name;
};
BOOST_DESCRIBE_STRUCT(AnimationEvent, (), (time, name))

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
};
BOOST_DESCRIBE_STRUCT(AnimationClip, (), (name, length, loop, tracks, events))

class AnimationListener {
 public:
  virtual ~AnimationListener() = default;
  virtual void OnAnimationEvent(std::string_view name) = 0;
};

class Animation : public host::Component {
 public:
  void Awake() override;
  void OnUpdate(float dt) override;
  // False when there is no clip of that name.
  bool Play(std::string_view clip);
  void Stop() { m_Playing = nullptr; }
  bool IsPlaying() const { return m_Playing != nullptr; }
  float time() const { return m_Time; }
  // Jumps to the end of the clip playing: its last pose, its remaining events.
  void Finish();

  std::vector<AnimationClip> m_Clips;
  std::string m_PlayOnAwake;

  BOOST_DESCRIBE_CLASS(Animation, (), (m_Clips, m_PlayOnAwake), (), ())

 private:
  void Sample(float t);
  void FireEvents(float from, float to);
  const AnimationClip* m_Playing = nullptr;
  float m_Time = 0;
};

}  // namespace ui
