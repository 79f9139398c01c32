/*
 * Tests the per-category test form table and the functions built on it. `testFormOf` gives
 * controls, checks and find fields, and `testDialogCaption` builds dialog titles.
 * `validateTestValues` checks control texts in control order and returns the first failure
 * message, or an empty string when all pass. `loadedControlValues` and `defaultControlValues` turn
 * stored data or defaults into control texts. Every values list follows the form's control order,
 * starting with weight and match type.
 */
#include "core/model/test_data.h"
#include "core/model/test_form.h"
#include "support/document_builder.h"
#include "support/document_texts.h"

#include <gtest/gtest.h>

#include <set>

// The table itself: every control shows a field of its category, every check names a control
// of its dialog, find searches only fields the category stores.
TEST(TestForm, EveryCategoryIsConsistent)
{
    // Every control must map to a stored slot of its category and have a unique name, and only
    // drop-downs may carry entries.
    for (const CategoryInfo &info : allCategories()) {
        const TestForm &form = testFormOf(info.id);
        std::set<std::string> names;
        for (const TestControl &control : form.controls) {
            EXPECT_GE(info.slotOf(control.field), 0) << info.key << " " << control.name;
            EXPECT_TRUE(names.insert(control.name).second) << info.key << " " << control.name;
            EXPECT_EQ(control.kind == ControlKind::DropDown, !control.entries.empty()) << control.name;
        }
        for (const TestCheck &check : form.checks) {
            // A check's control, and its other control when set, must both name controls of the
            // same form.
            EXPECT_TRUE(names.count(check.control)) << info.key << " " << check.control;
            EXPECT_TRUE(!check.other || names.count(check.other)) << info.key << " " << check.control;
        }
        for (TestField field : form.findFields) {
            // Weight and match type may be searched in every category without a slot of their own.
            const bool common = field == TestField::Weight || field == TestField::MatchType;
            EXPECT_TRUE(common || info.slotOf(field) >= 0) << info.key;
        }
    }
}

// View mode adds no verb, repository tests are called references, and category keys become
// spelled-out words.
TEST(TestForm, CaptionsOfTheThreeModes)
{
    EXPECT_EQ(testDialogCaption(Category::DHCP, DialogMode::View), QStringLiteral("Fingerprint DHCP Test Properties"));
    EXPECT_EQ(testDialogCaption(Category::SIPSERVER, DialogMode::Add),
              QStringLiteral("Add Fingerprint SIP Server Test"));
    EXPECT_EQ(testDialogCaption(Category::SMBBROWSER, DialogMode::Modify),
              QStringLiteral("Modify Fingerprint SMB Browser Test"));
    EXPECT_EQ(testDialogCaption(Category::REPOSITORY, DialogMode::View),
              QStringLiteral("Fingerprint Repository Reference Properties"));
    EXPECT_EQ(testDialogCaption(Category::WEBUSERAGENT, DialogMode::Add),
              QStringLiteral("Add Fingerprint Web User Agent Test"));
}

