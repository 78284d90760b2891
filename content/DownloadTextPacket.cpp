/*
 * Posts the form, waits for the transfer, hands over the outcome and frees the request before
 * signalling completion.
 */
#include "content/DownloadTextPacket.h"

host::Routine DownloadTextPacket::Execute(std::function<void()> callback) {
  std::unique_ptr<HttpRequest> request = HttpRequest::Post(m_Path, m_Form);
  co_await Transfer(*request);
  if (m_Result) m_Result(request->Error(), request->Error().empty() ? request->Body() : std::string());
  request.reset();
  callback();
}
