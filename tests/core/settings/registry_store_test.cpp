#include "core/settings/registry_store.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kProgram = QStringLiteral("Software\\Orvane\\Tessaly");

QString text(const std::optional<RegistryValue> &value)
{
    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QStringLiteral("<none>");
}

enum class StoreKind { InMemory, File };

class RegistryStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override
    {
        if (GetParam() == StoreKind::InMemory)
            store = std::make_unique<InMemoryRegistryStore>();
        else
            store = std::make_unique<FileRegistryStore>(folder.path(QStringLiteral("config/registry.conf")));
    }

    TestFolder folder;
    std::unique_ptr<RegistryStore> store;
};

TEST_P(RegistryStoreTest, KeysAndValueNamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    ASSERT_TRUE(
        store->setValue(kProgram + QStringLiteral("\\Options"), QStringLiteral("EditorPath"), QStringLiteral("a")));
    ASSERT_TRUE(store->setValue(QStringLiteral("\\software\\ORVANE\\\\tessaly\\options\\"),
                                QStringLiteral("EDITORPATH"), QStringLiteral("b")));
    EXPECT_EQ(text(store->value(kProgram + QStringLiteral("\\Options"), QStringLiteral("editorpath"))),
              QStringLiteral("b"));
    EXPECT_EQ(store->subKeyNames(kProgram), QStringList{QStringLiteral("Options")});
    const auto values = store->values(kProgram + QStringLiteral("\\OPTIONS"));
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 1);
    EXPECT_EQ(values->at(0).name, QStringLiteral("EditorPath"));
}

TEST_P(RegistryStoreTest, NamesAndTextsKeepEveryCharacterAndNumbersTheirKind)
{
    const QString key = kProgram + QStringLiteral("\\OS Classes");
    const QString names[] = {QStringLiteral("a\\b/c.d"),
                             QStringLiteral("\"quoted\"=[x]"),
                             QStringLiteral(" lead; "),
                             QStringLiteral("line\nbreak"),
                             QString(),
                             QStringLiteral("Entry \u00e9\u20ac")};
    for (const QString &name : names)
        ASSERT_TRUE(store->setValue(key, name, qint32(1)));
    const QString texts[] = {QStringLiteral("number:5"), QStringLiteral("tab\there\r\n\\ \""),
                             QString(QChar(0xD800)) + QStringLiteral("x") /* lone surrogate */};
    for (const QString &text : texts)
        ASSERT_TRUE(store->setValue(kProgram, text, text));
    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("min"), qint32(-2147483647 - 1)));
    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("max"), qint32(2147483647)));

    const auto stored = store->values(key);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), qsizetype(std::size(names)));
    for (qsizetype i = 0; i < stored->size(); ++i) {
        EXPECT_EQ(stored->at(i).name, names[i]);
        EXPECT_EQ(stored->at(i).value, RegistryValue(qint32(1)));
    }
    for (const QString &text : texts)
        EXPECT_EQ(store->value(kProgram, text), RegistryValue(text));
    EXPECT_EQ(store->value(kProgram, QStringLiteral("min")), RegistryValue(qint32(-2147483647 - 1)));
    EXPECT_EQ(store->value(kProgram, QStringLiteral("max")), RegistryValue(qint32(2147483647)));
}

