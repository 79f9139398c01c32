/*
 * Builds the available and selected lists for the test dialogs' DHCP option, TCP flag and ICMP
 * pickers, and turns a selection back into a field string. Each entry is "code = description".
 * select pairs each code of the field with its description and removes a matching entry from the
 * available list, so a matched entry is not offered twice. The options and flags builders differ
 * only in where the available entries and descriptions come from, and codeOfEntry reverses the
 * entry format for the field writers. ICMP code lists come from a fixed table keyed by the type's
 * text.
 */
#include "core/lists/picker_lists.h"

#include "core/refdata/flat_file.h"
#include "core/text/text_utils.h"

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// The separator in every entry; codeOfEntry splits at its first occurrence.
const QString kEquals = QStringLiteral(" = ");

// The first character of each entry is the flag code that a TCP flags field holds.
constexpr std::array<const char *, 8> kTcpFlags{"C = Congestion Window Reduced",
                                                "E = ECN Echo",
                                                "U = URGent",
                                                "A = ACKnowledgment",
                                                "P = PuSH",
                                                "R = ReSeT",
                                                "S = SYNchronize",
                                                "F = FINished"};

// An ICMP type written as text, with its code entries; icmpCodeEntries looks it up by exact text.
struct IcmpCodes {
    const char *type;
    std::initializer_list<const char *> codes;
};
const IcmpCodes kIcmpCodes[] = {
    {"3",
     {"0 = Net Unreachable", "1 = Host Unreachable", "2 = Protocol Unreachable", "3 = Port Unreachable",
      "4 = Fragmentation Needed and Don't Fragment was Set", "5 = Source Route Failed",
      "6 = Destination Network Unknown", "7 = Destination Host Unknown", "8 = Source Host Isolated",
      "9 = Communication with Destination Network is Administratively Prohibited",
      "10 = Communication with Destination Host is Administratively Prohibited",
      "11 = Destination Network Unreachable for Type of Service",
      "12 = Destination Host Unreachable for Type of Service", "13 = Communication Administratively Prohibited",
      "14 = Host Precedence Violation", "15 = Precedence cutoff in effect"}},
    {"5",
     {"0 = Redirect Datagram for the Network (or subnet)", "1 = Redirect Datagram for the Host",
      "2 = Redirect Datagram for the Type of Service and Network",
      "3 = Redirect Datagram for the Type of Service and Host"}},
    {"6", {"0 = Alternate Address for Host"}},
    {"9", {"0 = Normal Router Advertisement", "16 = Does Not Route Common Traffic"}},
    {"11", {"0 = Time to Live Exceeded in Transit", "1 = Fragment Reassembly Time Exceeded"}},
    {"12", {"0 = Pointer Indicates the Error", "1 = Missing a Required Option", "2 = Bad Length"}},
    {"40",
     {"0 = Bad SPI", "1 = Authentication Failed", "2 = Decompression Failed", "3 = Decryption Failed",
      "4 = Need Authentication", "5 = Need Authorization"}},
};

// Keeps the text before the first "|", or the whole value when there is none. Example: "Subnet
// Mask|x" gives "Subnet Mask".
QString descriptionOf(const QString &value)
{
    return value.section(u'|', 0, 0);
}

// Each piece is selected in order; an available entry equal to it (ignoring case) leaves.
PickerLists select(QStringList available, const QStringList &pieces,
                   const std::function<QString(const QString &)> &describe)
{
    PickerLists lists;
    for (const QString &piece : pieces) {
        // The entry is rebuilt from the piece and its description, so an available entry leaves
        // only when its description matches too (case aside). A piece whose description differs
        // stays in both lists.
        const QString entry = piece + kEquals + describe(piece);
        const auto at = std::find_if(available.begin(), available.end(), [&entry](const QString &candidate) {
            return candidate.compare(entry, Qt::CaseInsensitive) == 0;
        });
        // Only the first equal entry is erased. A repeated piece appends a second selected entry
        // and removes nothing more.
        if (at != available.end())
            available.erase(at);
        lists.selected.append(entry);
    }
    lists.available = std::move(available);
    return lists;
}

} // namespace

QString codeOfEntry(const QString &entry)
{
    // Example: "12 = Hostname" gives "12"; "abc" has no separator and comes back whole.
    const qsizetype at = entry.indexOf(kEquals);
    return at < 0 ? entry : entry.left(at);
}

PickerLists optionsPickerLists(const FlatFile &options, const QString &field)
{
    QStringList available;
    for (int row = 0; row < options.count(); ++row)
        available.append(options.getValueByIndex(row) + kEquals + descriptionOf(options.getValueDataByIndex(row)));
    // Empty pieces are skipped, so an empty field or ",," selects nothing.
    return select(std::move(available), field.split(u',', Qt::SkipEmptyParts),
                  [&options](const QString &code) { return descriptionOf(options.getValueData(code)); });
}

PickerLists tcpFlagsPickerLists(const QString &field)
{
    QStringList available;
    for (const char *flag : kTcpFlags)
        available.append(QString::fromLatin1(flag));
    QStringList pieces;
    // Each character, including a repeat or a space, becomes its own piece.
    for (const QChar c : field)
        pieces.append(QString(c));
    // describe searches this local full list, which select's own copy does not change. An unknown
    // character gets an empty description, giving an entry like "x = ".
    return select(available, pieces, [&available](const QString &code) {
        for (const QString &flag : available) {
            if (codeOfEntry(flag) == code) // case matters: "s" is no flag
                return flag.mid(code.size() + kEquals.size());
        }
        return QString();
    });
}

QString optionsFieldOf(const QStringList &selected)
{
    QString field;
    for (const QString &entry : selected)
        field = mergeIntoList(field, codeOfEntry(entry), QStringLiteral(","), false, false);
    return field;
}

QString tcpFlagsFieldOf(const QStringList &selected)
{
    QString field;
    for (const QString &entry : selected)
        field = mergeIntoList(field, codeOfEntry(entry), QString(), false, false);
    return field;
}

QStringList icmpTypeEntries(const FlatFile &types)
{
    QStringList entries;
    for (int row = 0; row < types.count(); ++row)
        entries.append(types.getValueByIndex(row) + kEquals + types.getValueDataByIndex(row));
    return entries;
}

QStringList icmpCodeEntries(const QString &typeCode)
{
    for (const IcmpCodes &type : kIcmpCodes) {
        // The comparison is exact and case-sensitive, so " 3" or "03" find nothing and get the
        // fallback.
        if (typeCode == QLatin1StringView(type.type)) {
            QStringList entries;
            for (const char *code : type.codes)
                entries.append(QString::fromLatin1(code));
            return entries;
        }
    }
    // Any type missing from the table, an empty code included, gets this single entry.
    return {QStringLiteral("0 = No Code")};
}
