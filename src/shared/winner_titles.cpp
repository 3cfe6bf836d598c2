/*
 * Grades a final score into one of twelve titles and gives each title's English or German text.
 * winnerTitleIndex turns a score into an index into kTitles, which the other two functions look
 * up; they check the language before the index.
 */
#include "shared/winner_titles.h"

namespace {

// One grade's texts: the German adjective, then the noun forms, each with its article and a
// leading blank.
struct Title {
  const char* english;
  const char* germanWord;
  const char* germanMale;
  const char* germanFemale;
};

// The texts stand as the game has always shown them, spelling included.
const Title kTitles[] = {
    {"Glorious", "göttlich", " der Göttliche", " die Göttliche"},
    {"Supreme", "fürstlich", " der Fürstliche", " die Fürstliche"},
    {"Phenomenal", "phänomenal", " das Phänomen", " das Phänomen"},
    {"Masterful", "meisterhaft", " der Meister", " die Meisterin"},
    {"Great", "großartig", " der Große", " die Große"},
    {"Tricky", "clever", " der Clevere", " die Clevere"},
    {"Slick", "glatt", " der Glatte", " die Glatte"},
    {"Average", "mittelmäßig", " der Mittelmäßige", " die Mittelmäßige"},
    {"Meagre", "bescheiden", " der Blasse", " die Blasse"},
    {"Bumbling", "verpfuscht", " die Pfeife", " die Pfeife"},
    {"Incompetent", "inkompetent", " der Inkompetente", " die Inkompetente"},
    {"Disasterous", "eine Katastophe", " die Katastophe", " die Katastophe"},
};

// 12 is the number of entries in kTitles.
bool valid(int index) { return index >= 0 && index < 12; }

}  // namespace

int winnerTitleIndex(int score) {
  // Limits descend and the first one met wins: a score of 95 fails 110 and 100 and meets 90, so it
  // gets index 2; a score below 15 gets 11.
  static const int kLimits[] = {110, 100, 90, 70, 60, 50, 40, 30, 25, 20, 15};
  for (int i = 0; i < 11; ++i)
    if (score >= kLimits[i]) return i;
  return 11;
}

std::string winnerTitleWord(int index, int language) {
  if (language != 0 && language != 1) return "";
  if (!valid(index)) return "Unknown";
  return language == 0 ? kTitles[index].english : kTitles[index].germanWord;
}

std::string winnerTitle(int index, bool withArticle, int sex, int language) {
  if (language != 0 && language != 1) return "";
  if (!valid(index)) return "Unknown";
  if (language == 0) return (withArticle ? "the " : "") + std::string(kTitles[index].english);
  // Any sex other than 1 gets the male form.
  return sex == 1 ? kTitles[index].germanFemale : kTitles[index].germanMale;
}
