// A news interviewer who may invite candidates to an interview. The per-turn
// state names him, so his name is his key.
#pragma once

#include <string>
#include <string_view>

#include "platform/rtl/strings.h"

// "LOW" 1, "MED" 2, "HIGH" 3 in any case; any other word 0.
int parseVisibilityWord(std::string_view word);
int parseContentiousnessWord(std::string_view word);

class TInterviewer {
 public:
  TInterviewer();

  // Four lines: name, stance, visibility, contentiousness.
  void Save(TStrings& list) const;
  int Load(const TStrings& list, int first);

  std::string name = "None";
  // 1 .. 7 on the political scale.
  int stance;
  // 1 low, 2 medium, 3 high; visibility is the profile of his stories.
  int visibility = 1;
  int contentiousness = 1;
};
