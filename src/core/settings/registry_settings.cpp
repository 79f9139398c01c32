/*
 * Maps the program's settings onto values of a RegistryStore below one key, and reads them back.
 * RegistrySettings resolves each backslash-separated value path against its key through locate and
 * keyPath, then hands the read or write to the store, which holds numbers or texts. The valueOr
 * overloads convert between the two, so a value can be read either way. Window placements and
 * column widths are stored as ", "-separated texts built and parsed by the free functions, while
 * menus and check lists each take a whole subkey rewritten at once through replaceKey. Every read
 * and write checks the key first, so with an empty key reads give defaults and writes do nothing.
 */
#include "core/settings/registry_settings.h"

#include "core/settings/registry_store.h"

namespace {

// Splitting needs both the comma and the space, so "1,2" is a single piece, which then fails as an
// integer.
const QString kSeparator = QStringLiteral(", ");

// A stored number comes back as is; any other value is text and counts only when it trims to a
// whole integer, so " 42 " gives 42 while "4x" or "" give nullopt.
std::optional<qint32> asNumber(const RegistryValue &value)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return *number;
    bool ok = false;
    const qint32 parsed = std::get<QString>(value).trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(parsed) : std::nullopt;
}

QString asText(const RegistryValue &value)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return QString::number(*number);
    return std::get<QString>(value);
}

