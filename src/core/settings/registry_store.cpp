#include "core/settings/registry_store.h"

#include "core/platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

namespace {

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

bool isValidKeyPath(const QStringList &segments)
{
    for (const QString &segment : segments) {
        if (!isValidKeyName(segment))
            return false;
    }
    return true;
}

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

RegistryKey *ensureKey(RegistryKey &root, const QStringList &segments)
{
    RegistryKey *key = &root;
    for (const QString &segment : segments)
        key = key->ensureChild(segment);
    return key;
}

} // namespace

// --- RegistryKey ------------------------------------------------------------------------------

RegistryKey::RegistryKey(const RegistryKey &other) : name_(other.name_), values_(other.values_)
{
    children_.reserve(other.children_.size());
    for (const auto &child : other.children_)
        children_.push_back(std::make_unique<RegistryKey>(*child));
}

RegistryKey &RegistryKey::operator=(const RegistryKey &other)
{
    if (this != &other) {
        RegistryKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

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
    values_.clear();
    children_.clear();
}

// --- RegistryStore ----------------------------------------------------------------------------

QStringList RegistryStore::splitKeyPath(const QString &keyPath)
{
    return keyPath.split(u'\\', Qt::SkipEmptyParts);
}

bool RegistryStore::keyExists(const QString &keyPath) const
{
    const QStringList segments = splitKeyPath(keyPath);
    bool exists = false;
    read([&](const RegistryKey &root) { exists = findKey(root, segments) != nullptr; });
    return exists;
}

bool RegistryStore::createKey(const QString &keyPath)
{
    const QStringList segments = splitKeyPath(keyPath);
    if (!isValidKeyPath(segments))
        return false;
    return modify([&](RegistryKey &root) {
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

// --- InMemoryRegistryStore --------------------------------------------------------------------

bool InMemoryRegistryStore::read(const std::function<void(const RegistryKey &)> &reader) const
{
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
constexpr int kLockTimeoutMs = 10000;
// A writer killed while it made the lock leaves a lock file without its process id; such a
// lock counts as stale after this long (a write takes milliseconds).
constexpr int kStaleLockMs = 3000;

// A missing file is an empty tree; an unreadable one fails.
bool loadTree(const QString &fileName, RegistryKey *root)
{
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return false;
    *root = parseRegistry(file.readAll());
    return true;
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
    if (!loadTree(fileName_, &root))
        return false;
    reader(root);
    return true;
}

bool FileRegistryStore::modify(const std::function<bool(RegistryKey &)> &writer)
{
    if (!QDir().mkpath(QFileInfo(fileName_).absolutePath()))
        return false;
    // The lock keeps two instances from reading the same version and losing one's change.
    QLockFile lock(fileName_ + QLatin1StringView(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockTimeoutMs))
        return false;
    RegistryKey root;
    if (!loadTree(fileName_, &root) || !writer(root))
        return false;
    QString error;
    return replaceFile(fileName_, serializeRegistry(root), Backup::None, &error);
}

// --- Text form --------------------------------------------------------------------------------

namespace {

constexpr QLatin1StringView kHeader("; Tessaly settings. Each [key] is followed by its values: \"name\"=\"text\" "
                                    "or \"name\"=number:123.\n");
constexpr QLatin1StringView kNumberPrefix("number:");

// The characters written as a backslash and a letter; other control characters as \uXXXX.
struct Escape {
    char16_t character;
    char16_t letter;
};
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

void serializeKey(QString &out, const RegistryKey &key, const QString &path)
{
    if (!path.isEmpty()) {
        out.append(u'\n');
        out.append(u'[');
        out.append(path);
        out.append(QLatin1StringView("]\n"));
        for (const RegistryKey::NamedValue &entry : key.values()) {
            appendQuoted(out, entry.name);
            out.append(u'=');
            if (const auto *number = std::get_if<qint32>(&entry.value))
                out.append(kNumberPrefix + QString::number(*number));
            else
                appendQuoted(out, std::get<QString>(entry.value));
            out.append(u'\n');
        }
    }
    for (const QString &childName : key.childNames()) {
        const QString childPath = path.isEmpty() ? childName : path + u'\\' + childName;
        serializeKey(out, *key.child(childName), childPath);
    }
}

std::optional<RegistryKey::NamedValue> parseValueLine(QStringView line)
{
    qsizetype pos = 0;
    const std::optional<QString> name = readQuoted(line, &pos);
    if (!name || pos >= line.size() || line[pos] != u'=')
        return std::nullopt;
    ++pos;
    if (pos < line.size() && line[pos] == u'"') {
        const std::optional<QString> text = readQuoted(line, &pos);
        if (!text || !line.sliced(pos).trimmed().isEmpty())
            return std::nullopt;
        return RegistryKey::NamedValue{*name, *text};
    }
    const QStringView rest = line.sliced(pos).trimmed();
    if (!rest.startsWith(kNumberPrefix))
        return std::nullopt;
    bool ok = false;
    const qint32 number = rest.sliced(kNumberPrefix.size()).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return RegistryKey::NamedValue{*name, number};
}

} // namespace

QByteArray serializeRegistry(const RegistryKey &root)
{
    QString out = kHeader;
    serializeKey(out, root, QString());
    return out.toUtf8();
}

RegistryKey parseRegistry(QByteArrayView text)
{
    RegistryKey root;
    RegistryKey *current = nullptr;
    const QString decoded = QString::fromUtf8(text);
    for (QStringView line : QStringTokenizer(decoded, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            const QStringList segments = RegistryStore::splitKeyPath(trimmed.sliced(1, trimmed.size() - 2).toString());
            current = segments.isEmpty() ? nullptr : ensureKey(root, segments);
            continue;
        }
        if (!current)
            continue; // a value before any key belongs nowhere
        if (const auto entry = parseValueLine(trimmed))
            current->setValue(entry->name, entry->value);
    }
    return root;
}
