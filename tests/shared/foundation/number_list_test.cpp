#include "shared/number_list.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <memory_resource>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace {

// The objects of a list in order, as letters.
std::string order(const TNumberList<int>& l, const char* objects) {
  std::string s;
  for (int i = 0; i < l.Count(); ++i) s += *static_cast<const char*>(l.GetData(i));
  (void)objects;
  return s;
}

// The all-pairs exchange written out, whole: what the list's sort must
// give, ties included.
template <typename T>
void exchangeSort(std::vector<std::pair<T, char*>>& entries, bool descending) {
  const int n = static_cast<int>(entries.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      if (descending ? entries[i].first > entries[j].first : entries[i].first < entries[j].first)
        std::swap(entries[i], entries[j]);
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

// Long lists are sorted fast unless values tie; the order must be the
// exchange's either way, for every shape of list.
TEST(NumberList, LongListsSortInTheExchangeOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<std::vector<double>> cases = {
      {5, 1, 9, 3, 14, 7, 2, 11, 8, 0.5, 13, 6, 4, 10},      // all distinct
      {5, 1, 9, 3, 14, 7, 2, 11, 8, 0.5, 13, 6, 4, 9},       // one tie
      {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},               // all level
      {5, 1, 9, 3, 14, 7, 2, 11, nan, 0.5, 13, 6, 4, 10},    // a NaN
      {0.0, -0.0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},        // zeros of both signs
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},                   // short: exchange only
  };
  char objects[16];
  for (const auto& values : cases)
    for (bool descending : {false, true}) {
      TNumberList<double> fast;
      std::vector<std::pair<double, char*>> exchange;
      for (size_t i = 0; i < values.size(); ++i) {
        fast.Add(values[i], &objects[i]);
        exchange.emplace_back(values[i], &objects[i]);
      }
      const int n = static_cast<int>(exchange.size());
      exchangeSort(exchange, descending);
      if (descending)
        fast.SortDescending();
      else
        fast.SortAscending();
      for (int i = 0; i < n; ++i) EXPECT_EQ(fast.GetData(i), exchange[i].second) << i << (descending ? " desc" : " asc");
    }
  // Values without objects sort as well.
  TNumberList<int> plain;
  for (int v : {4, 9, 1, 12, 7, 3, 15, 0, 8, 2, 11, 6, 13}) plain.AddValue(v);
  plain.SortDescending();
  for (int i = 1; i < plain.Count(); ++i) EXPECT_GT(plain.GetValue(i - 1), plain.GetValue(i));
}

// Rankings of regions and candidates tie often: lists of every length with
// few distinct values must come out as the exchange leaves them.
TEST(NumberList, TiedListsOfEveryLengthSortInTheExchangeOrder) {
  std::mt19937 draw(7);
  std::vector<char> objects(200);
  for (int n = 1; n <= 160; n += (n < 20 ? 1 : 7))
    for (int distinct : {1, 2, 3, 10, 1000})
      for (bool descending : {false, true}) {
        TNumberList<int> list;
        std::vector<std::pair<int, char*>> exchange;
        for (int i = 0; i < n; ++i) {
          const int value = static_cast<int>(draw() % distinct) - distinct / 2;
          list.Add(value, &objects[i]);
          exchange.emplace_back(value, &objects[i]);
        }
        exchangeSort(exchange, descending);
        if (descending)
          list.SortDescending();
        else
          list.SortAscending();
        for (int i = 0; i < n; ++i)
          ASSERT_EQ(list.GetData(i), exchange[i].second) << n << " " << distinct << (descending ? " desc " : " asc ") << i;
      }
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

// Copies and moves carry the entries, the objects (or their absence) and
// the settings, and share nothing with the list they came from.
TEST(NumberList, CopiesAndMovesStandAlone) {
  char objects[30];
  TNumberList<int> source;
  source.SetSorted(1);
  for (int i = 0; i < 25; ++i) source.Add(i % 7, &objects[i]);  // past two growth steps
  const std::vector<std::pair<int, void*>> entries = [&] {
    std::vector<std::pair<int, void*>> e;
    for (int i = 0; i < source.Count(); ++i) e.emplace_back(source.GetValue(i), source.GetData(i));
    return e;
  }();
  const auto holds = [&](const TNumberList<int>& l) {
    if (l.Count() != static_cast<int>(entries.size()) || !l.KeptSorted() || l.Descending() != 1) return false;
    for (int i = 0; i < l.Count(); ++i)
      if (l.GetValue(i) != entries[static_cast<size_t>(i)].first || l.GetData(i) != entries[static_cast<size_t>(i)].second)
        return false;
    return true;
  };

  TNumberList<int> copied(source);
  TNumberList<int> roomy;  // its own block is larger and is reused
  for (int i = 0; i < 60; ++i) roomy.AddValue(i);
  roomy = source;
  TNumberList<int> small;  // its own block is too small
  small.Add(1, &objects[0]);
  small = source;
  source.SetValue(0, 99);
  source.Delete(3);
  source.Add(50, &objects[29]);
  EXPECT_TRUE(holds(copied));
  EXPECT_TRUE(holds(roomy));
  EXPECT_TRUE(holds(small));
  small.Add(-1, nullptr);
  EXPECT_TRUE(holds(copied));

  TNumberList<int> moved(std::move(copied));
  EXPECT_TRUE(holds(moved));
  EXPECT_EQ(copied.Count(), 0);  // NOLINT: a moved-from list is empty
  copied.AddValue(4);
  EXPECT_EQ(copied.GetValue(0), 4);
  roomy = std::move(moved);
  EXPECT_TRUE(holds(roomy));

  // A list of plain values copies without objects; one added later leaves
  // the earlier entries without one.
  TNumberList<int> plain;
  for (int i = 0; i < 12; ++i) plain.AddValue(i);
  TNumberList<int> plainCopy(plain);
  EXPECT_EQ(plainCopy.DataPointers(), nullptr);
  EXPECT_EQ(plainCopy.IndexOfData(nullptr), -1);
  plainCopy.Add(12, &objects[0]);
  EXPECT_EQ(plainCopy.GetData(0), nullptr);
  EXPECT_EQ(plainCopy.GetData(11), nullptr);
  EXPECT_EQ(plainCopy.GetData(12), &objects[0]);
  EXPECT_EQ(plainCopy.GetValue(11), 11);
  EXPECT_EQ(plain.DataPointers(), nullptr);
}

// Room made ahead changes nothing the list reports, and the entries added
// into it, and past it, stay as added.
TEST(NumberList, ReservedRoomKeepsTheEntries) {
  char objects[40];
  TNumberList<double> l;
  l.Add(0.5, &objects[0]);
  l.Reserve(35);
  EXPECT_EQ(l.Capacity(), 10);
  EXPECT_EQ(l.Count(), 1);
  for (int i = 1; i < 40; ++i) l.Add(i + 0.5, &objects[i]);
  EXPECT_EQ(l.Capacity(), 40);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(l.GetValue(i), i + 0.5);
    EXPECT_EQ(l.GetData(i), &objects[i]);
  }
}

// A list placed in its owner's block reads and writes there; it leaves for
// a block of its own when it grows, and neither then, nor when cleared,
// moved from or destroyed does it free the place (the sanitizer build
// reports a free of a pointer into the vector). A move hands the place on.
TEST(NumberList, APlacedListLivesInItsOwnersBlockUntilItGrows) {
  char objects[12];
  const auto fill = [&](TNumberList<double>& l, int n) {
    for (int i = 0; i < n; ++i) l.Add(i + 0.25, &objects[i]);
  };
  const auto holds = [&](const TNumberList<double>& l, int n) {
    if (l.Count() != n) return false;
    for (int i = 0; i < n; ++i)
      if (l.GetValue(i) != i + 0.25 || l.GetData(i) != &objects[i] || l.IndexOfData(&objects[i]) != i) return false;
    return true;
  };
  TNumberList<double> a, b;
  fill(a, 10);
  fill(b, 7);
  ASSERT_GT(a.BlockBytes(), 0u);
  std::vector<std::max_align_t> owner((a.BlockBytes() + b.BlockBytes()) / sizeof(std::max_align_t) + 1);
  auto* place = reinterpret_cast<std::byte*>(owner.data());
  // Lists of up to ten entries take the same room.
  const std::size_t second = a.BlockBytes();
  a.PlaceIn(place);
  b.PlaceIn(place + second);
  const auto inPlace = [&](const TNumberList<double>& l) {
    const auto* at = reinterpret_cast<const std::byte*>(l.Values());
    return at >= place && at < place + owner.size() * sizeof(std::max_align_t);
  };
  EXPECT_TRUE(a.Placed() && inPlace(a) && holds(a, 10));
  EXPECT_TRUE(b.Placed() && inPlace(b) && holds(b, 7));
  a.SetValue(3, 8.5);
  EXPECT_EQ(reinterpret_cast<const double*>(place)[3], 8.5);
  a.SetValue(3, 3.25);
  b.Delete(6);
  b.Add(6.25, &objects[6]);
  EXPECT_TRUE(b.Placed() && holds(b, 7));

  // Full at ten: the eleventh entry takes a block of its own.
  a.Add(10.25, &objects[10]);
  EXPECT_FALSE(a.Placed());
  EXPECT_FALSE(inPlace(a));
  EXPECT_TRUE(holds(a, 11));
  EXPECT_TRUE(holds(b, 7));

  TNumberList<double> moved(std::move(b));
  EXPECT_TRUE(moved.Placed() && inPlace(moved));
  EXPECT_TRUE(holds(moved, 7));
  EXPECT_EQ(b.Count(), 0);  // NOLINT: a moved-from list is empty
  EXPECT_FALSE(b.Placed());

  TNumberList<double> c;
  fill(c, 5);
  c.PlaceIn(place + second);
  TNumberList<double> target;
  fill(target, 3);
  target = std::move(c);
  EXPECT_TRUE(inPlace(target));
  EXPECT_TRUE(holds(target, 5));
  {
    TNumberList<double> d;
    fill(d, 4);
    d.PlaceIn(place + second);
    TNumberList<double> e;
    fill(e, 2);
    e.PlaceIn(place);
    e.Clear();
    EXPECT_FALSE(e.Placed());
    EXPECT_EQ(e.Count(), 0);
  }
}

// A block taken from a memory resource holds exactly the entries reserved,
// in place, until the list outgrows it; no list ever frees it, whether it
// moves, is copied or cleared (the buffer here is on the stack: freeing it
// would be caught).
TEST(NumberList, ABlockFromAMemoryResourceIsUsedInPlaceAndNeverFreed) {
  alignas(std::max_align_t) std::array<std::byte, 1024> buffer;
  std::pmr::monotonic_buffer_resource resource(buffer.data(), buffer.size(), std::pmr::null_memory_resource());
  const auto inBuffer = [&buffer](const auto& l) {
    const auto* at = reinterpret_cast<const std::byte*>(l.Values());
    return at >= buffer.data() && at < buffer.data() + buffer.size();
  };
  char objects[16];
  TNumberList<double> l;
  l.ReserveIn(resource, 3);
  ASSERT_TRUE(inBuffer(l));
  // Three entries of 8-byte values and pointers: nothing more taken.
  EXPECT_EQ(l.BlockBytes(), 48u);
  for (int i = 0; i < 3; ++i) l.Add(i + 0.5, &objects[i]);
  EXPECT_TRUE(inBuffer(l));
  EXPECT_EQ(l.Capacity(), 10);

  TNumberList<double> copy(l);
  EXPECT_FALSE(inBuffer(copy));
  TNumberList<double> taken(std::move(l));
  EXPECT_TRUE(inBuffer(taken));
  // The fourth entry finds the block full below the capacity.
  taken.Add(3.5, &objects[3]);
  EXPECT_FALSE(inBuffer(taken));
  EXPECT_EQ(taken.Capacity(), 10);
  for (int i = 4; i < 11; ++i) taken.Add(i + 0.5, &objects[i]);
  EXPECT_EQ(taken.Capacity(), 20);
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(taken.GetValue(i), i + 0.5);
    EXPECT_EQ(taken.GetData(i), &objects[i]);
  }
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetData(2), &objects[2]);

  // Past ten entries the exact block still holds them all, and the list
  // grows out of it at the count read, not at the next growth step.
  TNumberList<int> many;
  many.ReserveIn(resource, 12);
  for (int i = 0; i < 12; ++i) many.Add(i, &objects[i]);
  EXPECT_TRUE(inBuffer(many));
  EXPECT_EQ(many.Capacity(), 20);
  many.Add(12, &objects[12]);
  EXPECT_FALSE(inBuffer(many));
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(many.GetValue(i), i);
    EXPECT_EQ(many.GetData(i), &objects[i]);
  }

  TNumberList<double> cleared;
  cleared.ReserveIn(resource, 1);
  cleared.Add(1, &objects[11]);
  cleared.Clear();
  cleared.Add(2, &objects[11]);
  EXPECT_FALSE(inBuffer(cleared));
  TNumberList<double> kept;  // freed with the test, still in the buffer
  kept.ReserveIn(resource, 2);
  kept.Add(3, nullptr);
  EXPECT_TRUE(inBuffer(kept));
}

