// Dates as the game keeps them: a real counting days from 30 December 1899,
// compared and saved by whole days.
#pragma once

#include <string>
#include <string_view>

using TDateTime = double;

// Raises EConvertError for a day that does not exist.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
// 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime date);
// The whole day number of a date (the fraction of a day dropped).
int WholeDay(TDateTime date);
// Whole days from `from` to `to`, the difference truncated.
int DaysBetween(TDateTime from, TDateTime to);

// Patterns of d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy and "/" as the date
// separator; text in quotes and any other character is copied. English names.
std::string FormatDateTime(std::string_view pattern, TDateTime date);

// Reads month, day and year in the order of "mm/dd/yyyy" with "/" between
// them. One- or two-digit month and day; a four-digit year, or two digits
// read as 1950..2049. Raises EConvertError on anything else.
TDateTime StrToDate(std::string_view text);
bool TryStrToDate(std::string_view text, TDateTime& date);
// "mm/dd/yyyy".
std::string DateToStr(TDateTime date);

// The local date and time now; the date alone.
TDateTime Now();
TDateTime Date();
