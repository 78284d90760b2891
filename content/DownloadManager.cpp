/*
 * Starts the packet at the head of the queue when none is running, and leaves it there until its
 * callback reaches FinishHead. That removes and disposes it and clears m_IsDownloading, so the
 * next packet starts in a later update.
 */
#include "content/DownloadManager.h"

void DownloadManager::AddPacket(std::shared_ptr<DownloadBasedPacket> packet) {
  if (packet) m_Queue.push_back(std::move(packet));
}

host::Routine DownloadManager::Run(std::shared_ptr<DownloadBasedPacket> packet, std::function<void()> done) {
  // This frame owns the packet until its routine has ended, even after `done` dropped it.
  co_await packet->Execute(std::move(done));
}

void DownloadManager::OnUpdate(float) {
  if (m_IsDownloading || m_Queue.empty()) return;
  m_IsDownloading = true;
  m_ExecuteTime = host::World::Main().time().realTime;
  OnConnect.Raise(true);
  StartRoutine(Run(m_Queue.front(), [this] { FinishHead(); }));
}

void DownloadManager::FinishHead() {
  if (m_Queue.empty()) return;
  std::shared_ptr<DownloadBasedPacket> finished = std::move(m_Queue.front());
  m_Queue.pop_front();
  finished->DisposePacket();
  // Results are delivered before this runs, so a follow-up packet added by a handler is already
  // queued and the indicator stays on.
  if (m_Queue.empty() && finished->HidesProgressWhenDone()) OnConnect.Raise(false);
  m_IsDownloading = false;
}

void DownloadManager::DisposeObject() {
  OnConnect.Raise(false);
  OnConnect.Clear();
  StopAllRoutines();
  for (const auto& packet : m_Queue) packet->DisposePacket();
  m_Queue.clear();
  m_IsDownloading = false;
  SingletonSceneObject::DisposeObject();
}
