// The help pages: one per help context a screen names, and the contents
// page. The asset generator writes them into the game folder's help/, and
// the help viewer opens the page of a context.
#pragma once

#include <string>
#include <vector>

struct THelpTopic {
  int context;
  const char* page;  // file name in the help folder
  const char* title;
  const char* text;  // paragraphs separated by "\n"
};

// The help file setting: the contents page, relative to the program folder.
constexpr const char* kHelpFile = "help/index.html";

const std::vector<THelpTopic>& helpTopics();
// The topic of a context; null for 0 or an unknown one.
const THelpTopic* helpTopicFor(int context);
// The pages as HTML: a topic's, and the contents linking every topic.
std::string helpPageHtml(const THelpTopic& topic);
std::string helpContentsHtml();
