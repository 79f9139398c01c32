/*
 * Folds a dataset file into a repository file through pugixml trees. Both files are parsed whole.
 * The repository header is created from the dataset's or has its dates moved forward. Each dataset
 * fingerprint is then copied into the repository or refreshed there, gaining a reference that
 * records the dataset's header. Where the repository holds a strictly newer copy with different OS
 * or device texts, the dataset fingerprint may take them back with the user's leave. The dataset
 * file is then rewritten after the repository. Other entry points list a repository's names and
 * paste one fingerprint's shared texts into a document.
 */
#include "core/model/repository.h"

#include "core/model/category.h"
#include "core/model/fingerprint.h"
#include "core/model/fingerprint_document.h"
#include "core/platform/clock.h"
#include "core/platform/file_replace.h"
#include "core/platform/progress.h"
#include "core/platform/user_prompts.h"
#include "core/text/program_dates.h"
#include "core/text/xml_text.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("UpdateRepositoryFromXMLFile", text);
}

// The root element name of a repository file.
constexpr const char *kRepositoryKey = "REPOSITORY";
constexpr const char *kReferences = "references";
constexpr const char *kReference = "reference";

// The OS and device texts that the repository hands back to datasets.
constexpr std::array<FingerprintField, 7> kSharedFields{
    FingerprintField::OSName,     FingerprintField::OSClass,      FingerprintField::OSVendor,  FingerprintField::OSURL,
    FingerprintField::DeviceType, FingerprintField::DeviceVendor, FingerprintField::DeviceURL,
};

// The attribute name of a field, looked up by the field's index in kFingerprintColumns.
const char *attributeOf(FingerprintField field)
{
    return kFingerprintColumns[std::size_t(field)].attribute;
}

// Dates compare as text without regard to case; empty is older than any date.
bool isNewer(const char *a, const char *b)
{
    // Strictly greater, so equal dates are not newer; any non-empty text sorts after the empty
    // text, which makes empty the oldest.
    return QString::fromUtf8(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) > 0;
}

void setAttribute(pugi::xml_node node, const char *name, const char *value)
{
    // An existing attribute is overwritten rather than appended again, so folding the same dataset
    // twice does not duplicate attributes.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        attribute = node.append_attribute(name);
    // The values come straight from a file's parse: what XML 1.0 forbids is mended here.
    if (hasXmlForbiddenCharacter(value))
        attribute.set_value(replaceXmlForbiddenCharacters(std::string_view(value)).c_str());
    else
        attribute.set_value(value);
}

