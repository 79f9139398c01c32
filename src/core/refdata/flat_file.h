#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One row of a definition file.
struct FlatFileData {
    QString value;     // the key, never empty
    QString valueData; // may be empty
};

// A definition file in memory: rows of key and value in file order. Keys repeat; every
// look-up answers with the first matching row in file order.
class FlatFile {
public:
    QString fileName;
    QString separator = QStringLiteral("\t");
    QChar wildcard = u'*';

    // -1 until the first Initialize.
    int count() const { return count_; }
    // The keys of all rows in row order, duplicates kept.
    const QStringList &stringList() const { return stringList_; }
    // The result of the last searchValue or searchValueData.
    const QStringList &searchResults() const { return searchResults_; }

    // (Re)loads the rows from fileName. A missing file gives an empty table. A file that
    // exists but cannot be read (or is far too large) also gives an empty table; then the
    // result is false with the reason in *error.
    bool initialize(QString *error = nullptr);
    // Writes the rows to fileName (UTF-8, CR LF, atomically, keeping a backup copy of the
    // previous file). Nothing is written without a file name or without rows. False with
    // the reason in *error when the write fails.
    bool persist(QString *error = nullptr);

    // Adds a row in memory, or overrides the value of the first row with that key when
    // allowOverride is set; false for an empty key or a refused override.
    bool addVolatileData(const QString &value, const QString &valueData, bool allowOverride);

    QString getValueData(const QString &value) const;
    // The index of the first row keyed value; -1 when there is none.
    int indexOfValue(const QString &value) const;
    // The key of the first row whose value equals valueData, else of the first whose
    // value contains it.
    QString getValue(const QString &valueData) const;
    QString getValueByIndex(int index) const;
    QString getValueDataByIndex(int index) const;
    // The value of the first row whose key matches value where the key's Wildcard
    // characters match any character.
    QString getValueDataWildcard(const QString &value) const;

    // Perl-compatible search of the keys (collecting their values) or of the values
    // (collecting their keys) into searchResults; returns their number. An invalid pattern
    // returns -1 with the engine's message in *error.
    int searchValue(const QString &value, bool caseSensitive, QString *error = nullptr);
    int searchValueData(const QString &valueData, bool caseSensitive, QString *error = nullptr);

private:
    enum class SearchField { Value, ValueData };
    int search(const QString &pattern, bool caseSensitive, SearchField field, QString *error);
    void clear();
    void append(FlatFileData row);

    QList<FlatFileData> rows_;
    QStringList stringList_;
    QStringList searchResults_;
    // Key -> index of its first row, so a look-up in a large vendors file is one hash probe.
    QHash<QString, qsizetype> firstRowOfKey_;
    int count_ = -1;
};
