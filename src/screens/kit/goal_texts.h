// The sentences and numbers other screens show about a candidate: the
// victory goals, the name of a spectrum position and the campaign score.
#pragma once

#include <string>

class TPlayer;
class TXmlNode;

// The goals of a candidate in play, pieces joined as they come; "" for none.
std::string goalText(const TPlayer* player);
// The same sentence from a scenario's goals element; "" for none.
std::string goalTextFromXml(const TXmlNode* goals);
// 1 "Far-Left" .. 7 "Far-Right"; "" otherwise.
std::string spectrumName(int position);
// The high-score formula, in x87 extended precision; never below 0. A total
// of 0 votes scores 0.
int calcScore(int votesWon, int votesTotal, int popularPercent);