pugi::xml_node childOf(pugi::xml_node parent, const char *name)
{
    // The first child of that name, created when there is none.
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

// Declarations and comments are kept in the tree so a file written back still holds them.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments;

bool parseFile(const QString &fileName, pugi::xml_document &xml, const Services &services)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        services.prompts->error(tr("Can't open the file \"%1\".\r%2").arg(fileName, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.constData(), std::size_t(bytes.size()), kParseOptions);
    if (!parsed) {
        // parsed.offset is the byte at which the parse stopped.
        services.prompts->error(tr("Can't read \"%1\".\r%2 at byte %3.")
                                    .arg(fileName, QString::fromUtf8(parsed.description()))
                                    .arg(parsed.offset));
        return false;
    }
    return true;
}

// The tree as the XML library writes it, four blanks per level, replacing the file atomically.
bool writeFile(const pugi::xml_document &xml, const QString &fileName, const Services &services)
{
    struct Writer final : pugi::xml_writer {
        QByteArray bytes;
        void write(const void *data, size_t size) override
        {
            bytes.append(static_cast<const char *>(data), qsizetype(size));
        }
    } writer;
    // The bytes are gathered whole, then written with no backup, unlike a document save.
    xml.save(writer, "    ", pugi::format_default, pugi::encoding_utf8);
    QString error;
    if (replaceFile(fileName, writer.bytes, Backup::None, &error))
        return true;
    services.prompts->error(fileWriteErrorMessage(fileName, error));
    return false;
}

// The fingerprints of the repository by name; the first in document order wins, as a look-up
// over the children would find it. Built once per update so a fold stays linear.
class NameIndex {
public:
    // Elements without a name attribute are left out, and emplace ignores a later element with a
    // name already seen.
    explicit NameIndex(pugi::xml_node fingerprints)
    {
        for (pugi::xml_node node : fingerprints.children()) {
            const pugi::xml_attribute name = node.attribute("name");
            if (name)
                nodes_.emplace(name.value(), node); // keeps the first
        }
    }
    pugi::xml_node find(const char *name) const
    {
        const auto it = nodes_.find(name);
        return it == nodes_.end() ? pugi::xml_node() : it->second;
    }
    // Called only after find came back empty, so this emplace inserts.
    void add(const char *name, pugi::xml_node node) { nodes_.emplace(name, node); }

private:
    std::unordered_map<std::string, pugi::xml_node> nodes_;
};

// Folds one dataset's fingerprints into the repository's fingerprints element. It keeps the name
// index current as copies are added, counts the dataset fingerprints that took repository texts,
// and remembers a to-all answer so the user is not asked again after it.
class Fold {
public:
    Fold(pugi::xml_node datasetRoot, pugi::xml_node repositoryFingerprints, bool updateFile, const Services &services)
        : dataset_(datasetRoot), fingerprints_(repositoryFingerprints), index_(repositoryFingerprints),
          updateFile_(updateFile), services_(services), today_(isoDate(services.clock->today()).toUtf8())
    {
    }

    // Every element at any depth, in document order, without recursion.
    void walk()
    {
        // A pre-order walk: go down to the first child when there is one; otherwise climb until a
        // node has a next sibling, stopping at the dataset root, and step to that sibling. After
        // the last node of the last fingerprint the climb reaches the root and the walk ends.
        // Fingerprint elements are folded at any depth, and their own children are walked too.
        pugi::xml_node node = dataset_.first_child();
        while (node) {
            if (node.type() == pugi::node_element && std::strcmp(node.name(), kFingerprintElement) == 0)
                fold(node);
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && !node.next_sibling() && node != dataset_)
                node = node.parent();
            node = (node && node != dataset_) ? node.next_sibling() : pugi::xml_node();
        }
    }

    int updated() const { return updated_; }

private:
    void fold(pugi::xml_node source)
    {
        const char *name = source.attribute("name").value();
        const char *lastUpdated = attributeOf(FingerprintField::LastUpdated);
        pugi::xml_node copy = index_.find(name);
        // The repository copy is strictly newer, so the dataset may take texts from it; otherwise,
        // with no copy or a dataset as new or newer, the dataset overwrites the copy.
        if (copy && isNewer(copy.attribute(lastUpdated).value(), source.attribute(lastUpdated).value())) {
            // The checks run in order, so the user is asked only when updating is on and the
            // shared texts really differ.
            if (updateFile_ && differs(copy, source) && ask(name)) {
                for (FingerprintField field : kSharedFields)
                    setAttribute(source, attributeOf(field), copy.attribute(attributeOf(field)).value());
                // The dataset fingerprint is stamped with today; the reference below reads the
                // date after this, so it records today too.
                setAttribute(source, lastUpdated, today_.constData());
                ++updated_;
            }
        } else {
            // A new copy goes into the index at once, so a later dataset fingerprint of the same
            // name finds it.
            if (!copy) {
                copy = fingerprints_.append_child(kFingerprintElement);
                index_.add(name, copy);
            }
            for (int i = 0; i < kFingerprintFieldCount; ++i) {
                const auto field = FingerprintField(i);
                const char *attribute = attributeOf(field);
                // Comments and author are emptied in the repository copy; every other field takes
                // the dataset's value.
                const bool emptied = field == FingerprintField::Comments || field == FingerprintField::Author;
                setAttribute(copy, attribute, emptied ? "" : source.attribute(attribute).value());
            }
        }
        // Runs in both cases, so every folded fingerprint records this dataset, even one whose
        // repository copy was kept.
        refreshReference(copy, source.attribute(lastUpdated).value());
    }

    static bool differs(pugi::xml_node a, pugi::xml_node b)
    {
        // strcmp compares bytes, so a change of case alone counts as a difference.
        return std::any_of(kSharedFields.begin(), kSharedFields.end(), [&](FingerprintField field) {
            return std::strcmp(a.attribute(attributeOf(field)).value(), b.attribute(attributeOf(field)).value()) != 0;
        });
    }

    bool ask(const char *name)
    {
        if (remembered_ == UserPrompts::Answer::NoToAll)
            return false;
        if (remembered_ == UserPrompts::Answer::YesToAll)
            return true;
        const UserPrompts::Answer answer = services_.prompts->confirmAll(
            tr("Do you want to update the \"%1\" fingerprint from repository?").arg(QString::fromUtf8(name)));
        // Only the to-all answers are remembered; a plain Yes or No is asked again for the next
        // fingerprint.
        if (answer == UserPrompts::Answer::NoToAll || answer == UserPrompts::Answer::YesToAll)
            remembered_ = answer;
        return answer == UserPrompts::Answer::Yes || answer == UserPrompts::Answer::YesToAll;
    }

    void refreshReference(pugi::xml_node copy, const char *fingerprintLastUpdated)
    {
        pugi::xml_node references = childOf(copy, kReferences);
        // The reference is found by the dataset root's element name, so there is one reference per
        // category key, and folding another dataset of the same category rewrites it.
        pugi::xml_node reference = references.find_child_by_attribute(kReference, "dataset", dataset_.name());
        if (!reference)
            reference = references.append_child(kReference);
        setAttribute(reference, "dataset", dataset_.name());
        // The reference carries the dataset's header attributes and the fingerprint's date as the
        // dataset has it.
        for (const HeaderAttribute &attribute : headerAttributes())
            setAttribute(reference, attribute.name, dataset_.attribute(attribute.name).value());
        setAttribute(reference, "fingerprint_last_updated", fingerprintLastUpdated);
    }

    pugi::xml_node dataset_;
    pugi::xml_node fingerprints_;
    NameIndex index_;
    const bool updateFile_;
    const Services &services_;
    // Holds the UTF-8 bytes of today's date whose pointer setAttribute receives.
    const QByteArray today_;
    // Empty until the user gives a to-all answer.
    std::optional<UserPrompts::Answer> remembered_;
    int updated_ = 0;
};

