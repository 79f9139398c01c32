#include "cli/cli.h"
#include "components/clock.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessaly"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    SystemClock clock;
    CliContext context{out, err, clock, QString()};
    const int code = RunCli(QCoreApplication::arguments().mid(1), context);
    out.flush();
    err.flush();
    return code;
}
