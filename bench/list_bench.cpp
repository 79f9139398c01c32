// Sorts and searches a generated fingerprint list through the list view and its model:
// list_bench [COUNT] [NAMES_OUT]. NAMES_OUT receives the name column, one a line, for a
// side-by-side run of `LC_ALL=C sort -f` on the same texts.
#include "bench_support.h"
#include "core/model/fingerprint_document.h"
#include "gui/widgets/list_view.h"
#include "gui/window/fingerprint_list_model.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

QString word(QRandomGenerator &random, int length)
{
    QString word;
    for (int i = 0; i < length; ++i)
        word.append(QChar(u'a' + char16_t(random.bounded(26))));
    return word;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const int count = arguments.size() > 1 ? arguments[1].toInt() : 100000;

    QRandomGenerator random(42);
    FingerprintDocument document;
    for (int i = 0; i < count; ++i) {
        Fingerprint fingerprint;
        fingerprint.setValue(FingerprintField::Name, word(random, 6) + u' ' + word(random, 8));
        fingerprint.setValue(FingerprintField::OSName, QString::number(random.bounded(100000)));
        fingerprint.setValue(FingerprintField::LastUpdated, QStringLiteral("20%1-0%2-1%3")
                                                                .arg(10 + random.bounded(15))
                                                                .arg(1 + random.bounded(9))
                                                                .arg(random.bounded(9)));
        document.append(std::move(fingerprint));
    }
    if (arguments.size() > 2) {
        QFile out(arguments[2]);
        if (out.open(QIODevice::WriteOnly)) {
            for (const Fingerprint &fingerprint : document.fingerprints())
                out.write(fingerprint.value(FingerprintField::Name).toUtf8() + '\n');
        }
    }

    // The same rows sorted by the document alone: what the list adds on top of the core sort.
    FingerprintDocument reference;
    for (const Fingerprint &fingerprint : document.fingerprints())
        reference.append(fingerprint);
    std::printf("rows %d\n", count);
    std::printf("core sort by name        %8.1f ms\n", millis([&] { reference.sortBy(FingerprintField::Name, true); }));

    FingerprintListModel model(&document);
    ListView view;
    view.setModel(&model);
    view.resize(900, 400);
    view.show();
    QApplication::processEvents();

    std::printf("sort by name (text)      %8.1f ms\n", millis([&] { view.sort(0, true); }));
    std::printf("sort by name, reversed   %8.1f ms\n", millis([&] { view.sort(0, false); }));
    std::printf("sort by OS name (number) %8.1f ms\n", millis([&] { view.sort(1, true); }));
    std::printf("sort by date             %8.1f ms\n", millis([&] { view.sort(10, true); }));
    const QString last = document.at(count - 1).name();
    std::printf("find hitting the last row %7.1f ms\n", millis([&] { view.findText(last); }));
    return view.firstSelectedRow() == count - 1 ? 0 : 1;
}
