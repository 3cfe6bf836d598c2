// Prompts for a presenter under test: what it told and asked, in order, and
// scripted answers to its questions (Yes when none is left).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "screens/kit/screen_prompts.h"

struct RecordedPrompts {
  std::vector<std::string> said;
  std::deque<bool> answers;

  TScreenPrompts prompts() {
    return {[this](const std::string& text) { said.push_back(text); },
            [this](const std::string& text) {
              said.push_back(text + " [Yes/No]");
              if (answers.empty()) return true;
              const bool a = answers.front();
              answers.pop_front();
              return a;
            }};
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(said);
    return out;
  }
};
