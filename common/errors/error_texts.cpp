#include "error_texts.h"

QString errorDescription(long number)
{
    switch (number) {
    case 6: return QStringLiteral("Overflow");
    case 13: return QStringLiteral("Type mismatch");
    case 94: return QStringLiteral("Invalid use of Null");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}
