/*
 * Fetches one address into memory and hands over the error or the body before the callback, which
 * leads to the handler being dropped.
 */
#include "content/DownloadFilePacket.h"

#include "content/HttpRequest.h"

host::Routine DownloadFilePacket::Execute(std::function<void()> callback) {
  std::unique_ptr<HttpRequest> request = HttpRequest::Get(m_Path);
  co_await Transfer(*request);
  if (m_Result) {
    if (request->Error().empty())
      m_Result(std::string(), std::move(request->Body()));
    else
      m_Result(request->Error(), std::string());
  }
  request.reset();
  callback();
}
