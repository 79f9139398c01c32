#include "core/net/update_info.h"
#include "core/settings/registry_settings.h"
#include "editor_fixture.h"
#include "support/fake_http_client.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

QString optionPath(const char *name)
{
    return QStringLiteral("Options\\") + QLatin1StringView(name);
}

} // namespace

class UpdateCommandTest : public EditorTest {
protected:
    void startWithHttp()
    {
        httpClient = &http;
        startWindow();
    }
    // The information file as the build's update URL serves it, for this test program.
    void advertise(const QString &version)
    {
        http.serve(QStringLiteral(TESSALY_UPDATE_FILE_URL),
                   (u'[' + runningApplicationName() + QStringLiteral("]\nVersion=") + version +
                    QStringLiteral("\nDownloadFileURL=https://h/setup.run\n"))
                       .toUtf8());
    }

    // Starts the check and runs the event loop until the command is offered again.
    void check()
    {
        trigger("CheckForUpdatesAction");
        EXPECT_FALSE(enabled("CheckForUpdatesAction")); // one transfer at a time
        EXPECT_TRUE(QTest::qWaitFor([this] { return enabled("CheckForUpdatesAction"); }, 60000));
    }

    RegistrySettings settings{registry, programRegistryKey()};
};

TEST_F(UpdateCommandTest, ChecksWithTheProgramsVersionThroughTheChosenProxy)
{
    httpClient = nullptr;
    startWindow();
    EXPECT_FALSE(enabled("CheckForUpdatesAction")); // no client to download with

    settings.setValue(optionPath("UseProxyServer"), true);
    settings.setValue(optionPath("ProxyAddress"), QStringLiteral("proxy.example"));
    settings.setValue(optionPath("ProxyPort"), QStringLiteral("8080"));
    startWithHttp();
    advertise(updateVersionText(QStringLiteral(TESSALY_VERSION)));
    check();
    EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("There are no new versions available.")});
    ASSERT_EQ(http.requests.size(), 1);
    EXPECT_EQ(http.requests[0].request.url, QStringLiteral(TESSALY_UPDATE_FILE_URL));
    EXPECT_EQ(http.requests[0].request.proxy, DownloadProxy(QStringLiteral("proxy.example"), 8080));
    EXPECT_TRUE(enabled("CheckForUpdatesAction"));

    // Without the proxy option the checker connects directly; a newer version is offered.
    settings.setValue(optionPath("UseProxyServer"), false);
    startWithHttp();
    http.requests.clear();
    advertise(QStringLiteral("99.00.00"));
    bool offered = false;
    answerNextDialog(
        [&offered](QDialog &dialog) {
            offered = dialog.windowTitle() == u"New Version Available";
            EXPECT_TRUE(dialog.findChild<QWidget *>(QStringLiteral("DownloadButton"))->isEnabled());
        },
        false);
    check();
    EXPECT_TRUE(offered);
    ASSERT_EQ(http.requests.size(), 1);
    EXPECT_TRUE(http.requests[0].request.proxy.isNone());
}
