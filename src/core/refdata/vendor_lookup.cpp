/*
 * Turns a typed hardware address into the six-character key of its vendor and looks that key up in
 * a loaded vendors file. The address is split on its first separator found (colon, dash or dot),
 * each group is padded with zeros, the separators are removed, and the result is uppercased and
 * cut to six characters.
 */
#include "core/refdata/vendor_lookup.h"

#include "core/refdata/flat_file.h"
#include "core/text/text_utils.h"

QString vendorKeyOfAddress(const QString &address)
{
    QChar separator;
    for (const QChar candidate : {QChar(u':'), QChar(u'-'), QChar(u'.')}) {
        if (address.contains(candidate)) {
            separator = candidate;
            break;
        }
    }
    QString text = address;
    if (!separator.isNull()) {
        QStringList pieces = breakApartText(address, QString(separator), false);
        // Six groups are padded to two digits and two groups to six; any other count is left
        // unpadded. For example, 0:c:29:a:b:c becomes 00:0c:29:0a:0b:0c and then 000C290A0B0C,
        // whose key is 000C29.
        const qsizetype width = pieces.size() == 6 ? 2 : (pieces.size() == 2 ? 6 : 0);
        for (QString &piece : pieces) {
            if (piece.size() < width)
                piece.prepend(QString(width - piece.size(), u'0'));
        }
        text = pieces.join(separator);
    }
    if (address.contains(u'-'))
        text.remove(u'-');
    else
        text.remove(u':');
    // Dotted addresses (000c.29aa.bbcc) lose their dots too, or they would never match.
    if (separator == u'.')
        text.remove(u'.');
    text = text.toUpper();
    // An empty key tells lookUpVendor to skip the lookup altogether.
    return text.size() < 6 ? QString() : text.left(6);
}

QString lookUpVendor(const FlatFile &vendors, const QString &address)
{
    const QString key = vendorKeyOfAddress(address);
    return key.isEmpty() ? QString() : vendors.getValueData(key);
}