// A finding about the layout lasts until anything may have moved a data
// pointer or changed the count; writing values leaves it.
// Removing several objects in one pass leaves what deleting each one's
// first entry in turn leaves: a repeated object keeps its later entries,
// the others keep their order, and a list without objects is left alone.
TEST(NumberList, RemovingSeveralObjectsAtOnceDeletesEachOnesFirstEntry) {
  char objects[] = "abcde";
  const auto at = [&](char letter) -> void* { return letter == '-' ? nullptr : &objects[letter - 'a']; };
  struct Case {
    const char* entries;  // one object a value, '-' for none; values 10, 11, ...
    const char* leaving;  // numbered 0, 1, ... in this order
    const char* left;
    std::vector<int> removedValues;
  };
  const Case cases[] = {
      {"abcde", "db", "ace", {11, 13}},
      {"abacb", "ab", "acb", {10, 11}},
      {"a-b-a", "a", "-b-a", {10}},
      {"abc", "e", "abc", {}},
      {"", "a", "", {}},
      {"ccc", "cba", "cc", {10}},
  };
  for (const Case& c : cases) {
    TNumberList<int> list;
    for (int i = 0; c.entries[i]; ++i) list.Add(10 + i, at(c.entries[i]));
    list.SetLayoutVerdict(7, true);
    const std::string leaving = c.leaving;
    std::vector<int> removed;
    list.RemoveFirstOf(
        [&](const void* object) {
          for (std::size_t n = 0; n < leaving.size(); ++n)
            if (object && object == at(leaving[n])) return static_cast<int>(n);
          return -1;
        },
        [&](int value) { removed.push_back(value); });
    std::string left;
    for (int i = 0; i < list.Count(); ++i)
      left += list.GetData(i) ? *static_cast<const char*>(list.GetData(i)) : '-';
    EXPECT_EQ(left, c.left) << c.entries << " less " << c.leaving;
    EXPECT_EQ(removed, c.removedValues) << c.entries << " less " << c.leaving;
    // The values travel with their objects: as deleting one by one leaves them.
    TNumberList<int> oneByOne;
    for (int i = 0; c.entries[i]; ++i) oneByOne.Add(10 + i, at(c.entries[i]));
    for (char letter : leaving) oneByOne.Delete(oneByOne.IndexOfData(at(letter)));
    ASSERT_EQ(list.Count(), oneByOne.Count());
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.GetValue(i), oneByOne.GetValue(i)) << c.entries;
    EXPECT_EQ(list.LayoutVerdict(7).has_value(), removed.empty()) << c.entries << " less " << c.leaving;
  }

  // Entries without objects never match.
  TNumberList<int> plain;
  plain.AddValue(1);
  plain.AddValue(2);
  plain.RemoveFirstOf([](const void*) { return 0; }, [](int) { ADD_FAILURE(); });
  EXPECT_EQ(plain.Count(), 2);
}

