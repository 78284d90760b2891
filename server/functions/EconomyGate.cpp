#include "server/functions/EconomyGate.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

namespace server {

RefusalCounts::RefusalCounts() {
  for (const std::string& request : EconomyRequests()) {
    counts_[request];
  }
}

void RefusalCounts::Count(const std::string& request) {
  const auto found = counts_.find(request);
  (found != counts_.end() ? found->second : counts_.at("unknown"))++;
}

std::string RefusalCounts::Text() const {
  std::string text = "# TYPE glimmerhaven_refused_updates_total counter\n";
  for (const auto& [request, count] : counts_) {
    text += fmt::format("glimmerhaven_refused_updates_total{{request=\"{}\"}} {}\n", request,
                        count.load());
  }
  return text;
}

EconomyGate::EconomyGate(std::unique_ptr<ContentLibrary> content, EconomyLimits limits,
                         RefusalCounts& refusals)
    : content_(std::move(content)), limits_(limits), refusals_(refusals) {}

EconomyVerdict EconomyGate::Judge(const std::string& uid, const boost::json::object& document,
                                  const boost::json::object& packet, std::int64_t now_ms,
                                  std::int64_t tz_offset_ms) {
  const std::shared_ptr<const ContentTables> tables = content_ ? content_->Current() : nullptr;
  EconomyContext context{tables.get(), now_ms, tz_offset_ms, limits_};
  EconomyVerdict verdict = JudgePacket(document, packet, context);
  if (verdict.refusal) {
    refusals_.Count(verdict.request);
    spdlog::warn("onUpdateUserData by {}: refused as {}: the packet {}", uid, verdict.request,
                 *verdict.refusal);
  }
  return verdict;
}

void EconomyGate::Book(boost::json::object& document, const EconomyVerdict& verdict,
                       std::int64_t now_ms, std::int64_t tz_offset_ms) const {
  const std::shared_ptr<const ContentTables> tables = content_ ? content_->Current() : nullptr;
  BookPacket(document, verdict, EconomyContext{tables.get(), now_ms, tz_offset_ms, limits_});
}

}  // namespace server
