#pragma once
// The ads service's report of a finished rewarded view to the game's server, as ad networks
// report rewards server to server: the JSON text {"user", "view", "unit", "at"} signed with
// HMAC-SHA256 under the key the two share, the file named by the stored setting
// "ads.report_key_file" (the game's option --ads-report-key). The server grants an advertisement
// reward only against a reported view; without a key or a signed-in player nothing is reported.
#include <functional>
#include <string>

namespace standin {

// Reports a view of `unit`; `done` runs once the server answered or the report failed, on a
// later frame, or at once when there is nothing to report.
void ReportRewardedView(const std::string& unit, std::function<void()> done);

}  // namespace standin
