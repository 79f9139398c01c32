#pragma once

#include "core/net/http_client.h"
#include "core/net/update_info.h"
#include "core/platform/services.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryFile;

enum class HashType { None, Md5, Sha1, Sha256 };

// Where updates are advertised and how the program reaches them.
struct UpdateSettings {
    QString updateFileUrl; // the update-information file: a URL or a network path
    QString updatePageUrl; // the page offered when the file names none
    QString version;       // the program's own, as updateVersionText writes it
    QString applicationName = runningApplicationName();
    DownloadProxy proxy;
    HashType hashType = HashType::None;

    HttpRequest request(const QString &url) const;
};

// A newer version as the notify window shows it.
struct UpdateOffer {
    UpdateInfo info; // its update page falls back to the settings' one
    QString releaseNotes;
};

// Help, "Check for Updates...": reads what the information file advertises and offers a
// newer version, or says there is none. Driven by the event loop of the thread that made it:
// start() fetches the information file, then the release notes it names, and decides;
// finished() follows once, after the offer's window closed or the message was shown.
// Sources are URLs over HTTP(S) or network paths (copied at once, they are small); any other
// is refused with the invalid-source error.
class UpdateChecker : public QObject {
    Q_OBJECT
public:
    // Shows the notify window and returns when it has closed.
    using ShowOffer = std::function<void(const UpdateOffer &offer)>;

    // Talks to services.prompts, services.shell and services.http (without one a URL is not
    // fetched).
    UpdateChecker(const Services &services, UpdateSettings settings, ShowOffer showOffer, QObject *parent = nullptr);
    ~UpdateChecker() override;

    UpdateSettings &settings() { return settings_; }
    const UpdateSettings &settings() const { return settings_; }

    // One check; quiet leaves out the messages when nothing newer is advertised. Nothing
    // while one runs.
    void start(bool quiet = false);
    // Stops a running check: finished() follows without a message or an offer.
    void abort();
    bool isRunning() const { return running_; }

signals:
    void finished();

private:
    using TextHandler = void (UpdateChecker::*)(const std::optional<QString> &text, const QString &failureText);

    void fetchText(const QString &source, TextHandler then);
    void fetched(const HttpResponse &response);
    void infoFetched(const std::optional<QString> &text, const QString &failureText);
    void notesFetched(const std::optional<QString> &text, const QString &failureText);
    void decide();
    void end();

    Services services_;
    UpdateSettings settings_;
    ShowOffer showOffer_;
    bool quiet_ = false;
    bool running_ = false;
    bool aborted_ = false;
    UpdateOffer offer_;
    TextHandler then_ = nullptr;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<HttpJob> job_;
    std::unique_ptr<HttpJob> retiredJob_;
};

// The digest of a file as lower-case hex digits; empty when it cannot be read or for None.
QString fileDigest(const QString &fileName, HashType type);
// Whether the installer matches the advertised digest of the chosen kind and the advertised
// SHA-256. Without a SHA-256 (missing or empty) it never matches: an installer is run only
// when verified.
bool installerMatches(const QString &fileName, const UpdateInfo &info, HashType type);

// The file a downloaded installer is saved as: in "Downloaded Installations" of the user's
// data folder when the user made that folder, else in a new folder of its own in the
// temporary folder, which other users can write to.
class InstallerTarget {
public:
    explicit InstallerTarget(const QString &fileName); // a bare file name
    // Makes the folder when it is a new one and the empty file; its path, empty on failure.
    QString prepare();
    QString path() const { return path_; }
    // Deletes the file, and the folder when this made it; nothing else.
    void discard();

private:
    QString fileName_;
    QString path_;
    QString ownFolder_;
};
