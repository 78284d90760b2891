#pragma once
// A sound clip decoded from the bytes of a WAV or OGG file, and the process's audio output that
// plays it. The output opens on first use; without a device the game runs silent: clips are
// still made (they remember their bytes) and players still keep their state.
#include <memory>
#include <string>
#include <string_view>

struct Mix_Chunk;
struct _Mix_Music;

namespace Farlane {

namespace AudioOutput {
// Opens the device once; false (logged once) when there is none. Later calls answer at once.
bool Open();
bool IsOpen();
}  // namespace AudioOutput

class AudioClip {
 public:
  // Music is streamed from the bytes; effects are decoded whole. Nothing (with a warning naming
  // `name`) when the bytes do not decode.
  static std::shared_ptr<AudioClip> FromMusicBytes(std::string name, std::string bytes);
  static std::shared_ptr<AudioClip> FromEffectBytes(std::string name, std::string bytes);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // The key the clip was loaded under (the file's stem).
  const std::string& name() const { return m_Name; }
  // Seconds; 0 when the output is silent.
  double length() const { return m_Length; }

  // Decoded on first use; nullptr when silent.
  Mix_Chunk* chunk() const;
  _Mix_Music* music() const;

 private:
  AudioClip(std::string name, std::string bytes) : m_Name(std::move(name)), m_Bytes(std::move(bytes)) {}

  std::string m_Name;
  std::string m_Bytes;  // a streamed music reads them while it plays
  double m_Length = 0;
  mutable Mix_Chunk* m_Chunk = nullptr;
  mutable _Mix_Music* m_Music = nullptr;
};

}  // namespace Farlane
