/*
 * Tests the RegistryStore contract and the file format behind FileRegistryStore. The parameterized
 * tests run the same key and value rules against both the in-memory and the file store. The
 * RegistryFile tests check the text layout, the parsing of damaged lines, files refused for depth
 * or size, byte-for-byte rewrites, and lock-file handling. The RegistryFileProcesses tests start
 * the helper executable whose path REGISTRY_STORE_HELPER names. They write from other processes,
 * race two writers and kill one mid-write, and a fresh store reads the file after each step.
 */
#include "core/settings/registry_store.h"
#include "support/test_environment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral("Software\\Orvane\\Tessaly");

QString text(const std::optional<RegistryValue> &value)
{
    return value && std::holds_alternative<QString>(*value) ? std::get<QString>(*value) : QStringLiteral("<none>");
}

enum class StoreKind { InMemory, File };

class RegistryStoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // Each run builds a new store. The file store points into a "config" subfolder of the test's
    // own folder.
    void SetUp() override
    {
        if (GetParam() == StoreKind::InMemory)
            store = std::make_unique<InMemoryRegistryStore>();
        else
            store = std::make_unique<FileRegistryStore>(folder.path(QStringLiteral("config/registry.conf")));
    }

    // `folder` is declared before `store`, so members are destroyed in reverse order and the store
    // goes before its folder.
    TestFolder folder;
    std::unique_ptr<RegistryStore> store;
};

// Keys and value names match whatever their case, and leading, trailing or doubled backslashes are
// ignored. The second write therefore updates the same value. Listing keeps the first write's
// spelling, "Options" and "EditorPath".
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

// Value names may hold backslashes, quotes, brackets, semicolons, a leading space, a line break,
// or be empty.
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
    // "number:5" written as text must come back as text and not as the number 5. A lone surrogate
    // must also survive the round trip.
    const QString texts[] = {QStringLiteral("number:5"), QStringLiteral("tab\there\r\n\\ \""),
                             QString(QChar(0xD800)) + QStringLiteral("x") /* lone surrogate */};
    for (const QString &text : texts)
        ASSERT_TRUE(store->setValue(kProgram, text, text));
    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("min"), qint32(-2147483647 - 1)));
    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("max"), qint32(2147483647)));

    const auto stored = store->values(key);
    ASSERT_TRUE(stored);
    // values() returns the names in the order they were first written, so the loop can compare by
    // index.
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

// replaceKey removes every value and subkey of the key and then writes only the given values.
TEST_P(RegistryStoreTest, DeleteAndReplaceTakeSubkeysAlong)
{
    ASSERT_TRUE(store->setValue(kProgram + QStringLiteral("\\History Lists\\Open"), QStringLiteral("Item3"),
                                QStringLiteral("x")));
    ASSERT_TRUE(store->setValue(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("kept?"), qint32(1)));
    ASSERT_TRUE(store->createKey(kProgram + QStringLiteral("\\History Lists\\Open\\Deeper")));
    // createKey on a key that already exists reports success. The lower-case path matches the
    // existing key.
    EXPECT_TRUE(store->createKey(kProgram + QStringLiteral("\\history lists"))); // exists already

    ASSERT_TRUE(
        store->replaceKey(kProgram + QStringLiteral("\\History Lists"), {{QStringLiteral("Count"), qint32(0)}}));
    EXPECT_FALSE(store->keyExists(kProgram + QStringLiteral("\\History Lists\\Open")));
    EXPECT_EQ(store->value(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("Count")),
              RegistryValue(qint32(0)));
    EXPECT_FALSE(store->value(kProgram + QStringLiteral("\\History Lists"), QStringLiteral("kept?")));

    // deleteKey removes a key with its subkeys, matching case-insensitively. It returns false for
    // a missing key and for the empty path, and the root stays.
    EXPECT_TRUE(store->deleteKey(kProgram + QStringLiteral("\\HISTORY LISTS")));
    EXPECT_FALSE(store->keyExists(kProgram + QStringLiteral("\\History Lists")));
    EXPECT_FALSE(store->deleteKey(kProgram + QStringLiteral("\\History Lists")));
    EXPECT_FALSE(store->deleteKey(QString()));
    EXPECT_TRUE(store->keyExists(kProgram));

    ASSERT_TRUE(store->setValue(kProgram, QStringLiteral("Version"), QStringLiteral("1")));
    EXPECT_TRUE(store->deleteValue(kProgram, QStringLiteral("VERSION")));
    EXPECT_FALSE(store->value(kProgram, QStringLiteral("Version")));
    // Deleting from a key that does not exist reports false.
    EXPECT_FALSE(store->deleteValue(kProgram + QStringLiteral("\\nothing\\here"), QStringLiteral("x")));
    EXPECT_FALSE(store->setValue(QStringLiteral("\\"), QStringLiteral("x"), qint32(1))); // the root holds no values
    // Key names are written between brackets; a line break in one is refused.
    EXPECT_FALSE(store->setValue(kProgram + QStringLiteral("\\bad\nkey"), QStringLiteral("x"), qint32(1)));
}

