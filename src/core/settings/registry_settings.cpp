#include "core/settings/registry_settings.h"

#include "core/settings/registry_store.h"

namespace {

const QString kSeparator = QStringLiteral(", ");

std::optional<qint32> AsNumber(const RegistryValue &value)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return *number;
    bool ok = false;
    const qint32 parsed = std::get<QString>(value).trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(parsed) : std::nullopt;
}

QString AsText(const RegistryValue &value)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return QString::number(*number);
    return std::get<QString>(value);
}

std::optional<int> ParseInteger(const QString &piece)
{
    bool ok = false;
    const int value = piece.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString FormPlacementText(const FormPlacement &placement)
{
    QString text = QString::number(placement.height) + kSeparator + QString::number(placement.left) + kSeparator +
                   QString::number(placement.top) + kSeparator + QString::number(placement.width) + kSeparator;
    if (placement.state == FormPlacement::State::Maximized)
        text += QLatin1StringView("wsMaximized");
    else if (placement.state == FormPlacement::State::Normal)
        text += QLatin1StringView("wsNormal");
    return text;
}

std::optional<ParsedPlacement> ParseFormPlacementText(const QString &text)
{
    const QStringList pieces = text.split(kSeparator);
    if (text.isEmpty() || pieces.size() != 5)
        return std::nullopt;
    std::optional<int> numbers[4];
    for (int i = 0; i < 4; ++i) {
        numbers[i] = ParseInteger(pieces[i]);
        if (!numbers[i])
            return std::nullopt; // a damaged text moves nothing
    }
    ParsedPlacement placement{*numbers[0], *numbers[1], *numbers[2], *numbers[3], false, false};
    if (pieces[4] == QLatin1StringView("wsMaximized")) {
        placement.stateKnown = true;
        placement.maximized = true;
    } else if (pieces[4] == QLatin1StringView("wsNormal")) {
        placement.stateKnown = true;
    }
    return placement;
}

QString ColumnWidthsText(const QList<int> &widths)
{
    QStringList pieces;
    for (const int width : widths)
        pieces.append(QString::number(width));
    return pieces.join(kSeparator);
}

QList<std::optional<int>> ParseColumnWidthsText(const QString &text)
{
    QList<std::optional<int>> widths;
    if (text.isEmpty())
        return widths;
    for (const QString &piece : text.split(kSeparator)) {
        const std::optional<int> width = ParseInteger(piece);
        widths.append(width && *width >= 0 ? width : std::nullopt);
    }
    return widths;
}

// --- TZulRegistryEnhanced ---------------------------------------------------------------------

TZulRegistryEnhanced::TZulRegistryEnhanced(RegistryStore &store, QString key) : store_(store), key_(std::move(key)) {}

QString TZulRegistryEnhanced::keyPath(const QString &subKey) const
{
    return subKey.isEmpty() ? key_ : key_ + u'\\' + subKey;
}

TZulRegistryEnhanced::ValueLocation TZulRegistryEnhanced::locate(const QString &valuePath) const
{
    const qsizetype slash = valuePath.lastIndexOf(u'\\');
    if (slash < 0)
        return {key_, valuePath};
    return {keyPath(valuePath.left(slash)), valuePath.mid(slash + 1)};
}

void TZulRegistryEnhanced::SetValue(const QString &valuePath, qint32 data)
{
    if (key_.isEmpty())
        return;
    const ValueLocation location = locate(valuePath);
    store_.setValue(location.keyPath, location.name, data);
}

void TZulRegistryEnhanced::SetValue(const QString &valuePath, bool data)
{
    SetValue(valuePath, qint32(data ? 1 : 0));
}

void TZulRegistryEnhanced::SetValue(const QString &valuePath, const QString &data)
{
    if (key_.isEmpty())
        return;
    const ValueLocation location = locate(valuePath);
    store_.setValue(location.keyPath, location.name, data);
}

QString TZulRegistryEnhanced::GetValueDefault(const QString &valuePath, const QString &defaultData) const
{
    if (key_.isEmpty())
        return defaultData;
    const ValueLocation location = locate(valuePath);
    const std::optional<RegistryValue> value = store_.value(location.keyPath, location.name);
    return value ? AsText(*value) : defaultData;
}

qint32 TZulRegistryEnhanced::GetValueDefault(const QString &valuePath, qint32 defaultData) const
{
    if (key_.isEmpty())
        return defaultData;
    const ValueLocation location = locate(valuePath);
    const std::optional<RegistryValue> value = store_.value(location.keyPath, location.name);
    const std::optional<qint32> number = value ? AsNumber(*value) : std::nullopt;
    return number.value_or(defaultData);
}

bool TZulRegistryEnhanced::GetValueDefault(const QString &valuePath, bool defaultData) const
{
    return GetValueDefault(valuePath, qint32(defaultData ? 1 : 0)) != 0;
}

bool TZulRegistryEnhanced::KeyExists(const QString &subKey) const
{
    return !key_.isEmpty() && store_.keyExists(keyPath(subKey));
}

bool TZulRegistryEnhanced::DeleteKey(const QString &key)
{
    // An empty name would take the program's whole key with it.
    if (key_.isEmpty() || RegistryStore::SplitKeyPath(key).isEmpty())
        return false;
    return store_.deleteKey(keyPath(key));
}

void TZulRegistryEnhanced::ImportFormInfo(const QString &subKey, const QString &valuePath, bool deleteSubKey)
{
    if (!KeyExists(subKey))
        return;
    const auto text = [&](const char *name, const char *fallback) {
        return GetValueDefault(subKey + u'\\' + QLatin1StringView(name), QString::fromLatin1(fallback));
    };
    QString placement = text("Height", "0") + kSeparator + text("Left", "0") + kSeparator + text("Top", "0") +
                        kSeparator + text("Width", "0") + kSeparator;
    placement += text("WindowState", "1") == QLatin1StringView("0") ? QLatin1StringView("wsMaximized")
                                                                    : QLatin1StringView("wsNormal");
    if (deleteSubKey)
        DeleteKey(subKey);
    SetValue(valuePath, placement);
}

void TZulRegistryEnhanced::SetFormPlacement(const QString &valuePath, const FormPlacement &placement)
{
    SetValue(valuePath, FormPlacementText(placement));
}

std::optional<ParsedPlacement> TZulRegistryEnhanced::GetFormPlacement(const QString &valuePath) const
{
    return ParseFormPlacementText(GetValueDefault(valuePath, QString()));
}

void TZulRegistryEnhanced::SetColumnWidths(const QString &valuePath, const QList<int> &widths)
{
    SetValue(valuePath, ColumnWidthsText(widths));
}

QList<std::optional<int>> TZulRegistryEnhanced::GetColumnWidths(const QString &valuePath) const
{
    return ParseColumnWidthsText(GetValueDefault(valuePath, QString()));
}

void TZulRegistryEnhanced::SetMenuEntries(const QString &subKey, const QStringList &captions)
{
    if (key_.isEmpty())
        return;
    QList<RegistryKey::NamedValue> values;
    values.append({QStringLiteral("Count"), qint32(captions.size())});
    for (qsizetype i = 0; i < captions.size(); ++i)
        values.append({QStringLiteral("Item%1").arg(i), captions[i]});
    store_.replaceKey(keyPath(subKey), values);
}

std::optional<QStringList> TZulRegistryEnhanced::GetMenuEntries(const QString &subKey) const
{
    if (key_.isEmpty())
        return std::nullopt;
    const auto values = store_.values(keyPath(subKey));
    if (!values)
        return std::nullopt;
    RegistryKey key;
    for (const RegistryKey::NamedValue &entry : *values)
        key.setValue(entry.name, entry.value);
    const RegistryValue *countValue = key.value(QStringLiteral("Count"));
    const std::optional<qint32> count = countValue ? AsNumber(*countValue) : std::nullopt;
    // A damaged count never makes more entries than the key holds values.
    const qsizetype entries = std::clamp<qsizetype>(count.value_or(0), 0, values->size());
    QStringList captions;
    for (qsizetype i = 0; i < entries; ++i) {
        const RegistryValue *caption = key.value(QStringLiteral("Item%1").arg(i));
        captions.append(caption ? AsText(*caption) : QString());
    }
    return captions;
}

void TZulRegistryEnhanced::SetCheckListEntries(const QString &subKey, const QList<CheckListEntry> &entries)
{
    if (key_.isEmpty())
        return;
    QList<RegistryKey::NamedValue> values;
    for (const CheckListEntry &entry : entries)
        values.append({entry.text, qint32(entry.checked ? 1 : 0)});
    store_.replaceKey(keyPath(subKey), values);
}

std::optional<QList<CheckListEntry>> TZulRegistryEnhanced::GetCheckListEntries(const QString &subKey) const
{
    if (key_.isEmpty())
        return std::nullopt;
    const auto values = store_.values(keyPath(subKey));
    if (!values)
        return std::nullopt;
    QList<CheckListEntry> entries;
    for (const RegistryKey::NamedValue &entry : *values) {
        // A value that is no number leaves its entry checked, as a new entry would be.
        const std::optional<qint32> number = AsNumber(entry.value);
        entries.append({entry.name, number.value_or(1) != 0});
    }
    return entries;
}
