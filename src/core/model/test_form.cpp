/*
 * Describes each category's test dialog as constant tables, and turns a test's fields into the
 * dialog's values and back. For each category a TestForm holds its controls in display order
 * (kind, field, range, drop-down entries, defaults), the checks run on the entered values and the
 * fields searched; kForms holds these forms in Category order and testFormOf indexes it. Values
 * travel as a QStringList with one entry per control, at that control's index. loadedControlValues
 * and defaultControlValues build the list, loadProblem and validateTestValues report its first bad
 * entry, and storeControlValues writes it back into the TestData. Checks name their controls, and
 * checkedControlsOf turns those names into indices once per category.
 */
#include "core/model/test_form.h"

#include "core/model/fingerprint_writer.h"
#include "core/model/test_data.h"
#include "core/text/program_dates.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using F = TestField;
using K = ControlKind;

constexpr std::array<const char *, 2> kMatchTypes{"exact", "partial"};
// SSL offers only "exact", so an SSL test stored with "partial" loads with an empty match type,
// because loadedControlValues blanks any drop-down value that is not listed.
constexpr std::array<const char *, 1> kSslMatchTypes{"exact"};
// "Any" comes last so the specific message types are listed first in the drop-down.
constexpr std::array kDhcpMessageTypes{"Discover", "Offer",   "Request", "Decline", "ACK",
                                       "NAK",      "Release", "Inform",  "Any"};
constexpr std::array kDhcpv6MessageTypes{
    "Solicit",     "Advertise",           "Request", "Confirm", "Renew", "Rebind", "Reply", "Release", "Decline",
    "Reconfigure", "Information-Request", "Any"};
// These fill only the part of the NTP field before its semicolon; the signature edit holds the
// rest.
constexpr std::array kNtpModes{"active", "passive", "client", "server"};
// Every dataset key: the repository itself writes references of all of them.
constexpr std::array kDatasets{"DHCP", "DHCPv6",     "DNS", "ICMP", "MAC", "NTP",       "SIPSERVER",
                               "SMB",  "SMBBROWSER", "SSH", "SSL",  "TCP", "WEBSERVER", "WEBUSERAGENT"};
// The SSL test type drop-down defaults to "ja4".
constexpr std::array kSslTestTypes{"ja3", "ja3s", "ja4", "ja4s", "ja4h", "ja4l", "ja4x", "ja4ssh"};
// The picker lists options only for the option-list field types.
constexpr std::span<const char *const> kDhcpPickerTypes{kDhcpFieldTypes.data(), 2};
// As above, this takes the first two entries of kDhcpv6FieldTypes, so reordering that array
// changes which field types get the picker.
constexpr std::span<const char *const> kDhcpv6PickerTypes{kDhcpv6FieldTypes.data(), 2};

// The 0-10 range matches isValidWeight, which kWeightCheck applies.
constexpr TestControl kWeight{.name = "WeightEdit",
                              .label = "Weight :",
                              .kind = K::SpinEdit,
                              .field = F::Weight,
                              .minimum = 0,
                              .maximum = 10,
                              .defaultValue = "5"};
// New tests default to an exact match.
constexpr TestControl kMatchType{.name = "MatchTypeComboBox",
                                 .label = "Match type :",
                                 .kind = K::DropDown,
                                 .field = F::MatchType,
                                 .entries = kMatchTypes,
                                 .defaultValue = "exact"};

// A plain text edit. Every member not named here keeps its TestControl default.
constexpr TestControl edit(const char *name, const char *label, TestField field)
{
    return TestControl{.name = name, .label = label, .kind = K::Edit, .field = field};
}
// With no defaultValue given, a new test starts with an empty drop-down.
constexpr TestControl dropDown(const char *name, const char *label, TestField field,
                               std::span<const char *const> entries, const char *defaultValue = "")
{
    return TestControl{.name = name,
                       .label = label,
                       .kind = K::DropDown,
                       .field = field,
                       .entries = entries,
                       .defaultValue = defaultValue};
}
// pickerForTypes stays empty unless passed in, as for the ICMP and TCP pickers.
constexpr TestControl pickerEdit(const char *name, const char *label, TestField field, Picker picker,
                                 std::span<const char *const> pickerForTypes = {})
{
    return TestControl{.name = name,
                       .label = label,
                       .kind = K::PickerEdit,
                       .field = field,
                       .picker = picker,
                       .pickerForTypes = pickerForTypes};
}
// The value must be empty or a date that parseProgramDate accepts, or loadProblem reports it.
constexpr TestControl datePicker(const char *name, const char *label, TestField field)
{
    return TestControl{.name = name, .label = label, .kind = K::DatePicker, .field = field};
}

