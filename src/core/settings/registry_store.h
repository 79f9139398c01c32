#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

// A registry value: a string or a 32-bit number.
using RegistryValue = std::variant<QString, qint32>;

// One key of the tree: named values in the order they were first written, and subkeys.
// Names compare without regard to case; the first spelling written is kept.
class RegistryKey {
public:
    struct NamedValue {
        QString name;
        RegistryValue value;
    };

    RegistryKey() = default;
    RegistryKey(const RegistryKey &other);
    RegistryKey &operator=(const RegistryKey &other);
    RegistryKey(RegistryKey &&) = default;
    RegistryKey &operator=(RegistryKey &&) = default;

    const QString &name() const { return name_; }

    RegistryKey *child(const QString &name) const;
    // Returns the existing subkey of that name or a new one.
    RegistryKey *ensureChild(const QString &name);
    bool removeChild(const QString &name);
    QStringList childNames() const;

    const RegistryValue *value(const QString &name) const;
    void setValue(const QString &name, const RegistryValue &value);
    bool removeValue(const QString &name);
    const QList<NamedValue> &values() const { return values_; }

    qsizetype childCount() const { return qsizetype(children_.size()); }
    const RegistryKey &childAt(qsizetype index) const { return *children_[std::size_t(index)]; }

    // A line of the key's section that is no value (a comment, or one that cannot be read),
    // kept as it stood, before the value of index beforeValue (or after the last).
    struct KeptLine {
        QString text;
        qsizetype beforeValue;
    };
    const QList<KeptLine> &keptLines() const { return keptLines_; }
    void keepLine(const QString &text) { keptLines_.append({text, values_.size()}); }

    // Empties the key of values and subkeys; its kept lines stay.
    void clear();

private:
    qsizetype indexOfValue(const QString &name) const;
    qsizetype indexOfChild(const QString &name) const;

    QString name_;
    QList<NamedValue> values_;
    QList<KeptLine> keptLines_;
    std::vector<std::unique_ptr<RegistryKey>> children_;
};

// Key paths: segments separated by backslashes, below the current user's root; empty segments
// are ignored. Every operation stands alone: the file store reads the file afresh for it and
// writes it back whole, so two running instances never corrupt each other (the last writer of
// a value wins).
class RegistryStore {
public:
    virtual ~RegistryStore() = default;

    bool keyExists(const QString &keyPath) const;
    bool createKey(const QString &keyPath);
    // Deletes the key with its subkeys and values; false when it does not exist.
    bool deleteKey(const QString &keyPath);
    // Deletes the key with its contents and writes it again with exactly these values, as one
    // operation.
    bool replaceKey(const QString &keyPath, const QList<RegistryKey::NamedValue> &values);
    // Empty when the key does not exist.
    QStringList subKeyNames(const QString &keyPath) const;
    // In the order they were written; nullopt when the key does not exist.
    std::optional<QList<RegistryKey::NamedValue>> values(const QString &keyPath) const;
    std::optional<RegistryValue> value(const QString &keyPath, const QString &name) const;
    // Creates the key when missing.
    bool setValue(const QString &keyPath, const QString &name, const RegistryValue &value);
    bool deleteValue(const QString &keyPath, const QString &name);

    static QStringList splitKeyPath(const QString &keyPath);

    // Told, once for each different text, why the settings could not be read or saved; what
    // happened before a handler was set is told to the first one.
    void setProblemHandler(std::function<void(const QString &text)> handler);

protected:
    // Passes text on to the handler unless it was told before.
    void reportProblem(const QString &text) const;

    // Calls reader with the whole tree; false when the tree cannot be read at all.
    virtual bool read(const std::function<void(const RegistryKey &root)> &reader) const = 0;
    // Calls writer with the whole tree and stores the result when it returns true; false when
    // nothing was stored.
    virtual bool modify(const std::function<bool(RegistryKey &root)> &writer) = 0;

private:
    std::function<void(const QString &)> problemHandler_;
    mutable QStringList problemsTold_;
    mutable QStringList problemsPending_;
};

// Keys nest at most this deep; a deeper one is refused.
inline constexpr int kMaxKeyDepth = 64;

// For tests and for a run that must not touch the user's settings.
class InMemoryRegistryStore final : public RegistryStore {
protected:
    bool read(const std::function<void(const RegistryKey &root)> &reader) const override;
    bool modify(const std::function<bool(RegistryKey &root)> &writer) override;

private:
    RegistryKey root_;
};

// The tree kept in one text file, replaced atomically on every change under a lock file.
class FileRegistryStore final : public RegistryStore {
public:
    explicit FileRegistryStore(QString fileName);
    const QString &fileName() const { return fileName_; }

    // <generic config folder>/Orvane/Tessaly/registry.conf
    static QString defaultFileName();

protected:
    bool read(const std::function<void(const RegistryKey &root)> &reader) const override;
    bool modify(const std::function<bool(RegistryKey &root)> &writer) override;

private:
    QString fileName_;
};

// The text form of the file: "[Key\Path]" lines, each followed by its values as
// "name"="text" or "name"=number:123. A key is written once, as a section of its own when it
// has values or kept lines or no subkeys (the others are named by their subkeys' sections).
// Comment lines (";") and lines that do not fit are kept in their section, so a damaged or
// hand-edited file loses nothing when it is written again. The bytes are decoded as every
// text file of the program (decodeText).
QByteArray serializeRegistry(const RegistryKey &root);
// A file with a key deeper than kMaxKeyDepth is refused: an empty tree and the reason in *error.
RegistryKey parseRegistry(QByteArrayView text, QString *error = nullptr);
