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

namespace server {

class Service {
 public:
  static constexpr std::size_t kLargestBody = 128 * 1024;
  static constexpr std::string_view kContentPrefix = "/silverorchid/cdn/";

  // content, test_idp and reports may be null: no content folder, no test identity provider,
  // no reports of the ads and offerwall services.
  Service(Auth& auth, GameFunctions& functions, const ContentFiles* content, Metrics& metrics,
          const TestIdentityProvider* test_idp, const Store& store,
          ServiceReports* reports = nullptr);

  Response Handle(const Request& request, bool from_loopback);

 private:
  Response Route(const Request& request, bool from_loopback);
  Response Function(const Request& request, std::string_view name);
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
  const Store& store_;
  ServiceReports* reports_;
};

}  // namespace server
