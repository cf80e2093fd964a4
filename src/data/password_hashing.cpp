/*
 * Hashes and verifies passwords with libsodium's argon2id string functions. The cost setting is a
 * process-wide atomic that CodificaClave reads once per hash.
 */
#include "password_hashing.h"

#include "platform/db/errors.h"

#include <sodium.h>

#include <atomic>

namespace {

// Atomic, so setting it and reading it from different threads do not race.
std::atomic<PasswordHashCost> hashCost = PasswordHashCost::Interactive;

void iniciaSodium()
{
    // sodium_init may be called again after success; only a negative result is a failure.
    if (sodium_init() < 0)
        throw UserError(QStringLiteral("No se pudo iniciar la biblioteca de cifrado."));
}

} // namespace

QString CodificaClave(const QString &clave)
{
    iniciaSodium();
    const QByteArray bytes = clave.toUtf8();
    // Read once, so both limits come from the same setting.
    const bool minimum = hashCost == PasswordHashCost::Minimum;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), quint64(bytes.size()),
                          minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw UserError(QStringLiteral("No hay memoria suficiente para codificar la clave."));
    return QString::fromLatin1(hash);
}

bool VerificaClave(const QString &clave, const QString &codificada)
{
    iniciaSodium();
    // A fixed-width column comes back padded with blanks.
    const QByteArray stored = codificada.trimmed().toLatin1();
    // The library's text, with its ending zero, fits in crypto_pwhash_STRBYTES, so a longer text
    // is refused before verifying.
    if (stored.isEmpty() || stored.size() >= qsizetype(crypto_pwhash_STRBYTES))
        return false;
    const QByteArray bytes = clave.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

void setPasswordHashCost(PasswordHashCost cost)
{
    hashCost = cost;
}