// Each form looks up "WeightEdit" by name, so this check can be shared; checkedControlsOf finds
// the control's index separately in each form.
constexpr TestCheck kWeightCheck{CheckKind::Weight, "WeightEdit", "The weight value must be 0-10."};
// Only the control and message are set; the other control and the condition keep their defaults.
constexpr TestCheck nonEmpty(const char *control, const char *message)
{
    return TestCheck{CheckKind::NonEmpty, control, message};
}

// The order here is the order of the value list, so inserting a control moves every later value's
// index.
constexpr std::array kDhcpControls{
    kWeight,
    kMatchType,
    dropDown("DHCPMessageTypeComboBox", "DHCP message type :", F::DHCPMessageType, kDhcpMessageTypes),
    dropDown("DHCPFieldTypeComboBox", "DHCP field type :", F::DHCPFieldType, kDhcpFieldTypes),
    pickerEdit("DHCPFieldValueButtonedEdit", "DHCP field value :", F::DHCPFieldValue, Picker::DhcpOptions,
               kDhcpPickerTypes),
};
// The TTL check takes the field type control as its other control and "ipttl" as its condition.
// With type "ipttl" and value "1" the check fails; with any other type it passes whatever the
// value is.
constexpr std::array kDhcpChecks{
    kWeightCheck,
    nonEmpty("DHCPMessageTypeComboBox", "The DHCP message type must be non-empty."),
    nonEmpty("DHCPFieldTypeComboBox", "The DHCP field type must be non-empty."),
    nonEmpty("DHCPFieldValueButtonedEdit", "The DHCP field value must be non-empty."),
    TestCheck{CheckKind::Ttl, "DHCPFieldValueButtonedEdit", "The IP TTL value must be 2-255.", "DHCPFieldTypeComboBox",
              "ipttl"},
};
// The fields searched for a DHCP test: every field the dialog edits.
constexpr std::array kDhcpFind{F::Weight, F::MatchType, F::DHCPMessageType, F::DHCPFieldType, F::DHCPFieldValue};

constexpr std::array kDhcpv6Controls{
    kWeight,
    kMatchType,
    dropDown("DHCPv6MessageTypeComboBox", "DHCPv6 message type :", F::DHCPv6MessageType, kDhcpv6MessageTypes),
    dropDown("DHCPv6FieldTypeComboBox", "DHCPv6 field type :", F::DHCPv6FieldType, kDhcpv6FieldTypes),
    pickerEdit("DHCPv6FieldValueButtonedEdit", "DHCPv6 field value :", F::DHCPv6FieldValue, Picker::Dhcpv6Options,
               kDhcpv6PickerTypes),
};
// Unlike DHCP, DHCPv6 has no TTL check on the field value.
constexpr std::array kDhcpv6Checks{
    kWeightCheck,
    nonEmpty("DHCPv6MessageTypeComboBox", "The DHCPv6 message type must be non-empty."),
    nonEmpty("DHCPv6FieldTypeComboBox", "The DHCPv6 field type must be non-empty."),
    nonEmpty("DHCPv6FieldValueButtonedEdit", "The DHCPv6 field value must be non-empty."),
};
// As for DHCP, every edited DHCPv6 field is searched.
constexpr std::array kDhcpv6Find{F::Weight, F::MatchType, F::DHCPv6MessageType, F::DHCPv6FieldType,
                                 F::DHCPv6FieldValue};

