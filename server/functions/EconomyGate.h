#pragma once

// Where update packets meet the game's rules: judges each packet against the content tables in
// service and the stored document, logs and counts what it refuses, and books what an applied
// packet used up.

#include "server/functions/ContentTables.h"
#include "server/functions/EconomyRules.h"

#include <boost/json/object.hpp>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace server {

// Refused packets by the request they were taken for, for /metrics.
class RefusalCounts {
 public:
  RefusalCounts();
  void Count(const std::string& request);
  std::string Text() const;

 private:
  std::map<std::string, std::atomic<std::uint64_t>, std::less<>> counts_;
};

class EconomyGate {
 public:
  // content may be null: nothing that needs the tables is allowed then.
  EconomyGate(std::unique_ptr<ContentLibrary> content, EconomyLimits limits,
              RefusalCounts& refusals);

  EconomyVerdict Judge(const std::string& uid, const boost::json::object& document,
                       const boost::json::object& packet, std::int64_t now_ms,
                       std::int64_t tz_offset_ms);
  void Book(boost::json::object& document, const EconomyVerdict& verdict, std::int64_t now_ms,
            std::int64_t tz_offset_ms) const;

 private:
  std::unique_ptr<ContentLibrary> content_;
  EconomyLimits limits_;
  RefusalCounts& refusals_;
};

}  // namespace server
