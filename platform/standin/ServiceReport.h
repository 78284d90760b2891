#pragma once
// What the ads and offerwall services tell the game's server themselves, as such services report
// rewards server to server: a rewarded view watched to its end, an offer completed. A report is a
// JSON text signed with HMAC-SHA256 under the key the services share with the server, the file
// named by the stored setting "ads.report_key_file" (the game's option --ads-report-key). The
// server grants those rewards only against reports it took; without a key or a signed-in player
// nothing is reported.
#include <functional>
#include <string>

namespace standin {

enum class ReportOutcome {
  Taken,    // the server took the report
  Failed,   // the server refused it or did not answer in time
  NotSent,  // no key is set or nobody is signed in
};

// Reports a view of the advertisement `unit`; `done` runs once the server answered or the report
// failed, on a later frame, or at once when there is nothing to report.
void ReportRewardedView(const std::string& unit, std::function<void()> done);

// Reports a completed offer worth `rubies`; `done` runs as for a view, with the outcome.
void ReportCompletedOffer(int rubies, std::function<void(ReportOutcome)> done);

}  // namespace standin