// Type and code share a single picker kind, so either edit offers the same choices.
constexpr std::array kIcmpControls{
    kWeight,
    kMatchType,
    pickerEdit("ICMPTypeButtonedEdit", "ICMP type :", F::ICMPType, Picker::IcmpTypeAndCode),
    pickerEdit("ICMPCodeButtonedEdit", "ICMP code :", F::ICMPCode, Picker::IcmpTypeAndCode),
    edit("ICMPIDEdit", "ICMP ID :", F::ICMPID),
    edit("ICMPSeqEdit", "ICMP sequence :", F::ICMPSeq),
    edit("ICMPChecksumEdit", "ICMP checksum :", F::ICMPChecksum),
    edit("ICMPDataEdit", "ICMP data :", F::ICMPData),
    // From the fingerprint dialog a new test's TTL starts empty.
    TestControl{.name = "ICMPTTLEdit",
                .label = "IP TTL :",
                .kind = K::SpinEdit,
                .field = F::ICMPTTL,
                .minimum = 2,
                .maximum = 255,
                .defaultValue = "255",
                .defaultInFingerprintDialog = ""},
};
// ICMP data has no check and may stay empty. The TTL check has no condition, so a TTL left empty
// from the fingerprint dialog fails it ("".toInt fails) until a number from 2 to 255 is entered.
constexpr std::array kIcmpChecks{
    kWeightCheck,
    nonEmpty("ICMPTypeButtonedEdit", "The ICMP type value must be non-empty."),
    nonEmpty("ICMPCodeButtonedEdit", "The ICMP code value must be non-empty."),
    nonEmpty("ICMPIDEdit", "The ICMP ID value must be non-empty."),
    nonEmpty("ICMPSeqEdit", "The ICMP sequence value must be non-empty."),
    nonEmpty("ICMPChecksumEdit", "The ICMP checksum value must be non-empty."),
    TestCheck{CheckKind::Ttl, "ICMPTTLEdit", "The IP TTL value must be 2-255."},
};
// Data and TTL are searched even though data may be empty.
constexpr std::array kIcmpFind{F::Weight,  F::MatchType,    F::ICMPType, F::ICMPCode, F::ICMPID,
                               F::ICMPSeq, F::ICMPChecksum, F::ICMPData, F::ICMPTTL};

// A MAC test matches a prefix: "partial", and a lower weight from the main window.
constexpr std::array kMacControls{
    TestControl{.name = "WeightEdit",
                .label = "Weight :",
                .kind = K::SpinEdit,
                .field = F::Weight,
                .minimum = 0,
                .maximum = 10,
                .defaultValue = "2",
                .defaultInFingerprintDialog = "5"},
    dropDown("MatchTypeComboBox", "Match type :", F::MatchType, kMatchTypes, "partial"),
    edit("MACAddressEdit", "MAC address :", F::MACAddress),
};
// Only the weight and the address are checked; the match type is a drop-down, so it always holds a
// listed value or is empty.
constexpr std::array kMacChecks{kWeightCheck, nonEmpty("MACAddressEdit", "The MAC address value must be non-empty.")};
constexpr std::array kMacFind{F::Weight, F::MatchType, F::MACAddress};

// Both NTP controls edit the same field F::NTP. storeControlValues needs the mode control placed
// before the signature control: it keeps the mode and writes "mode;signature", for example
// "client;abc".
constexpr std::array kNtpControls{
    kWeight,
    kMatchType,
    TestControl{.name = "NTPModeComboBox",
                .label = "NTP mode :",
                .kind = K::DropDown,
                .field = F::NTP,
                .part = FieldPart::BeforeSemicolon,
                .entries = kNtpModes,
                .defaultValue = "client"},
    TestControl{.name = "NTPSignatureEdit",
                .label = "NTP signature :",
                .kind = K::Edit,
                .field = F::NTP,
                .part = FieldPart::AfterSemicolon},
};
// The mode has no check. A stored mode that is not one of kNtpModes loads as empty, since the
// drop-down test in loadedControlValues also applies to a split field.
constexpr std::array kNtpChecks{kWeightCheck,
                                nonEmpty("NTPSignatureEdit", "The NTP signature value must be non-empty.")};
// The whole "mode;signature" field is searched as one value.
constexpr std::array kNtpFind{F::Weight, F::MatchType, F::NTP};

