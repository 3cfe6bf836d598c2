// Lists of text lines. TStrings is the interface every list of lines offers
// (list boxes' items too); TStringList keeps its lines in memory.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

// The number of lines TStrings::SetText makes of the text, counted without
// making them.
size_t CountLines(std::string_view text);
// Where the text's first maxLines lines end, their last break included.
size_t LeadingLinesEnd(std::string_view text, int maxLines);

class TStrings {
 public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // Raise EListError ("List index out of bounds (i)") outside 0..Count-1.
  virtual const std::string& Get(int index) const = 0;
  virtual void Put(int index, std::string_view text) = 0;
  virtual void* GetObject(int index) const = 0;
  virtual void PutObject(int index, void* object) = 0;
  virtual void Insert(int index, std::string_view text, void* object = nullptr) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  const std::string& operator[](int index) const { return Get(index); }
  const std::string& Strings(int index) const { return Get(index); }
  void* Objects(int index) const { return GetObject(index); }
  int Add(std::string_view text) { return AddObject(text, nullptr); }
  int AddObject(std::string_view text, void* object);
  // The first line equal to the text, ignoring ASCII case; -1 when none.
  int IndexOf(std::string_view text) const;
  int IndexOfObject(const void* object) const;
  void Assign(const TStrings& other);
  void AddStrings(const TStrings& other);
  // The lines joined with CR LF, each followed by one.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(std::string_view text);
  // Reads a file as UTF-8 (Windows-1252 when it is not valid UTF-8); raises
  // EFOpenError ("Cannot open file ...") when it cannot be read.
  void LoadFromFile(const std::string& path);
  // As LoadFromFile, the first maxLines lines only: a file read for a few
  // lines is split no further, however many breaks follow. True when the
  // file holds no more than that.
  bool LoadLeadingLines(const std::string& path, int maxLines);
  // Writes Text() as UTF-8; raises EFCreateError when it cannot be written.
  void SaveToFile(const std::string& path) const;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines);
  // Moves are noexcept so vectors of lists move rather than copy them; a
  // deque's move can only fail for want of memory.
  TStringList(TStringList&&) noexcept = default;
  TStringList& operator=(TStringList&&) noexcept = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;

  int Count() const override { return static_cast<int>(lines_.size()); }
  const std::string& Get(int index) const override;
  void Put(int index, std::string_view text) override;
  void* GetObject(int index) const override;
  void PutObject(int index, void* object) override;
  void Insert(int index, std::string_view text, void* object = nullptr) override;
  void Delete(int index) override;
  void Clear() override;


 private:
  void check(int index) const;
  // A deque: saved games run to a million lines, and it grows without
  // moving them or asking for one block the size of the whole text.
  std::deque<std::string> lines_;
  // Empty until a line carries an object; most lists never do.
  std::vector<void*> objects_;
};
