#include "core/refdata/flat_file.h"
#include "core/refdata/vendor_lookup.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Loads the bytes as a definition file.
TZulFlatFile Load(const TestFolder &folder, const QByteArray &bytes)
{
    TZulFlatFile file;
    file.FileName = folder.write(S("Table.def"), bytes);
    EXPECT_TRUE(file.Initialize());
    return file;
}

QStringList Rows(const TZulFlatFile &file)
{
    QStringList rows;
    for (int i = 0; i < file.Count(); ++i)
        rows.append(file.GetValueByIndex(i) + u'|' + file.GetValueDataByIndex(i));
    return rows;
}

} // namespace

TEST(FlatFile, ReadsTheLineFormat)
{
    struct Case {
        const char *line;
        const char *row; // key|value, or nullptr when the line makes no row
    } cases[] = {
        {"# comment", nullptr},
        {"", nullptr},
        {"\t\t", nullptr},
        {"1\tSubnet Mask", "1|Subnet Mask"},
        {"\t\t3\tTime Offset", "3|Time Offset"},
        {"250", "250|"},
        {"7\tLog Server\tignored\tignored too", "7|Log Server"},
        {"6\tDomain Server # see note", "6|Domain Server "},
        {"8\t#Quotes # note", "8|Quotes "},
        {"9\t###", "9|"},
        {"a#b\tkey with hash", "a#b|key with hash"},
        {"10\t\tafter a run", "10|after a run"},
    };
    QByteArray text;
    QStringList expected;
    for (const Case &c : cases) {
        text += QByteArray(c.line) + "\r\n";
        if (c.row)
            expected.append(S(c.row));
    }
    TestFolder folder;
    EXPECT_EQ(Rows(Load(folder, text)), expected);
}

TEST(FlatFile, ReadsEveryEncodingAndLineEnd)
{
    const QString expected = S("Soci\u00e9t\u00e9 \u20ac");
    const QString text = S("1\t") + expected + S("\r2\tb\n3\tc\r\n");
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        utf16le += char(u & 0xFF), utf16le += char(u >> 8);
        utf16be += char(u >> 8), utf16be += char(u & 0xFF);
    }
    const QByteArray cp1252 = QByteArray("1\tSoci\xE9t\xE9 \x80\r2\tb\n3\tc\r\n");
    const QByteArray inputs[] = {text.toUtf8(), "\xEF\xBB\xBF" + text.toUtf8(), utf16le, utf16be, cp1252};
    TestFolder folder;
    for (const QByteArray &bytes : inputs) {
        const TZulFlatFile file = Load(folder, bytes);
        EXPECT_EQ(file.Count(), 3) << bytes.toHex().toStdString();
        EXPECT_EQ(file.GetValueData(S("1")), expected) << bytes.toHex().toStdString();
        EXPECT_EQ(file.GetValueData(S("3")), S("c"));
    }
}

TEST(FlatFile, LooksUpTheFirstMatchingRow)
{
    TestFolder folder;
    TZulFlatFile file;
    EXPECT_EQ(file.Count(), -1);
    file = Load(folder, "# options\r\n\r\n1\tSubnet Mask\r\n1\tDuplicate\r\nABC\tLetters\r\n"
                        "2\tSubnet Mask Value\r\n00-0C-**\tWild\r\n00-0C-2*\tLater wild\r\n");
    EXPECT_EQ(file.Count(), 6);
    EXPECT_EQ(file.StringList(), QStringList({S("1"), S("1"), S("ABC"), S("2"), S("00-0C-**"), S("00-0C-2*")}));
    EXPECT_EQ(file.GetValueData(S("1")), S("Subnet Mask"));
    EXPECT_EQ(file.GetValueData(S("01")), QString());
    EXPECT_EQ(file.GetValueData(S("abc")), QString());
    EXPECT_EQ(file.GetValueData(QString()), QString());
    EXPECT_EQ(file.IndexOfValue(S("2")), 3);

    EXPECT_EQ(file.GetValue(S("Subnet Mask Value")), S("2"));
    EXPECT_EQ(file.GetValue(S("Subnet")), S("1")); // no exact value: the first that contains it
    EXPECT_EQ(file.GetValue(S("subnet")), QString());

    EXPECT_EQ(file.GetValueByIndex(-1), QString());
    EXPECT_EQ(file.GetValueByIndex(file.Count()), QString());
    EXPECT_EQ(file.GetValueDataByIndex(1), S("Duplicate"));

    EXPECT_EQ(file.GetValueDataWildcard(S("00-0C-29")), S("Wild"));
    EXPECT_EQ(file.GetValueDataWildcard(S("00-0C-9A")), S("Wild"));
    EXPECT_EQ(file.GetValueDataWildcard(S("00-0C-2")), QString());
    EXPECT_EQ(file.GetValueDataWildcard(S("00-0c-29")), QString());

    // Reloading replaces everything; a missing file is an empty table.
    file.FileName = folder.path(S("missing.def"));
    EXPECT_TRUE(file.Initialize());
    EXPECT_EQ(file.Count(), 0);
    EXPECT_TRUE(file.StringList().isEmpty());
    EXPECT_EQ(file.GetValueData(S("1")), QString());
}

