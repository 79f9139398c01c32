/*
 * Keeps a tree of named keys holding named values, and stores it as a text file. RegistryKey is
 * one node: it finds children and values by name ignoring case, and holds kept lines of unparsed
 * text so they survive a rewrite. Every public RegistryStore operation splits a backslash path
 * into segments and runs through one of two hooks: read, which hands a tree to a reader, or
 * modify, which hands a tree to a writer that returns whether to store it. InMemoryRegistryStore
 * commits a changed copy, while FileRegistryStore loads the file under a lock file, lets the
 * writer change it and replaces the file whole. serializeRegistry and parseRegistry convert
 * between the tree and "[path]" sections of value lines; problems are told once each through a
 * handler, and queued until one is set.
 */
#include "core/settings/registry_store.h"

#include "core/platform/file_replace.h"
#include "core/text/text_decoding.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <limits>
#include <utility>
#include <vector>

namespace {

// Key and value names match ignoring case, so "Width" and "WIDTH" name one value.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A key name is written raw between brackets, so it may not hold a line break or any other
// control character.
bool isValidKeyName(const QString &name)
{
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// This is the same depth limit parseRegistry enforces; a deeper key would make the whole file be
// ignored on the next read.
bool isValidKeyPath(const QStringList &segments)
{
    if (segments.size() > kMaxKeyDepth)
        return false;
    for (const QString &segment : segments) {
        if (!isValidKeyName(segment))
            return false;
    }
    return true;
}

// A template so it serves both const and mutable trees; no segments gives the root itself, and a
// missing step gives nullptr.
template <typename Key> Key *findKey(Key &root, const QStringList &segments)
{
    Key *key = &root;
    for (const QString &segment : segments) {
        key = key->child(segment);
        if (!key)
            return nullptr;
    }
    return key;
}

// Creates every missing key on the way, so it never returns null; no segments gives the root.
RegistryKey *ensureKey(RegistryKey &root, const QStringList &segments)
{
    RegistryKey *key = &root;
    for (const QString &segment : segments)
        key = key->ensureChild(segment);
    return key;
}

} // namespace

// --- RegistryKey ------------------------------------------------------------------------------

RegistryKey::RegistryKey(const RegistryKey &other)
    : name_(other.name_), values_(other.values_), keptLines_(other.keptLines_)
{
    // Children are owned through unique_ptr, so each subtree is cloned and the copy can be changed
    // or discarded without touching other.
    children_.reserve(other.children_.size());
    for (const auto &child : other.children_)
        children_.push_back(std::make_unique<RegistryKey>(*child));
}

RegistryKey &RegistryKey::operator=(const RegistryKey &other)
{
    if (this != &other) {
        // The whole copy is built before anything of this is touched, and is then moved in.
        RegistryKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A linear search ignoring case, where the first match wins.
qsizetype RegistryKey::indexOfChild(const QString &name) const
{
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (sameName(children_[i]->name_, name))
            return qsizetype(i);
    }
    return -1;
}

qsizetype RegistryKey::indexOfValue(const QString &name) const
{
    for (qsizetype i = 0; i < values_.size(); ++i) {
        if (sameName(values_[i].name, name))
            return i;
    }
    return -1;
}

RegistryKey *RegistryKey::child(const QString &name) const
{
    const qsizetype index = indexOfChild(name);
    return index < 0 ? nullptr : children_[std::size_t(index)].get();
}

RegistryKey *RegistryKey::ensureChild(const QString &name)
{
    if (RegistryKey *existing = child(name))
        return existing;
    // A new child keeps the spelling asked for first; a later lookup in another case finds it
    // instead of adding a second one.
    auto created = std::make_unique<RegistryKey>();
    created->name_ = name;
    children_.push_back(std::move(created));
    return children_.back().get();
}

bool RegistryKey::removeChild(const QString &name)
{
    const qsizetype index = indexOfChild(name);
    if (index < 0)
        return false;
    children_.erase(children_.begin() + index);
    return true;
}

QStringList RegistryKey::childNames() const
{
    QStringList names;
    for (const auto &child : children_)
        names.append(child->name_);
    return names;
}

const RegistryValue *RegistryKey::value(const QString &name) const
{
    const qsizetype index = indexOfValue(name);
    return index < 0 ? nullptr : &values_[index].value;
}

void RegistryKey::setValue(const QString &name, const RegistryValue &value)
{
    // An existing name keeps its first spelling and its position, while a new one is appended;
    // values therefore keep the order they were first set in, which is the order serializeRegistry
    // writes.
    const qsizetype index = indexOfValue(name);
    if (index < 0)
        values_.append({name, value});
    else
        values_[index].value = value;
}

bool RegistryKey::removeValue(const QString &name)
{
    const qsizetype index = indexOfValue(name);
    if (index < 0)
        return false;
    values_.removeAt(index);
    return true;
}

void RegistryKey::clear()
{
    // The name and the kept lines stay, so text kept in a replaced key's section is written again.
    values_.clear();
    children_.clear();
}

// --- RegistryStore ----------------------------------------------------------------------------

QStringList RegistryStore::splitKeyPath(const QString &keyPath)
{
    // Empty segments are dropped: "\A\\B\" gives A and B, and an empty path gives no segments,
    // meaning the root.
    return keyPath.split(u'\\', Qt::SkipEmptyParts);
}

bool RegistryStore::keyExists(const QString &keyPath) const
{
    const QStringList segments = splitKeyPath(keyPath);
    bool exists = false;
    // A read that fails leaves exists false.
    read([&](const RegistryKey &root) { exists = findKey(root, segments) != nullptr; });
    return exists;
}

bool RegistryStore::createKey(const QString &keyPath)
{
    const QStringList segments = splitKeyPath(keyPath);
    if (!isValidKeyPath(segments))
        return false;
    return modify([&](RegistryKey &root) {
               // An existing key returns false so nothing is written; keyExists then still reports
               // true, and it also decides the answer when saving fails.
               if (findKey(root, segments))
                   return false; // nothing to store
               ensureKey(root, segments);
               return true;
           }) ||
           keyExists(keyPath);
}

bool RegistryStore::deleteKey(const QString &keyPath)
{
    QStringList segments = splitKeyPath(keyPath);
    if (segments.isEmpty())
        return false; // the root itself is never deleted
    // The parent is found by all but the last segment; a missing parent or child changes nothing
    // and returns false.
    const QString last = segments.takeLast();
    return modify([&](RegistryKey &root) {
        RegistryKey *parent = findKey(root, segments);
        return parent && parent->removeChild(last);
    });
}

bool RegistryStore::replaceKey(const QString &keyPath, const QList<RegistryKey::NamedValue> &values)
{
    const QStringList segments = splitKeyPath(keyPath);
    if (segments.isEmpty() || !isValidKeyPath(segments))
        return false;
    return modify([&](RegistryKey &root) {
        // The key is created when missing, then emptied of values and children before the new
        // values go in.
        RegistryKey *key = ensureKey(root, segments);
        key->clear();
        for (const RegistryKey::NamedValue &entry : values)
            key->setValue(entry.name, entry.value);
        return true;
    });
}

QStringList RegistryStore::subKeyNames(const QString &keyPath) const
{
    const QStringList segments = splitKeyPath(keyPath);
    QStringList names;
    read([&](const RegistryKey &root) {
        if (const RegistryKey *key = findKey(root, segments))
            names = key->childNames();
    });
    return names;
}

std::optional<QList<RegistryKey::NamedValue>> RegistryStore::values(const QString &keyPath) const
{
    const QStringList segments = splitKeyPath(keyPath);
    // Stays nullopt for a missing key, so callers can tell it from an existing key without values,
    // which gives an empty list.
    std::optional<QList<RegistryKey::NamedValue>> result;
    read([&](const RegistryKey &root) {
        if (const RegistryKey *key = findKey(root, segments))
            result = key->values();
    });
    return result;
}

std::optional<RegistryValue> RegistryStore::value(const QString &keyPath, const QString &name) const
{
    const QStringList segments = splitKeyPath(keyPath);
    std::optional<RegistryValue> result;
    read([&](const RegistryKey &root) {
        if (const RegistryKey *key = findKey(root, segments)) {
            if (const RegistryValue *found = key->value(name))
                result = *found;
        }
    });
    return result;
}

bool RegistryStore::setValue(const QString &keyPath, const QString &name, const RegistryValue &value)
{
    const QStringList segments = splitKeyPath(keyPath);
    // Values live in keys; the root holds none.
    if (segments.isEmpty() || !isValidKeyPath(segments))
        return false;
    return modify([&](RegistryKey &root) {
        ensureKey(root, segments)->setValue(name, value);
        return true;
    });
}

bool RegistryStore::deleteValue(const QString &keyPath, const QString &name)
{
    const QStringList segments = splitKeyPath(keyPath);
    return modify([&](RegistryKey &root) {
        RegistryKey *key = findKey(root, segments);
        return key && key->removeValue(name);
    });
}

void RegistryStore::setProblemHandler(std::function<void(const QString &)> handler)
{
    problemHandler_ = std::move(handler);
    if (problemHandler_) {
        // std::exchange empties the queue before handing it over, so each queued text reaches the
        // handler once, in the order reported.
        for (const QString &text : std::exchange(problemsPending_, {}))
            problemHandler_(text);
    }
}

void RegistryStore::reportProblem(const QString &text) const
{
    // Each distinct text is told once for the store's lifetime, so a file that fails on every read
    // is reported a single time.
    if (problemsTold_.contains(text))
        return;
    problemsTold_.append(text);
    if (problemHandler_)
        problemHandler_(text);
    else
        problemsPending_.append(text);
}

// --- InMemoryRegistryStore --------------------------------------------------------------------

bool InMemoryRegistryStore::read(const std::function<void(const RegistryKey &)> &reader) const
{
    // The tree in memory is always there, so a read never fails.
    reader(root_);
    return true;
}

bool InMemoryRegistryStore::modify(const std::function<bool(RegistryKey &)> &writer)
{
    // Work on a copy so a writer that gives up leaves nothing half-changed.
    RegistryKey copy(root_);
    if (!writer(copy))
        return false;
    root_ = std::move(copy);
    return true;
}

// --- FileRegistryStore ------------------------------------------------------------------------

namespace {

// The largest settings file read; anything bigger is not ours.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// A lock held by a running instance is given this long to go: a write takes milliseconds,
// and the window must not freeze while something else holds the lock.
constexpr int kLockTimeoutMs = 900;
// Polling every 5 ms for up to 900 ms gives about 180 tries.
constexpr int kLockPollMs = 5;
// A writer killed while it made the lock leaves a lock file without its process id; such a
// lock counts as stale after this long. A lock whose process is gone is stale at once.
constexpr int kStaleLockMs = 3000;

QString tr(const char *text)
{
    // Uses the same translation context as parseRegistry's message.
    return QCoreApplication::translate("RegistryStore", text);
}

// A missing file is an empty tree; an unreadable or refused one fails with the reason.
bool loadTree(const QString &fileName, RegistryKey *root, QString *error)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = tr("The settings file \"%1\" can't be read.\r%2").arg(fileName, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileSize) {
        *error = tr("The settings file \"%1\" is ignored and left as it is: it is larger than %2 bytes.")
                     .arg(fileName)
                     .arg(kMaxFileSize);
        return false;
    }
    QString reason;
    *root = parseRegistry(file.readAll(), &reason);
    // parseRegistry fills reason when it rejects the text, and the caller then treats the file as
    // unread.
    if (!reason.isEmpty()) {
        *error = tr("The settings file \"%1\" is ignored and left as it is: %2").arg(fileName, reason);
        return false;
    }
    return true;
}

// Why the lock could not be taken.
QString lockProblem(const QLockFile &lock, const QString &lockName)
{
    // A folder at the lock path is reported first. Otherwise a held lock names its holder's
    // process id when getLockInfo can read it, and anything else is a lock file that can't be
    // created.
    if (QFileInfo(lockName).isDir())
        return tr("a folder is in the place of its lock file \"%1\".").arg(lockName);
    qint64 pid = 0;
    QString hostName;
    QString application;
    if (lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&pid, &hostName, &application))
        return tr("another program (process %1) holds its lock file \"%2\".").arg(pid).arg(lockName);
    return tr("its lock file \"%1\" can't be created.").arg(lockName);
}

} // namespace

