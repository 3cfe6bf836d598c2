// Tab stops of a list box: fields of a line start at the stops, in dialog
// units of the list's font.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QWidget>

#include "platform/forms/form.h"
#include "platform/forms/list_box.h"

namespace {

// The first column, from x on, of the row band that holds a dark pixel.
int firstInk(const QImage& image, int fromX, int top, int bottom) {
  for (int x = fromX; x < image.width(); ++x)
    for (int y = top; y < bottom; ++y)
      if (qGray(image.pixel(x, y)) < 100) return x;
  return -1;
}

TEST(ListBoxTabs, FieldsStartAtTheStopsInDialogUnits) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 200);
  form.Show();
  auto* list = form.make<TListBox>();
  list->Parent = &form;
  list->SetBounds(0, 0, 480, 100);
  list->Font->Name = "Lucida Console";
  list->Font->Size = 8;
  list->Items->Add("1\t2\t3");
  list->Items->Add("no tabs here");

  // Without stops the line is drawn as it stands.
  EXPECT_TRUE(list->TabStopPixels().empty());
  list->SetTabStops({20, 90});
  const QFontMetrics metrics(list->Font->toQFont());
  const int average = (metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 26 + 1) / 2;
  ASSERT_GT(average, 3);
  const std::vector<int> stops = list->TabStopPixels();
  ASSERT_EQ(stops, (std::vector<int>{20 * average / 4, 90 * average / 4}));

  QListWidget* view = list->List();
  const QRect row = view->visualItemRect(view->item(0));
  const QImage face = view->viewport()->grab().toImage();
  const int first = firstInk(face, 0, row.top(), row.bottom());
  ASSERT_GE(first, 0);
  // "2" starts at the first stop and "3" at the second, measured from "1".
  const int second = firstInk(face, first + metrics.horizontalAdvance("1"), row.top(), row.bottom());
  const int third = firstInk(face, second + metrics.horizontalAdvance("2"), row.top(), row.bottom());
  EXPECT_NEAR(second - first, stops[0], 2);
  EXPECT_NEAR(third - first, stops[1], 2);
  form.Hide();
}

}  // namespace
