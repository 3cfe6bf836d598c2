// What the main screen lends the information screens it opens: the game,
// the map's selection, the poll view and the pictures the screens reuse.
// The screens read it when they are built and shown and never write back.
#pragma once

#include <string>

class TBitmap;
class TGameXml;
class TImageList;
class TParty;

struct TMainScreenView {
  TGameXml* game = nullptr;
  // The nation when it equals the game's region count.
  int selectedRegion = 0;
  // 1 the primaries of selectedParty, 0 the general election.
  int pollMode = 0;
  TParty* selectedParty = nullptr;
  // The scenario's graphics folder, ending in a separator; screens load
  // their optional backgrounds from it.
  std::string graphicsFolder;
  // One picture per focus slot.
  const TImageList* issueImages = nullptr;
  // One picture per region, the nation last.
  const TImageList* regionImages = nullptr;
  // The scenario's map without colouring.
  const TBitmap* cleanMap = nullptr;
  int fiveColourMap = 0;
};

// "sounds/form_close.wav", asynchronously, when sound is on.
void playFormClose();