TEST(FlatFile, SearchesWithPerlPatterns)
{
    TestFolder folder;
    TZulFlatFile file = Load(folder, "1\tSubnet Mask\r\n3\tRouter\r\n33\tStatic Route\r\n121\tClassless Route\r\n");
    EXPECT_EQ(file.SearchValueData(S("ROUTE"), false), 3);
    EXPECT_EQ(file.SearchResults(), QStringList({S("3"), S("33"), S("121")}));
    EXPECT_EQ(file.SearchValueData(S("route"), true), 0);
    EXPECT_EQ(file.SearchValueData(S("^S.*Route$"), true), 1);
    EXPECT_EQ(file.SearchValue(S("^3+$"), false), 2);
    EXPECT_EQ(file.SearchResults(), QStringList({S("Router"), S("Static Route")}));
    EXPECT_EQ(file.SearchValue(QString(), false), 0);
    EXPECT_TRUE(file.SearchResults().isEmpty());

    QString error;
    EXPECT_EQ(file.SearchValue(S("(unclosed"), false, &error), -1);
    EXPECT_TRUE(error.contains(S("missing closing parenthesis"))) << error.toStdString();
    EXPECT_TRUE(file.SearchResults().isEmpty());

    // A pattern that backtracks without end gives up with the engine's message.
    file.AddVolatileData(S("x"), QString(40, u'a') + u'!', false);
    error.clear();
    EXPECT_EQ(file.SearchValueData(S("^(a+)+$"), true, &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

TEST(FlatFile, AddsInMemoryAndPersists)
{
    TestFolder folder;
    TZulFlatFile file = Load(folder, "1\tSubnet Mask\n1\tSecond\n");
    EXPECT_FALSE(file.AddVolatileData(QString(), S("x"), true));
    EXPECT_FALSE(file.AddVolatileData(S("1"), S("Changed"), false));
    EXPECT_EQ(file.GetValueData(S("1")), S("Subnet Mask"));
    EXPECT_TRUE(file.AddVolatileData(S("1"), S("Changed"), true));
    EXPECT_EQ(file.GetValueDataByIndex(1), S("Second"));
    EXPECT_TRUE(file.AddVolatileData(S("\u00e9"), S("new \u20ac"), false));
    EXPECT_EQ(file.Count(), 3);
    EXPECT_EQ(file.StringList().last(), S("\u00e9"));
    EXPECT_EQ(file.GetValueData(S("\u00e9")), S("new \u20ac"));

    ASSERT_TRUE(file.Persist());
    EXPECT_EQ(TestFolder::read(file.FileName), S("1\tChanged\r\n1\tSecond\r\n\u00e9\tnew \u20ac\r\n").toUtf8());
    EXPECT_EQ(TestFolder::read(folder.path(S("Table.~def"))), QByteArray("1\tSubnet Mask\n1\tSecond\n"));

    // A table without rows leaves the file as it was.
    TZulFlatFile none;
    none.FileName = folder.write(S("Keep.def"), "# only a comment\r\n");
    none.Initialize();
    EXPECT_TRUE(none.Persist());
    EXPECT_EQ(TestFolder::read(none.FileName), QByteArray("# only a comment\r\n"));

    QString error;
    file.FileName = folder.path(S("no-such-folder/Table.def"));
    EXPECT_FALSE(file.Persist(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FlatFile, RefusesAFileFarTooLarge)
{
    TestFolder folder;
    TZulFlatFile file;
    file.FileName = folder.path(S("huge.def"));
    QFile huge(file.FileName);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(65) * 1024 * 1024)); // sparse: costs no disk
    huge.close();
    QString error;
    EXPECT_FALSE(file.Initialize(&error));
    EXPECT_EQ(file.Count(), 0);
    EXPECT_FALSE(error.isEmpty());
}

TEST(VendorLookup, ReducesAddressesToTheBlockKey)
{
    struct Case {
        const char *address;
        const char *key;
    } cases[] = {
        {"0:c:29:a:b:c", "000C29"},
        {"00-0c-29-aa-bb-cc", "000C29"},
        {"000c29-aabbcc", "000C29"},
        {"000c29aabbcc", "000C29"},
        {"00:0C:29:AA:BB:CC", "000C29"},
        {"c29:aabbcc", "000C29"},
        {"000c.29aa.bbcc", "000C29"},
        {"0.c.29.a.b.c", "000C29"},
        {"000c29.aabbcc", "000C29"},
        {"00:0C:2", ""},
        {"", ""},
        {"0:c:29", ""}, // three pieces are not padded: too short
    };
    for (const Case &c : cases)
        EXPECT_EQ(VendorKeyOfAddress(S(c.address)), S(c.key)) << c.address;
}

TEST(VendorLookup, FindsTheFirstRowOfALargeVendorsFile)
{
    QByteArray text;
    for (int i = 0; i < 50000; ++i)
        text +=
            QByteArray::number(i, 16).toUpper().rightJustified(6, '0') + "\tVendor " + QByteArray::number(i) + "\r\n";
    text += "000C29\tLater duplicate\r\n";
    text += "000C291\tSmaller block\r\n";
    TestFolder folder;
    const TZulFlatFile vendors = Load(folder, text);
    EXPECT_EQ(vendors.Count(), 50002);
    EXPECT_EQ(LookUpVendor(vendors, S("00:0c:29:aa:bb:cc")), S("Vendor 3113"));
    EXPECT_EQ(LookUpVendor(vendors, S("0000.ff00.0001")), S("Vendor 255"));
    EXPECT_EQ(LookUpVendor(vendors, S("ff:ff:ff:00:00:00")), QString());
    EXPECT_EQ(LookUpVendor(vendors, S("00:0C:2")), QString());
}
