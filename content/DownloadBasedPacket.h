#pragma once
// One job of the download queue. Execute runs as a frame routine of the queue and must call
// its callback exactly once, when it has finished; DisposePacket drops the callbacks.
#include <functional>
#include <string>
#include <utility>

#include "host/Routine.h"

class HttpRequest;

class DownloadBasedPacket {
 public:
  using OnProgressHandler = std::function<void(float)>;

  virtual ~DownloadBasedPacket() = default;

  virtual host::Routine Execute(std::function<void()> callback) = 0;
  virtual void DisposePacket() { m_OnProgress = nullptr; }
  // Whether the network indicator goes off when this packet ends an empty queue.
  virtual bool HidesProgressWhenDone() const { return true; }

  void SetProgressCallback(OnProgressHandler progress) { m_OnProgress = std::move(progress); }
  void SetPath(std::string path) { m_Path = std::move(path); }
  const std::string& GetPath() const { return m_Path; }
  void InvokeProgress(float progress) const {
    if (m_OnProgress) m_OnProgress(progress);
  }

 protected:
  // Polls `request` once a frame, reporting its progress, until it is done.
  host::Routine Transfer(HttpRequest& request);

  OnProgressHandler m_OnProgress;
  std::string m_Path;
};
