/*
 * Keeps error reports in one process-wide list under one mutex, so a report from any thread
 * reaches the test that takes it; also makes throwaway folders and converts string lists.
 */
#include "support/test_support.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/rtl/errors.h"

namespace kzt_test {

namespace {
std::mutex reportsLock;
std::vector<Report> reports;
}  // namespace

void RecordingEnvironment::SetUp() {
  SetErrorSink([](const std::string& text, const std::string& caption) {
    std::lock_guard<std::mutex> guard(reportsLock);
    reports.push_back({text, caption});
  });
}

std::vector<Report> TakeReports() {
  std::lock_guard<std::mutex> guard(reportsLock);
  // std::exchange returns everything gathered so far and leaves the list empty, so each report is
  // handed out once.
  return std::exchange(reports, {});
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kzt-test-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so the template must be a writable buffer.
  path_ = mkdtemp(tmpl.data());
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path p = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
  return p.string();
}

std::vector<std::string> LinesOf(const TStrings& lines) {
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Get(i));
  return out;
}

TStringList MakeLines(const std::vector<std::string>& lines) {
  TStringList out;
  for (const auto& l : lines) out.Add(l);
  return out;
}

}  // namespace kzt_test