FileRegistryStore::FileRegistryStore(QString fileName) : fileName_(std::move(fileName)) {}

QString FileRegistryStore::defaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1StringView("/Orvane/Tessaly/registry.conf");
}

bool FileRegistryStore::read(const std::function<void(const RegistryKey &)> &reader) const
{
    // The file is only ever replaced by a rename, so a reader sees one whole version of it.
    RegistryKey root;
    QString error;
    // On failure the reader is never called, so the store's getters give their empty results and
    // callers keep their defaults.
    if (!loadTree(fileName_, &root, &error)) {
        reportProblem(error);
        return false;
    }
    reader(root);
    return true;
}

bool FileRegistryStore::modify(const std::function<bool(RegistryKey &)> &writer)
{
    const auto cannotSave = [this](const QString &why) {
        reportProblem(tr("The settings could not be saved to \"%1\": %2").arg(fileName_, why));
        return false;
    };
    // The folder is created first, so both the lock file and the new settings file can be made in
    // it.
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath()))
        return cannotSave(tr("its folder can't be created."));
    // The lock keeps two instances from reading the same version and losing one's change.
    const QString lockName = fileName_ + QLatin1StringView(".lock");
    QLockFile lock(lockName);
    lock.setStaleLockTime(kStaleLockMs);
    // Asked often rather than with QLockFile's growing pauses, so a writer that holds the
    // lock briefly and often does not starve this one.
    QElapsedTimer waited;
    waited.start();
    // tryLock(0) never waits. The loop stops at once on an error other than a held lock, or on a
    // folder at the lock path, and otherwise after kLockTimeoutMs.
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || QFileInfo(lockName).isDir() ||
            waited.elapsed() >= kLockTimeoutMs)
            return cannotSave(lockProblem(lock, lockName));
        QThread::msleep(kLockPollMs);
    }
    // The file is read again under the lock, so the writer changes the newest version and not one
    // read earlier.
    RegistryKey root;
    QString error;
    if (!loadTree(fileName_, &root, &error)) {
        reportProblem(error); // a file that is not read is never overwritten
        return false;
    }
    // A writer that changes nothing returns false: no file is written and no problem is reported.
    if (!writer(root))
        return false;
    const QByteArray bytes = serializeRegistry(root);
    if (bytes.size() > kMaxFileSize)
        return cannotSave(tr("they would be larger than %1 bytes.").arg(kMaxFileSize));
    // The lock is still held while the file is replaced, and is released when lock goes out of
    // scope on return.
    if (!replaceFile(fileName_, bytes, Backup::None, &error))
        return cannotSave(error);
    return true;
}