// No weight and no match type: a reference records where a fingerprint came from.
constexpr std::array kRepositoryControls{
    dropDown("DatasetComboBox", "Dataset :", F::Dataset, kDatasets),
    datePicker("CreatedDateTimePicker", "Created :", F::Created),
    datePicker("LastUpdatedDateTimePicker", "Last updated :", F::LastUpdated),
    TestControl{.name = "AuthorEdit",
                .label = "Author :",
                .kind = K::Edit,
                .field = F::Author,
                .defaultSource = DefaultSource::DefaultAuthor},
    TestControl{.name = "LastEditedByEdit",
                .label = "Last edited by :",
                .kind = K::Edit,
                .field = F::LastEditedBy,
                .defaultSource = DefaultSource::DefaultAuthor},
    TestControl{.name = "LastEditedWithEdit",
                .label = "Last edited with :",
                .kind = K::Edit,
                .field = F::LastEditedWith,
                .defaultSource = DefaultSource::ProgramTitle},
    datePicker("FingerprintLastUpdatedDateTimePicker", "Fingerprint last updated :", F::FingerprintLastUpdated),
};
// There is no weight check, because this form has no "WeightEdit" for it to find.
constexpr std::array kRepositoryChecks{nonEmpty("DatasetComboBox", "The dataset value must be non-empty.")};
// Weight and match type are searched for every category; a reference leaves them empty.
constexpr std::array kRepositoryFind{F::Weight,       F::MatchType,      F::Dataset,
                                     F::Created,      F::LastUpdated,    F::Author,
                                     F::LastEditedBy, F::LastEditedWith, F::FingerprintLastUpdated};

// Either name may be empty; the checks below require exactly one of them.
constexpr std::array kSmbControls{
    kWeight,
    kMatchType,
    edit("SMBNativeNameEdit", "SMB native name :", F::SMBNativeName),
    edit("SMBNativeLanmanEdit", "SMB native lanman :", F::SMBNativeLanman),
};
// Exactly one of the two names.
constexpr std::array kSmbChecks{
    kWeightCheck,
    TestCheck{CheckKind::NotBothEmpty, "SMBNativeNameEdit", "The SMB native name or lanman value must be non-empty.",
              "SMBNativeLanmanEdit"},
    TestCheck{CheckKind::NotBothGiven, "SMBNativeNameEdit", "The SMB native name or lanman value must be empty.",
              "SMBNativeLanmanEdit"},
};
// Both names are searched, even though only one can be set.
constexpr std::array kSmbFind{F::Weight, F::MatchType, F::SMBNativeName, F::SMBNativeLanman};

// Both versions are required by the checks that follow.
constexpr std::array kSmbBrowserControls{
    kWeight,
    kMatchType,
    edit("OSVersionEdit", "OS version :", F::OSVersion),
    edit("BrowserVersionEdit", "Browser version :", F::BrowserVersion),
};
// Each of the two version edits gets its own check, so the first empty one is reported.
constexpr std::array kSmbBrowserChecks{
    kWeightCheck,
    nonEmpty("OSVersionEdit", "The OS version value must be non-empty."),
    nonEmpty("BrowserVersionEdit", "The browser version value must be non-empty."),
};
// Both version fields are searched.
constexpr std::array kSmbBrowserFind{F::Weight, F::MatchType, F::OSVersion, F::BrowserVersion};

// The match type uses its own one-entry list, not the shared kMatchType.
constexpr std::array kSslControls{
    kWeight,
    dropDown("MatchTypeComboBox", "Match type :", F::MatchType, kSslMatchTypes, "exact"),
    dropDown("TestTypeComboBox", "Test type :", F::TestType, kSslTestTypes, "ja4"),
    edit("SSLSigEdit", "SSL signature :", F::SSLSig),
};
// The test type comes from a drop-down, so only the signature needs a check.
constexpr std::array kSslChecks{kWeightCheck, nonEmpty("SSLSigEdit", "The SSL signature value must be non-empty.")};
// The test type is not searched.
constexpr std::array kSslFind{F::Weight, F::MatchType, F::SSLSig};

