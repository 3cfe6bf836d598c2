/*
 * Keeps one candidate's per-endorser tallies in three parallel integer arrays (offers made, CPs
 * offered and score), plus a pool of offers left that starts at 5. MakeOffer moves one offer
 * between the pool and an endorser and shifts that endorser's score by the given amount, so a
 * withdrawal with the same amount undoes a make. Save writes the pool and then the three arrays,
 * and Load reads them back in that order.
 */
#include "data/ads/endorser_offer_box.h"

#include "shared/saved_state.h"

EndorserOfferBox::EndorserOfferBox() { Resize(kDefaultEndorsers); }

// Replacing the arrays drops every earlier value, but offersLeft keeps whatever it held.
void EndorserOfferBox::Resize(int n) {
  offersMade = QUIBintArray(n);
  cpOffered = QUIBintArray(n);
  score = QUIBintArray(n);
}

int EndorserOfferBox::GetTotalCPOffered() const {
  int total = 0;
  for (int e = 0; e < cpOffered.getNumCells(); ++e) total += cpOffered.getValue(e);
  return total;
}

void EndorserOfferBox::ChangeCPOffered(int e, int direction) {
  if (direction == 1)
    cpOffered.incrementValue(e, 1);
  else if (cpOffered.getValue(e) > 0)
    cpOffered.incrementValue(e, -1);
}

// An index outside offersMade returns before anything changes. A make with the pool empty is
// ignored, and so is a withdrawal where no offer was made on that endorser.
void EndorserOfferBox::MakeOffer(int e, int make, int amount) {
  if (!offersMade.isNumCellWithinBounds(e, "EndorserOfferBox::MakeOffer")) return;
  if (make == 1) {
    if (offersLeft == 0) return;
    --offersLeft;
    offersMade.incrementValue(e, 1);
    score.incrementValue(e, amount);
  } else if (offersMade.getValue(e) != 0) {
    ++offersLeft;
    offersMade.incrementValue(e, -1);
    score.incrementValue(e, -amount);
  }
}

// Unlike MakeOffer, this leaves the pool and the offer counts untouched. Adding score needs an
// offer still left in the pool, and taking it away needs one already made on this endorser.
void EndorserOfferBox::ChangeScoreForOffer(int e, int add, int amount) {
  if (add == 1) {
    if (offersLeft != 0) score.incrementValue(e, amount);
  } else if (offersMade.getValue(e) != 0) {
    score.incrementValue(e, -amount);
  }
}

void EndorserOfferBox::Save(TStrings& lines) const {
  TLineWriter(lines).Int(offersLeft);
  offersMade.save(lines);
  cpOffered.save(lines);
  score.save(lines);
}

int EndorserOfferBox::Load(const TStrings& lines, int first) {
  TLineReader r(lines, first);
  // The pool is read first, to keep Save's order, but stored only after all three arrays have
  // read.
  const int left = r.Int(-kSavedNumber, kSavedNumber);
  // Read into copies so that a malformed text leaves the box as it was.
  QUIBintArray made, offered, scores;
  int next = made.load(lines, r.Position());
  next = offered.load(lines, next);
  next = scores.load(lines, next);
  offersLeft = left;
  offersMade = std::move(made);
  cpOffered = std::move(offered);
  score = std::move(scores);
  return next;
}
