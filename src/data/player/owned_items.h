// Checked access to the owned lists of the campaign boxes (crusaders, foot
// soldiers, spies). Callers pass indices below the count; one that is not is
// reported through the error sink and the operation gives its neutral result
// instead of reading past the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/errors.h"

template <typename T>
T* OwnedItemAt(const std::vector<std::unique_ptr<T>>& list, int index, const char* where) {
  if (index >= 0 && index < static_cast<int>(list.size())) return list[index].get();
  SystemMessageBox("Error in " + std::string(where) + ": no entry " + std::to_string(index), "error");
  return nullptr;
}

// Takes the item at the index out of the list and frees it; false (reported)
// for a bad index.
template <typename T>
bool RemoveOwnedItem(std::vector<std::unique_ptr<T>>& list, int index, const char* where) {
  if (!OwnedItemAt(list, index, where)) return false;
  list.erase(list.begin() + index);
  return true;
}
