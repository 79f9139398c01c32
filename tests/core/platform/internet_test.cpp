#include "core/platform/internet.h"
#include "support/scoped_environment.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractFromText, FirstBlankSeparatedPieceWithTheMarker)
{
    EXPECT_EQ(extractEmailAddress(QStringLiteral("Ana Ruiz (ana@example.org)")), QStringLiteral("ana@example.org"));
    EXPECT_EQ(extractEmailAddress(QStringLiteral("  ana@example.org  bob@example.org")),
              QStringLiteral("ana@example.org"));
    EXPECT_EQ(extractEmailAddress(QStringLiteral("Ana Ruiz")), QString());
    EXPECT_EQ(extractUrl(QStringLiteral("see  https://example.org/a for more")),
              QStringLiteral("https://example.org/a"));
    EXPECT_EQ(extractUrl(QStringLiteral("example.org")), QString());
}

TEST(ClassifySource, UNCURLAndHTTPS)
{
    EXPECT_TRUE(isUncPath(QStringLiteral("\\\\server\\share\\a.txt")));
    EXPECT_FALSE(isUrl(QStringLiteral("\\\\server\\share\\a.txt")));
    EXPECT_TRUE(isUrl(QStringLiteral("https://standards-oui.ieee.org/oui/oui.txt")));
    EXPECT_FALSE(isUrl(QStringLiteral("http://")));
    EXPECT_FALSE(isUrl(QStringLiteral("oui.txt")));
    EXPECT_TRUE(isHttps(QStringLiteral("HTTPS://example.org")));
    EXPECT_FALSE(isHttps(QStringLiteral("http://example.org")));
}

TEST(SourceToFileName, NamesFromURLsRegistryQueriesAndSharePaths)
{
    struct Case {
        const char *source;
        const char *expected;
    };
    const Case cases[] = {
        {"https://www.iana.org/assignments/bootp-dhcp-parameters/bootp-dhcp-parameters.txt",
         "bootp-dhcp-parameters.txt"},
        {"https://regauth.standards.ieee.org/standards-ra-web/rest/assignments/download/?registry=MA-L&format=txt",
         "MA-L.txt"},
        {"https://regauth.standards.ieee.org/standards-ra-web/rest/assignments/download/?REGISTRY=MA-M", "MA-M.csv"},
        {"\\\\fileserver\\data\\oui.txt", "oui.txt"},
    };
    for (const Case &c : cases) {
        ScriptedPrompts prompts;
        EXPECT_EQ(sourceToFileName(QString::fromLatin1(c.source), prompts), QString::fromLatin1(c.expected))
            << c.source;
        EXPECT_TRUE(prompts.messages().isEmpty()) << c.source;
    }
}

TEST(SourceToFileName, RefusesSourcesWithoutASafeNameWithTheInvalidSourceMessage)
{
    const char *const refused[] = {
        "oui",                                                    // no URL, no share
        "https://example.org/download?file=a.txt",                // a query from an unknown service
        "https://example.org/files/",                             // no name at all
        "https://x.ieee.org/d?registry=../../.bashrc&format=txt", // would leave its folder
        "https://x.ieee.org/d?registry=a/b",                      // a separator in the name
        "\\\\server\\share\\..",                                  // the parent folder
    };
    for (const char *source : refused) {
        ScriptedPrompts prompts;
        EXPECT_EQ(sourceToFileName(QString::fromLatin1(source), prompts), QString()) << source;
        EXPECT_EQ(prompts.texts(QStringLiteral("error")),
                  QStringList{QStringLiteral("\"%1\" is an invalid source.").arg(QString::fromLatin1(source))});
    }
}

TEST(IsHTMLFile, LooksAtTheFirstLineOnly)
{
    TestFolder folder;
    EXPECT_TRUE(isHtmlFile(folder.write(QStringLiteral("a"), "<HTML><head>\nOUI\n")));
    EXPECT_TRUE(
        isHtmlFile(folder.write(QStringLiteral("b"), "<!doctype html public \"-//W3C//DTD HTML 4.01//EN\">\n")));
    EXPECT_FALSE(isHtmlFile(folder.write(QStringLiteral("c"), "OUI/MA-L\n<html>\n")));
    EXPECT_FALSE(isHtmlFile(folder.path(QStringLiteral("missing"))));
}

TEST(GetSystemProxy, ParsesTheServerListPerProtocol)
{
    struct Case {
        const char *list;
        const char *protocol;
        const char *host;
        int port;
    };
    const Case cases[] = {
        {"http=p1:8080;https=p2:443", "http", "p1", 8080},
        {"http=p1:8080;https=p2:443", "HTTPS", "p2", 443},
        {"p3:3128", "ftp", "p3", 3128},
        {"p3:3128", "gopher", "p3", 3128},
        {"http=p1:8080", "ftp", "http=p1", 8080}, // no entry for ftp: the whole list is one entry
        {"http=p1:x", "http", "p1", 0},
        {"p4", "http", "", 80},
        {"", "http", "", 80},
    };
    for (const Case &c : cases) {
        SystemProxySettings settings;
        settings.proxy = true;
        settings.proxyServer = QString::fromLatin1(c.list);
        const SystemProxy proxy = parseSystemProxy(settings, QString::fromLatin1(c.protocol));
        EXPECT_TRUE(proxy.success);
        EXPECT_TRUE(proxy.usesProxy);
        EXPECT_EQ(proxy.host, QString::fromLatin1(c.host)) << c.list << ' ' << c.protocol;
        EXPECT_EQ(proxy.port, c.port) << c.list << ' ' << c.protocol;
    }
}

TEST(QuerySystemProxySettings, ComesFromTheProxyEnvironment)
{
    ScopedEnvironment environment;
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
        environment.set(name, nullptr);

    SystemProxy none = systemProxy(QStringLiteral("http"));
    EXPECT_TRUE(none.success);
    EXPECT_FALSE(none.usesProxy);
    EXPECT_EQ(none.port, 80);

    environment.set("http_proxy", "http://user:secret@proxy.lan:3128/");
    environment.set("no_proxy", "localhost,.lan");
    const auto settings = querySystemProxySettings();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->proxyServer, QStringLiteral("proxy.lan:3128")); // no credentials kept
    EXPECT_EQ(settings->proxyBypass, QStringLiteral("localhost,.lan"));
    const SystemProxy https = systemProxy(QStringLiteral("https"));
    EXPECT_TRUE(https.usesProxy);
    EXPECT_EQ(https.host, QStringLiteral("proxy.lan"));
    EXPECT_EQ(https.port, 3128);

    environment.set("HTTPS_PROXY", "secure.lan:8443");
    EXPECT_EQ(systemProxy(QStringLiteral("http")).host, QStringLiteral("proxy.lan"));
    EXPECT_EQ(systemProxy(QStringLiteral("https")).host, QStringLiteral("secure.lan"));
    EXPECT_EQ(systemProxy(QStringLiteral("https")).port, 8443);
}

TEST(GetSystemMailAccount, ReadsEMAIL)
{
    ScopedEnvironment environment;
    environment.set("EMAIL", "ana@example.org");
    EXPECT_EQ(systemMailAccount(), QStringLiteral("ana@example.org"));
    environment.set("EMAIL", nullptr);
    EXPECT_EQ(systemMailAccount(), QString());
}

} // namespace
