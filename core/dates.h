#pragma once
// Screen dates "DD/MM/YYYY". Day, month and year are read from characters
// 1-2, 4-5 and 7-10; the separators are never examined. A year divisible by
// 4 is a leap year (no century rule), and weekdays count from Monday
// 01/01/1996. Every routine that works with month lengths rewrites the
// February entry of G().GiorniMese for the year it works on, as the windows
// that read that table right after these calls expect.
//
// Routines that change the variable passed take it by reference; an overload
// on a view serves values that are not variables and changes nothing.
#include <string>
#include <string_view>

namespace core {

// "DDMMYY" (year 35 or more is 19YY, else 20YY) and "DDMMYYYY" become
// "DD/MM/YYYY"; any other length is returned unchanged. The variable passed
// is replaced by the result.
std::string CompletaData(std::string& data);
std::string CompletaData(std::string_view data);

// True for a valid date: ten characters once trimmed (the trimmed text is
// written back), digits in the day, month and year positions, month 1-12,
// year 1900 or later, day within the month.
bool CtrlData(std::string& data);
bool CtrlData(std::string_view data);

// True when the first date is on or before the second. Both variables are cut
// to their first ten characters.
bool ConfrontaDate(std::string& prima, std::string& seconda);
bool ConfrontaDate(std::string_view prima, std::string_view seconda);

// The date `giorni` days later, "DD/MM/YYYY"; with 0 or fewer days the input
// date rewritten. A month outside 1-12 adds nothing.
std::string SommaGiorni(std::string_view data, int giorni);

// Weekday of the date, 0 Monday to 6 Sunday (0 for a month outside 1-12).
int GiornoSettimana(std::string_view data);

bool CtrlBisestile(int anno);

// The message for a date box whose text is no day of the calendar, naming
// the box by `quale` ("di scadenza"): a box left blank is missing, one that
// holds "31/04/2027" is not, and saying so sends the clerk to the date.
std::string DataInesistente(std::string_view quale, std::string_view data);

// A screen date "DD/MM/YYYY" as the tables keep it, "YYYYMMDD", and back. Pure
// rearrangements of the characters: check the date first where it was typed.
std::string DataArchivio(std::string_view ggmmaaaa);
std::string DataVideo(std::string_view aaaammgg);

}  // namespace core