// A new repository takes the first dataset's header; later ones move its dates forward.
void updateRepositoryHeader(pugi::xml_document &repository, pugi::xml_node datasetRoot)
{
    // A repository without a root element gets one. A declaration is added only when the tree is
    // entirely empty, as when the repository file did not exist, and the new root takes every
    // header attribute of the dataset.
    pugi::xml_node root = repository.document_element();
    if (!root) {
        if (!repository.first_child()) {
            pugi::xml_node declaration = repository.append_child(pugi::node_declaration);
            declaration.append_attribute("version") = "1.0";
            declaration.append_attribute("encoding") = "UTF-8";
        }
        root = repository.append_child(kRepositoryKey);
        for (const HeaderAttribute &attribute : headerAttributes())
            setAttribute(root, attribute.name, datasetRoot.attribute(attribute.name).value());
        return;
    }
    // Otherwise only the three edit fields move, and only when the dataset's last_updated is
    // strictly newer.
    if (isNewer(datasetRoot.attribute("last_updated").value(), root.attribute("last_updated").value())) {
        for (const char *name : {"last_updated", "last_edited_by", "last_edited_with"})
            setAttribute(root, name, datasetRoot.attribute(name).value());
    }
}

} // namespace

RepositoryFold updateRepositoryFromXmlFile(const QString &fileName, const QString &repositoryFileName, bool updateFile,
                                           const Services &services)
{
    RepositoryFold result;
    if (!QFileInfo(fileName).isFile())
        return result;
    if (services.progress)
        services.progress->setStatusText(tr("Updating repository"));

    pugi::xml_document dataset;
    pugi::xml_document repository;
    // Set before the parses, so every early return below reports failure, after its message has
    // been shown.
    result.status = RepositoryFold::Status::Failed;
    if (!parseFile(fileName, dataset, services))
        return result;
    // A repository that does not exist yet stays an empty tree and is built by
    // updateRepositoryHeader.
    if (QFileInfo::exists(repositoryFileName) && !parseFile(repositoryFileName, repository, services))
        return result;

    // Only the fourteen datasets fold in: never a repository, nor a fragment without a header.
    const pugi::xml_node datasetRoot = dataset.document_element();
    const auto category = categoryFromKey(std::string_view(datasetRoot.name()));
    // No message here: a file that is not a dataset is simply not folded.
    if (!category || *category == Category::REPOSITORY) {
        result.status = RepositoryFold::Status::Skipped;
        return result;
    }
    // An existing file whose root is not a repository is refused before either tree is changed.
    if (repository.document_element() && std::strcmp(repository.document_element().name(), kRepositoryKey) != 0) {
        services.prompts->error(tr("\"%1\" is not a repository file.").arg(repositoryFileName));
        return result;
    }

    updateRepositoryHeader(repository, datasetRoot);
    // childOf creates the fingerprints element in a new repository.
    Fold fold(datasetRoot, childOf(repository.document_element(), kFingerprintsElement), updateFile, services);
    fold.walk();
    result.updatedFingerprints = fold.updated();
    // The repository is written before the dataset; if that write fails the dataset file is left
    // alone, though the count of updated fingerprints is still returned.
    if (!writeFile(repository, repositoryFileName, services))
        return result;
    // The dataset is rewritten only when some fingerprint took repository texts. Its header then
    // takes the repository's three edit fields, which updateRepositoryHeader has left at the newer
    // of the two.
    if (fold.updated() > 0) {
        const pugi::xml_node repositoryRoot = repository.document_element();
        for (const char *name : {"last_updated", "last_edited_by", "last_edited_with"})
            setAttribute(datasetRoot, name, repositoryRoot.attribute(name).value());
        // This rewrite uses the XML library's layout, not the document writer's.
        if (!writeFile(dataset, fileName, services))
            return result;
    }
    result.status = RepositoryFold::Status::Folded;
    return result;
}

