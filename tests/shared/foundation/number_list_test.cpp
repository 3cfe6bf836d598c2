#include "shared/number_list.h"

#include <gtest/gtest.h>

namespace {

// The objects of a list in order, as letters.
std::string order(const TNumberList<int>& l, const char* objects) {
  std::string s;
  for (int i = 0; i < l.Count(); ++i) s += *static_cast<const char*>(l.GetData(i));
  (void)objects;
  return s;
}

}  // namespace

TEST(NumberList, EmptyListAnswersNeutrally) {
  TNumberList<double> l;
  EXPECT_EQ(l.GetValue(0), -1.0);
  EXPECT_EQ(l.GetData(0), nullptr);
  EXPECT_EQ(l.Sum(), 0.0);
  EXPECT_EQ(l.IndexOfData(&l), -1);
}

TEST(NumberList, GrowsInStepsOfTen) {
  TNumberList<int> l;
  for (int i = 0; i < 11; ++i) l.Add(i, nullptr);
  EXPECT_EQ(l.Capacity(), 20);
  EXPECT_EQ(l.Count(), 11);
  EXPECT_EQ(l.Sum(), 55);
}

TEST(NumberList, TiesFollowTheAllPairsExchange) {
  const char objects[] = "abcde";
  const int values[] = {3, 1, 3, 2, 3};
  TNumberList<int> l;
  for (int i = 0; i < 5; ++i) l.Add(values[i], const_cast<char*>(&objects[i]));
  l.SortAscending();
  EXPECT_EQ(order(l, objects), "bdcae");
  TNumberList<int> d;
  for (int i = 0; i < 5; ++i) d.Add(values[i], const_cast<char*>(&objects[i]));
  d.SortDescending();
  EXPECT_EQ(order(d, objects), "acedb");
}

TEST(NumberList, KeptSortedAddReturnsThePlaceBeforeTheSort) {
  int a, b, p;
  TNumberList<double> l;
  l.SetSorted(1);
  l.Add(5, &a);
  l.Add(3, &b);
  EXPECT_EQ(l.Add(4, &p), 2);
  EXPECT_EQ(l.IndexOfData(&p), 1);

  l.SetValue(0, -10);  // no re-sort until the next Add
  EXPECT_EQ(l.GetValue(0), -10);
  l.Add(0, nullptr);
  EXPECT_EQ(l.GetValue(3), -10);
}

TEST(NumberList, DeleteClearAndAssign) {
  int x, y, z;
  TNumberList<int> l;
  l.Add(1, &x);
  l.Add(2, &y);
  l.Add(3, &z);
  l.Delete(0);
  l.Delete(7);
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.GetValue(0), 2);
  EXPECT_EQ(l.GetData(1), &z);

  l.SetSorted(1);
  l.Clear();
  EXPECT_FALSE(l.KeptSorted());
  l.AddValue(1);
  l.AddValue(2);
  EXPECT_EQ(l.GetValue(0), 1);  // no longer kept sorted
  EXPECT_EQ(l.GetData(0), nullptr);

  TNumberList<int> empty;
  empty.SetSorted(1);
  l.Assign(empty);
  EXPECT_EQ(l.Count(), 0);
  EXPECT_FALSE(l.KeptSorted());

  // The copy keeps itself sorted in its own (ascending) direction.
  TNumberList<int> source;
  source.SetSorted(1);
  source.AddValue(1);
  source.AddValue(5);
  TNumberList<int> copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.KeptSorted());
  copy.AddValue(3);
  EXPECT_EQ(copy.GetValue(0), 1);
  EXPECT_EQ(copy.GetValue(2), 5);
}
