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

// The text of a fetched file, or nothing when it cannot be read.
std::optional<QString> readText(QFile &file)
{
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

UpdateChecker::UpdateChecker(const Services &services, UpdateSettings settings, ShowOffer showOffer, QObject *parent)
    : QObject(parent), services_(services), settings_(std::move(settings)), showOffer_(std::move(showOffer))
{
}

// A running job is aborted and joined, the temporary file deleted.
UpdateChecker::~UpdateChecker() = default;

void UpdateChecker::start(bool quiet)
{
    if (running_)
        return;
    running_ = true;
    aborted_ = false;
    quiet_ = quiet;
    offer_ = UpdateOffer();
    if (settings_.updateFileUrl.isEmpty())
        QMetaObject::invokeMethod(
            this, [this] { infoFetched(std::nullopt, QString()); }, Qt::QueuedConnection);
    else
        fetchText(settings_.updateFileUrl, &UpdateChecker::infoFetched);
}

void UpdateChecker::abort()
{
    // Not once it decides: an offer's window has its own way out.
    if (!running_ || aborted_ || !then_)
        return;
    aborted_ = true;
    if (job_)
        job_->abort();
    else
        QMetaObject::invokeMethod(this, &UpdateChecker::end, Qt::QueuedConnection);
}

// Fetches a URL over HTTP(S) or copies a network path into a temporary file; then() follows
// from the event loop with the text, or nothing and the transfer's failure.
void UpdateChecker::fetchText(const QString &source, TextHandler then)
{
    then_ = then;
    const auto answer = [this](const std::optional<QString> &text) {
        QMetaObject::invokeMethod(
            this,
            [this, text] {
                file_.reset();
                if (!aborted_)
                    (this->*then_)(text, QString());
            },
            Qt::QueuedConnection);
    };
    file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/AUXXXXXX"));
    if (!file_->open()) {
        answer(std::nullopt);
        return;
    }
    if (isUrl(source)) {
        if (!services_.http) {
            answer(std::nullopt);
            return;
        }
        job_ = services_.http->get(settings_.request(source), *file_);
        connect(job_.get(), &HttpJob::finished, this, &UpdateChecker::fetched);
        job_->start();
    } else if (isUncPath(source)) {
        const bool copied = copyNetworkFile(source, file_->fileName(), {}) == NetworkCopy::Completed &&
                            QFileInfo(file_->fileName()).size() > 0;
        answer(copied ? readText(*file_) : std::nullopt);
    } else {
        services_.prompts->error(invalidSourceMessage(source));
        answer(std::nullopt);
    }
}

void UpdateChecker::fetched(const HttpResponse &response)
{
    // Called from the job's own signal: it goes with the next one, or with the checker.
    retiredJob_ = std::move(job_);
    const std::optional<QString> text = response.completed() ? readText(*file_) : std::nullopt;
    file_.reset();
    if (aborted_) {
        end();
        return;
    }
    (this->*then_)(text, response.failureText());
}

void UpdateChecker::infoFetched(const std::optional<QString> &text, const QString &failureText)
{
    if (text)
        offer_.info = parseUpdateInfo(*text, settings_.applicationName);
    else if (!failureText.isEmpty())
        offer_.releaseNotes = failureText;
    if (offer_.info.updatePageUrl.isEmpty())
        offer_.info.updatePageUrl = settings_.updatePageUrl;
    if (offer_.info.readmeFileUrl.isEmpty())
        decide();
    else
        fetchText(offer_.info.readmeFileUrl, &UpdateChecker::notesFetched);
}

void UpdateChecker::notesFetched(const std::optional<QString> &text, const QString &failureText)
{
    if (text)
        offer_.releaseNotes = withLineFeeds(*text);
    else if (!failureText.isEmpty())
        offer_.releaseNotes = failureText;
    decide();
}

void UpdateChecker::decide()
{
    then_ = nullptr;
    if (isNewerVersion(settings_.version, offer_.info.version)) {
        showOffer_(offer_);
    } else if (!quiet_) {
        if (!offer_.info.version.isEmpty() || offer_.info.updatePageUrl.isEmpty())
            services_.prompts->information(
                QCoreApplication::translate("UpdateChecker", "There are no new versions available."));
        else if (services_.prompts->confirm(QCoreApplication::translate(
                     "UpdateChecker",
                     "There are no advertised versions available.\rDo you want to open the update web page?")))
            shellOpen(*services_.shell, offer_.info.updatePageUrl);
    }
    end();
}

void UpdateChecker::end()
{
    if (!running_)
        return;
    running_ = false;
    emit finished();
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
