#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class RegistryStore;

// The program's key in the current user's registry.
inline QString programRegistryKey()
{
    return QStringLiteral("Software\\Orvane\\Tessaly");
}

// A window's placement as stored in "FormInfo\Main Window".
struct FormPlacement {
    enum class State { Normal, Maximized, Minimized };
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    State state = State::Normal;
};

// What a stored placement text asks for. stateKnown is false when the fifth piece is neither
// "wsMaximized" nor "wsNormal": the window keeps its state.
struct ParsedPlacement {
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    bool stateKnown = false;
    bool maximized = false;
};

// "700, 120, 80, 950, wsNormal"; nothing after the last separator for a minimized window.
QString formPlacementText(const FormPlacement &placement);
// Exactly five pieces split at ", ", the first four integers; anything else is ignored.
std::optional<ParsedPlacement> parseFormPlacementText(const QString &text);

// "250, 200, 150": widths in column order.
QString columnWidthsText(const QList<int> &widths);
// One entry per piece, in column order; a piece that is not a width (not a non-negative
// integer) leaves its column as it is.
QList<std::optional<int>> parseColumnWidthsText(const QString &text);

struct CheckListEntry {
    QString text;
    bool checked = true;
    friend bool operator==(const CheckListEntry &, const CheckListEntry &) = default;
};

// All registry work of the program, below Key. While Key is empty every operation does
// nothing. Value paths are key segments and the value name, separated by backslashes; a path
// without backslash names a value of Key itself.
class RegistrySettings {
public:
    explicit RegistrySettings(RegistryStore &store, QString key = QString());

    const QString &key() const { return key_; }
    RegistryStore &store() const { return store_; }

    void setValue(const QString &valuePath, qint32 data);
    void setValue(const QString &valuePath, bool data);
    void setValue(const QString &valuePath, const QString &data);
    // A text literal would otherwise turn into a flag.
    void setValue(const QString &valuePath, const char *data) = delete;

    // A stored number read as text gives its decimal form; a stored text read as a number
    // must be a whole integer, else the default applies.
    QString valueOr(const QString &valuePath, const QString &defaultData) const;
    qint32 valueOr(const QString &valuePath, qint32 defaultData) const;
    bool valueOr(const QString &valuePath, bool defaultData) const;
    QString valueOr(const QString &valuePath, const char *defaultData) const = delete;

    bool keyExists(const QString &subKey) const;
    bool deleteKey(const QString &key);

    // Converts the older placement layout (a key of texts) into one placement text.
    void importFormInfo(const QString &subKey, const QString &valuePath, bool deleteSubKey);

    // The text forms behind saveWindowPlacement/restoreWindowPlacement and saveColumnWidths/restoreColumnWidths.
    void setFormPlacement(const QString &valuePath, const FormPlacement &placement);
    std::optional<ParsedPlacement> formPlacement(const QString &valuePath) const;
    void setColumnWidths(const QString &valuePath, const QList<int> &widths);
    QList<std::optional<int>> columnWidths(const QString &valuePath) const;

    // Menu key: "Count" and "Item0".. in menu order; the key is rewritten whole.
    void setMenuEntries(const QString &subKey, const QStringList &captions);
    // nullopt when the key does not exist (the menu stays as it is).
    std::optional<QStringList> menuEntries(const QString &subKey) const;

    // Check-list key: one number per entry named by its text; rewritten whole.
    void setCheckListEntries(const QString &subKey, const QList<CheckListEntry> &entries);
    // nullopt when the key does not exist.
    std::optional<QList<CheckListEntry>> checkListEntries(const QString &subKey) const;

private:
    struct ValueLocation {
        QString keyPath;
        QString name;
    };
    ValueLocation locate(const QString &valuePath) const;
    QString keyPath(const QString &subKey) const;

    RegistryStore &store_;
    QString key_;
};
