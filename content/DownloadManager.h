#pragma once
// The queue every transfer of the game goes through: packets run one at a time, in the order
// they were added, each as a frame routine of this manager. OnConnect tells the network
// indicator when the queue starts working (true) and when it has run empty (false).
#include <deque>
#include <memory>

#include "content/DownloadBasedPacket.h"
#include "framework/Event.h"
#include "framework/Singleton.h"

class DownloadManager : public Farlane::SingletonSceneObject<DownloadManager> {
 public:
  static inline Farlane::Event<bool> OnConnect;

  void AddPacket(std::shared_ptr<DownloadBasedPacket> packet);
  bool IsDownloading() const { return m_IsDownloading; }
  std::size_t QueueCount() const { return m_Queue.size(); }

  void OnUpdate(float deltaTime) override;
  void DisposeObject() override;

 private:
  static host::Routine Run(std::shared_ptr<DownloadBasedPacket> packet, std::function<void()> done);
  void FinishHead();

  std::deque<std::shared_ptr<DownloadBasedPacket>> m_Queue;
  bool m_IsDownloading = false;
  double m_ExecuteTime = 0;
};
