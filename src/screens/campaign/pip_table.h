// The table of a candidate's influence points by source candidate, four
// rows at a time, that the endorsers and offers screens show.
#pragma once

#include <array>
#include <string>

class TLeader;
class TRelations;

struct TPipTableRow {
  TLeader* source = nullptr;  // null: an empty row
  std::string name;           // the source's last name
  int amount = 0;
};

// Entries offset .. offset + 3 of the live list.
std::array<TPipTableRow, 4> pipTableRows(const TRelations& relations, int offset);
