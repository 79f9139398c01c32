#include "core/platform/internet.h"

#include "core/platform/user_prompts.h"
#include "core/text/xml_text.h"

#include <QCoreApplication>
#include <QUrl>

QString extractUrl(const QString &text)
{
    if (!text.contains(QLatin1StringView("://")))
        return QString();
    for (const QString &piece : text.split(u' ', Qt::SkipEmptyParts)) {
        if (piece.contains(QLatin1StringView("://")))
            return piece;
    }
    return QString();
}

QString extractEmailAddress(const QString &text)
{
    if (!text.contains(u'@'))
        return QString();
    for (QString piece : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!piece.contains(u'@'))
            continue;
        if (piece.startsWith(u'('))
            piece.remove(0, 1);
        if (piece.endsWith(u')'))
            piece.chop(1);
        return piece;
    }
    return QString();
}

bool isUncPath(const QString &text)
{
    return text.startsWith(QLatin1StringView("\\\\")) || text.startsWith(QLatin1StringView("//"));
}

bool isUrl(const QString &text)
{
    if (isUncPath(text) || !text.contains(QLatin1StringView("://")))
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

bool isHttps(const QString &text)
{
    return text.toLower().startsWith(QLatin1StringView("https"));
}

namespace {

// A name that stays inside the folder it is saved in.
bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1StringView(".") || name == QLatin1StringView(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString fileNameOfSource(const QString &source)
{
    if (isUrl(source)) {
        const qsizetype query = source.indexOf(u'?');
        if (query < 0)
            return source.mid(source.lastIndexOf(u'/') + 1);
        if (!source.contains(kIEEERegistryDomain, Qt::CaseInsensitive))
            return QString();
        const QLatin1StringView registryKey("?registry=");
        const qsizetype registryAt = source.indexOf(registryKey, 0, Qt::CaseInsensitive);
        const QString registry = registryAt < 0 ? QString() : source.mid(registryAt + registryKey.size());
        if (source.contains(QLatin1StringView("&format=txt")))
            return registry.left(registry.indexOf(u'&')) + QLatin1StringView(".txt");
        return registry + QLatin1StringView(".csv");
    }
    if (isUncPath(source))
        return source.mid(std::max(source.lastIndexOf(u'\\'), source.lastIndexOf(u'/')) + 1);
    return QString();
}

} // namespace

QString invalidSourceMessage(const QString &source)
{
    return QCoreApplication::translate("SourceToFileName", "\"%1\" is an invalid source.").arg(source);
}

QString sourceToFileName(const QString &source, UserPrompts &prompts)
{
    const QString name = fileNameOfSource(source);
    if (isSafeFileName(name))
        return name;
    prompts.error(invalidSourceMessage(source));
    return QString();
}

bool isHtmlFile(const QString &fileName)
{
    const QString line = readFirstLine(fileName);
    return line.toLower().contains(QLatin1StringView("<html>")) ||
           line.toUpper().contains(QLatin1StringView("<!DOCTYPE HTML PUBLIC"));
}

namespace {

QString environment(const char *lower, const char *upper)
{
    const QString value = qEnvironmentVariable(lower);
    return value.isEmpty() ? qEnvironmentVariable(upper) : value;
}

// "http://user:secret@proxy:3128/" as "proxy:3128"; curl's default proxy port when none.
QString proxyEntry(const QString &variable)
{
    if (variable.isEmpty())
        return QString();
    QUrl url(variable.contains(QLatin1StringView("://")) ? variable : QStringLiteral("http://") + variable);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    return url.host() + u':' + QString::number(url.port(1080));
}

} // namespace

std::optional<SystemProxySettings> querySystemProxySettings()
{
    SystemProxySettings settings;
    const QString http = proxyEntry(environment("http_proxy", "HTTP_PROXY"));
    const QString https = proxyEntry(environment("https_proxy", "HTTPS_PROXY"));
    if (http.isEmpty() || https.isEmpty() || http == https)
        settings.proxyServer = http.isEmpty() ? https : http; // one entry serves every protocol
    else
        settings.proxyServer = QStringLiteral("http=%1;https=%2").arg(http, https);
    settings.proxy = !settings.proxyServer.isEmpty();
    settings.direct = !settings.proxy;
    settings.proxyBypass = environment("no_proxy", "NO_PROXY");
    return settings;
}

SystemProxy parseSystemProxy(const SystemProxySettings &settings, const QString &protocol)
{
    SystemProxy result;
    result.success = true;
    result.usesProxy = settings.proxy;
    QString scheme = protocol.toLower();
    if (scheme != QLatin1StringView("https") && scheme != QLatin1StringView("ftp") &&
        scheme != QLatin1StringView("socks"))
        scheme = QStringLiteral("http");

    QString entry = settings.proxyServer;
    const QString prefix = scheme + u'=';
    const qsizetype at = entry.indexOf(prefix);
    if (at >= 0) {
        entry = entry.mid(at + prefix.size());
        const qsizetype space = entry.indexOf(u' ');
        entry = entry.left(space >= 0 ? space : entry.indexOf(u';'));
    }
    const qsizetype colon = entry.indexOf(u':');
    if (colon >= 0) {
        result.host = entry.left(colon);
        bool ok = false;
        const int port = entry.mid(colon + 1).toInt(&ok);
        result.port = ok ? port : 0;
    }
    return result;
}

SystemProxy systemProxy(const QString &protocol)
{
    const std::optional<SystemProxySettings> settings = querySystemProxySettings();
    if (!settings)
        return SystemProxy();
    return parseSystemProxy(*settings, protocol);
}

QString systemMailAccount()
{
    return qEnvironmentVariable("EMAIL").trimmed();
}
