#pragma once
// Comma-separated text both ways (RFC 4180): the SQL window's export and the
// import's reading.
//
// Writing: a Text field is always quoted; any other value is written bare in
// its regional text (numbers and dates as the locale writes them, Yes/No
// "True"/"False", Null as nothing), unless it holds a comma, a quote or a line
// break, which quotes it too. Inside quotes every quote is doubled. Lines end
// with CR LF.
//
// Reading: fields split at commas outside quotes; a field that starts with a
// quote (after any blanks, which are dropped) may hold commas, doubled quotes
// and line breaks, where its closing quote ends it (a quote further on in a
// field, or one that does not close its field, is a character of it); records
// end at CR LF or LF. A
// record's list holds only the fields it has: a short line gives a shorter
// list (a missing field is not an empty one).

#include "value/variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// One field as written to the file.
QString csvField(const Variant &value, bool textField);
// The header line's field: the name in quotes.
QString csvName(const QString &name);

// A text file's contents as text: UTF-8 (its byte order mark dropped) when the
// bytes are UTF-8, else the Windows code page 1252 that Windows programs save
// "ANSI" text in, so that no letter becomes a replacement character.
QString csvFileText(const QByteArray &bytes);
// Bytes in the Windows code page 1252 as text.
QString windowsAnsiText(const QByteArray &bytes);

// The records of a text. A last line without its line break still counts; an
// empty text has no records. endsWithComma, when given, tells for each record
// whether its line ends with a comma outside quotes (its last field, empty,
// stands after that comma).
std::vector<QStringList> parseCsvRecords(const QString &text, std::vector<bool> *endsWithComma = nullptr);