TEST(NumberList, ALayoutFindingLastsUntilTheLayoutChanges) {
  int a, b, c;
  using TList = TNumberList<int>;
  const std::pair<const char*, void (*)(TList&)> changes[] = {
      {"Add", [](TList& l) { l.Add(0, nullptr); }},
      {"AddValue", [](TList& l) { l.AddValue(0); }},
      {"Delete", [](TList& l) { l.Delete(1); }},
      {"Clear", [](TList& l) { l.Clear(); }},
      {"RemoveAll", [](TList& l) { l.RemoveAll(); }},
      {"SetData", [](TList& l) { l.SetData(0, nullptr); }},
      {"SortAscending", [](TList& l) { l.SortAscending(); }},
      {"SortDescending", [](TList& l) { l.SortDescending(); }},
      {"SetSorted", [](TList& l) { l.SetSorted(1); }},
      {"Assign", [](TList& l) { l.Assign(TList()); }},
  };
  const std::pair<const char*, void (*)(TList&)> keeps[] = {
      {"SetValue", [](TList& l) { l.SetValue(0, 9); }},
      {"Values", [](TList& l) { l.Values()[1] = 9; }},
      {"Delete outside", [](TList& l) { l.Delete(3); }},
      {"Reserve", [](TList& l) { l.Reserve(100); }},
  };
  const auto filled = [&] {
    TList l;
    l.Add(3, &a);
    l.Add(1, &b);
    l.Add(2, &c);
    l.SetLayoutVerdict(7, true);
    return l;
  };
  for (const auto& [name, change] : changes) {
    TList l = filled();
    change(l);
    EXPECT_FALSE(l.LayoutVerdict(7).has_value()) << name;
  }
  for (const auto& [name, keep] : keeps) {
    TList l = filled();
    keep(l);
    EXPECT_EQ(l.LayoutVerdict(7), std::optional<bool>(true)) << name;
  }

  // Kept under its key only, and copied with the layout it describes.
  TList l = filled();
  EXPECT_FALSE(l.LayoutVerdict(8).has_value());
  EXPECT_FALSE(l.LayoutVerdict(0).has_value());
  l.SetLayoutVerdict(8, false);
  EXPECT_FALSE(l.LayoutVerdict(7).has_value());
  TList copy = l;
  EXPECT_EQ(copy.LayoutVerdict(8), std::optional<bool>(false));
  TList other = filled();
  other.Assign(l);
  EXPECT_EQ(other.LayoutVerdict(8), std::optional<bool>(false));
}
