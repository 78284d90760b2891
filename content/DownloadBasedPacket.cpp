/*
 * Polls and reports before testing for the end, so the final progress value gets through too.
 */
#include "content/DownloadBasedPacket.h"

#include "content/HttpRequest.h"

host::Routine DownloadBasedPacket::Transfer(HttpRequest& request) {
  co_await host::NextFrame{};
  while (true) {
    request.Poll();
    InvokeProgress(request.Progress());
    if (request.IsDone()) break;
    co_await host::NextFrame{};
  }
}