// The flags edit has a picker; the signature is free text.
constexpr std::array kTcpControls{
    kWeight,
    kMatchType,
    pickerEdit("TCPFlagButtonedEdit", "TCP flags :", F::TCPFlag, Picker::TcpFlags),
    edit("TCPSigEdit", "TCP signature :", F::TCPSig),
};
// Both TCP values must be given.
constexpr std::array kTcpChecks{
    kWeightCheck,
    nonEmpty("TCPFlagButtonedEdit", "The TCP flags value must be non-empty."),
    nonEmpty("TCPSigEdit", "The TCP signature value must be non-empty."),
};
// Both TCP values are searched.
constexpr std::array kTcpFind{F::Weight, F::MatchType, F::TCPFlag, F::TCPSig};

// The categories whose dialog holds one edit after the common controls.
struct SingleValueForm {
    // The weight, the match type and the single edit, in that order.
    std::array<TestControl, 3> controls;
    // The weight check, then the non-empty check on the single edit.
    std::array<TestCheck, 2> checks;
    // The fields searched, matching the three controls.
    std::array<TestField, 3> find;
};
// The edit and its non-empty check use the same control name, so checkedControlsOf resolves the
// check to index 2 of the three controls.
constexpr SingleValueForm singleValue(const char *name, const char *label, TestField field, const char *message)
{
    return {{kWeight, kMatchType, edit(name, label, field)},
            {kWeightCheck, nonEmpty(name, message)},
            {F::Weight, F::MatchType, field}};
}
// Each single-value form differs from the others only in its edit's name, label, field and
// message.
constexpr SingleValueForm kDns = singleValue("DNSEdit", "DNS :", F::DNS, "The DNS value must be non-empty.");
constexpr SingleValueForm kSipServer =
    singleValue("SIPServerEdit", "SIP server :", F::SIPServer, "The SIP server value must be non-empty.");
constexpr SingleValueForm kSsh =
    singleValue("SSHSignatureEdit", "SSH signature :", F::SSH, "The SSH signature value must be non-empty.");
constexpr SingleValueForm kWebServer =
    singleValue("WebServerEdit", "Web server :", F::WebServer, "The web server value must be non-empty.");
constexpr SingleValueForm kWebUserAgent =
    singleValue("WebUserAgentEdit", "Web user agent :", F::WebUserAgent, "The web user agent value must be non-empty.");

// Single-value forms are always tests, never references.
constexpr TestForm form(const char *name, const SingleValueForm &single)
{
    return {name, "Test", single.controls, single.checks, single.find};
}

// In the order of Category.
constexpr std::array<TestForm, kCategoryCount> kForms{{
    {"DHCP", "Test", kDhcpControls, kDhcpChecks, kDhcpFind},
    {"DHCPv6", "Test", kDhcpv6Controls, kDhcpv6Checks, kDhcpv6Find},
    form("DNS", kDns),
    {"ICMP", "Test", kIcmpControls, kIcmpChecks, kIcmpFind},
    {"MAC", "Test", kMacControls, kMacChecks, kMacFind},
    {"NTP", "Test", kNtpControls, kNtpChecks, kNtpFind},
    {"Repository", "Reference", kRepositoryControls, kRepositoryChecks, kRepositoryFind},
    form("SIP Server", kSipServer),
    {"SMB", "Test", kSmbControls, kSmbChecks, kSmbFind},
    {"SMB Browser", "Test", kSmbBrowserControls, kSmbBrowserChecks, kSmbBrowserFind},
    form("SSH", kSsh),
    {"SSL", "Test", kSslControls, kSslChecks, kSslFind},
    {"TCP", "Test", kTcpControls, kTcpChecks, kTcpFind},
    form("Web Server", kWebServer),
    form("Web User Agent", kWebUserAgent),
}};

// The tables hold untranslated text; captions and check messages are translated here when they are
// shown.
QString tr(const char *text)
{
    return QCoreApplication::translate("TestForm", text);
}

// Compares names as C strings and returns the index of the first match, or -1 when no control has
// that name.
int controlIndex(const TestForm &form, const char *name)
{
    const auto found = std::find_if(form.controls.begin(), form.controls.end(),
                                    [name](const TestControl &control) { return qstrcmp(control.name, name) == 0; });
    return found == form.controls.end() ? -1 : int(found - form.controls.begin());
}

// Text that does not parse as an integer fails. For example, "" and "abc" fail, and "11" parses
// but fails a 0-10 range.
bool inRange(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= minimum && value <= maximum;
}

