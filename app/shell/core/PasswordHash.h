#pragma once
// Password hashes of the Users table. A password is stored as a salted, slow
// hash (Argon2id through libsodium's crypto_pwhash_str) of the password in upper
// case, so the login stays case-insensitive while the column holds nothing
// readable. The stored text carries its own salt and cost parameters.

#include "value/variant.h"

#include <QString>

namespace PasswordHash {

// The hash to store for a typed password (upper-cased first). Raises TavError 7
// (out of memory) when the hash cannot be computed.
QString hash(const QString &password);

// True when the typed password (upper-cased first) matches a stored hash. A
// Null, empty or malformed stored value never matches.
bool verify(const QString &typed, const Variant &stored);

// True when the stored value has the form of a hash made by hash() (and is not,
// say, a password stored readable by an older program).
bool looksLikeHash(const Variant &stored);

} // namespace PasswordHash
