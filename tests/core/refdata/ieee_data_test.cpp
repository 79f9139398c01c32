// The real IEEE registries of the ieee-data package, converted as the updater converts them.
#include "core/refdata/flat_file.h"
#include "core/refdata/registry_converters.h"
#include "core/refdata/vendor_lookup.h"
#include "support/scripted_prompts.h"
#include "support/test_environment.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Every test here reads the registries installed in this folder, so the tests fail if the
// ieee-data package is not installed.
const QString kIeeeData = QStringLiteral("/usr/share/ieee-data/");

QByteArray readRegistry(const QString &fileName)
{
    QFile file(fileName);
    // EXPECT instead of ASSERT: a missing file records a failure with an install hint, and readAll
    // on the unopened file returns no bytes, so counts made from it come out as zero.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString() << ": install the ieee-data package";
    return file.readAll();
}

// Counted on the raw bytes, independently of the converters.
int countLinesStartingWith(const QString &fileName, const QByteArray &prefix)
{
    // A line counts only if it begins with prefix. For example "MA-L," matches the data rows of
    // oui.csv but not its header line, which begins "Registry,".
    int count = 0;
    for (const QByteArray &line : readRegistry(fileName).split('\n'))
        count += line.startsWith(prefix) ? 1 : 0;
    return count;
}

// Reads the converted output with the same FlatFile reader the program uses; a failed initialize
// is recorded, but the file is still returned.
FlatFile loaded(const QString &fileName)
{
    FlatFile file;
    file.fileName = fileName;
    EXPECT_TRUE(file.initialize());
    return file;
}

void expectSortedHexKeys(const FlatFile &file, int keyLength)
{
    // keyLength fixes the exact digit count, for example 6 for MA-L keys such as "000C29", and
    // only uppercase hex digits pass.
    const QRegularExpression hex(QStringLiteral("^[0-9A-F]{%1}$").arg(keyLength));
    for (int i = 0; i < file.count(); ++i) {
        ASSERT_TRUE(hex.match(file.getValueByIndex(i)).hasMatch()) << i;
        if (i > 0) {
            // Keys must not decrease, so equal neighbours pass; duplicate assignments are allowed
            // but disorder is not.
            ASSERT_LE(file.getValueByIndex(i - 1), file.getValueByIndex(i)) << i;
        }
    }
}

} // namespace

TEST(IeeeData, ConvertsTheOUIText)
{
    TestFolder folder;
    ScriptedPrompts prompts;
    const QString input = kIeeeData + QStringLiteral("oui.txt");
    ASSERT_TRUE(convertOuiFile(input, folder.path(QStringLiteral("Vendors.def")), true, prompts, {}));
    EXPECT_TRUE(prompts.texts().isEmpty());
    const FlatFile vendors = loaded(folder.path(QStringLiteral("Vendors.def")));
    // Every block in oui.txt carries one "(hex)" line, so this raw count is the number of rows the
    // converter should produce.
    const int blocks = int(readRegistry(input).count("(hex)"));
    // A floor that catches a truncated or nearly empty registry before the exact comparison.
    EXPECT_GT(blocks, 30000);
    EXPECT_EQ(vendors.count(), blocks);
    expectSortedHexKeys(vendors, 6);
    // lookUpVendor accepts lowercase addresses with colons or dashes and is expected to match them
    // to a six-digit key.
    EXPECT_EQ(lookUpVendor(vendors, QStringLiteral("00:0c:29:12:34:56")), QStringLiteral("VMware, Inc."));
    EXPECT_EQ(lookUpVendor(vendors, QStringLiteral("08-00-27-00-00-01")), QStringLiteral("PCS Systemtechnik GmbH"));
    EXPECT_EQ(vendors.getValueData(QStringLiteral("001C42")), QStringLiteral("Parallels, Inc."));
    EXPECT_EQ(vendors.getValueData(QStringLiteral("002272")), QStringLiteral("American Micro-Fuel Device Corp."));
    EXPECT_EQ(vendors.getValueData(QStringLiteral("58B568")), QStringLiteral("SECURITAS DIRECT ESPANA, SAU"));
    for (const QString &name : vendors.stringList())
        ASSERT_FALSE(name.isEmpty());
    // After conversion every vendor name must be pure ASCII, that is every code point below 0x80.
    for (int i = 0; i < vendors.count(); ++i) {
        const QString value = vendors.getValueDataByIndex(i);
        ASSERT_TRUE(std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            << value.toStdString();
    }
}

TEST(IeeeData, ConvertsTheCSVRegistries)
{
    // One case per CSV registry: the file, the value of its Registry column, the key length in hex
    // digits, and one known assignment with its name.
    struct Case {
        const char *file;
        const char *registry;
        int keyLength;
        const char *key;
        const char *name;
    } cases[] = {
        {"oui.csv", "MA-L", 6, "000C29", "VMware, Inc."},
        {"mam.csv", "MA-M", 7, "741AE09", "Private"},
        {"oui36.csv", "MA-S", 9, "70B3D5F2F", "TELEPLATFORMS"},
        {"iab.csv", "IAB", 9, "0050C27D5", "DEUTA-WERKE GmbH"},
    };
    for (const Case &c : cases) {
        TestFolder folder;
        ScriptedPrompts prompts;
        const QString input = kIeeeData + QString::fromLatin1(c.file);
        const QString output = folder.path(QStringLiteral("Vendors.def"));
        ASSERT_TRUE(convertRegistryCsvFile(input, output, true, prompts, {})) << c.file;
        EXPECT_TRUE(prompts.texts().isEmpty()) << c.file;
        const FlatFile vendors = loaded(output);
        // Only rows whose first field is this registry are counted, so the header line is not in
        // the expected total.
        EXPECT_EQ(vendors.count(), countLinesStartingWith(input, QByteArray(c.registry) + ',')) << c.file;
        expectSortedHexKeys(vendors, c.keyLength);
        EXPECT_EQ(vendors.getValueData(QString::fromLatin1(c.key)), QString::fromLatin1(c.name)) << c.file;
    }
}
