/*
 * Checks how picker lists are built from a field's text and written back. DHCP options are looked
 * up in a FlatFile, TCP flags are single letters, and ICMP codes are chosen by type. A PickerLists
 * holds selected and available entries, each shaped as code, " = ", description.
 */
#include "core/lists/picker_lists.h"
#include "core/refdata/flat_file.h"
#include "support/document_texts.h"
#include "support/test_environment.h"

#include <gtest/gtest.h>

namespace {

FlatFile dhcpOptions(const TestFolder &folder)
{
    FlatFile file;
    // A tab separates code and description, and the text after | is not shown, so code 1 reads
    // Subnet Mask. initialize() must succeed before the file is used.
    file.fileName = folder.write(QStringLiteral("DHCPOptions.def"),
                                 "1\tSubnet Mask|RFC2132\r\n3\tRouter\r\n6\tDomain Server\r\n53\tMessage Type\r\n");
    EXPECT_TRUE(file.initialize());
    return file;
}

} // namespace

TEST(PickerLists, OptionsAreSelectedInTheFieldsOrder)
{
    TestFolder folder;
    const FlatFile options = dhcpOptions(folder);
    PickerLists lists = optionsPickerLists(options, QStringLiteral("6,1,99"));
    // Selected keeps the field's order, and 99, which the file lacks, still appears with an empty
    // description. Available holds the remaining known codes.
    EXPECT_EQ(lists.selected, texts({"6 = Domain Server", "1 = Subnet Mask", "99 = "}));
    EXPECT_EQ(lists.available, texts({"3 = Router", "53 = Message Type"}));
    EXPECT_EQ(optionsFieldOf(lists.selected), QStringLiteral("6,1,99"));

    // A repeated code shows twice and is written once; a blank makes a code no key.
    lists = optionsPickerLists(options, QStringLiteral("53,53, 3"));
    // " 3" keeps its leading blank and finds no description, so 3 also stays available: 1, 3 and 6
    // make three entries.
    EXPECT_EQ(lists.selected, texts({"53 = Message Type", "53 = Message Type", " 3 = "}));
    EXPECT_EQ(lists.available.size(), 3);
    // Writing back drops the repeated 53 but keeps the blank before 3.
    EXPECT_EQ(optionsFieldOf(lists.selected), QStringLiteral("53, 3"));
}

TEST(PickerLists, TcpFlagsAreLettersCaseMatters)
{
    PickerLists lists = tcpFlagsPickerLists(QStringLiteral("SA"));
    EXPECT_EQ(lists.selected, texts({"S = SYNchronize", "A = ACKnowledgment"}));
    EXPECT_EQ(lists.available.size(), 6);
    lists.selected.append(QStringLiteral("F = FINished"));
    EXPECT_EQ(tcpFlagsFieldOf(lists.selected), QStringLiteral("SAF"));
    // Lower-case letters match no flag, so they get empty descriptions.
    EXPECT_EQ(tcpFlagsPickerLists(QStringLiteral("sa")).selected, texts({"s = ", "a = "}));
}

TEST(PickerLists, IcmpCodesByTypeText)
{
    EXPECT_EQ(icmpCodeEntries(QStringLiteral("3")).value(13),
              QStringLiteral("13 = Communication Administratively Prohibited"));
    // Only the exact text 3 has its own code table. Any other type, including 03 and empty, gets
    // the single No Code entry.
    for (const char *other : {"8", "03", ""})
        EXPECT_EQ(icmpCodeEntries(QString::fromLatin1(other)), texts({"0 = No Code"})) << other;
    // The code is the text before the first " = ", or the whole text when there is none.
    EXPECT_EQ(codeOfEntry(QStringLiteral("9 = Router = x")), QStringLiteral("9"));
    EXPECT_EQ(codeOfEntry(QStringLiteral("plain")), QStringLiteral("plain"));
}