QStringList repositoryFingerprintNames(const QString &repositoryFileName)
{
    QStringList names;
    QFile file(repositoryFileName);
    // Any failure to open or parse gives an empty list, with no message.
    if (!file.open(QIODevice::ReadOnly))
        return names;
    const QByteArray bytes = file.readAll();
    pugi::xml_document xml;
    // Default options: comments and the declaration are not needed to list names.
    if (!xml.load_buffer(bytes.constData(), std::size_t(bytes.size())))
        return names;
    // Fingerprint elements at any depth, in document order; one without a name gives an empty
    // entry.
    for (const pugi::xpath_node &found : xml.select_nodes("//fingerprint"))
        names.append(QString::fromUtf8(found.node().attribute("name").value()));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // A stable sort under a case-insensitive collator, so names equal but for case keep their
    // order in the file.
    std::stable_sort(names.begin(), names.end(),
                     [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

bool pasteFromRepository(FingerprintDocument &document, const QString &name, const QString &repositoryFileName,
                         const QString &defaultAuthor, const Services &services)
{
    pugi::xml_document repository;
    // A missing file returns false silently; a parse error is shown by parseFile.
    if (!QFileInfo(repositoryFileName).isFile() || !parseFile(repositoryFileName, repository, services))
        return false;
    const QByteArray utf8Name = name.toUtf8();
    // Only direct children of the fingerprints element are searched, and the first of that name is
    // used.
    const pugi::xml_node copy = repository.document_element()
                                    .child(kFingerprintsElement)
                                    .find_child_by_attribute(kFingerprintElement, "name", utf8Name.constData());
    if (!copy)
        return false;

    EditScope edit(document, tr("Paste Fingerprint From Repository"));
    const QString today = isoDate(services.clock->today());
    const auto takeShared = [&copy](Fingerprint &fingerprint) {
        for (FingerprintField field : kSharedFields)
            fingerprint.setUtf8(field, copy.attribute(attributeOf(field)).value());
    };
    // Matches the exact, case-sensitive name.
    const auto row = std::find_if(document.fingerprints().begin(), document.fingerprints().end(),
                                  [&name](const Fingerprint &fingerprint) { return fingerprint.name() == name; });
    if (row != document.fingerprints().end()) {
        if (services.prompts->confirm(tr("Do you want to update the \"%1\" fingerprint from repository?").arg(name))) {
            // An existing row keeps its other fields; only the shared texts and the date change,
            // and the document is told of that one row.
            const int index = int(row - document.fingerprints().begin());
            takeShared(document.at(index));
            document.at(index).setValue(FingerprintField::LastUpdated, today);
            document.notifyFingerprintChanged(index);
        }
    } else {
        // A new fingerprint takes the name, the shared texts, the default author and today; its
        // other fields stay as a default Fingerprint has them.
        Fingerprint fingerprint;
        fingerprint.setValue(FingerprintField::Name, name);
        takeShared(fingerprint);
        fingerprint.setValue(FingerprintField::Author, defaultAuthor);
        fingerprint.setValue(FingerprintField::LastUpdated, today);
        // The reset brackets both the append and the sort, since sorting moves rows.
        document.beginReset();
        document.append(std::move(fingerprint));
        document.sortBy(FingerprintField::Name, true);
        document.endReset();
    }
    document.setModified(true);
    return true;
}