TEST_P(RegistryStoreTest, DeleteAndReplaceTakeSubkeysAlong)
{
    ASSERT_TRUE(store->setValue(kProgram + QStringLiteral("\\History Lists\\Open"), QStringLiteral("Item3"),
                                QStringLiteral("x")));
    ASSERT_TRUE(store->setValue(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("kept?"), qint32(1)));
    ASSERT_TRUE(store->createKey(kProgram + QStringLiteral("\\History Lists\\Open\\Deeper")));
    EXPECT_TRUE(store->createKey(kProgram + QStringLiteral("\\history lists"))); // exists already

    ASSERT_TRUE(
        store->replaceKey(kProgram + QStringLiteral("\\History Lists"), {{QStringLiteral("Count"), qint32(0)}}));
    EXPECT_FALSE(store->keyExists(kProgram + QStringLiteral("\\History Lists\\Open")));
    EXPECT_EQ(store->value(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("Count")),
              RegistryValue(qint32(0)));
    EXPECT_FALSE(store->value(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("kept?")));

    EXPECT_TRUE(store->deleteKey(kProgram + QStringLiteral("\\HISTORY LISTS")));
    EXPECT_FALSE(store->keyExists(kProgram + QStringLiteral("\\History Lists")));
    EXPECT_FALSE(store->deleteKey(kProgram + QStringLiteral("\\History Lists")));
    EXPECT_FALSE(store->deleteKey(QString()));
    EXPECT_TRUE(store->keyExists(kProgram));

    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("Version"), QStringLiteral("1")));
    EXPECT_TRUE(store->deleteValue(kProgram, QStringLiteral("VERSION")));
    EXPECT_FALSE(store->value(kProgram, QStringLiteral("Version")));
    EXPECT_FALSE(store->deleteValue(kProgram + QStringLiteral("\\nothing\\here"), QStringLiteral("x")));
    EXPECT_FALSE(store->setValue(QStringLiteral("\\"), QStringLiteral("x"), qint32(1))); // the root holds no values
    // Key names are written between brackets; a line break in one is refused.
    EXPECT_FALSE(store->setValue(kProgram + QStringLiteral("\\bad\nkey"), QStringLiteral("x"), qint32(1)));
}

INSTANTIATE_TEST_SUITE_P(Stores, RegistryStoreTest, ::testing::Values(StoreKind::InMemory, StoreKind::File),
                         [](const auto &info) { return info.param == StoreKind::File ? "File" : "InMemory"; });

TEST(RegistryFile, IsPlainTextOneKeyASection)
{
    TestFolder folder;
    FileRegistryStore store(folder.path(QStringLiteral("registry.conf")));
    store.setValue(kProgram + QStringLiteral("\\FormInfo"), QStringLiteral("Main Window"),
                   QStringLiteral("700, 120, 80, 950, wsNormal"));
    store.setValue(kProgram + QStringLiteral("\\FormInfo"), QStringLiteral("HorizontalSplitter"), qint32(400));
    store.setValue(kProgram + QStringLiteral("\\OS Classes"), QStringLiteral("Linux \"Debian\"\\x"), qint32(0));
    const QByteArray text = TestFolder::read(store.fileName());
    EXPECT_TRUE(text.endsWith("\n[Software\\Orvane\\Tessaly\\FormInfo]\n"
                              "\"Main Window\"=\"700, 120, 80, 950, wsNormal\"\n"
                              "\"HorizontalSplitter\"=number:400\n"
                              "\n[Software\\Orvane\\Tessaly\\OS Classes]\n"
                              "\"Linux \\\"Debian\\\"\\\\x\"=number:0\n"))
        << text.toStdString();
}

TEST(RegistryFile, DamagedLinesAreSkippedAndTheRestKept)
{
    const QByteArray text = "\"orphan\"=\"before any key\"\n"
                            "[Software\\A]\r\n"
                            "\"good\"=\"text\"\r\n"
                            "\"unterminated=\"x\n"
                            "\"badnumber\"=number:12x\n"
                            "\"overflow\"=number:4294967296\n"
                            "\"badescape\"=\"\\q\"\n"
                            "garbage\n"
                            "; a comment\n"
                            "[software\\a]\n"
                            "\"n\"=number:-5\n";
    const RegistryKey root = parseRegistry(text);
    const RegistryKey *a = root.child(QStringLiteral("Software"))->child(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->values().size(), 2);
    EXPECT_EQ(*a->value(QStringLiteral("good")), RegistryValue(QStringLiteral("text")));
    EXPECT_EQ(*a->value(QStringLiteral("n")), RegistryValue(qint32(-5)));
    EXPECT_EQ(root.child(QStringLiteral("Software"))->childNames(), QStringList{QStringLiteral("A")});
}

