// Reads a URL over HTTP for the game-list service. A request is bounded in
// every way: connect and total timeouts, a body size cap, no redirects. It
// blocks, so callers on the user-interface thread run it on a worker.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct TInternetSettings {
  long connectTimeoutMs = 5000;
  long totalTimeoutMs = 10000;
  std::size_t maxBodyBytes = 1u << 20;
  std::string agent = "kzt-gamelist/1.0";
};

class TSInternetConnect {
 public:
  // Sets the connect timeout (the one setting the game makes) on top of the others.
  void open(long connectTimeoutMs);
  void setSettings(const TInternetSettings& settings) { settings_ = settings; }
  const TInternetSettings& settings() const { return settings_; }

  // The body of a successful (2xx) reply; none on any failure: no connection,
  // a timeout, an error status, or a body above the cap. `error` says which.
  std::optional<std::string> get(const std::string& url, std::string* error = nullptr) const;

  // Percent-encodes a query value; letters, digits and "-._~" stay as they are.
  static std::string escape(std::string_view value);

 private:
  TInternetSettings settings_;
};
