#pragma once

// Answers one HTTP request: sign-in endpoints, callable functions, content files, health and
// metrics. Knows nothing of sockets, so tests can call it directly.

#include "server/auth/Auth.h"
#include "server/auth/ProviderTokens.h"
#include "server/cdn/ContentFiles.h"
#include "server/functions/GameFunctions.h"
#include "server/functions/ServiceReports.h"
#include "server/http/Http.h"
#include "server/http/Metrics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace server {

class Service {
 public:
  static constexpr std::size_t kLargestBody = 128 * 1024;
  static constexpr std::string_view kContentPrefix = "/silverorchid/cdn/";

  // content, test_idp and reports may be null: no content folder, no test identity provider,
  // no reports of the ads and offerwall services.
  Service(Auth& auth, GameFunctions& functions, const ContentFiles* content, Metrics& metrics,
          const TestIdentityProvider* test_idp, Store& store, ServiceReports* reports = nullptr);

  Response Handle(const Request& request, bool from_loopback);

  // Whether HandleThen answers the request: a call whose only store work is one edit of the
  // caller's row, on a store that hands edits over without a thread waiting for the disk.
  bool AnswersWithoutWaiting(const Request& request) const;
  // The answer, made where respond takes it (the connection's own thread): calling it builds it.
  using Deferred = std::function<Response()>;
  using Respond = std::function<void(Deferred answer)>;
  // Checks and edits on the calling thread and hands the write to the store; respond is told
  // once the write is durable, on the store's thread (or before this returns), and must not
  // block. For requests AnswersWithoutWaiting accepts.
  void HandleThen(std::shared_ptr<const Request> request, Respond respond);

 private:
  // A function call that passed the checks made before it runs.
  struct Admitted {
    std::string name;
    bool signed_in = false;
    SignedSession caller;
    boost::json::object data;
  };

  // Counts the request and its failure; an exception answers 500.
  Response Counted(const Request& request, const std::function<Response()>& answer);
  Response Route(const Request& request, bool from_loopback);
  Response Function(const Request& request, std::string_view name);
  // The call, or the answer that refuses it before it runs.
  std::variant<Admitted, Response> Admit(const Request& request, std::string_view name) const;
  // Why the caller's account refuses the call (an ended session, a ban), asked of the store
  // apart for a call that did not reach the user's row.
  std::optional<Response> RefusedAccount(const Request& request, const Admitted& call) const;
  Response Answered(const Request& request, const Admitted& call,
                    const std::function<boost::json::object()>& result);
  Response AuthEndpoint(const Request& request, std::string_view action);
  Response TestToken(const Request& request, bool from_loopback);
  std::optional<VerifiedCaller> BearerCaller(const Request& request) const;
  std::optional<std::string> BearerUser(const Request& request) const;
  std::optional<SignedSession> BearerSession(const Request& request) const;

  Auth& auth_;
  GameFunctions& functions_;
  const ContentFiles* content_;
  Metrics& metrics_;
  const TestIdentityProvider* test_idp_;
  Store& store_;
  ServiceReports* reports_;
};

}  // namespace server
