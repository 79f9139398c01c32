#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// One row of a definition file.
struct TFlatFileData {
    QString Value;     // the key, never empty
    QString ValueData; // may be empty
};

// A definition file in memory: rows of key and value in file order. Keys repeat; every
// look-up answers with the first matching row in file order.
class TZulFlatFile {
public:
    QString FileName;
    QString Separator = QStringLiteral("\t");
    QChar Wildcard = u'*';

    // -1 until the first Initialize.
    int Count() const { return count_; }
    // The keys of all rows in row order, duplicates kept.
    const QStringList &StringList() const { return stringList_; }
    // The result of the last SearchValue or SearchValueData.
    const QStringList &SearchResults() const { return searchResults_; }

    // (Re)loads the rows from FileName. A missing file gives an empty table. A file that
    // exists but cannot be read (or is far too large) also gives an empty table; then the
    // result is false with the reason in *error.
    bool Initialize(QString *error = nullptr);
    // Writes the rows to FileName (UTF-8, CR LF, atomically, keeping a backup copy of the
    // previous file). Nothing is written without a file name or without rows. False with
    // the reason in *error when the write fails.
    bool Persist(QString *error = nullptr);

    // Adds a row in memory, or overrides the value of the first row with that key when
    // allowOverride is set; false for an empty key or a refused override.
    bool AddVolatileData(const QString &AValue, const QString &AValueData, bool AllowOverride);

    QString GetValueData(const QString &AValue) const;
    // The index of the first row keyed AValue; -1 when there is none.
    int IndexOfValue(const QString &AValue) const;
    // The key of the first row whose value equals AValueData, else of the first whose
    // value contains it.
    QString GetValue(const QString &AValueData) const;
    QString GetValueByIndex(int Index) const;
    QString GetValueDataByIndex(int Index) const;
    // The value of the first row whose key matches AValue where the key's Wildcard
    // characters match any character.
    QString GetValueDataWildcard(const QString &AValue) const;

    // Perl-compatible search of the keys (collecting their values) or of the values
    // (collecting their keys) into SearchResults; returns their number. An invalid pattern
    // returns -1 with the engine's message in *error.
    int SearchValue(const QString &AValue, bool CaseSensitive, QString *error = nullptr);
    int SearchValueData(const QString &AValueData, bool CaseSensitive, QString *error = nullptr);

private:
    enum class SearchField { Value, ValueData };
    int search(const QString &pattern, bool caseSensitive, SearchField field, QString *error);
    void clear();
    void append(TFlatFileData row);

    QList<TFlatFileData> rows_;
    QStringList stringList_;
    QStringList searchResults_;
    // Key -> index of its first row, so a look-up in a large vendors file is one hash probe.
    QHash<QString, qsizetype> firstRowOfKey_;
    int count_ = -1;
};
