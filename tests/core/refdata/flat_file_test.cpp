#include "core/refdata/flat_file.h"
#include "core/refdata/vendor_lookup.h"
#include "support/test_environment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Loads the bytes as a definition file.
FlatFile load(const TestFolder &folder, const QByteArray &bytes)
{
    FlatFile file;
    file.fileName = folder.write(s("Table.def"), bytes);
    EXPECT_TRUE(file.initialize());
    return file;
}

QStringList rows(const FlatFile &file)
{
    QStringList rows;
    for (int i = 0; i < file.count(); ++i)
        rows.append(file.getValueByIndex(i) + u'|' + file.getValueDataByIndex(i));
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
            expected.append(s(c.row));
    }
    TestFolder folder;
    EXPECT_EQ(rows(load(folder, text)), expected);
}

TEST(FlatFile, ReadsEveryEncodingAndLineEnd)
{
    const QString expected = s("Soci\u00e9t\u00e9 \u20ac");
    const QString text = s("1\t") + expected + s("\r2\tb\n3\tc\r\n");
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
        const FlatFile file = load(folder, bytes);
        EXPECT_EQ(file.count(), 3) << bytes.toHex().toStdString();
        EXPECT_EQ(file.getValueData(s("1")), expected) << bytes.toHex().toStdString();
        EXPECT_EQ(file.getValueData(s("3")), s("c"));
    }
}

TEST(FlatFile, LooksUpTheFirstMatchingRow)
{
    TestFolder folder;
    FlatFile file;
    EXPECT_EQ(file.count(), -1);
    file = load(folder, "# options\r\n\r\n1\tSubnet Mask\r\n1\tDuplicate\r\nABC\tLetters\r\n"
                        "2\tSubnet Mask Value\r\n00-0C-**\tWild\r\n00-0C-2*\tLater wild\r\n");
    EXPECT_EQ(file.count(), 6);
    EXPECT_EQ(file.stringList(), QStringList({s("1"), s("1"), s("ABC"), s("2"), s("00-0C-**"), s("00-0C-2*")}));
    EXPECT_EQ(file.getValueData(s("1")), s("Subnet Mask"));
    EXPECT_EQ(file.getValueData(s("01")), QString());
    EXPECT_EQ(file.getValueData(s("abc")), QString());
    EXPECT_EQ(file.getValueData(QString()), QString());
    EXPECT_EQ(file.indexOfValue(s("2")), 3);

    EXPECT_EQ(file.getValue(s("Subnet Mask Value")), s("2"));
    EXPECT_EQ(file.getValue(s("Subnet")), s("1")); // no exact value: the first that contains it
    EXPECT_EQ(file.getValue(s("subnet")), QString());

    EXPECT_EQ(file.getValueByIndex(-1), QString());
    EXPECT_EQ(file.getValueByIndex(file.count()), QString());
    EXPECT_EQ(file.getValueDataByIndex(1), s("Duplicate"));

    EXPECT_EQ(file.getValueDataWildcard(s("00-0C-29")), s("Wild"));
    EXPECT_EQ(file.getValueDataWildcard(s("00-0C-9A")), s("Wild"));
    EXPECT_EQ(file.getValueDataWildcard(s("00-0C-2")), QString());
    EXPECT_EQ(file.getValueDataWildcard(s("00-0c-29")), QString());

    // Reloading replaces everything; a missing file is an empty table.
    file.fileName = folder.path(s("missing.def"));
    EXPECT_TRUE(file.initialize());
    EXPECT_EQ(file.count(), 0);
    EXPECT_TRUE(file.stringList().isEmpty());
    EXPECT_EQ(file.getValueData(s("1")), QString());
}

