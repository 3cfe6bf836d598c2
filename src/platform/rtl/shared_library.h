// A system library opened when first needed rather than at program start.
// The sound and internet libraries bring dozens of others with them, whose
// loading and set-up would otherwise come before the first window.
#pragma once

#include <string>

class TSharedLibrary {
 public:
  // Nothing is opened yet.
  explicit TSharedLibrary(std::string fileName) : fileName_(std::move(fileName)) {}
  // Loaded libraries stay loaded: their threads and exit handlers may still
  // run after this object is gone.
  ~TSharedLibrary() = default;
  TSharedLibrary(const TSharedLibrary&) = delete;
  TSharedLibrary& operator=(const TSharedLibrary&) = delete;

  // Opens the library on the first call; true while it is loaded.
  bool Open();
  // Finds a function of the opened library; false (and the function null)
  // when the library is not open or lacks it.
  template <class F>
  bool Bind(F*& function, const char* name) {
    function = reinterpret_cast<F*>(symbol(name));
    return function != nullptr;
  }

 private:
  void* symbol(const char* name) const;

  std::string fileName_;
  void* handle_ = nullptr;
  bool tried_ = false;
};
