#pragma once

#include "core/model/category.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class TestData;

// How a test dialog shows one value.
enum class ControlKind : std::uint8_t {
    Edit,       // free text
    SpinEdit,   // digits only, joined to a spin button
    DropDown,   // a list without free text: a value not among the entries shows nothing
    PickerEdit, // free text with a picker button at its right end
    DatePicker, // "yyyy-MM-dd", or blank for no date
};

enum class Picker : std::uint8_t { None, DhcpOptions, Dhcpv6Options, IcmpTypeAndCode, TcpFlags };

// Which part of the field a control shows: NTP keeps mode and signature in one field, split at
// its first ";".
enum class FieldPart : std::uint8_t { Whole, BeforeSemicolon, AfterSemicolon };

// Where a new test's value comes from besides a fixed text.
enum class DefaultSource : std::uint8_t { Text, DefaultAuthor, ProgramTitle };

// One control of a test dialog, in tab order.
struct TestControl {
    const char *name;  // object name, e.g. "WeightEdit"
    const char *label; // "Weight :"
    ControlKind kind;
    TestField field;
    FieldPart part = FieldPart::Whole;
    std::span<const char *const> entries = {}; // drop-down lists
    int minimum = 0;                           // spin edits
    int maximum = 0;
    Picker picker = Picker::None;
    // The values of the category's named field type for which the picker button shows;
    // empty: always.
    std::span<const char *const> pickerForTypes = {};
    // A new test's value from the main window, and from the fingerprint dialog where it differs.
    const char *defaultValue = "";
    const char *defaultInFingerprintDialog = nullptr;
    DefaultSource defaultSource = DefaultSource::Text;
};

// The checks of OK, run in order; the first that fails shows its message.
enum class CheckKind : std::uint8_t {
    Weight,       // 0 to 10
    NonEmpty,     // any text, a blank included
    Ttl,          // 2 to 255; only while the control named by `other` holds `when`, if given
    NotBothEmpty, // the control or `other` must be given...
    NotBothGiven, // ...but not both
};
struct TestCheck {
    CheckKind kind;
    const char *control;
    const char *message;
    const char *other = nullptr;
    const char *when = nullptr;
};

// A category's dialog: the words of its captions, its controls, its checks and the fields
// that find searches in its tests.
struct TestForm {
    const char *name; // "DHCP", "SIP Server", "Repository"
    const char *noun; // "Test", "Reference"
    std::span<const TestControl> controls;
    std::span<const TestCheck> checks;
    std::span<const TestField> findFields;
};

const TestForm &testFormOf(Category category);

enum class DialogMode : std::uint8_t { View, Add, Modify };
// "Fingerprint DHCP Test Properties", "Add Fingerprint DHCP Test", "Modify Fingerprint DHCP Test".
QString testDialogCaption(Category category, DialogMode mode);

// The control values a dialog shows right after loading the test, in control order: a
// drop-down value that is not exactly one of its entries shows nothing; NTP is split.
QStringList loadedControlValues(Category category, const TestData &test);
// The control values of a new test. fromFingerprintDialog picks that dialog's defaults.
QStringList defaultControlValues(Category category, bool fromFingerprintDialog, const QString &defaultAuthor);

// The values read back into a test: each control's value into its field; NTP's mode and
// signature joined with ";" even when one of them is empty.
void storeControlValues(Category category, const QStringList &values, TestData &test);

// A loaded value a dialog cannot show: a weight or TTL that is no integer, a date that is no
// date. The message names the value; empty when every value can be shown.
QString loadProblem(Category category, const QStringList &values);

// The message of the first check that fails, or an empty text when the values pass.
QString validateTestValues(Category category, const QStringList &values);

bool isValidWeight(const QString &text);
bool isValidTtl(const QString &text);