TEST(RegistryFile, AFolderInPlaceOfTheFileFailsCleanly)
{
    TestFolder folder;
    const QString path = folder.path(QStringLiteral("registry.conf"));
    ASSERT_TRUE(QDir().mkpath(path));
    FileRegistryStore store(path);
    EXPECT_FALSE(store.setValue(kProgram, QStringLiteral("Version"), QStringLiteral("1")));
    EXPECT_FALSE(store.value(kProgram, QStringLiteral("Version")));
    EXPECT_FALSE(store.keyExists(kProgram));
}

// --- Several processes on one file ------------------------------------------------------------

int runHelper(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(REGISTRY_STORE_HELPER), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}

TEST(RegistryFileProcesses, AValueWrittenByOneProcessIsReadByAFreshOne)
{
    TestFolder folder;
    const QString file = folder.path(QStringLiteral("registry.conf"));
    ASSERT_EQ(runHelper({QStringLiteral("set"), file, kProgram + QStringLiteral("\\Options"),
                         QStringLiteral("EditorPath"), QStringLiteral("/usr/bin/ed it")}),
              0);
    FileRegistryStore store(file);
    EXPECT_EQ(text(store.value(kProgram + QStringLiteral("\\options"), QStringLiteral("editorpath"))),
              QStringLiteral("/usr/bin/ed it"));

    ASSERT_TRUE(
        store.setValue(kProgram + QStringLiteral("\\FormInfo"), QStringLiteral("HorizontalSplitter"), qint32(321)));
    QByteArray output;
    ASSERT_EQ(runHelper({QStringLiteral("get"), file, kProgram + QStringLiteral("\\FormInfo"),
                         QStringLiteral("HorizontalSplitter")},
                        &output),
              0);
    EXPECT_EQ(output, QByteArray("number:321"));
}

// Every value of the snapshot key comes from one and the same write.
void expectWholeSnapshot(const QString &file)
{
    FileRegistryStore store(file);
    const auto values = store.values(kProgram + QStringLiteral("\\Test\\Snapshot"));
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 200);
    for (const RegistryKey::NamedValue &entry : *values)
        ASSERT_EQ(entry.value, values->at(0).value);
}

TEST(RegistryFileProcesses, TwoWritersAtOnceLoseNoUpdate)
{
    TestFolder folder;
    const QString file = folder.path(QStringLiteral("registry.conf"));
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(REGISTRY_STORE_HELPER),
                {QStringLiteral("hammer"), file, QStringLiteral("A"), QStringLiteral("40")});
    second.start(QStringLiteral(REGISTRY_STORE_HELPER),
                 {QStringLiteral("hammer"), file, QStringLiteral("B"), QStringLiteral("40")});
    ASSERT_TRUE(first.waitForFinished(120000));
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(second.exitCode(), 0);

    FileRegistryStore store(file);
    EXPECT_EQ(store.value(kProgram + QStringLiteral("\\Test"), QStringLiteral("A")), RegistryValue(qint32(40)));
    EXPECT_EQ(store.value(kProgram + QStringLiteral("\\Test"), QStringLiteral("B")), RegistryValue(qint32(40)));
    expectWholeSnapshot(file);
}

TEST(RegistryFileProcesses, AWriterKilledMidWriteLeavesAWholeFile)
{
    TestFolder folder;
    const QString file = folder.path(QStringLiteral("registry.conf"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        QProcess writer;
        writer.start(QStringLiteral(REGISTRY_STORE_HELPER),
                     {QStringLiteral("hammer"), file, QStringLiteral("W"), QStringLiteral("0")});
        ASSERT_TRUE(writer.waitForStarted());
        for (int wait = 0; wait < 200 && !QFile::exists(file); ++wait)
            QThread::msleep(10);
        QThread::msleep(20 + 37 * attempt);
        writer.kill(); // SIGKILL: no chance to clean up the lock or a temporary file
        writer.waitForFinished();
        expectWholeSnapshot(file);
    }
    // The dead writer's lock does not block the next one.
    FileRegistryStore store(file);
    EXPECT_TRUE(store.setValue(kProgram, QStringLiteral("Version"), QStringLiteral("after")));
    expectWholeSnapshot(file);
}

} // namespace
