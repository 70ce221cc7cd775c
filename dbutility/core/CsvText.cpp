#include "core/CsvText.h"

#include "value/format.h"

#include <QStringDecoder>

namespace {

QString quoted(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

bool needsQuotes(const QString &text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

// Code page 1252 from 0x80 to 0x9F; the five bytes it leaves undefined keep
// their own code.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Whether the quote at open begins a quoted text: its closing quote (the
// first single quote after it; doubled quotes stand for one) is followed,
// past any blanks, by a comma, a line break or the end of the text. A quote
// that never closes, or whose closing quote runs on into more text, is a
// character of its field: taken for an opening it would draw the lines after
// it into one field.
bool opensQuotedField(const QString &text, qsizetype open)
{
    const qsizetype n = text.size();
    for (qsizetype i = open + 1; i < n; ++i) {
        if (text[i] != QLatin1Char('"')) continue;
        if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
            ++i;
            continue;
        }
        qsizetype next = i + 1;
        while (next < n && (text[next] == QLatin1Char(' ') || text[next] == QLatin1Char('\t'))) ++next;
        return next == n || text[next] == QLatin1Char(',') || text[next] == QLatin1Char('\r') ||
               text[next] == QLatin1Char('\n');
    }
    return false;
}

} // namespace

QString csvFileText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8); // an initial byte order mark is dropped
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return windowsAnsiText(bytes);
}

QString windowsAnsiText(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        out += (c >= 0x80 && c < 0xA0) ? QChar(kCp1252High[c - 0x80]) : QChar(c);
    }
    return out;
}

QString csvField(const Variant &value, bool textField)
{
    const QString text = (value.isNull() || value.isEmpty()) ? QString() : vb::CStr(value);
    if (textField || needsQuotes(text)) return (value.isNull() && !textField) ? QString() : quoted(text);
    return text;
}

QString csvName(const QString &name) { return quoted(name); }

std::vector<QStringList> parseCsvRecords(const QString &text, std::vector<bool> *endsWithComma)
{
    std::vector<QStringList> records;
    if (endsWithComma) endsWithComma->clear();
    bool afterComma = false; // the last character read was a comma outside quotes
    QStringList record;
    QString field;
    bool inQuotes = false;
    bool anything = false;  // the current record has begun
    bool fieldStart = true; // nothing but blanks of the current field read yet
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        // A quote opens a quoted text only at the start of a field (blanks
        // before it, as in "a", "b", are dropped), where its closing quote
        // ends the field; inside one that began otherwise (an inch mark:
        // 12" pipe), or left open, it is a character of the field, so it
        // cannot swallow the commas and lines after it.
        const bool commaBefore = afterComma;
        afterComma = false;
        if (c == QLatin1Char('"') && fieldStart && opensQuotedField(text, i)) {
            field.clear();
            inQuotes = true;
            anything = true;
            fieldStart = false;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            anything = true;
            fieldStart = true;
            afterComma = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            if (!anything) continue; // an empty line holds no record
            record << field;
            records.push_back(record);
            if (endsWithComma) endsWithComma->push_back(commaBefore);
            record.clear();
            field.clear();
            anything = false;
            fieldStart = true;
        } else {
            field += c;
            anything = true;
            fieldStart = fieldStart && (c == QLatin1Char(' ') || c == QLatin1Char('\t'));
        }
    }
    if (anything) {
        record << field;
        records.push_back(record);
        if (endsWithComma) endsWithComma->push_back(afterComma);
    }
    return records;
}
