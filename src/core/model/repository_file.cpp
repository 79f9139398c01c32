/*
 * Recognises a repository file by the name of its root element, and deletes a file only when it is
 * one. isRepositoryFile reads at most the first kHeadBytes of the file and passes them to
 * rootElementName, which skips declarations and comments to reach the first element's name.
 * resetRepositoryFile checks the file that way before removing it. repositoryKeptMessage turns a
 * NotRepository or Failed result into a translated message; the other outcomes give an empty one.
 */
#include "core/model/repository_file.h"

#include "core/model/category.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Enough for the declaration and any comments before the root element.
constexpr qint64 kHeadBytes = 64 * 1024;

// The name of the first element in the text, skipping declarations, comments and doctype.
QByteArray rootElementName(const QByteArray &head)
{
    // Scans from one '<' to the next. For example, "<?xml version='1.0'?><!-- a > b --><root
    // x='1'>" skips the declaration and the comment and returns "root".
    qsizetype at = 0;
    for (;;) {
        at = head.indexOf('<', at);
        // No '<' at all, or a '<' as the last byte, gives an empty name, which never equals the
        // repository key.
        if (at < 0 || at + 1 >= head.size())
            return QByteArray();
        const char next = head[at + 1];
        if (next == '?' || next == '!') {
            // A comment can hold '>', so it ends only at "-->"; a declaration or doctype ends at
            // the next '>'.
            const QByteArray end = head.mid(at, 4) == "<!--" ? QByteArray("-->") : QByteArray(">");
            at = head.indexOf(end, at + 2);
            if (at < 0)
                return QByteArray();
            continue;
        }
        qsizetype stop = at + 1;
        // The name stops at whitespace, '/' or '>'. If the head ends inside the name, the part
        // read so far is returned.
        while (stop < head.size() && !QByteArrayView(" \t\r\n/>").contains(head[stop]))
            ++stop;
        return head.mid(at + 1, stop - at - 1);
    }
}

} // namespace

bool isRepositoryFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file that cannot be opened counts as no repository, so resetRepositoryFile keeps it and
    // reports NotRepository.
    return rootElementName(file.read(kHeadBytes)) == infoOf(Category::REPOSITORY).key;
}

QString repositoryKeptMessage(const QString &fileName, const RepositoryReset &reset)
{
    // The "\r" puts the reason on a second line under the file name.
    const QString kept = QCoreApplication::translate("Repository", "Cannot delete \"%1\".\r%2");
    switch (reset.outcome) {
    case RepositoryReset::Outcome::NotRepository:
        return kept.arg(QDir::toNativeSeparators(fileName),
                        QCoreApplication::translate("Repository", "The file is not a repository."));
    case RepositoryReset::Outcome::Failed:
        return kept.arg(QDir::toNativeSeparators(fileName), reset.reason);
    case RepositoryReset::Outcome::Deleted:
    case RepositoryReset::Outcome::Missing:
        break;
    }
    // Deleted and Missing leave nothing to report, so they fall through to the empty text.
    return QString();
}

RepositoryReset resetRepositoryFile(const QString &fileName)
{
    RepositoryReset result;
    // An empty name or a file that does not exist keeps the default outcome, Missing, and nothing
    // is touched.
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return result;
    if (!isRepositoryFile(fileName)) {
        result.outcome = RepositoryReset::Outcome::NotRepository;
        return result;
    }
    QFile file(fileName);
    if (file.remove()) {
        result.outcome = RepositoryReset::Outcome::Deleted;
    } else {
        result.outcome = RepositoryReset::Outcome::Failed;
        result.reason = file.errorString();
    }
    return result;
}
