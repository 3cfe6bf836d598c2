// Measuring and breaking text for the skinned screens: wrapped lines, pages
// of lines, letter-by-letter text, names cut to fit and wrapped list items.
// A character is one UTF-8 sequence; a blank is the space character.
#pragma once

#include <string>

#include "platform/gfx/color.h"

class TCanvas;
class TLabel;
class TListBox;
class TStrings;
class TTimer;

void wrapTextToLines(const std::string& text, TStrings* lines, int width, const std::string& fontName, int fontSize,
                     TCanvas* canvas);
void typewriterText(TCanvas* canvas, TLabel* control, int shown, TTimer* timer);
// A box lower than one line still shows one line per page.
void drawTextPage(TStrings* lines, TCanvas* canvas, int x, int y, int width, int height, const std::string& fontName,
                  int fontSize, TColor colour, bool centred, int page);
int countTextPages(TStrings* lines, TCanvas* canvas, int height, const std::string& fontName, int fontSize);
std::string fitTextToWidth(const std::string& text, const std::string& suffix, int width, const std::string& fontName,
                           int fontSize);
// The same in the canvas's own font.
std::string fitTextOnCanvas(TCanvas* canvas, const std::string& text, const std::string& suffix, int width);
// A word wider than the list is broken where the width runs out.
void wrapLinesIntoListBox(TListBox* listBox, TStrings* paragraphs, int margins);
