/*
 * Formats long dates in English or German, and wraps message boxes, sounds and web pages in small
 * helpers. Every box comes from MakeMessageDialog, so the installed maker decides which box the
 * player sees.
 */
#include "shared/messages.h"

#include "platform/help/process.h"
#include "platform/sound/sound.h"
#include "shared/message_dialog.h"

namespace {

const char* const kEnglishDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kGermanDays[] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
const char* const kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
const char* const kGermanMonths[] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string ordinalSuffix(int day) {
  // Endings of 11, 12 and 13 take "th" before the last digit is checked, so 12 gives "th" while 22
  // gives "nd".
  if (day % 100 >= 11 && day % 100 <= 13) return "th";
  switch (day % 10) {
    case 1:
      return "st";
    case 2:
      return "nd";
    case 3:
      return "rd";
    default:
      return "th";
  }
}

int showDialog(const std::string& text, TComponent* owner, bool okOnly) {
  auto box = MakeMessageDialog(owner);
  box->setMessage(text, okOnly);
  return box->ShowModal();
}

}  // namespace

std::string longDateText(int weekday, TDateTime date, bool english, bool german) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  const bool withDay = weekday >= 1 && weekday <= 7;
  const std::string d = std::to_string(day), y = std::to_string(year);
  if (english) {
    // English gives the month name, then the day with its ordinal suffix, a comma and the year.
    // German puts the day first with a period and no suffix. Months index the tables as month - 1.
    const std::string text = std::string(kEnglishMonths[month - 1]) + " " + d + ordinalSuffix(day) + ", " + y;
    return withDay ? std::string(kEnglishDays[weekday - 1]) + ", " + text : text;
  }
  if (german) {
    const std::string text = d + ". " + kGermanMonths[month - 1] + " " + y;
    return withDay ? std::string(kGermanDays[weekday - 1]) + ", " + text : text;
  }
  // With neither flag set the result is empty; when both are set, English wins.
  return "";
}

void showMessageBox(const std::string& text, TComponent* owner) { showDialog(text, owner, true); }

void showMessageBoxAt(const std::string& text, TComponent* owner, int top) {
  auto box = MakeMessageDialog(owner);
  box->setMessage(text, true);
  // placeTop is called before ShowModal so the position applies when the box shows.
  box->placeTop(top);
  box->ShowModal();
}

// Any result other than 6 counts as No, including a box closed without an answer.
bool askYesNo(const std::string& text, TComponent* owner) { return showDialog(text, owner, false) == 6; }

void playSound(const std::string& path, unsigned flags, bool soundOn) {
  // SND_FILENAME is always added so the path is taken as a file name. With sound off, nothing
  // plays.
  if (soundOn) PlaySound(path, flags | SND_FILENAME);
}

void openUrlInBrowser(const std::string& url) { OpenUrl(url); }
