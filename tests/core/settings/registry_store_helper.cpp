// Writes to a settings file from a process of its own, so tests can read it back from another
// process, run two writers at once and kill one in the middle of a write.
#include "core/settings/registry_store.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

const QString kTestKey = QStringLiteral("Software\\Orvane\\Tessaly\\Test");

// Rewrites a key of many values, all holding the same round number, and this writer's own
// counter; count 0 runs until the process is killed.
int hammer(FileRegistryStore &store, const QString &writer, int count)
{
    for (int round = 1; count == 0 || round <= count; ++round) {
        QList<RegistryKey::NamedValue> values;
        for (int i = 0; i < 200; ++i)
            values.append({QStringLiteral("Entry %1").arg(i), QStringLiteral("%1 round %2").arg(writer).arg(round)});
        // A write that finds the lock taken for too long fails; the writer tries again, as a
        // user would.
        const auto retried = [](const std::function<bool()> &write) {
            for (int attempt = 0; attempt < 20; ++attempt) {
                if (write())
                    return true;
            }
            return false;
        };
        if (!retried([&] { return store.replaceKey(kTestKey + QLatin1StringView("\\Snapshot"), values); }) ||
            !retried([&] { return store.setValue(kTestKey, writer, qint32(round)); }))
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QString command = arguments[1];
    FileRegistryStore store(arguments[2]);
    if (command == QLatin1StringView("set") && arguments.size() == 6)
        return store.setValue(arguments[3], arguments[4], arguments[5]) ? 0 : 1;
    if (command == QLatin1StringView("get") && arguments.size() == 5) {
        const auto value = store.value(arguments[3], arguments[4]);
        if (!value)
            return 1;
        QTextStream out(stdout);
        if (const auto *number = std::get_if<qint32>(&*value))
            out << "number:" << *number;
        else
            out << std::get<QString>(*value);
        return 0;
    }
    if (command == QLatin1StringView("hammer") && arguments.size() == 5)
        return hammer(store, arguments[3], arguments[4].toInt());
    return 2;
}
