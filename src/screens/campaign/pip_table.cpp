/*
 * Fills up to four rows from a candidate's influence-point list, starting at entry offset; rows
 * past the list's end, or every row when there is no list, stay empty.
 */
#include "screens/campaign/pip_table.h"

#include "data/candidates/leader.h"
#include "data/world/relations.h"
#include "shared/number_list.h"

std::array<TPipTableRow, 4> pipTableRows(const TRelations& relations, int offset) {
  std::array<TPipTableRow, 4> table;
  const TNumberList<int>* pips = relations.influencePoints.get();
  for (int row = 0; pips && row < 4 && offset + row < pips->Count(); ++row) {
    TPipTableRow& r = table[static_cast<size_t>(row)];
    r.source = static_cast<TLeader*>(pips->GetData(offset + row));
    r.name = r.source ? r.source->lastName : std::string();
    r.amount = pips->GetValue(offset + row);
  }
  return table;
}
