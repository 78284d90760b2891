#pragma once
// How the cloud stand-in reaches the backend: JSON POSTs whose answers are handed back on the
// thread that polls (the main thread, on the frame tick). Tests put a scripted transport here.
#include <functional>
#include <memory>
#include <string>

namespace standin {

struct CloudRequest {
  std::string path;    // "/auth/signUp", "/functions/onGetAll", ...
  std::string body;    // JSON text
  std::string bearer;  // an id token, or empty for none
};

struct CloudResponse {
  long status = 0;             // the HTTP status; 0 when no answer came
  std::string body;            // the answer's body
  std::string transportError;  // why no answer came (connection refused, ...); empty otherwise
};

class CloudTransport {
 public:
  using Done = std::function<void(CloudResponse)>;
  virtual ~CloudTransport() = default;
  // Starts a request; `done` runs from a later Poll, never from Send.
  virtual void Send(CloudRequest request, Done done) = 0;
  // Moves requests on without waiting and runs the callbacks of those that ended.
  virtual void Poll() = 0;
};

// HTTP to the server at `baseUrl` ("http://127.0.0.1:8787"), on libcurl's multi interface.
std::unique_ptr<CloudTransport> MakeHttpTransport(std::string baseUrl);

}  // namespace standin
