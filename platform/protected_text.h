#pragma once
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Passwords kept in the settings file are sealed with a key of this user's
// own, stored beside the settings in a file only the user can read.

// The key file; the settings code sets it next to the settings file.
extern QString protection_key_path;

// Stored form of a sealed text: this marker, then base64 of nonce and box.
extern const QString protected_text_marker;

// Seals plain text for storage (the key file is made on first use). The
// empty text stays empty. False when no key could be had: stored is empty.
bool protect_text(const QString& plain, QString& stored);

// Plain text of a stored value. A value without the marker is plain text
// already; one with it that does not open (malformed, other key, damaged)
// is empty.
QString unprotect_text(const QString& stored);

void reset_protected_text();

}  // namespace tarvelo
