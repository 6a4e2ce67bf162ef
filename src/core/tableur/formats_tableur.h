#pragma once
// The table for spreadsheets as text: a CSV file in the user's number
// format, and the HTML table of the clipboard. Both carry one header row
// "name (unit)" and leave a missing value's cell empty.

#include <string>

#include "core/tableur/table_tableur.h"

// The field separator that goes with a decimal separator: ";" beside a
// decimal comma (as the spreadsheets of such locales expect), "," otherwise.
char separateurChamps(char decimal);

// UTF-8 with a byte-order mark (spreadsheets then read the accents and
// Greek letters right), CR LF after every row, fields quoted when they hold
// the separator, a quote or a line break; numbers as the other exports
// write them (7 significant digits) with `decimal` in place of the point.
std::string csvTableur(const TtableTableur& t, char decimal);

// A UTF-8 HTML document holding the table. Each number is shown in the
// user's format and also given with a point in the attributes the
// spreadsheets read on paste (sdval, x:num), so it lands as a number
// whatever the spreadsheet's language.
std::string htmlTableur(const TtableTableur& t, char decimal);
