/*
 * Keeps each component's owner link and two lists: components_ holds every component registered
 * with it, and owned_ holds those it made through make<T>() and frees itself.
 */
#include "platform/forms/component.h"

#include <algorithm>

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  // Any still listed here were made elsewhere; they outlive this owner with Owner() cleared.
  for (TComponent* c : components_) c->owner_ = nullptr;
  if (owner_) {
    auto& list = owner_->components_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

void TComponent::DestroyComponents() {
  // Newest first; each leaves components_.
  while (!owned_.empty()) {
    // Popped before the reset, so owned_ no longer holds the component while its destructor runs.
    auto last = std::move(owned_.back());
    owned_.pop_back();
    last.reset();
  }
}
