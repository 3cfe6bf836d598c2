// The result screen of a human candidate at the end of the game: "Victory!"
// for the winner, one or two sentences on the outcome, the scenario's
// winner picture, and the historians' judgement, one of twelve grades
// chosen from the score, the grades from the worst up to the achieved one
// listed and the achieved one ringed.
#pragma once

#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "shared/hot_spots.h"

class TBitmap;
class TGameXml;
class TImage;
class TLabel;

class TwinnerForm : public TForm {
 public:
  static constexpr int kGrades = 12;

  // The office and the nation's name come from the game; "winner.bmp" from
  // the scenario's graphics folder (ending in "/").
  TwinnerForm(TComponent* owner, TGameXml* game, const std::string& scenarioGraphicsFolder);
  ~TwinnerForm() override;

  void setup(int score, bool female, const std::string& name, bool won, bool coalitionPartner, bool officialOpposition);

  bool soundOn = true;
  int gradeIndex = 11;
  bool won = false;
  int language = 0;

  // Drawn in the title band.
  std::string title;
  TLabel* firstLineLabel;
  TLabel* secondLineLabel;
  TLabel* historiansLabel;
  TLabel* gradeLabels[kGrades];
  TImage* winnerImage;
  TImage* gradePanel;  // the panel's picture: the ring behind the grade
  TImage* doneImage;
  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void Image2Click(TObject* sender);
  void composeScreen();

 private:
  TGameXml* game_;
  std::string graphicsFolder_;
  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_;
};