TEST(FlatFile, SearchesWithPerlPatterns)
{
    TestFolder folder;
    FlatFile file = load(folder, "1\tSubnet Mask\r\n3\tRouter\r\n33\tStatic Route\r\n121\tClassless Route\r\n");
    EXPECT_EQ(file.searchValueData(s("ROUTE"), false), 3);
    EXPECT_EQ(file.searchResults(), QStringList({s("3"), s("33"), s("121")}));
    EXPECT_EQ(file.searchValueData(s("route"), true), 0);
    EXPECT_EQ(file.searchValueData(s("^S.*Route$"), true), 1);
    EXPECT_EQ(file.searchValue(s("^3+$"), false), 2);
    EXPECT_EQ(file.searchResults(), QStringList({s("Router"), s("Static Route")}));
    EXPECT_EQ(file.searchValue(QString(), false), 0);
    EXPECT_TRUE(file.searchResults().isEmpty());

    QString error;
    EXPECT_EQ(file.searchValue(s("(unclosed"), false, &error), -1);
    EXPECT_TRUE(error.contains(s("missing closing parenthesis"))) << error.toStdString();
    EXPECT_TRUE(file.searchResults().isEmpty());

    // A pattern that backtracks without end gives up with the engine's message.
    file.addVolatileData(s("x"), QString(40, u'a') + u'!', false);
    error.clear();
    EXPECT_EQ(file.searchValueData(s("^(a+)+$"), true, &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

TEST(FlatFile, AddsInMemoryAndPersists)
{
    TestFolder folder;
    FlatFile file = load(folder, "1\tSubnet Mask\n1\tSecond\n");
    EXPECT_FALSE(file.addVolatileData(QString(), s("x"), true));
    EXPECT_FALSE(file.addVolatileData(s("1"), s("Changed"), false));
    EXPECT_EQ(file.getValueData(s("1")), s("Subnet Mask"));
    EXPECT_TRUE(file.addVolatileData(s("1"), s("Changed"), true));
    EXPECT_EQ(file.getValueDataByIndex(1), s("Second"));
    EXPECT_TRUE(file.addVolatileData(s("\u00e9"), s("new \u20ac"), false));
    EXPECT_EQ(file.count(), 3);
    EXPECT_EQ(file.stringList().last(), s("\u00e9"));
    EXPECT_EQ(file.getValueData(s("\u00e9")), s("new \u20ac"));

    ASSERT_TRUE(file.persist());
    EXPECT_EQ(TestFolder::read(file.fileName), s("1\tChanged\r\n1\tSecond\r\n\u00e9\tnew \u20ac\r\n").toUtf8());
    EXPECT_EQ(TestFolder::read(folder.path(s("Table.~def"))), QByteArray("1\tSubnet Mask\n1\tSecond\n"));

    // A table without rows leaves the file as it was.
    FlatFile none;
    none.fileName = folder.write(s("Keep.def"), "# only a comment\r\n");
    none.initialize();
    EXPECT_TRUE(none.persist());
    EXPECT_EQ(TestFolder::read(none.fileName), QByteArray("# only a comment\r\n"));

    QString error;
    file.fileName = folder.path(s("no-such-folder/Table.def"));
    EXPECT_FALSE(file.persist(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(FlatFile, RefusesAFileFarTooLarge)
{
    TestFolder folder;
    FlatFile file;
    file.fileName = folder.path(s("huge.def"));
    QFile huge(file.fileName);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(qint64(65) * 1024 * 1024)); // sparse: costs no disk
    huge.close();
    QString error;
    EXPECT_FALSE(file.initialize(&error));
    EXPECT_EQ(file.count(), 0);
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
        EXPECT_EQ(vendorKeyOfAddress(s(c.address)), s(c.key)) << c.address;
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
    const FlatFile vendors = load(folder, text);
    EXPECT_EQ(vendors.count(), 50002);
    EXPECT_EQ(lookUpVendor(vendors, s("00:0c:29:aa:bb:cc")), s("Vendor 3113"));
    EXPECT_EQ(lookUpVendor(vendors, s("0000.ff00.0001")), s("Vendor 255"));
    EXPECT_EQ(lookUpVendor(vendors, s("ff:ff:ff:00:00:00")), QString());
    EXPECT_EQ(lookUpVendor(vendors, s("00:0C:2")), QString());
}
