// The error-report sink. Internal consistency errors ("Error in ...") and the
// system message boxes of the model go here: a message box in the game, a
// recorded list in tests, standard error by default. The caller goes on.
#pragma once

#include <functional>
#include <string>

using TErrorSink = std::function<void(const std::string& text, const std::string& caption)>;

// Reports a text with its caption through the current sink.
void SystemMessageBox(const std::string& text, const std::string& caption);
// Installs a sink and returns the one it replaces; an empty sink restores
// the default (standard error).
TErrorSink SetErrorSink(TErrorSink sink);

// Installs a sink for the life of a scope.
class TScopedErrorSink {
 public:
  explicit TScopedErrorSink(TErrorSink sink) : previous_(SetErrorSink(std::move(sink))) {}
  ~TScopedErrorSink() { SetErrorSink(std::move(previous_)); }
  TScopedErrorSink(const TScopedErrorSink&) = delete;
  TScopedErrorSink& operator=(const TScopedErrorSink&) = delete;

 private:
  TErrorSink previous_;
};
