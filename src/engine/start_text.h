// What a network host sends to start a game: the game text, then the figures
// a game read from that text would otherwise take from the scenario's
// documents, which a client does not hold: the two party coefficients (a
// save read back takes them from the scenario folder it opens). Every client
// may host the game later, and must then compute with the host's figures.
#pragma once

class TGameXml;
class TStrings;

void SaveStartText(const TGameXml& game, TStrings& list);
// Reads the whole list from line 0 into a game made by the empty
// constructor, as loadState does, and returns the line count. A figure out
// of the scenario's own range, a missing line or a line more raises
// ESavedStateError and leaves the program-wide money scale as it was.
int LoadStartText(TGameXml& game, const TStrings& list);