// The name function labels each instance File or InMemory in the test output.
INSTANTIATE_TEST_SUITE_P(Stores, RegistryStoreTest, ::testing::Values(StoreKind::InMemory, StoreKind::File),
                         [](const auto &info) { return info.param == StoreKind::File ? "File" : "InMemory"; });

// Each key is a section headed by its full path in brackets, with a blank line before the header.
// Values follow as "name"=value, with texts quoted and numbers written as number:N. Quotes and
// backslashes inside a name get a backslash before them. endsWith is used because the file begins
// with a header comment.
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

// parseRegistry drops each line it cannot read and keeps the rest. Dropped here are a value before
// any section, a missing closing quote, a number with trailing text, a number outside the qint32
// range, an unknown escape, bare text and a comment. CRLF endings are accepted. "[software\a]"
// joins the existing key A, so A ends with only "good" and "n".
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
    // The header in other case created no second child.
    EXPECT_EQ(root.child(QStringLiteral("Software"))->childNames(), QStringList{QStringLiteral("A")});
}

// A folder in the file's place makes writes fail and reads come back empty, without crashing.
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
    // Runs the helper, waits up to 60 seconds, and returns its exit code, or -1 on a timeout.
    // Standard output is captured only when the caller asks for it.
    QProcess process;
    process.start(QStringLiteral(REGISTRY_STORE_HELPER), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitCode();
}

// Each side writes what the other reads, so the file on disk is the only way the value can pass.
// The helper prints a number with its "number:" prefix.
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
    // A fresh store reads the file as it stands now, with nothing carried over from a writer.
    FileRegistryStore store(file);
    const auto values = store.values(kProgram + QStringLiteral("\\Test\\Snapshot"));
    ASSERT_TRUE(values);
    // The helper writes all 200 values in one replaceKey with the same text. One value differing
    // from the first would show a half-finished write or two writes mixed.
    ASSERT_EQ(values->size(), 200);
    for (const RegistryKey::NamedValue &entry : *values)
        ASSERT_EQ(entry.value, values->at(0).value);
}

// Each helper runs 40 rounds, each round replacing the snapshot and then setting its own counter.
// Both counters ending at 40 means neither writer's read-modify-write overwrote the other's
// update. Exit code 0 means no write ran out of its 20 retries.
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
    // Count 0 makes the helper write until it is killed. The helper waits up to 2 seconds for the
    // file to appear and then a delay growing by 37 ms per attempt: 20, 57, 94, 131 and 168 ms.
    // The kills therefore land at different points of a write.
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
    // The dead writer's lock does not block the next one: a lock whose process is gone is
    // stale at once; one killed before it held its process id is stale once it is old, which
    // the backdating stands for.
    const QString lockName = file + QStringLiteral(".lock");
    // The lock file exists only if a writer died while holding it.
    if (QFile::exists(lockName)) {
        QFile lock(lockName);
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFileDevice::FileModificationTime));
    }
    FileRegistryStore store(file);
    // This write can succeed only by taking over the lock the dead writer left. The snapshot must
    // still be whole afterwards.
    EXPECT_TRUE(store.setValue(kProgram, QStringLiteral("Version"), QStringLiteral("after")));
    expectWholeSnapshot(file);
}

} // namespace