// --- Text form --------------------------------------------------------------------------------

namespace {

// Written at the top of every file; the parser skips a line equal to it, so it is never kept
// twice.
constexpr QLatin1StringView kHeader("; Tessaly settings. Each [key] is followed by its values: \"name\"=\"text\" "
                                    "or \"name\"=number:123.\n");
// Marks a number, so "Count"=number:3 reads as the number 3 and "Count"="3" as text.
constexpr QLatin1StringView kNumberPrefix("number:");

// The characters written as a backslash and a letter; other control characters as \uXXXX.
struct Escape {
    char16_t character;
    char16_t letter;
};
// One table serves both directions: appendQuoted turns a tab into \t, and readQuoted turns \t
// back.
constexpr Escape kEscapes[] = {{u'"', u'"'}, {u'\\', u'\\'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

std::optional<char16_t> escapeLetterOf(char16_t character)
{
    for (const Escape &escape : kEscapes) {
        if (escape.character == character)
            return escape.letter;
    }
    return std::nullopt;
}

std::optional<char16_t> characterOfEscape(char16_t letter)
{
    for (const Escape &escape : kEscapes) {
        if (escape.letter == letter)
            return escape.character;
    }
    return std::nullopt;
}

void appendQuoted(QString &out, const QString &text)
{
    out.append(u'"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Characters in kEscapes get their letter, so the text a"b is written as "a\"b".
        if (const std::optional<char16_t> letter = escapeLetterOf(u)) {
            out.append(u'\\');
            out.append(QChar(*letter));
        } else if (u < 0x20 || u == 0x7f ||
                   (c.isSurrogate() && !(c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))) {
            // Control characters and lone surrogates would not survive UTF-8 as they are.
            out.append(QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')));
        } else if (c.isHighSurrogate()) {
            out.append(c);
            out.append(text[++i]);
        } else {
            out.append(c);
        }
    }
    out.append(u'"');
}

// Reads a quoted text starting at line[*pos] (the opening quote); leaves *pos after the
// closing quote.
std::optional<QString> readQuoted(QStringView line, qsizetype *pos)
{
    qsizetype i = *pos;
    if (i >= line.size() || line[i] != u'"')
        return std::nullopt;
    QString text;
    for (++i; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            *pos = i + 1;
            return text;
        }
        if (c != u'\\') {
            text.append(c);
            continue;
        }
        // A backslash at the end of the line leaves the text unclosed.
        if (++i >= line.size())
            return std::nullopt;
        if (const std::optional<char16_t> character = characterOfEscape(line[i].unicode())) {
            text.append(QChar(*character));
            continue;
        }
        if (line[i] != u'u' || i + 4 >= line.size())
            return std::nullopt;
        bool ok = false;
        const ushort code = line.sliced(i + 1, 4).toUShort(&ok, 16);
        if (!ok)
            return std::nullopt;
        text.append(QChar(code));
        i += 4;
    }
    return std::nullopt; // never closed
}

// Writes one value line: "name"="text" for a text or "name"=number:123 for a number, each ending
// in a line break.
void appendValue(QString &out, const RegistryKey::NamedValue &entry)
{
    appendQuoted(out, entry.name);
    out.append(u'=');
    if (const auto *number = std::get_if<qint32>(&entry.value))
        out.append(kNumberPrefix + QString::number(*number));
    else
        appendQuoted(out, std::get<QString>(entry.value));
    out.append(u'\n');
}

// The values and kept lines of a section, the kept lines where they stood among the values.
void appendSectionBody(QString &out, const RegistryKey &key)
{
    const QList<RegistryKey::KeptLine> &kept = key.keptLines();
    qsizetype next = 0;
    // Kept lines whose beforeValue is at most i go before value i. With values a and b and a kept
    // line at beforeValue 1, the body is a, the line, b; the final call with the largest index
    // writes every line left after the last value.
    const auto appendKeptBefore = [&](qsizetype valueIndex) {
        for (; next < kept.size() && kept[next].beforeValue <= valueIndex; ++next) {
            out.append(kept[next].text);
            out.append(u'\n');
        }
    };
    for (qsizetype i = 0; i < key.values().size(); ++i) {
        appendKeptBefore(i);
        appendValue(out, key.values()[i]);
    }
    appendKeptBefore(std::numeric_limits<qsizetype>::max());
}

std::optional<RegistryKey::NamedValue> parseValueLine(QStringView line)
{
    qsizetype pos = 0;
    const std::optional<QString> name = readQuoted(line, &pos);
    // The name must be followed directly by =, with no space between.
    if (!name || pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    if (pos < line.size() && line[pos] == u'"') {
        const std::optional<QString> text = readQuoted(line, &pos);
        // Only spaces may follow the closing quote of the text.
        if (!text || !line.sliced(pos).trimmed().isEmpty())
            return std::nullopt;
        return RegistryKey::NamedValue{*name, *text};
    }
    const QStringView rest = line.sliced(pos).trimmed();
    if (!rest.startsWith(kNumberPrefix))
        return std::nullopt;
    bool ok = false;
    // The number must be a whole qint32 after the prefix; "number:12x" or an out-of-range number
    // fails the line.
    const qint32 number = rest.sliced(kNumberPrefix.size()).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return RegistryKey::NamedValue{*name, number};
}

} // namespace

QByteArray serializeRegistry(const RegistryKey &root)
{
    // The root's own body comes right after the header, ahead of any section.
    QString out = kHeader;
    appendSectionBody(out, root);
    // Depth first without recursion; path holds the names down to the key on top.
    struct Frame {
        const RegistryKey *key;
        qsizetype nextChild;
        qsizetype pathLength; // of the parent's path
    };
    QString path;
    std::vector<Frame> stack{{&root, 0, 0}};
    while (!stack.empty()) {
        Frame &frame = stack.back();
        // A key whose children are all done drops its name from path and leaves the stack.
        if (frame.nextChild == frame.key->childCount()) {
            path.truncate(frame.pathLength);
            stack.pop_back();
            continue;
        }
        const RegistryKey &child = frame.key->childAt(frame.nextChild++);
        const qsizetype parentLength = path.size();
        if (!path.isEmpty())
            path.append(u'\\');
        path.append(child.name());
        // A key is written only when it has values, kept lines or no children. With nothing in A
        // and values in A\B, only "[A\B]" appears, since reading it recreates A through ensureKey;
        // an empty leaf still gets its section so that it exists after reload.
        if (!child.values().isEmpty() || !child.keptLines().isEmpty() || child.childCount() == 0) {
            out.append(QLatin1StringView("\n["));
            out.append(path);
            out.append(QLatin1StringView("]\n"));
            appendSectionBody(out, child);
        }
        // The child is pushed after its section, so its subkeys follow it in the file.
        stack.push_back({&child, 0, parentLength});
    }
    return out.toUtf8();
}

// Splits the decoded text at line breaks and drops a trailing carriage return, so files with
// either line ending read alike. Blank lines and the header are dropped because serializeRegistry
// writes them again.
RegistryKey parseRegistry(QByteArrayView text, QString *error)
{
    RegistryKey root;
    RegistryKey *current = &root; // lines before the first key stay at the top
    const QString decoded = decodeText(text);
    const QLatin1StringView header = kHeader.chopped(1);
    for (QStringView line : QStringTokenizer(decoded, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || line == header)
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QStringList segments = RegistryStore::splitKeyPath(trimmed.sliced(1, trimmed.size() - 2).toString());
            if (segments.size() > kMaxKeyDepth) {
                if (error) {
                    *error = QCoreApplication::translate("RegistryStore", "a key is nested more than %1 levels deep.")
                                 .arg(kMaxKeyDepth);
                }
                // A key nested too deep rejects the whole file with an empty tree and the reason,
                // which loadTree turns into leaving the file untouched.
                return RegistryKey();
            }
            // A bracket line with no segments, such as "[]", is not a section; it falls through
            // and is kept as a line.
            if (!segments.isEmpty()) {
                // A section seen twice, or in another case, continues the same key, and its values
                // join the earlier ones.
                current = ensureKey(root, segments);
                continue;
            }
        }
        // Lines before the first section, lines starting with ; and lines that do not parse are
        // kept untrimmed, as they stood, in the current key. A later value with a name already
        // present replaces the earlier one.
        const auto entry = current != &root && !trimmed.startsWith(u';') ? parseValueLine(trimmed) : std::nullopt;
        if (entry)
            current->setValue(entry->name, entry->value);
        else
            current->keepLine(line.toString());
    }
    return root;
}
