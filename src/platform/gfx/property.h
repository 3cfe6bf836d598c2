// A value member with a getter and a setter, so that screen code reads like
// plain fields (`bitmap->Width = 85;`, `int w = label->Width;`) while a change
// can resize a bitmap, restart a timer or end a modal loop.
#pragma once

#include <string>
#include <string_view>

template <class T, class Owner, T (Owner::*Getter)() const, void (Owner::*Setter)(T)>
class TProperty {
 public:
  explicit TProperty(Owner* owner) : owner_(owner) {}
  TProperty(const TProperty&) = delete;
  // `a->Width = b->Width` copies the value, not the binding.
  TProperty& operator=(const TProperty& other) { return *this = static_cast<T>(other); }

  operator T() const { return (owner_->*Getter)(); }
  T operator()() const { return (owner_->*Getter)(); }
  TProperty& operator=(T value) {
    (owner_->*Setter)(value);
    return *this;
  }
  TProperty& operator+=(T delta) { return *this = static_cast<T>(*this) + delta; }
  TProperty& operator-=(T delta) { return *this = static_cast<T>(*this) - delta; }

 private:
  Owner* owner_;
};

// A text property compares with a text as the text it holds
// (`form->Caption == "Save"`).
template <class Owner, std::string (Owner::*Getter)() const, void (Owner::*Setter)(std::string)>
bool operator==(const TProperty<std::string, Owner, Getter, Setter>& property, std::string_view text) {
  return static_cast<std::string>(property) == text;
}

// A value that is only read (`Screen->Width`, `label->Canvas->Font`).
template <class T, class Owner, T (Owner::*Getter)() const>
class TReadOnlyProperty {
 public:
  explicit TReadOnlyProperty(const Owner* owner) : owner_(owner) {}
  TReadOnlyProperty(const TReadOnlyProperty&) = delete;
  TReadOnlyProperty& operator=(const TReadOnlyProperty&) = delete;

  operator T() const { return (owner_->*Getter)(); }
  T operator()() const { return (owner_->*Getter)(); }
  T operator->() const { return (owner_->*Getter)(); }

 private:
  const Owner* owner_;
};