// The controls a check reads, looked up once per form: checks run for every test of a file.
struct CheckedControls {
    // The index of the check's own control in the form.
    int control;
    // The index of the check's second control, or -1 when the check names none.
    int other;
};
// Built once, on the first call. kAll[c][i] holds the indices for check i of category c's form,
// which is how validateTestValues pairs the two up.
const std::vector<CheckedControls> &checkedControlsOf(Category category)
{
    static const std::array<std::vector<CheckedControls>, kCategoryCount> kAll = [] {
        std::array<std::vector<CheckedControls>, kCategoryCount> result;
        for (std::size_t i = 0; i < kForms.size(); ++i) {
            for (const TestCheck &check : kForms[i].checks)
                result[i].push_back(
                    {controlIndex(kForms[i], check.control), check.other ? controlIndex(kForms[i], check.other) : -1});
        }
        return result;
    }();
    return kAll[std::size_t(category)];
}

// The value list must have an entry at each index the check reads; validateTestValues ensures that
// by rejecting shorter lists first.
bool passes(const TestCheck &check, const CheckedControls &controls, const QStringList &values)
{
    const QString &value = values.at(controls.control);
    const QString other = controls.other >= 0 ? values.at(controls.other) : QString();
    switch (check.kind) {
    case CheckKind::Weight:
        return isValidWeight(value);
    case CheckKind::NonEmpty:
        return !value.isEmpty();
    case CheckKind::Ttl:
        // When the check has a condition and the other control's value differs from it, the check
        // passes without looking at the value; otherwise the value must be a TTL from 2 to 255.
        return (check.when && other != QLatin1StringView(check.when)) || isValidTtl(value);
    case CheckKind::NotBothEmpty:
        // NotBothEmpty and NotBothGiven together, as SMB uses them, allow exactly one of the two
        // values.
        return !value.isEmpty() || !other.isEmpty();
    case CheckKind::NotBothGiven:
        return value.isEmpty() || other.isEmpty();
    }
    return true;
}

// Splits at the first semicolon. "client;abc;d" gives "client" before and "abc;d" after. "server"
// with no semicolon gives "server" before and "" after.
QString partOf(const QString &value, FieldPart part)
{
    const qsizetype semicolon = value.indexOf(u';');
    switch (part) {
    case FieldPart::Whole:
        break;
    case FieldPart::BeforeSemicolon:
        return semicolon < 0 ? value : value.left(semicolon);
    case FieldPart::AfterSemicolon:
        return semicolon < 0 ? QString() : value.mid(semicolon + 1);
    }
    return value;
}

} // namespace

const TestForm &testFormOf(Category category)
{
    return kForms[std::size_t(category)];
}

// The subject is the form's name and noun and is not translated. For example, Repository in Add
// mode gives "Add Fingerprint Repository Reference", and DNS in View mode gives "Fingerprint DNS
// Test Properties".
QString testDialogCaption(Category category, DialogMode mode)
{
    const TestForm &form = testFormOf(category);
    const QString subject = QLatin1StringView(form.name) + u' ' + QLatin1StringView(form.noun);
    switch (mode) {
    case DialogMode::View:
        return tr("Fingerprint %1 Properties").arg(subject);
    case DialogMode::Add:
        return tr("Add Fingerprint %1").arg(subject);
    case DialogMode::Modify:
        return tr("Modify Fingerprint %1").arg(subject);
    }
    return QString();
}

// One value per control, in control order. A drop-down value that is not among its entries becomes
// empty, so the drop-down shows no choice instead of text it cannot offer.
QStringList loadedControlValues(Category category, const TestData &test)
{
    QStringList values;
    values.reserve(qsizetype(testFormOf(category).controls.size()));
    for (const TestControl &control : testFormOf(category).controls) {
        // Whole-field drop-downs compare the stored bytes directly with the entries and build a
        // QString only for a match.
        if (control.kind == ControlKind::DropDown && control.part == FieldPart::Whole) {
            // Checked on the stored bytes: a file's every test passes here.
            const std::string_view stored = test.utf8(control.field);
            const bool listed = std::any_of(control.entries.begin(), control.entries.end(),
                                            [stored](const char *entry) { return stored == entry; });
            values.append(listed ? QString::fromUtf8(stored.data(), qsizetype(stored.size())) : QString());
            continue;
        }
        // Other controls read the field, or their part of it, as text; only drop-downs among them
        // are checked against their entries.
        const QString value = partOf(test.value(control.field), control.part);
        const bool listed = control.kind != ControlKind::DropDown ||
                            std::any_of(control.entries.begin(), control.entries.end(),
                                        [&value](const char *entry) { return value == QLatin1StringView(entry); });
        values.append(listed ? value : QString());
    }
    return values;
}

