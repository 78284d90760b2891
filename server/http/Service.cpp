#include "server/http/Service.h"

#include <spdlog/spdlog.h>
#include <boost/beast/http/field.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>

namespace server {
namespace {

namespace http = boost::beast::http;
namespace json = boost::json;

Response JsonResponse(const Request& request, http::status status, const json::value& body) {
  Response response{status, request.version()};
  response.set(http::field::content_type, "application/json");
  response.body() = json::serialize(body);
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  return response;
}

Response Failure(const Request& request, int http_status, std::string_view status,
                 std::string_view message) {
  return JsonResponse(request, static_cast<http::status>(http_status),
                      json::object{{"error", {{"status", status}, {"message", message}}}});
}

Response Text(const Request& request, http::status status, std::string text) {
  Response response{status, request.version()};
  response.set(http::field::content_type, "text/plain");
  response.body() = std::move(text);
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  return response;
}

// The request body as a JSON object; an empty body stands for {}.
std::optional<json::object> BodyObject(const Request& request) {
  if (request.body().empty()) {
    return json::object();
  }
  boost::system::error_code error;
  json::value value = json::parse(request.body(), error);
  if (error || !value.is_object()) {
    return std::nullopt;
  }
  return std::move(value.as_object());
}

Response Unauthenticated(const Request& request) {
  return Failure(request, 401, "UNAUTHENTICATED", "a valid id token is needed");
}

Response Banned(const Request& request) {
  return Failure(request, 403, "PERMISSION_DENIED", "the account is banned");
}

std::optional<std::string> BearerToken(const Request& request) {
  constexpr std::string_view kBearer = "Bearer ";
  const std::string_view header = request[http::field::authorization];
  if (header.substr(0, kBearer.size()) != kBearer) {
    return std::nullopt;
  }
  return std::string(header.substr(kBearer.size()));
}

// The function a call names, from "POST /functions/NAME"; nothing for any other request.
std::optional<std::string_view> FunctionName(const Request& request) {
  constexpr std::string_view kFunctions = "/functions/";
  const std::string_view target = request.target();
  const std::string_view path = target.substr(0, target.find('?'));
  if (request.method() != http::verb::post || path.substr(0, kFunctions.size()) != kFunctions) {
    return std::nullopt;
  }
  return path.substr(kFunctions.size());
}

std::int64_t NowS() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

Service::Service(Auth& auth, GameFunctions& functions, const ContentFiles* content,
                 Metrics& metrics, const TestIdentityProvider* test_idp, Store& store,
                 ServiceReports* reports)
    : auth_(auth),
      functions_(functions),
      content_(content),
      metrics_(metrics),
      test_idp_(test_idp),
      store_(store),
      reports_(reports) {}

Response Service::Handle(const Request& request, bool from_loopback) {
  return Counted(request, [&] { return Route(request, from_loopback); });
}

Response Service::Counted(const Request& request, const std::function<Response()>& answer) {
  metrics_.requests++;
  try {
    Response response = answer();
    if (response.result_int() >= 400) {
      metrics_.errors++;
    }
    return response;
  } catch (const std::exception& error) {
    metrics_.errors++;
    spdlog::error("{} {}: {}", std::string_view(request.method_string()),
                  std::string_view(request.target()).substr(0, 120), error.what());
    return Failure(request, 500, "INTERNAL", "the server failed");
  }
}

Response Service::Route(const Request& request, bool from_loopback) {
  const std::string_view target = request.target();
  const std::string_view path = target.substr(0, target.find('?'));
  if (path.substr(0, kContentPrefix.size()) == kContentPrefix) {
    if (content_ == nullptr) {
      return Text(request, http::status::not_found, "no content folder\n");
    }
    Response response = content_->Serve(request, path.substr(kContentPrefix.size()));
    response.keep_alive(request.keep_alive());
    return response;
  }
  if (path == "/healthz") {
    if (const std::optional<std::string> trouble = store_.WriteTrouble()) {
      return Text(request, http::status::service_unavailable,
                  "degraded: the store cannot write: " + *trouble + "\n");
    }
    return Text(request, http::status::ok, "ok\n");
  }
  if (path == "/metrics") {
    return Text(request, http::status::ok, metrics_.Text(functions_.DatabaseCommits()));
  }
  if (request.method() != http::verb::post) {
    return Failure(request, 404, "NOT_FOUND", "no such endpoint");
  }
  constexpr std::string_view kFunctions = "/functions/";
  constexpr std::string_view kAuth = "/auth/";
  if (path.substr(0, kFunctions.size()) == kFunctions) {
    return Function(request, path.substr(kFunctions.size()));
  }
  if (path.substr(0, kAuth.size()) == kAuth) {
    return AuthEndpoint(request, path.substr(kAuth.size()));
  }
  if (path == "/testidp/token") {
    return TestToken(request, from_loopback);
  }
  if (ServiceReports::Serves(path) && reports_ != nullptr) {
    return reports_->Handle(request, path);
  }
  return Failure(request, 404, "NOT_FOUND", "no such endpoint");
}

std::optional<VerifiedCaller> Service::BearerCaller(const Request& request) const {
  const std::optional<std::string> token = BearerToken(request);
  return token ? auth_.Verified(*token) : std::nullopt;
}

std::optional<std::string> Service::BearerUser(const Request& request) const {
  std::optional<VerifiedCaller> caller = BearerCaller(request);
  if (!caller) {
    return std::nullopt;
  }
  return std::move(caller->uid);
}

std::optional<SignedSession> Service::BearerSession(const Request& request) const {
  const std::optional<std::string> token = BearerToken(request);
  return token ? auth_.SignedSessionOf(*token) : std::nullopt;
}

std::variant<Service::Admitted, Response> Service::Admit(const Request& request,
                                                         std::string_view name) const {
  if (!GameFunctions::Exists(name)) {
    return Failure(request, 404, "NOT_FOUND", "no such function");
  }
  // The token's signature and lifetime are checked here; whether its session is current and
  // whether the account is banned are read with the user's row where the call edits it, under
  // the row's lock (SessionEnded, AccountBanned), so an update costs the store no look-up of the
  // account before it. A call refused before it reaches the row asks the store apart, so that an
  // ended session hears 401 and a banned account 403 first.
  Admitted call{std::string(name), GameFunctions::NeedsSignIn(name), {}, {}};
  if (call.signed_in) {
    std::optional<SignedSession> session = BearerSession(request);
    if (!session) {
      return Unauthenticated(request);
    }
    call.caller = std::move(*session);
  }
  std::optional<json::object> body = BodyObject(request);
  auto* data = body ? body->if_contains("data") : nullptr;
  if (data == nullptr || !data->is_object()) {
    if (std::optional<Response> refused = RefusedAccount(request, call)) {
      return std::move(*refused);
    }
    return Failure(request, 400, "INVALID_ARGUMENT", "the body must be {\"data\": {...}}");
  }
  call.data = std::move(data->as_object());
  return call;
}

std::optional<Response> Service::RefusedAccount(const Request& request,
                                                const Admitted& call) const {
  if (!call.signed_in) {
    return std::nullopt;
  }
  const std::optional<AccountState> account = store_.Account(call.caller.uid);
  if (!account || account->generation != call.caller.generation) {
    return Unauthenticated(request);
  }
  if (account->banned && !GameFunctions::OpenToBanned(call.name)) {
    return Banned(request);
  }
  return std::nullopt;
}

Response Service::Answered(const Request& request, const Admitted& call,
                           const std::function<json::object()>& result) {
  json::object answer;
  try {
    answer = result();
  } catch (const SessionEnded&) {
    return Unauthenticated(request);
  } catch (const AccountBanned&) {
    return Banned(request);
  } catch (const NoSuchUserError&) {
    // The token was good when checked, but the account was deleted meanwhile.
    return Failure(request, 401, "UNAUTHENTICATED", "the account no longer exists");
  }
  if (const auto* error = answer.if_contains("ERROR");
      error != nullptr && error->is_int64() && error->as_int64() != 0) {
    if (std::optional<Response> refused = RefusedAccount(request, call)) {
      return std::move(*refused);
    }
    metrics_.errors++;
  }
  return JsonResponse(request, http::status::ok, json::object{{"result", json::serialize(answer)}});
}

Response Service::Function(const Request& request, std::string_view name) {
  std::variant<Admitted, Response> admitted = Admit(request, name);
  if (auto* refused = std::get_if<Response>(&admitted)) {
    return std::move(*refused);
  }
  const Admitted& call = std::get<Admitted>(admitted);
  return Answered(request, call, [&] {
    return functions_.Call(call.name, call.caller.uid, call.caller.generation, call.data);
  });
}

bool Service::AnswersWithoutWaiting(const Request& request) const {
  const std::optional<std::string_view> name = FunctionName(request);
  return name && store_.HandsOverEdits() && GameFunctions::EditsOneRow(*name);
}

void Service::HandleThen(std::shared_ptr<const Request> request, Respond respond) {
  std::variant<Admitted, Response> admitted;
  try {
    admitted = Admit(*request, FunctionName(*request).value_or(""));
  } catch (...) {
    respond([this, request, failure = std::current_exception()] {
      return Counted(*request, [&]() -> Response { std::rethrow_exception(failure); });
    });
    return;
  }
  if (auto* refused = std::get_if<Response>(&admitted)) {
    respond([this, request, refusal = std::move(*refused)] {
      return Counted(*request, [&] { return refusal; });
    });
    return;
  }
  auto call = std::make_shared<const Admitted>(std::move(std::get<Admitted>(admitted)));
  functions_.CallThen(
      call->name, call->caller.uid, call->caller.generation, call->data,
      [this, request, call, respond = std::move(respond)](std::function<json::object()> result) {
        respond([this, request, call, result = std::move(result)] {
          return Counted(*request, [&] { return Answered(*request, *call, result); });
        });
      });
}

Response Service::AuthEndpoint(const Request& request, std::string_view action) {
  const std::optional<json::object> body = BodyObject(request);
  if (!body) {
    return Failure(request, 400, "INVALID_ARGUMENT", "the body must be a JSON object");
  }
  const auto answer = [&](Auth::Answer result) {
    if (auto* failure = std::get_if<AuthFailure>(&result)) {
      return Failure(request, failure->http_status, failure->status, failure->message);
    }
    return JsonResponse(request, http::status::ok, std::get<json::object>(result));
  };
  if (action == "signUp") {
    return answer(auth_.SignUp());
  }
  if (action == "token") {
    return answer(auth_.Refresh(*body));
  }
  const std::optional<std::string> caller = BearerUser(request);
  if (action == "signInWithIdp") {
    const bool has_header = !request[http::field::authorization].empty();
    if (has_header && !caller) {
      return Failure(request, 401, "UNAUTHENTICATED", "the id token is not valid");
    }
    return answer(auth_.SignInWithIdp(*body, caller));
  }
  if (action != "signOut" && action != "delete") {
    return Failure(request, 404, "NOT_FOUND", "no such endpoint");
  }
  if (!caller) {
    return Unauthenticated(request);
  }
  return answer(action == "signOut" ? auth_.SignOut(*caller) : auth_.Delete(*caller));
}

Response Service::TestToken(const Request& request, bool from_loopback) {
  if (test_idp_ == nullptr || !from_loopback) {
    return Failure(request, 404, "NOT_FOUND", "no such endpoint");
  }
  const std::optional<json::object> body = BodyObject(request);
  const auto text = [&](std::string_view key) -> std::string {
    const auto* value = body ? body->if_contains(key) : nullptr;
    return value != nullptr && value->is_string() ? std::string(value->as_string()) : "";
  };
  const std::string provider = text("providerId");
  const std::string subject = text("subject");
  if (provider.empty() || subject.empty()) {
    return Failure(request, 400, "INVALID_ARGUMENT", "providerId and subject are needed");
  }
  return JsonResponse(request, http::status::ok,
                      json::object{{"idToken", test_idp_->Issue(provider, subject, NowS())}});
}

}  // namespace server