namespace {

// A store whose problems are collected.
struct ToldStore {
    // The handler captures `this`, so messages go to the `told` of the object that installed it.
    explicit ToldStore(const QString &fileName) : store(fileName)
    {
        store.setProblemHandler([this](const QString &text) { told.append(text); });
    }
    FileRegistryStore store;
    QStringList told;
};

// Builds a key path `depth` levels deep, for example deepKey(3) gives "k\k\k".
QString deepKey(int depth)
{
    QStringList segments;
    for (int i = 0; i < depth; ++i)
        segments.append(QStringLiteral("k"));
    return segments.join(u'\\');
}

} // namespace

// A key nested too deep or a file too large is refused with one message, and the file is
// never written over: it may be the user's only copy of the settings.
TEST(RegistryFile, ARefusedFileIsNamedOnceAndNeverOverwritten)
{
    // Each case reads once and writes twice, yet exactly one message must appear. The message must
    // name both the file and the reason. The file's bytes must not change.
    struct Case {
        const char *name;
        QByteArray content;
        qint64 size; // the file grown to this size, sparse
        QString reason;
    };
    // A single section one level deeper than kMaxKeyDepth, holding one value.
    const QByteArray deep = "[" + deepKey(kMaxKeyDepth + 1).toUtf8() + "]\n\"v\"=\"x\"\n";
    const Case cases[] = {
        {"deep key of the report", TestFolder::read(fixturePath(QStringLiteral("integrity/deep-key-registry.conf"))), 0,
         QStringLiteral("nested more than 64 levels")},
        {"one level too deep", deep, 0, QStringLiteral("nested more than 64 levels")},
        {"too large", "[A]\n\"v\"=\"x\"\n", 16 * 1024 * 1024 + 1, QStringLiteral("larger than 16777216 bytes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const QString file = folder.write(QStringLiteral("registry.conf"), c.content);
        if (c.size > 0) {
            ASSERT_TRUE(QFile(file).resize(c.size));
        }
        const QByteArray before = TestFolder::read(file);
        ToldStore told(file);
        EXPECT_FALSE(
            told.store.value(kProgram + QStringLiteral("\\Options"), QStringLiteral("DefaultAuthorEmailAddress")));
        EXPECT_FALSE(told.store.setValue(kProgram, QStringLiteral("Version"), QStringLiteral("1")));
        EXPECT_FALSE(told.store.setValue(kProgram, QStringLiteral("Version"), QStringLiteral("2")));
        EXPECT_EQ(TestFolder::read(file), before);
        // Messages are joined with "|" so that every extra message shows when the count is wrong.
        ASSERT_EQ(told.told.size(), 1) << told.told.join(u'|').toStdString();
        EXPECT_TRUE(told.told[0].contains(file)) << told.told[0].toStdString();
        EXPECT_TRUE(told.told[0].contains(c.reason)) << told.told[0].toStdString();
    }

    // As deep as allowed is fine, and a deeper key is not written in the first place.
    TestFolder folder;
    ToldStore told(folder.path(QStringLiteral("registry.conf")));
    EXPECT_TRUE(told.store.setValue(deepKey(kMaxKeyDepth), QStringLiteral("v"), QStringLiteral("x")));
    // The over-deep key is refused before any file is read or written. `told` stays empty, so this
    // refusal gives no message.
    EXPECT_FALSE(told.store.setValue(deepKey(kMaxKeyDepth + 1), QStringLiteral("v"), QStringLiteral("x")));
    EXPECT_EQ(told.store.value(deepKey(kMaxKeyDepth), QStringLiteral("v")), RegistryValue(QStringLiteral("x")));
    EXPECT_TRUE(told.told.isEmpty());
}

// A rewrite keeps comment and unreadable lines where they stood, reads a Windows file as
// such, and writes each key once: writing again gives the same bytes.
TEST(RegistryFile, ARewriteKeepsEveryLineAndEachKeyOnce)
{
    TestFolder folder;
    // The lone byte 0xE9 is not valid UTF-8, and it comes back as a two-byte UTF-8 sequence. CRLF
    // endings come back as LF. The new value goes after A's last line, ahead of the next section.
    // The orphan line, the garbage line, both comments and the empty Deeper\Still section all stay
    // where they stood.
    const QString file = folder.write(QStringLiteral("registry.conf"), "; my notes\n"
                                                                       "\"orphan\"=\"before any key\"\n"
                                                                       "[Software\\A]\n"
                                                                       "; about A\n"
                                                                       "\"good\"=\"caf\xE9\"\n"
                                                                       "garbage line\n"
                                                                       "\"n\"=number:1\n"
                                                                       "[Software\\A\\Deeper\\Still]\n"
                                                                       "[Software\\B]\r\n"
                                                                       "\"x\"=\"y\"\r\n");
    ToldStore told(file);
    ASSERT_TRUE(told.store.setValue(QStringLiteral("Software\\A"), QStringLiteral("added"), qint32(5)));
    const QByteArray written = TestFolder::read(file);
    EXPECT_TRUE(written.endsWith("\n; my notes\n"
                                 "\"orphan\"=\"before any key\"\n"
                                 "\n[Software\\A]\n"
                                 "; about A\n"
                                 "\"good\"=\"caf\xC3\xA9\"\n"
                                 "garbage line\n"
                                 "\"n\"=number:1\n"
                                 "\"added\"=number:5\n"
                                 "\n[Software\\A\\Deeper\\Still]\n"
                                 "\n[Software\\B]\n"
                                 "\"x\"=\"y\"\n"))
        << written.toStdString();
    // The header comment is written once and not added again on each rewrite.
    EXPECT_EQ(written.count("; Tessaly settings."), 1);
    // Writing the same value again must produce identical bytes.
    ASSERT_TRUE(told.store.setValue(QStringLiteral("Software\\A"), QStringLiteral("added"), qint32(5)));
    EXPECT_EQ(TestFolder::read(file), written);
    EXPECT_TRUE(told.told.isEmpty());
}

// A lock in the way: the write fails at once and says why, once; a lock left by a process
// that is gone is taken over.
TEST(RegistryFile, ALockInTheWayFailsAndSaysWhyAndAStaleOneIsTakenOver)
{
    TestFolder folder;
    // A folder where the lock file belongs cannot be locked or removed.
    const QString file = folder.write(QStringLiteral("registry.conf"), "[A]\n\"v\"=\"old\"\n");
    ASSERT_TRUE(QDir().mkpath(file + QStringLiteral(".lock")));
    ToldStore told(file);
    EXPECT_FALSE(told.store.setValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("new")));
    EXPECT_FALSE(told.store.setValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("newer")));
    // Two failed writes give one message.
    ASSERT_EQ(told.told.size(), 1);
    EXPECT_EQ(told.told[0], QStringLiteral("The settings could not be saved to \"%1\": a folder is in the place of "
                                           "its lock file \"%1.lock\".")
                                .arg(file));
    // The file still holds "old", so neither write reached it.
    EXPECT_EQ(told.store.value(QStringLiteral("A"), QStringLiteral("v")), RegistryValue(QStringLiteral("old")));

    ASSERT_TRUE(QDir(file + QStringLiteral(".lock")).removeRecursively());
    // The child takes the lock and leaves through _exit, which runs no destructors. QLockFile's
    // destructor therefore never removes the lock file, and the file is left holding the id of a
    // process that no longer exists.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(file + QStringLiteral(".lock"));
        ::_exit(lock.tryLock(0) ? 0 : 1); // gone without unlocking
    }
    int status = 0;
    // waitpid reaps the child, so its process id is gone before the store tries the lock.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".lock")));
    EXPECT_TRUE(told.store.setValue(QStringLiteral("A"), QStringLiteral("v"), QStringLiteral("new")));
    // A successful write adds no message, so the count stays at the one from the blocked writes.
    EXPECT_EQ(told.told.size(), 1);
}
