// Loads a vendors file and times hardware-address look-ups on it.
#include "core/refdata/flat_file.h"
#include "core/refdata/vendor_lookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <random>

// Times loading the vendors file, builds COUNT addresses, then times looking each one up and
// prints the totals with the cost per look-up.
int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        out << "Usage: refdata_lookup_bench VENDORS_DEF [COUNT]\n";
        return 2;
    }
    const int count = arguments.size() > 2 ? arguments[2].toInt() : 100000;

    FlatFile vendors;
    vendors.fileName = arguments[1];
    QElapsedTimer timer;
    timer.start();
    // Rejects an empty file as well, since the random row pick below divides by the row count.
    if (!vendors.initialize() || vendors.count() <= 0) {
        out << "Cannot load " << arguments[1] << '\n';
        return 1;
    }
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;

    // Every fourth address is unknown; the known ones come in the typed forms users write.
    std::mt19937 random(42);
    QStringList addresses;
    addresses.reserve(count);
    for (int i = 0; i < count; ++i) {
        // When i % 4 is 3, the key is "FFFFF" plus a digit; otherwise it is a random row's key.
        // Because i % 3 chooses the form, unknown addresses appear in all three forms.
        const QString key = i % 4 == 3 ? QStringLiteral("FFFFF%1").arg(i % 10)
                                       : vendors.getValueByIndex(int(random() % unsigned(vendors.count())));
        // The first six characters of the key, lowercased.
        const QString block = key.left(6).toLower();
        // The three forms in rotation, e.g. block "00a0c9" gives "00:a0:c9:aa:bb:cc", then
        // "00a0.c9aa.bbcc", then "00a0c9aabbcc".
        switch (i % 3) {
        case 0:
            addresses.append(block.left(2) + u':' + block.mid(2, 2) + u':' + block.mid(4, 2) +
                             QStringLiteral(":aa:bb:cc"));
            break;
        case 1:
            addresses.append(block.left(4) + u'.' + block.mid(4, 2) + QStringLiteral("aa.bbcc"));
            break;
        default:
            addresses.append(block + QStringLiteral("aabbcc"));
            break;
        }
    }

    timer.restart();
    int found = 0;
    for (const QString &address : std::as_const(addresses))
        found += lookUpVendor(vendors, address).isEmpty() ? 0 : 1;
    // Kept in nanoseconds; dividing by count and then by 1000 gives microseconds per look-up.
    const double lookupNs = double(timer.nsecsElapsed());

    out << "rows " << vendors.count() << ", load " << QString::number(loadMs, 'f', 1) << " ms\n";
    out << count << " look-ups (" << found << " found): " << QString::number(lookupNs / 1e6, 'f', 1) << " ms, "
        << QString::number(lookupNs / count / 1000.0, 'f', 2) << " us per look-up\n";
    return 0;
}
