// The pictures of the options, high-score and about screens that are not
// button pictures, and the help pages.
#pragma once

#include <string>

// Writes under gameFolder: the high-score background and the past winners'
// portraits, the about screen's two pictures, and help/*.html.
void writeScreenPictures(const std::string& gameFolder);