// The defaults for a new test, one value per control. A text default uses
// defaultInFingerprintDialog when the test comes from the fingerprint dialog and that value is
// set. For example, a MAC weight starts at "2" from the main window and "5" from the fingerprint
// dialog, and an ICMP TTL starts at "255" or at "".
QStringList defaultControlValues(Category category, bool fromFingerprintDialog, const QString &defaultAuthor)
{
    QStringList values;
    for (const TestControl &control : testFormOf(category).controls) {
        switch (control.defaultSource) {
        case DefaultSource::DefaultAuthor:
            values.append(defaultAuthor);
            break;
        case DefaultSource::ProgramTitle:
            values.append(kProgramTitle);
            break;
        case DefaultSource::Text:
            // An empty defaultInFingerprintDialog ("") is still a set pointer, so it wins over
            // defaultValue; that is how the ICMP TTL starts empty.
            values.append(QLatin1StringView(fromFingerprintDialog && control.defaultInFingerprintDialog
                                                ? control.defaultInFingerprintDialog
                                                : control.defaultValue));
            break;
        }
    }
    return values;
}

// Missing entries read as empty through values.value, so the matching fields are cleared. setValue
// ignores fields the category lacks.
void storeControlValues(Category category, const QStringList &values, TestData &test)
{
    const auto controls = testFormOf(category).controls;
    QString before;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QString value = values.value(qsizetype(i));
        switch (controls[i].part) {
        case FieldPart::Whole:
            test.setValue(controls[i].field, value);
            break;
        case FieldPart::BeforeSemicolon:
            // The part before the semicolon is only kept here; the next AfterSemicolon control
            // writes both parts, so the order of the controls matters.
            before = value;
            break;
        case FieldPart::AfterSemicolon:
            // For example, "client" and "abc" are stored as "client;abc". An empty signature still
            // leaves the semicolon in place: "client;".
            test.setValue(controls[i].field, before + u';' + value);
            break;
        }
    }
}

// Returns the first problem in control order. A spin edit must hold an integer, so an empty TTL
// gives "'' is not a valid integer value". A date picker must be empty or hold a date that
// parseProgramDate accepts.
QString loadProblem(Category category, const QStringList &values)
{
    const auto controls = testFormOf(category).controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QString value = values.value(qsizetype(i));
        bool ok = true;
        if (controls[i].kind == ControlKind::SpinEdit)
            value.toInt(&ok);
        if (!ok)
            return tr("'%1' is not a valid integer value").arg(value);
        if (controls[i].kind == ControlKind::DatePicker && !value.isEmpty() && !parseProgramDate(value))
            return notADateMessage(value);
    }
    return QString();
}

QString validateTestValues(Category category, const QStringList &values)
{
    const TestForm &form = testFormOf(category);
    // A list shorter than the form's controls gives no message and is not checked.
    if (values.size() < qsizetype(form.controls.size()))
        return QString();
    const std::vector<CheckedControls> &controls = checkedControlsOf(category);
    // Checks run in table order and the first failing one decides the message, so the order of a
    // check table is the order in which problems are reported.
    for (std::size_t i = 0; i < form.checks.size(); ++i) {
        if (!passes(form.checks[i], controls[i], values))
            return tr(form.checks[i].message);
    }
    return QString();
}

bool isValidWeight(const QString &text)
{
    // The accepted range is 0 to 10, both ends included.
    return inRange(text, 0, 10);
}

bool isValidTtl(const QString &text)
{
    // The accepted range is 2 to 255, both ends included.
    return inRange(text, 2, 255);
}
