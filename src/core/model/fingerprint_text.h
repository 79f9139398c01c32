#pragma once

#include "core/platform/mail.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Fingerprint;
struct CategoryInfo;

// One fingerprint as text, laid out as inside a file under a "fingerprints" element: what is
// copied, exported and mailed, and read back as a fragment.
QStringList fingerprintAsLines(const Fingerprint &fingerprint, const CategoryInfo &category);

// A cheap look at the clipboard: the text holds every word of a fingerprint element, in any
// order. Prose that names them all passes; the parser then refuses it.
bool isValidFingerprint(const QString &text);

// "CATEGORY Fingerprint - NAME.xml" without the characters a file name cannot hold.
QString fingerprintExportFileName(const CategoryInfo &category, const QString &name);

// The export file: "<fingerprints>", the text form, "</fingerprints>", each line ended by
// CR LF, UTF-8 without byte-order mark so every character reads back.
QByteArray fingerprintExportBytes(const Fingerprint &fingerprint, const CategoryInfo &category);
// Replaces fileName atomically, without backup; false with the reason in *error.
bool exportFingerprintToFile(const Fingerprint &fingerprint, const CategoryInfo &category, const QString &fileName,
                             QString *error);

// The message that mails a fingerprint to the submission address.
MailMessage fingerprintMail(const Fingerprint &fingerprint, const CategoryInfo &category, const QString &to);
