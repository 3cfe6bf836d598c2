// The programs' error-report sink: each report shown in a system message
// box, the program going on once it is closed. A loop that reports never
// buries the person under boxes: a report already shown (same caption and
// text) shows no box again, and reports made while a box is up, or after
// one closed before the program is back in its message loop, wait and come
// together in one box that lists them.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Lines for the list below a box's text: the first maxLines, each longer
// than maxChars cut there with "...", then "... and K more" for the rest,
// so that a long list leaves the box on the screen and readable.
constexpr int kBoxListLines = 20;
constexpr int kBoxListChars = 240;
std::string BoxList(const std::vector<std::string>& lines, int maxLines = kBoxListLines,
                    int maxChars = kBoxListChars);

class TErrorBoxes : public std::enable_shared_from_this<TErrorBoxes> {
 public:
  // Any thread may report; the boxes show on the program's main thread.
  void report(const std::string& text, const std::string& caption);

 private:
  struct Report {
    std::string text;
    std::string caption;
  };
  void queueFlush();
  // Shows what waits, if nothing is on the screen; ends the burst when
  // nothing waits.
  void flush();
  void show(const std::vector<Report>& reports);

  std::mutex lock_;
  // Each report by caption and text, and how often it came.
  std::map<std::pair<std::string, std::string>, int> told_;
  std::vector<Report> waiting_;
  // A box is up.
  bool showing_ = false;
  // A box closed and the message loop has not run since.
  bool burst_ = false;
  bool flushQueued_ = false;
};
