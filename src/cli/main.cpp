/*
 * Runs tessaly-cli as a console application. It reads the editor's settings through a const
 * RegistrySettings to get the default author, then passes the arguments after the program name to
 * runCli with stdout, stderr, the system clock, the settings and a curl client. Both streams are
 * flushed before the exit code is returned, since QTextStream buffers its output.
 */
#include "cli/cli.h"
#include "cli/stderr_prompts.h"
#include "core/net/curl_http_client.h"
#include "core/platform/clock.h"
#include "core/settings/options.h"
#include "core/settings/registry_settings.h"
#include "core/settings/registry_store.h"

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
    // The editor's settings file supplies the default author; the tool never writes it.
    FileRegistryStore store(FileRegistryStore::defaultFileName());
    StderrPrompts settingsPrompts(err);
    store.setProblemHandler([&settingsPrompts](const QString &text) { settingsPrompts.error(text); });
    const RegistrySettings registry(store, programRegistryKey());
    CurlHttpClient http;
    CliContext context{out, err, clock, loadDefaultAuthorEmailAddress(registry), &registry, &http};
    const int code = runCli(QCoreApplication::arguments().mid(1), context);
    out.flush();
    err.flush();
    return code;
}
