/*
 * Implements the command-line diff and merge commands for fingerprint files, in a form that git
 * can call as its external diff and as a merge driver. Both commands read their inputs through
 * readDocument, which turns /dev/null into a null document and, for merge's base only, an empty
 * file as well. The documents then go to diffDocuments or mergeDocuments. diff prints the
 * difference text and returns diff(1)-style statuses. merge writes the ours document after merging
 * and lists conflicts on standard error. The commands are published through the
 * kVersionControlCommands table that versionControlCommands returns.
 */
#include "cli/cli.h"
#include "cli/document_input.h"
#include "cli/stderr_prompts.h"
#include "core/model/document_diff.h"
#include "core/model/document_merge.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_writer.h"
#include "core/platform/file_replace.h"

#include <QFileInfo>

#include <memory>

namespace {

// The diff's exit status besides ExitOk: as diff(1), 1 for "differs", 2 for trouble.
constexpr int kDiffers = 1;
constexpr int kTrouble = 2;

// What git passes for a file that is absent on one side.
constexpr QLatin1StringView kNullDevice("/dev/null");

// What may stand for a file that is absent: git passes /dev/null for a file missing on one
// side of a diff, and an empty file as the base of a file both sides added.
enum class Absent { NotAllowed, NullDevice, NullDeviceOrEmpty };

// Reads input into *document; leaves it null for an absent file.
bool readDocument(const QString &input, Absent absent, CliContext &context, UserPrompts &prompts,
                  std::unique_ptr<FingerprintDocument> *document)
{
    // The reset comes first, so that on a failed read or an absent file the caller always finds a
    // null pointer.
    document->reset();
    const QFileInfo file(input);
    // The /dev/null test compares the path text exactly. The empty-file test applies only to
    // NullDeviceOrEmpty and only to a regular file of size 0, so an empty merge base counts as
    // "did not exist" while an empty OURS is still opened.
    if ((absent != Absent::NotAllowed && input == kNullDevice) ||
        (absent == Absent::NullDeviceOrEmpty && file.isFile() && file.size() == 0))
        return true;
    auto read = std::make_unique<FingerprintDocument>();
    // On failure *document stays null and false is returned; both callers turn that into their
    // error status.
    if (!openInput(*read, input, context.defaultAuthor, context, prompts))
        return false;
    *document = std::move(read);
    return true;
}

// Used for the conflict names on standard error: the name passes through appendShownName as UTF-8
// and comes back as a QString.
QString shownName(const QString &name)
{
    std::string shown;
    appendShownName(shown, utf8View(name.toUtf8()));
    return QString::fromStdString(shown);
}

// OLD NEW, or git's external-diff arguments: PATH OLD-FILE OLD-HEX OLD-MODE NEW-FILE NEW-HEX
// NEW-MODE, with NEW-PATH and a similarity text added for a rename, or PATH alone for a path
// that is not merged yet.
int diff(const CliArguments &arguments, CliContext &context)
{
    const QStringList &positional = arguments.positional;
    // git passes PATH alone for a path that is not merged yet; only a notice is printed, with
    // status 0.
    if (positional.size() == 1) {
        context.out << "* Unmerged path " << positional[0] << '\n';
        return ExitOk;
    }
    // Seven arguments are git's plain external-diff call and nine its rename form. Any count other
    // than 1, 2, 7 or 9 is a usage error.
    const bool forGit = positional.size() == 7 || positional.size() == 9;
    if (positional.size() != 2 && !forGit) {
        context.err << "tessaly-cli: diff: wrong number of arguments\n"
                       "Run 'tessaly-cli help diff' for its arguments.\n";
        return ExitUsage;
    }
    StderrPrompts prompts(context.err);
    std::unique_ptr<FingerprintDocument> before;
    std::unique_ptr<FingerprintDocument> after;
    // In git's form OLD-FILE is argument 1 and NEW-FILE argument 4. Either file failing to read
    // gives status 2 before anything is printed.
    if (!readDocument(positional[forGit ? 1 : 0], Absent::NullDevice, context, prompts, &before) ||
        !readDocument(positional[forGit ? 4 : 1], Absent::NullDevice, context, prompts, &after))
        return kTrouble;

    DiffOptions options;
    options.withStamps = arguments.has("--stamps");
    // before or after may be null here, meaning that side is absent.
    const DocumentDiff difference = diffDocuments(before.get(), after.get(), options);
    if (forGit) {
        // For a rename (nine arguments) argument 7 is NEW-PATH. Otherwise both sides show PATH,
        // for example "diff --tessaly a/x.fp b/x.fp".
        const QString &newPath = positional.size() == 9 ? positional[7] : positional[0];
        context.out << "diff --tessaly a/" << positional[0] << " b/" << newPath << '\n';
    }
    context.out << QString::fromStdString(diffText(difference));
    // git takes any other status of an external diff for a failure.
    return (forGit || difference.isEmpty()) ? ExitOk : kDiffers;
}

int merge(const CliArguments &arguments, CliContext &context)
{
    const QStringList &positional = arguments.positional;
    // The output defaults to OURS (argument 1) and is made absolute before any input is read.
    const QString output = QFileInfo(arguments.option("-o", positional[1])).absoluteFilePath();
    StderrPrompts prompts(context.err);
    std::unique_ptr<FingerprintDocument> base;
    std::unique_ptr<FingerprintDocument> ours;
    std::unique_ptr<FingerprintDocument> theirs;
    // Only the base may be absent. OURS and THEIRS use NotAllowed, so both are non-null when they
    // are dereferenced for mergeDocuments.
    if (!readDocument(positional[0], Absent::NullDeviceOrEmpty, context, prompts, &base) ||
        !readDocument(positional[1], Absent::NotAllowed, context, prompts, &ours) ||
        !readDocument(positional[2], Absent::NotAllowed, context, prompts, &theirs))
        return ExitUsage;

    const MergeResult result = mergeDocuments(*ours, base.get(), *theirs);
    // A stopped merge writes nothing and returns status 2, like a read failure.
    if (result.stopped) {
        context.err << "tessaly-cli: merge: " << result.stopReason << "; nothing written\n";
        return ExitUsage;
    }
    const DocumentHeader &header = ours->header();
    // The header's own last_updated and last_edited_by are passed to the writer, so the written
    // file carries the merged header's stamps.
    const QByteArray bytes = fingerprintFileBytes(*ours, header.lastUpdated, SaveSettings{header.lastEditedBy});
    QString error;
    // No backup: beside a file under version control it would only be clutter.
    if (!replaceFile(output, bytes, Backup::None, &error)) {
        // The message combines the output path with the reason replaceFile reported.
        prompts.error(fileWriteErrorMessage(output, error));
        return ExitUsage;
    }
    // Conflicts are listed only after the file has been written, so a listed conflict always
    // refers to a written OUT.
    for (const MergeConflict &conflict : result.conflicts)
        context.err << "conflict: " << shownName(conflict.name) << ": " << conflict.reason << '\n';
    // Conflicts still leave a written file, but the status is ExitFailed, which git treats as an
    // unresolved merge.
    return result.conflicts.empty() ? ExitOk : ExitFailed;
}

// Each entry holds the name, usage, summary and help text, then the handler. diff's own code
// checks which of the argument counts 1, 2, 7 and 9 it accepts.
const CliCommand kVersionControlCommands[] = {
    {"diff", "OLD NEW [--stamps]", "show how two fingerprint files differ, fingerprint by fingerprint",
     "Opens OLD and NEW as 'resave' does and compares them by fingerprint name (exact,\n"
     "case-sensitive). Prints the header attributes that differ, one line each:\n"
     "  @ ATTRIBUTE: \"old\" -> \"new\"\n"
     "(the stamps last_updated, last_edited_by and last_edited_with only with --stamps),\n"
     "then, in the order the editor sorts the list, '+ NAME' for a fingerprint only in NEW,\n"
     "'- NAME' for one only in OLD and '~ NAME' for one that differs, followed by its\n"
     "differences indented by four spaces: 'FIELD: \"old\" -> \"new\"' (FIELD is the column\n"
     "caption of the fingerprint list), '+ TEST' and '- TEST' (the test's attributes as they\n"
     "are written in the file) and 'tests reordered'. A double quote inside a value is\n"
     "doubled; /dev/null stands for an absent file. Exit status 0 when nothing differs, 1 when\n"
     "something does, 2 when a file cannot be read.\n"
     "As git's external diff it takes git's seven arguments (PATH OLD-FILE OLD-HEX OLD-MODE\n"
     "NEW-FILE NEW-HEX NEW-MODE), prints 'diff --tessaly a/PATH b/PATH' first and exits 0.\n",
     1, 9, "", diff, "--stamps"},
    {"merge", "BASE OURS THEIRS [-o OUT]", "merge two changed versions of a fingerprint file",
     "Merges what changed from BASE to OURS and from BASE to THEIRS, fingerprint by\n"
     "fingerprint (by name), and writes the result to OUT (default: OURS, as git's merge\n"
     "driver 'tessaly-cli merge %O %A %B' needs) in the editor's layout with OURS's comment\n"
     "lines, replaced atomically without backup. A fingerprint changed, added or deleted on\n"
     "one side takes that side; changed on both, its fields are merged one by one and its\n"
     "tests as sets. A field changed differently on both sides, or a fingerprint deleted on\n"
     "one side and changed on the other, is a conflict: OUT keeps OURS's version under its\n"
     "name and THEIRS's under the name followed by ' (theirs)', and each is listed on\n"
     "standard error as 'conflict: NAME: REASON'. The header takes the later last_updated.\n"
     "An empty BASE or /dev/null stands for a file that did not exist.\n"
     "Exit status 0 merged, 1 merged with conflicts, 2 nothing written: an input cannot be\n"
     "read, the categories differ, or OUT cannot be written.\n",
     3, 3, "-o", merge},
};

} // namespace

// The span views the static table, so it stays valid for the whole program run.
std::span<const CliCommand> versionControlCommands()
{
    return kVersionControlCommands;
}