// Checks run in control order, so a case that breaks two rules reports only the earlier one.
TEST(TestForm, ValidationStopsAtTheFirstFailure)
{
    const struct {
        Category category;
        QStringList values;
        const char *message; // empty: passes
    } cases[] = {
        {Category::DNS, texts({"10", "exact", "x"}), ""},
        {Category::DNS, texts({"11", "exact", "x"}), "The weight value must be 0-10."},
        {Category::DNS, texts({"", "exact", ""}), "The weight value must be 0-10."},
        {Category::DNS, texts({"abc", "exact", "x"}), "The weight value must be 0-10."},
        {Category::DNS, texts({"0", "", " "}), ""}, // a blank is content; the match type is never checked
        {Category::DNS, texts({"0", "exact", ""}), "The DNS value must be non-empty."},
        {Category::DHCP, texts({"5", "exact", "", "", ""}), "The DHCP message type must be non-empty."},
        {Category::DHCP, texts({"5", "exact", "Offer", "", ""}), "The DHCP field type must be non-empty."},
        {Category::DHCP, texts({"5", "exact", "Offer", "ipttl", ""}), "The DHCP field value must be non-empty."},
        {Category::DHCP, texts({"5", "exact", "Offer", "ipttl", "1"}), "The IP TTL value must be 2-255."},
        {Category::DHCP, texts({"5", "exact", "Offer", "ipttl", "abc"}), "The IP TTL value must be 2-255."},
        {Category::DHCP, texts({"5", "exact", "Offer", "ipttl", "255"}), ""},
        {Category::DHCP, texts({"5", "exact", "Offer", "dhcpvendorcode", "1"}), ""},
        {Category::DHCPv6, texts({"5", "exact", "Solicit", "dhcpv6options", ""}),
         "The DHCPv6 field value must be non-empty."},
        {Category::ICMP, texts({"5", "exact", "8", "0", "1", "2", "3", "", "64"}), ""},
        {Category::ICMP, texts({"5", "exact", "8", "0", "1", "2", "", "", "64"}),
         "The ICMP checksum value must be non-empty."},
        {Category::ICMP, texts({"5", "exact", "8", "0", "1", "2", "3", "", "256"}), "The IP TTL value must be 2-255."},
        {Category::MAC, texts({"2", "partial", ""}), "The MAC address value must be non-empty."},
        {Category::NTP, texts({"5", "exact", "", "sig"}), ""},
        {Category::NTP, texts({"5", "exact", "server", ""}), "The NTP signature value must be non-empty."},
        {Category::REPOSITORY, texts({"", "", "", "", "", "", ""}), "The dataset value must be non-empty."},
        {Category::REPOSITORY, texts({"DNS", "", "", "", "", "", ""}), ""},
        {Category::SMB, texts({"5", "exact", "", "LANMAN"}), ""},
        {Category::SMB, texts({"5", "exact", "", ""}), "The SMB native name or lanman value must be non-empty."},
        {Category::SMB, texts({"5", "exact", "N", "L"}), "The SMB native name or lanman value must be empty."},
        {Category::SMBBROWSER, texts({"5", "exact", "5.1", ""}), "The browser version value must be non-empty."},
        {Category::SSL, texts({"5", "exact", "", ""}), "The SSL signature value must be non-empty."},
        {Category::TCP, texts({"5", "exact", "", "sig"}), "The TCP flags value must be non-empty."},
        {Category::WEBSERVER, texts({"5", "exact", ""}), "The web server value must be non-empty."},
    };
    // Weight must be an integer from 0 to 10, and a blank or non-number fails the same check. For
    // DHCP the ipttl field type adds a range of 2 to 255 on the field value, while other types
    // only need a value. SMB needs exactly one of its two name fields.
    for (const auto &c : cases)
        EXPECT_EQ(validateTestValues(c.category, c.values), QString::fromUtf8(c.message))
            << infoOf(c.category).key << " " << c.values.join(u'|').toStdString();
}

TEST(TestForm, LoadingShowsWhatTheControlsCanShow)
{
    // A drop-down value not exactly among its entries shows nothing.
    TestData ssl = makeTest(Category::SSL, {{TestField::Weight, QStringLiteral("07")},
                                            {TestField::MatchType, QStringLiteral("partial")},
                                            {TestField::TestType, QStringLiteral("JA4")},
                                            {TestField::SSLSig, QStringLiteral("s")}});
    // Weight "07" shows as stored, but the match type and test type come back empty. "JA4" shows
    // nothing while the default is "ja4", so the match is case-sensitive.
    EXPECT_EQ(loadedControlValues(Category::SSL, ssl), texts({"07", "", "", "s"}));

    // NTP splits at the first ";" only.
    const struct {
        const char *stored;
        QStringList shown;
    } ntp[] = {
        {"server;a;b", texts({"server", "a;b"})},
        {"server", texts({"server", ""})},
        {"Server;x", texts({"", "x"})},
        {";x", texts({"", "x"})},
    };
    // The part before the first ";" goes to a drop-down, so "Server" shows empty while the rest
    // stays whole; `mid(2)` skips weight and match type.
    for (const auto &c : ntp) {
        const TestData test = makeTest(Category::NTP, {{TestField::NTP, QString::fromUtf8(c.stored)}});
        EXPECT_EQ(loadedControlValues(Category::NTP, test).mid(2), c.shown) << c.stored;
    }
}

TEST(TestForm, DefaultsOfANewTest)
{
    const QString me = QStringLiteral("me@x");
    // Setting the flag raises MAC's default weight from 2 to 5 and leaves ICMP's last control
    // empty instead of 255. Repository defaults put the editor address in two controls.
    EXPECT_EQ(defaultControlValues(Category::DHCP, false, me), texts({"5", "exact", "", "", ""}));
    EXPECT_EQ(defaultControlValues(Category::MAC, false, me), texts({"2", "partial", ""}));
    EXPECT_EQ(defaultControlValues(Category::MAC, true, me), texts({"5", "partial", ""}));
    EXPECT_EQ(defaultControlValues(Category::ICMP, false, me).last(), QStringLiteral("255"));
    EXPECT_EQ(defaultControlValues(Category::ICMP, true, me).last(), QString());
    EXPECT_EQ(defaultControlValues(Category::NTP, false, me), texts({"5", "exact", "client", ""}));
    EXPECT_EQ(defaultControlValues(Category::SSL, false, me), texts({"5", "exact", "ja4", ""}));
    EXPECT_EQ(defaultControlValues(Category::REPOSITORY, false, me),
              texts({"", "", "", "me@x", "me@x", "Tessaly", ""}));
}
