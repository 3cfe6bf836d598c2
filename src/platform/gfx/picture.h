// The picture of an image control: one owned bitmap.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/object.h"

class TPicture : public TObject {
  std::unique_ptr<TBitmap> bitmap_ = std::make_unique<TBitmap>();

 public:
  TBitmap* const Bitmap = bitmap_.get();
  // The drawable picture; null while the bitmap is empty.
  TBitmap* Graphic() const { return Bitmap->Empty() ? nullptr : Bitmap; }
  void LoadFromFile(const std::string& path) { Bitmap->LoadFromFile(path); }
  void Assign(const TBitmap* source) { Bitmap->Assign(source); }
  void Assign(const TPicture* source) { Bitmap->Assign(source ? source->Bitmap : nullptr); }
  int Width() const { return Bitmap->Width; }
  int Height() const { return Bitmap->Height; }
};
