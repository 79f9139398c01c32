#include "core/net/update_checker.h"

#include "core/net/network_path.h"
#include "core/platform/internet.h"
#include "core/platform/shell.h"
#include "core/platform/user_prompts.h"
#include "core/text/text_decoding.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <optional>

namespace {

// The information file is a few lines and the release notes a page or two; anything much
// larger is not what it claims to be.
constexpr qint64 kMaxUpdateTextSize = 4 * 1024 * 1024;

// The fetched text of the source, or nothing when it did not come (failureText set when a
// transfer failed).
std::optional<QString> fetchText(const QString &source, const UpdateSettings &settings, const Services &services,
                                 QString *failureText)
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/AUXXXXXX"));
    if (!file.open())
        return std::nullopt;
    const FetchResult result = fetchUpdateFile(source, file, settings, services);
    if (!result.fetched) {
        *failureText = result.failureText;
        return std::nullopt;
    }
    // A network copy wrote through its own handle: read from the start, past any buffer.
    if (!file.flush() || !file.seek(0))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxUpdateTextSize);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return decodeText(bytes);
}

QString withLineFeeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

HttpRequest UpdateSettings::request(const QString &url) const
{
    return HttpRequest{.url = url, .proxy = proxy};
}

FetchResult fetchUpdateFile(const QString &source, QFile &target, const UpdateSettings &settings,
                            const Services &services)
{
    FetchResult result;
    if (isUrl(source)) {
        if (!services.http)
            return result;
        const std::unique_ptr<HttpJob> job = services.http->get(settings.request(source), target);
        const HttpResponse response = waitForJob(*job);
        result.fetched = response.completed();
        result.failureText = response.failureText();
    } else if (isUncPath(source)) {
        result.fetched =
            copyNetworkFile(source, target.fileName(), {}) == NetworkCopy::Completed && QFileInfo(target).size() > 0;
    } else {
        services.prompts->error(invalidSourceMessage(source));
    }
    return result;
}

UpdateChecker::UpdateChecker(const Services &services, UpdateSettings settings, ShowOffer showOffer)
    : services_(services), settings_(std::move(settings)), showOffer_(std::move(showOffer))
{
}

UpdateOffer UpdateChecker::fetchOffer() const
{
    UpdateOffer offer;
    if (!settings_.updateFileUrl.isEmpty()) {
        QString failure;
        if (const std::optional<QString> text = fetchText(settings_.updateFileUrl, settings_, services_, &failure))
            offer.info = parseUpdateInfo(*text, settings_.applicationName);
        else if (!failure.isEmpty())
            offer.releaseNotes = failure;
    }
    if (offer.info.updatePageUrl.isEmpty())
        offer.info.updatePageUrl = settings_.updatePageUrl;
    if (!offer.info.readmeFileUrl.isEmpty()) {
        QString failure;
        if (const std::optional<QString> text = fetchText(offer.info.readmeFileUrl, settings_, services_, &failure))
            offer.releaseNotes = withLineFeeds(*text);
        else if (!failure.isEmpty())
            offer.releaseNotes = failure;
    }
    return offer;
}

void UpdateChecker::execute(bool quiet)
{
    const UpdateOffer offer = fetchOffer();
    if (isNewerVersion(settings_.version, offer.info.version)) {
        showOffer_(offer);
        return;
    }
    if (quiet)
        return;
    if (!offer.info.version.isEmpty() || offer.info.updatePageUrl.isEmpty())
        services_.prompts->information(
            QCoreApplication::translate("UpdateChecker", "There are no new versions available."));
    else if (services_.prompts->confirm(QCoreApplication::translate(
                 "UpdateChecker",
                 "There are no advertised versions available.\rDo you want to open the update web page?")))
        shellOpen(*services_.shell, offer.info.updatePageUrl);
}

QString fileDigest(const QString &fileName, HashType type)
{
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Sha256;
    switch (type) {
    case HashType::None:
        return QString();
    case HashType::Md5:
        algorithm = QCryptographicHash::Md5;
        break;
    case HashType::Sha1:
        algorithm = QCryptographicHash::Sha1;
        break;
    case HashType::Sha256:
        break;
    }
    QFile file(fileName);
    QCryptographicHash hash(algorithm);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool installerMatches(const QString &fileName, const UpdateInfo &info, HashType type)
{
    const auto matches = [&fileName](HashType kind, const QString &expected) {
        return fileDigest(fileName, kind) == expected.toLower();
    };
    switch (type) {
    case HashType::None:
    case HashType::Sha256:
        break;
    case HashType::Md5:
        if (!matches(type, info.md5Hash))
            return false;
        break;
    case HashType::Sha1:
        if (!matches(type, info.sha1Hash))
            return false;
        break;
    }
    // Without a published SHA-256 nothing vouches for the file, whatever else matched.
    return !info.sha256Hash.trimmed().isEmpty() && matches(HashType::Sha256, info.sha256Hash.trimmed());
}

InstallerTarget::InstallerTarget(const QString &fileName) : fileName_(fileName) {}

QString InstallerTarget::prepare()
{
    if (!path_.isEmpty())
        return path_;
    const QString installations = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                  QStringLiteral("/Downloaded Installations");
    QString folder;
    if (QFileInfo(installations).isDir()) {
        folder = installations;
    } else {
        QTemporaryDir own(QDir::tempPath() + QStringLiteral("/AUXXXXXX"));
        if (!own.isValid())
            return QString();
        own.setAutoRemove(false);
        folder = ownFolder_ = own.path();
    }
    // Created now, replacing an older download of the same name, so that a failure later
    // deletes only what this download made.
    const QString path = folder + u'/' + fileName_;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        discard();
        return QString();
    }
    path_ = path;
    return path_;
}

void InstallerTarget::discard()
{
    if (!path_.isEmpty())
        QFile::remove(path_);
    if (!ownFolder_.isEmpty())
        QDir().rmdir(ownFolder_);
    path_.clear();
    ownFolder_.clear();
}
