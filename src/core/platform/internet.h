#pragma once

#include <QString>

#include <optional>

class UserPrompts;

// The IEEE registry service: download addresses with a query are accepted only from it.
inline constexpr QLatin1StringView kIEEERegistryDomain(".ieee.org");

// The first blank-separated piece holding "://"; empty when there is none.
QString extractUrl(const QString &text);
// The first blank-separated piece holding "@", without one enclosing "(" and ")".
QString extractEmailAddress(const QString &text);

// A network path: "\\host\share\file", or "//host/share/file" as Linux writes it.
bool isUncPath(const QString &text);
// A well-formed URL: a scheme, "://" and a host.
bool isUrl(const QString &text);
bool isHttps(const QString &text);

// The error for a download source that is neither a web address nor a network path.
QString invalidSourceMessage(const QString &source);

// The local file name a download source is saved under. A source that gives no usable name,
// or a name that could leave its folder, is refused with the invalid-source error and gives
// an empty text.
QString sourceToFileName(const QString &source, UserPrompts &prompts);

// Whether the first line of the file looks like an HTML page (an error page instead of data).
bool isHtmlFile(const QString &fileName);

struct SystemProxySettings {
    bool direct = false;
    bool proxy = false;
    bool autoProxyURL = false;
    bool autoDetect = false;
    QString autoConfigURL;
    QString proxyServer; // "host:port" for every protocol, or "http=host:port;https=host:port"
    QString proxyBypass;
};

// The user's proxy from the environment: http_proxy, https_proxy (either case) and no_proxy.
std::optional<SystemProxySettings> querySystemProxySettings();

struct SystemProxy {
    bool success = false;
    bool usesProxy = false;
    QString host;
    int port = 80;
};

// The proxy for one protocol ("http", "https", "ftp" or "socks"; anything else is "http").
SystemProxy systemProxy(const QString &protocol);
// The same over given settings.
SystemProxy parseSystemProxy(const SystemProxySettings &settings, const QString &protocol);

// The user's e-mail address from the EMAIL environment variable; empty when unset.
QString systemMailAccount();
