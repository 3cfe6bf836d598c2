#include <gtest/gtest.h>

#include "shared/number_list.h"

namespace {

// A list that held plain values only makes its pointer array on the first
// value with a pointer: the earlier entries carry none, and the pointers
// travel with their values from then on (sorting, deleting, copying, and
// plain values added later).
TEST(NumberList, APointerAfterPlainValuesOnly) {
  int p = 0, q = 0;
  TNumberList<int> l;
  for (int i = 0; i < 10; ++i) l.AddValue(i * 10);
  EXPECT_EQ(l.GetData(0), nullptr);
  EXPECT_EQ(l.IndexOfData(nullptr), -1);  // no pointer array yet

  // The list is full: the entry needs growth and the new array at once.
  EXPECT_EQ(l.Add(5, &p), 10);
  EXPECT_EQ(l.Capacity(), 20);
  EXPECT_EQ(l.GetData(10), &p);
  EXPECT_EQ(l.IndexOfData(&p), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(l.GetData(i), nullptr) << i;
  EXPECT_EQ(l.IndexOfData(nullptr), 0);

  l.AddValue(95);
  EXPECT_EQ(l.GetData(11), nullptr);
  l.SetData(3, &q);
  EXPECT_EQ(l.GetData(3), &q);

  l.SortDescending();
  EXPECT_EQ(l.GetValue(0), 95);
  EXPECT_EQ(l.IndexOfData(&p), 10);  // 5 now stands second to last, above 0
  EXPECT_EQ(l.GetValue(l.IndexOfData(&p)), 5);
  EXPECT_EQ(l.GetValue(l.IndexOfData(&q)), 30);

  l.Delete(0);
  EXPECT_EQ(l.GetValue(l.IndexOfData(&p)), 5);
  TNumberList<int> copy;
  copy.Assign(l);
  EXPECT_EQ(copy.IndexOfData(&p), l.IndexOfData(&p));
  EXPECT_EQ(copy.GetData(0), nullptr);
}

// Kept sorted: the value with a pointer is placed among the plain ones.
TEST(NumberList, APointerJoinsAKeptSortedListOfPlainValues) {
  int p = 0;
  TNumberList<int> plain;
  plain.SetSorted(1);
  plain.AddValue(5);
  plain.AddValue(1);
  EXPECT_EQ(plain.Add(3, &p), 2);
  EXPECT_EQ(plain.IndexOfData(&p), 1);
  EXPECT_EQ(plain.GetValue(1), 3);
  EXPECT_EQ(plain.GetData(0), nullptr);
  EXPECT_EQ(plain.GetData(2), nullptr);
}

}  // namespace
