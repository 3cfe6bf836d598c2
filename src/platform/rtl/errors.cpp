/*
 * Keeps one process-wide error sink behind a mutex. SystemMessageBox copies the sink under the
 * lock and calls the copy after releasing it, so a sink that reports again or installs another
 * sink cannot deadlock.
 */
#include "platform/rtl/errors.h"

#include <cstdio>
#include <mutex>

namespace {

void toStderr(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::mutex sinkLock;
TErrorSink currentSink = toStderr;

}  // namespace

void SystemMessageBox(const std::string& text, const std::string& caption) {
  TErrorSink sink;
  {
    std::lock_guard<std::mutex> guard(sinkLock);
    sink = currentSink;
  }
  sink(text, caption);
}

TErrorSink SetErrorSink(TErrorSink sink) {
  std::lock_guard<std::mutex> guard(sinkLock);
  TErrorSink previous = std::move(currentSink);
  currentSink = sink ? std::move(sink) : TErrorSink(toStderr);
  return previous;
}
