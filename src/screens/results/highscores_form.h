// The high-score screen: the ten rows of the table with portraits, "Clear"
// to bring back the past winners, and the close picture (result 1).
// Election night enters a result before showing it:
//   ThighscoresForm screen(owner);
//   screen.insertScore(score, name, totalEV, female, popular, won, portrait);
//   screen.ShowModal();
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/forms/form.h"
#include "screens/kit/form_kit.h"
#include "screens/results/high_score_table.h"
#include "shared/hot_spots.h"
#include "shared/quib_int_array.h"

class TBitmap;
class TButton;
class TImage;
class TImageList;
class TLabel;

class ThighscoresForm : public TForm {
 public:
  explicit ThighscoresForm(TComponent* owner, const std::string& fileName = THighScoreTable::kFileName);
  ~ThighscoresForm() override;

  THighScoreTable table;

  // The controls of one row, all hidden together when its score is "0".
  struct Row {
    TLabel* number;
    TLabel* name;
    TLabel* scoreText;
    TLabel* score;
    TLabel* electoralText;
    TLabel* popularityText;
    TImage* portrait;
  };
  std::array<Row, THighScoreTable::kRows> rows;
  TImage* backgroundImage;
  TImage* doneImage;
  TButton* clearImage;
  TButton* historicalImage;
  TLabel* noHighscoresYetLabel;

  // Enters the result into the file (problems in the system box) and
  // returns the row it took, or -1.
  int insertScore(int score, const std::string& name, int totalEV, bool female, int popular, int won,
                  const std::string& portrait);
  void readTable();
  void composeScreen();
  const TBitmap* backBuffer() const { return backBuffer_.get(); }

  void FormShow(TObject* sender);
  void doneImageClick(TObject* sender);
  void clearImageClick(TObject* sender);

 private:
  void showTable();
  static void report(const std::optional<TFileMessage>& message);

  std::unique_ptr<TBitmap> backBuffer_;
  TScreenHotSpots spots_{2};
};

extern ThighscoresForm* highscoresForm;
