// The per-user protection of stored passwords: a secret box (libsodium) under
// a random key that lives in a file of its own, readable by the user alone,
// written through the private writer of platform/files. What is sealed and
// where it is stored is the settings code's business.

#include "platform/protected_text.h"
#include <QFile>
#include <sodium.h>
#include "platform/files.h"

namespace tarvelo {

QString protection_key_path;
const QString protected_text_marker = QStringLiteral("Protected:");

static QByteArray protection_key;
static QString protection_key_source;

static constexpr QFileDevice::Permissions owner_only = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

static bool sodium_ready() {
  static int started = 0;
  if (!started) started = sodium_init() >= 0 ? 1 : -1;
  return started == 1;
}

static void forget_key() {
  if (!protection_key.isEmpty()) sodium_memzero(protection_key.data(), static_cast<size_t>(protection_key.size()));
  protection_key.clear();
  protection_key_source.clear();
}

void reset_protected_text() {
  forget_key();
  protection_key_path.clear();
}

// The key from its file, made there first when asked to and missing.
static bool load_key(bool make) {
  if (!sodium_ready() || protection_key_path.isEmpty()) return false;
  if (protection_key_source == protection_key_path && protection_key.size() == crypto_secretbox_KEYBYTES) return true;
  forget_key();
  QFile file(protection_key_path);
  if (file.open(QIODevice::ReadOnly)) {
    QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    file.close();
    if (key.size() == crypto_secretbox_KEYBYTES) {
      QFile::setPermissions(protection_key_path, owner_only);
      protection_key = key;
      protection_key_source = protection_key_path;
      sodium_memzero(key.data(), static_cast<size_t>(key.size()));
      return true;
    }
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
  }
  if (!make) return false;
  // A damaged key opens nothing any more, so a new one loses nothing.
  QByteArray key(crypto_secretbox_KEYBYTES, '\0');
  crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(key.data()));
  if (!save_private_file(protection_key_path, key)) {
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    return false;
  }
  protection_key = key;
  protection_key_source = protection_key_path;
  sodium_memzero(key.data(), static_cast<size_t>(key.size()));
  return true;
}

bool protect_text(const QString& plain, QString& stored) {
  stored.clear();
  if (plain.isEmpty()) return true;
  if (!load_key(true)) return false;
  QByteArray message = plain.toUtf8();
  QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                        static_cast<unsigned long long>(message.size()), nonce,
                        reinterpret_cast<const unsigned char*>(protection_key.constData()));
  sodium_memzero(message.data(), static_cast<size_t>(message.size()));
  stored = protected_text_marker + QString::fromLatin1(sealed.toBase64());
  return true;
}

QString unprotect_text(const QString& stored) {
  if (!stored.startsWith(protected_text_marker)) return stored;
  // Marked as sealed but not opening is never taken as the password itself.
  QString body = stored.mid(protected_text_marker.size());
  for (QChar c : body)
    if (c.unicode() > 127) return QString();
  auto decoded = QByteArray::fromBase64Encoding(body.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (!decoded || decoded.decoded.size() < overhead) return QString();
  if (!load_key(false)) return QString();
  const QByteArray& sealed = decoded.decoded;
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  QByteArray message(sealed.size() - overhead, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 static_cast<unsigned long long>(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                 reinterpret_cast<const unsigned char*>(protection_key.constData())) != 0)
    return QString();
  QString plain = QString::fromUtf8(message);
  sodium_memzero(message.data(), static_cast<size_t>(message.size()));
  return plain;
}

}  // namespace tarvelo
