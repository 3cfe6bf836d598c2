/*
 * Reports enter through report, which counts each caption-and-text pair in told_ so that only its
 * first arrival can make a box, then either shows it at once on the main thread or parks it in
 * waiting_. queueFlush posts at most one pending flush call onto the application's event queue,
 * and flush hands everything waiting to show as a single box. When a box closes, show sets burst_
 * and queues another flush, so reports made before the loop runs again keep waiting; the flush
 * that finds nothing waiting clears burst_. lock_ guards all shared flags and lists, and it is
 * released before any box opens.
 */
#include "platform/forms/error_boxes.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include "platform/forms/application.h"

std::string BoxList(const std::vector<std::string>& lines, int maxLines, int maxChars) {
  std::string list;
  // A negative maxLines counts as zero, so every line then goes into the trailing count.
  const int listed = std::min(static_cast<int>(lines.size()), std::max(maxLines, 0));
  for (int i = 0; i < listed; ++i) {
    std::string line = lines[i];
    if (maxChars > 3 && static_cast<int>(line.size()) > maxChars) {
      // Three bytes are kept for the dots: maxChars 10 keeps bytes 0 to 6 and adds "...", or fewer
      // bytes when byte 7 continues a UTF-8 character.
      std::size_t cut = maxChars - 3;
      // Never inside a character.
      while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
      line = line.substr(0, cut) + "...";
    }
    if (i > 0) list += '\n';
    list += line;
  }
  // listed is at most lines.size(), so this unsigned subtraction cannot wrap.
  if (const std::size_t more = lines.size() - listed; more > 0)
    list += (listed > 0 ? "\n" : "") + ("... and " + std::to_string(more) + " more");
  return list;
}

void TErrorBoxes::report(const std::string& text, const std::string& caption) {
  std::unique_lock<std::mutex> guard(lock_);
  if (!qApp) {
    guard.unlock();
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return;
  }
  // Told once already: its first repeat leaves a trace, the others nothing.
  if (const int times = ++told_[{caption, text}]; times > 1) {
    guard.unlock();
    if (times == 2) std::fprintf(stderr, "%s: %s (again; shown once)\n", caption.c_str(), text.c_str());
    return;
  }
  const bool mainThread = QThread::currentThread() == qApp->thread();
  // Off the main thread, behind an open box, or just after one closed, a report waits for the next
  // flush.
  if (!mainThread || showing_ || burst_) {
    waiting_.push_back({text, caption});
    guard.unlock();
    queueFlush();
    return;
  }
  showing_ = true;
  guard.unlock();
  show({{text, caption}});
}

void TErrorBoxes::queueFlush() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (flushQueued_ || !qApp) return;
    flushQueued_ = true;
  }
  // Runs once the message loop (a box's own, or the program's) is reached.
  std::weak_ptr<TErrorBoxes> self = weak_from_this();
  QMetaObject::invokeMethod(
      qApp,
      [self] {
        if (auto boxes = self.lock()) boxes->flush();
      },
      Qt::QueuedConnection);
}

void TErrorBoxes::flush() {
  std::vector<Report> reports;
  {
    std::lock_guard<std::mutex> guard(lock_);
    flushQueued_ = false;
    // The box on the screen flushes when it closes.
    if (showing_) return;
    if (waiting_.empty()) {
      burst_ = false;
      return;
    }
    reports = std::exchange(waiting_, {});
    showing_ = true;
  }
  show(reports);
}

void TErrorBoxes::show(const std::vector<Report>& reports) {
  if (reports.size() == 1) {
    Application->MessageBox(reports[0].text, reports[0].caption, MB_OK);
  } else {
    // The first as its own box would show it; the others listed below it.
    std::vector<std::string> others;
    for (std::size_t i = 1; i < reports.size(); ++i) others.push_back(reports[i].caption + ": " + reports[i].text);
    Application->MessageBox(reports[0].text, reports[0].caption, MB_OK, BoxList(others));
  }
  {
    std::lock_guard<std::mutex> guard(lock_);
    showing_ = false;
    burst_ = true;
  }
  queueFlush();
}
