#include "shell/core/PasswordHash.h"

#include "base/tav_error.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void initSodium()
{
    static const bool ready = [] { return sodium_init() >= 0; }();
    if (!ready)
        throw TavError(7, QStringLiteral("The password library could not be started."), QStringLiteral("PasswordHash"));
}

QByteArray upperBytes(const QString &password) { return password.toUpper().toUtf8(); }

} // namespace

namespace PasswordHash {

QString hash(const QString &password)
{
    initSodium();
    const QByteArray plain = upperBytes(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw TavError(7, QStringLiteral("Out of memory"), QStringLiteral("PasswordHash"));
    return QString::fromLatin1(out);
}

bool looksLikeHash(const Variant &stored)
{
    if (!stored.isText()) return false;
    const QString &text = *stored.get<QString>();
    return text.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)) && text.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QString &typed, const Variant &stored)
{
    if (!looksLikeHash(stored)) return false;
    initSodium();
    const QByteArray h = stored.get<QString>()->toLatin1();
    const QByteArray plain = upperBytes(typed);
    return crypto_pwhash_str_verify(h.constData(), plain.constData(), static_cast<unsigned long long>(plain.size())) ==
           0;
}

} // namespace PasswordHash
