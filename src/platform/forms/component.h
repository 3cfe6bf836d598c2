// Components with an owner. An owner frees the components it made with
// make<T>(); a component freed by someone else (a form its opener frees)
// leaves its owner's books, and outliving its owner only clears Owner().
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/object.h"

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  std::string Name;
  int Tag = 0;

  // Makes a component owned by this one: TLabel* l = form->make<TLabel>();
  template <class T, class... Args>
  T* make(Args&&... args) {
    auto made = std::make_unique<T>(this, std::forward<Args>(args)...);
    T* raw = made.get();
    owned_.push_back(std::move(made));
    return raw;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<size_t>(index)); }

 protected:
  // Frees the owned components now, newest first (a form does so before its
  // window goes, since controls with windows live inside it).
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
  std::vector<std::unique_ptr<TComponent>> owned_;
};