// Spaces around a piece are allowed, so " 250" gives 250; an empty piece fails, as toInt does on
// empty text.
std::optional<int> parseInteger(const QString &piece)
{
    bool ok = false;
    const int value = piece.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// Pieces go height, left, top, width, then the state; a minimized window gives "700, 120, 80, 950,
// " whose empty fifth piece still makes five pieces, so the parser takes the numbers and leaves
// the state alone.
QString formPlacementText(const FormPlacement &placement)
{
    QString text = QString::number(placement.height) + kSeparator + QString::number(placement.left) + kSeparator +
                   QString::number(placement.top) + kSeparator + QString::number(placement.width) + kSeparator;
    if (placement.state == FormPlacement::State::Maximized)
        text += QLatin1StringView("wsMaximized");
    else if (placement.state == FormPlacement::State::Normal)
        text += QLatin1StringView("wsNormal");
    return text;
}

std::optional<ParsedPlacement> parseFormPlacementText(const QString &text)
{
    const QStringList pieces = text.split(kSeparator);
    // Fewer or more than five pieces reject the whole text, so an empty or cut-off value restores
    // no placement at all.
    if (text.isEmpty() || pieces.size() != 5)
        return std::nullopt;
    std::optional<int> numbers[4];
    for (int i = 0; i < 4; ++i) {
        numbers[i] = parseInteger(pieces[i]);
        if (!numbers[i])
            return std::nullopt; // a damaged text moves nothing
    }
    // The state stays unknown unless the fifth piece is exactly one of the two words, so an empty
    // or misspelt piece keeps the window's current state.
    ParsedPlacement placement{*numbers[0], *numbers[1], *numbers[2], *numbers[3], false, false};
    if (pieces[4] == QLatin1StringView("wsMaximized")) {
        placement.stateKnown = true;
        placement.maximized = true;
    } else if (pieces[4] == QLatin1StringView("wsNormal")) {
        placement.stateKnown = true;
    }
    return placement;
}

QString columnWidthsText(const QList<int> &widths)
{
    QStringList pieces;
    for (const int width : widths)
        pieces.append(QString::number(width));
    return pieces.join(kSeparator);
}

QList<std::optional<int>> parseColumnWidthsText(const QString &text)
{
    QList<std::optional<int>> widths;
    // An empty text yields no entries, rather than one failed entry for the single empty piece
    // that split would give.
    if (text.isEmpty())
        return widths;
    for (const QString &piece : text.split(kSeparator)) {
        const std::optional<int> width = parseInteger(piece);
        // Each piece keeps its position even when it fails: "250, -1, x" gives 250, nullopt,
        // nullopt, so later columns still get their own widths.
        widths.append(width && *width >= 0 ? width : std::nullopt);
    }
    return widths;
}

// --- RegistrySettings ---------------------------------------------------------------------

RegistrySettings::RegistrySettings(RegistryStore &store, QString key) : store_(store), key_(std::move(key)) {}

QString RegistrySettings::keyPath(const QString &subKey) const
{
    // An empty subKey means the key itself; key "A\B" with "Menu" gives "A\B\Menu".
    return subKey.isEmpty() ? key_ : key_ + u'\\' + subKey;
}

RegistrySettings::ValueLocation RegistrySettings::locate(const QString &valuePath) const
{
    // The last backslash separates the key path from the value name: "FormInfo\Main Window" is
    // value "Main Window" in key_\FormInfo, and "Width" is a value of key_ itself.
    const qsizetype slash = valuePath.lastIndexOf(u'\\');
    if (slash < 0)
        return {key_, valuePath};
    return {keyPath(valuePath.left(slash)), valuePath.mid(slash + 1)};
}

void RegistrySettings::setValue(const QString &valuePath, qint32 data)
{
    if (key_.isEmpty())
        return;
    const ValueLocation location = locate(valuePath);
    store_.setValue(location.keyPath, location.name, data);
}

void RegistrySettings::setValue(const QString &valuePath, bool data)
{
    setValue(valuePath, qint32(data ? 1 : 0));
}

void RegistrySettings::setValue(const QString &valuePath, const QString &data)
{
    if (key_.isEmpty())
        return;
    const ValueLocation location = locate(valuePath);
    store_.setValue(location.keyPath, location.name, data);
}

QString RegistrySettings::valueOr(const QString &valuePath, const QString &defaultData) const
{
    if (key_.isEmpty())
        return defaultData;
    const ValueLocation location = locate(valuePath);
    const std::optional<RegistryValue> value = store_.value(location.keyPath, location.name);
    return value ? asText(*value) : defaultData;
}

qint32 RegistrySettings::valueOr(const QString &valuePath, qint32 defaultData) const
{
    if (key_.isEmpty())
        return defaultData;
    const ValueLocation location = locate(valuePath);
    const std::optional<RegistryValue> value = store_.value(location.keyPath, location.name);
    const std::optional<qint32> number = value ? asNumber(*value) : std::nullopt;
    return number.value_or(defaultData);
}

bool RegistrySettings::valueOr(const QString &valuePath, bool defaultData) const
{
    // Any non-zero number reads as true; the default goes in as 1 or 0, so a missing value returns
    // defaultData unchanged.
    return valueOr(valuePath, qint32(defaultData ? 1 : 0)) != 0;
}

bool RegistrySettings::keyExists(const QString &subKey) const
{
    return !key_.isEmpty() && store_.keyExists(keyPath(subKey));
}

bool RegistrySettings::deleteKey(const QString &key)
{
    // An empty name would take the program's whole key with it.
    if (key_.isEmpty() || RegistryStore::splitKeyPath(key).isEmpty())
        return false;
    return store_.deleteKey(keyPath(key));
}

void RegistrySettings::importFormInfo(const QString &subKey, const QString &valuePath, bool deleteSubKey)
{
    if (!keyExists(subKey))
        return;
    // Each old value is read as text with a fallback, so a stored number becomes its decimal form
    // and a missing one becomes the fallback.
    const auto text = [&](const char *name, const char *fallback) {
        return valueOr(subKey + u'\\' + QLatin1StringView(name), QString::fromLatin1(fallback));
    };
    QString placement = text("Height", "0") + kSeparator + text("Left", "0") + kSeparator + text("Top", "0") +
                        kSeparator + text("Width", "0") + kSeparator;
    // A WindowState of "0" means maximized, and anything else means normal, including a missing
    // one read as "1"; Height 600, Left 10, Top 20, Width 800 and WindowState 0 give "600, 10, 20,
    // 800, wsMaximized".
    placement += text("WindowState", "1") == QLatin1StringView("0") ? QLatin1StringView("wsMaximized")
                                                                    : QLatin1StringView("wsNormal");
    // All old values are read before the subkey may be deleted, and the new text is written last.
    if (deleteSubKey)
        deleteKey(subKey);
    setValue(valuePath, placement);
}

void RegistrySettings::setFormPlacement(const QString &valuePath, const FormPlacement &placement)
{
    setValue(valuePath, formPlacementText(placement));
}

std::optional<ParsedPlacement> RegistrySettings::formPlacement(const QString &valuePath) const
{
    return parseFormPlacementText(valueOr(valuePath, QString()));
}

void RegistrySettings::setColumnWidths(const QString &valuePath, const QList<int> &widths)
{
    setValue(valuePath, columnWidthsText(widths));
}

QList<std::optional<int>> RegistrySettings::columnWidths(const QString &valuePath) const
{
    return parseColumnWidthsText(valueOr(valuePath, QString()));
}

void RegistrySettings::setMenuEntries(const QString &subKey, const QStringList &captions)
{
    if (key_.isEmpty())
        return;
    // Count comes first, then Item0 to ItemN-1; {"a", "b"} stores Count=2, Item0="a", Item1="b".
    // replaceKey empties the key first, so a shorter menu leaves no old items behind.
    QList<RegistryKey::NamedValue> values;
    values.append({QStringLiteral("Count"), qint32(captions.size())});
    for (qsizetype i = 0; i < captions.size(); ++i)
        values.append({QStringLiteral("Item%1").arg(i), captions[i]});
    store_.replaceKey(keyPath(subKey), values);
}

std::optional<QStringList> RegistrySettings::menuEntries(const QString &subKey) const
{
    if (key_.isEmpty())
        return std::nullopt;
    const auto values = store_.values(keyPath(subKey));
    if (!values)
        return std::nullopt;
    // The values go into a RegistryKey so that items are found by name ignoring case, as
    // RegistryKey::value does.
    RegistryKey key;
    for (const RegistryKey::NamedValue &entry : *values)
        key.setValue(entry.name, entry.value);
    const RegistryValue *countValue = key.value(QStringLiteral("Count"));
    const std::optional<qint32> count = countValue ? asNumber(*countValue) : std::nullopt;
    // A damaged count never makes more entries than the key holds values.
    const qsizetype entries = std::clamp<qsizetype>(count.value_or(0), 0, values->size());
    // With Count 5 in a key holding three values (Count and two items), only three captions are
    // read and the third is empty; a negative or unreadable Count reads none.
    QStringList captions;
    for (qsizetype i = 0; i < entries; ++i) {
        const RegistryValue *caption = key.value(QStringLiteral("Item%1").arg(i));
        captions.append(caption ? asText(*caption) : QString());
    }
    return captions;
}

void RegistrySettings::setCheckListEntries(const QString &subKey, const QList<CheckListEntry> &entries)
{
    if (key_.isEmpty())
        return;
    QList<RegistryKey::NamedValue> values;
    // Entry texts become value names; since RegistryKey::setValue matches names ignoring case,
    // entries equal but for case share one value, which keeps the first spelling and the last
    // entry's flag.
    for (const CheckListEntry &entry : entries)
        values.append({entry.text, qint32(entry.checked ? 1 : 0)});
    store_.replaceKey(keyPath(subKey), values);
}

std::optional<QList<CheckListEntry>> RegistrySettings::checkListEntries(const QString &subKey) const
{
    if (key_.isEmpty())
        return std::nullopt;
    const auto values = store_.values(keyPath(subKey));
    if (!values)
        return std::nullopt;
    QList<CheckListEntry> entries;
    for (const RegistryKey::NamedValue &entry : *values) {
        // A value that is no number leaves its entry checked, as a new entry would be.
        const std::optional<qint32> number = asNumber(entry.value);
        entries.append({entry.name, number.value_or(1) != 0});
    }
    return entries;
}
