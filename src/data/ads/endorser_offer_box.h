// A candidate's dealings with the endorsers: his score with each, the PIP
// offers made and the CPs offered this turn, by endorser index.
#pragma once

#include "shared/quib_int_array.h"

class TStrings;

class EndorserOfferBox {
 public:
  // The default set of endorsers has four.
  static constexpr int kDefaultEndorsers = 4;

  EndorserOfferBox();
  // n cells of 0 in each array.
  void Resize(int n);

  int GetOffersLeft() const { return offersLeft; }
  int GetOffersMade(int e) const { return offersMade.getValue(e); }
  int GetScore(int e) const { return score.getValue(e); }
  void SetScore(int e, int value) { score.setValue(e, value); }
  void AddScore(int e, int amount) { score.incrementValue(e, amount); }
  int GetCPOffered(int e) const { return cpOffered.getValue(e); }
  void SetCPOffered(int e, int value) { cpOffered.setValue(e, value); }
  int GetTotalCPOffered() const;
  // Direction 1 adds one; any other takes one away while there is one.
  void ChangeCPOffered(int e, int direction);
  // make 1 spends an offer on the endorser; any other withdraws one.
  void MakeOffer(int e, int make, int amount);
  void ChangeScoreForOffer(int e, int add, int amount);
  int GetEndorserCount() const { return score.getNumCells(); }

  void Save(TStrings& lines) const;
  int Load(const TStrings& lines, int first);

 private:
  int offersLeft = 5;
  QUIBintArray offersMade;
  QUIBintArray cpOffered;
  QUIBintArray score;
};
