// The turn cycle of the main screen: the end of a turn (the hand-over
// between humans at this machine, the engine's turn, election night, the
// outcome of the primaries), the start of the next with its news and
// dialogs, and the offers other candidates made. Each operation works on the
// main screen through TTurnHost; the done button, the space key and the
// timer reach doneButtonClick only through TTurnGuard.
#pragma once

#include <string>
#include <vector>

class TForm;
class TGameXml;
class TLeader;
class TPlayer;
class TPollData;
class TPoliticalUnit;
class TTurnHost;

// --- end of turn (turn_end.cpp) ---

// Ends the current player's turn and opens the next. Returns at once
// whenever the game was freed (the start flow then runs); callers must not
// touch the game afterwards.
void doneButtonClick(TTurnHost& host);
// Somebody at this machine still plays: a human in the race who is current
// or not remote, or a computer candidate a human is to take over.
bool isHumanLeft(const TGameXml& game);
struct TTurnPrompts {
  bool curtain = false;
  bool handOver = false;
  bool processing = false;
};
TTurnPrompts chooseTurnPrompts(const TGameXml& game);
// "Click 'OK' for " + the current candidate's last name + "'s turn": to the
// next human after a hand-over, and to the first human after the engine's
// turn when several play at this machine.
void showHandOverPrompt(TTurnHost& host);
void showHotSeatPrompt(TTurnHost& host);
// True when the game ended on election night (and the start flow ran).
bool checkElectionDay(TTurnHost& host);
void checkPollMode(TTurnHost& host);
// False when the end of turn must stop here (the player lost and his turn
// was ended again).
bool checkPrimariesOutcome(TTurnHost& host);
// The general election's funding: true when the block grant was taken.
bool offerPublicFunding(TTurnHost& host, TPlayer* player);
// The currency symbol and the amount with thousands separators.
std::string moneyText(const TGameXml& game, int amount);

// --- start of turn and the turn's news (turn_news.cpp) ---

void showQueuedMessages(TTurnHost& host);
void showTurnNews(TTurnHost& host);
// True on the day the weekly poll's results are shown.
bool isPollNewsDay(const TGameXml& game);
// What changed in the region between the poll's previous and current
// figures; empty when nothing is to be announced. pollMode 1 compares
// candidates, 0 parties; own is the current player's candidate.
std::string leadChangeText(const TPollData& poll, const TPoliticalUnit* region, int pollMode, const TLeader* own);
void startOfTurn(TTurnHost& host);
// The first turn's lines, appended to the player's turn summary.
void addWelcomeLines(const TGameXml& game, TPlayer& player);
std::string interviewQuestion(const TPlayer& player);
// The turn summary screen, modal, owned by the main screen.
void showTurnSummary(TForm* owner, TGameXml* game);

// --- offers at the start of a turn (turn_offers.cpp) ---

// Coalition offers and withdrawals toward the player in slot index.
void askCoalitionOffers(TTurnHost& host, int index);
// The fate of the deals the player offered; the list is emptied.
void reportOfferResults(TTurnHost& host, TPlayer* player);
// The deals other candidates offer the player (not in network games).
void askDealOffers(TTurnHost& host, TPlayer* player);
