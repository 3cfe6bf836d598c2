// Text and number conversions of the run-time layer. None of them depends on
// the system locale: reals are written with the settable decimal separator
// (default ".") and read with "." or ",".
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A text that is not the number or date it should be.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An index outside a list.
class EListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The separators number texts are written with.
struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};
extern TFormatSettings FormatSettings;

std::string IntToStr(long long value);
// Optional blanks, an optional sign and decimal digits, optional blanks;
// anything else raises EConvertError.
int StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int& value);
int StrToIntDef(std::string_view text, int fallback);

// Accepts "." or "," as the decimal point, blanks around and an exponent;
// raises EConvertError on anything else (an empty text too).
double StrToFloat(std::string_view text);
bool TryStrToFloat(std::string_view text, double& value);

// General format: up to 15 significant digits, exponent form ("1E-5") for
// very large or small values, the decimal separator of FormatSettings.
std::string FloatToStr(double value);

// Patterns made of "#", "0", "," (grouping by three) and "." (decimals),
// as in "#,###", "#,##0" and "#,##0.00". Rounds half away from zero.
std::string FormatFloat(std::string_view pattern, double value);

// Exact-round-trip text of a real with "." (for saved state).
std::string RealToText(double value);

// Blank = any character up to and including the space.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// ASCII case conversion; other bytes (UTF-8 sequences) stay as they are.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// <0, 0, >0 ignoring ASCII case.
int CompareText(std::string_view a, std::string_view b);

// Every occurrence of `from` replaced by `to`.
std::string StringReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// True when the bytes are valid UTF-8.
bool IsValidUtf8(std::string_view bytes);
// Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);
// The text as UTF-8: kept when valid, else read as Windows-1252.
std::string ToUtf8(std::string_view bytes);

// A request to end the program (SIGINT, SIGTERM) noted where no message loop
// runs: waits that do not pump messages end early on it. Noting is safe in a
// signal handler.
void NoteQuitRequest();
bool QuitRequested();
void ClearQuitRequest();
