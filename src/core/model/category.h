#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The fifteen kinds of fingerprint file, in the order the program lists them everywhere.
enum class Category : std::uint8_t {
    DHCP,
    DHCPv6,
    DNS,
    ICMP,
    MAC,
    NTP,
    REPOSITORY,
    SIPSERVER,
    SMB,
    SMBBROWSER,
    SSH,
    SSL,
    TCP,
    WEBSERVER,
    WEBUSERAGENT,
};
inline constexpr int kCategoryCount = 15;

// The text fields of a test, in declaration order. A test stores only the fields of its
// category (see CategoryInfo); the others read as empty.
enum class TestField : std::uint8_t {
    Weight,
    MatchType,
    DHCPMessageType,
    DHCPFieldType,
    DHCPFieldValue,
    DHCPv6MessageType,
    DHCPv6FieldType,
    DHCPv6FieldValue,
    DNS,
    ICMPType,
    ICMPCode,
    ICMPID,
    ICMPSeq,
    ICMPChecksum,
    ICMPData,
    ICMPTTL,
    MACAddress,
    NTP,
    Dataset,
    Created,
    LastUpdated,
    Author,
    LastEditedBy,
    LastEditedWith,
    FingerprintLastUpdated,
    SIPServer,
    SMBNativeName,
    SMBNativeLanman,
    OSVersion,
    BrowserVersion,
    SSH,
    TestType,
    SSLSig,
    TCPFlag,
    TCPSig,
    WebServer,
    WebUserAgent,
};

// The names a DHCP or DHCPv6 test's field type takes, in the order the reader ranks them.
inline constexpr std::array<const char *, 4> kDhcpFieldTypes{"dhcpoptions", "dhcpoption55", "dhcpvendorcode", "ipttl"};
inline constexpr std::array<const char *, 3> kDhcpv6FieldTypes{"dhcpv6options", "dhcpv6optionrequest",
                                                               "dhcpv6vendorcode"};

// One attribute of a test element, in writing order.
struct TestAttribute {
    const char *name;
    TestField field;
    bool omitWhenEmpty;
};

// DHCP and DHCPv6 tests carry one extra attribute whose *name* is a field: the test stores
// the attribute's name in typeField and its value in valueField. When an element carries
// several of the names, the last one present in this order wins.
struct NamedFieldAttribute {
    TestField typeField;
    TestField valueField;
    std::span<const char *const> names;
};

// One column of the test pane: the caption, the default width in pixels, the field shown.
struct TestColumn {
    const char *caption;
    int width;
    TestField field;
};

// The single source of every per-category rule. Readers, writers, lists, find and dialogs
// look things up here instead of switching on the category; the test dialogs' controls,
// checks and find fields are its second half, testFormOf() in test_form.h.
struct CategoryInfo {
    Category id;
    const char *key;                           // root element name, e.g. "DHCPv6"
    const char *container;                     // e.g. "dhcpv6_tests", "references"
    const char *entry;                         // "test" or "reference"
    std::span<const TestAttribute> attributes; // fixed attributes in writing order
    const NamedFieldAttribute *namedField;     // written after the fixed ones; may be null
    std::span<const TestColumn> columns;       // the test pane, first column = row caption

    QString keyText() const { return QString::fromLatin1(key); }
    // Number of text fields a test of this category stores.
    int slotCount() const;
    // Storage slot of a field, or -1 when the category has no such field.
    int slotOf(TestField field) const;
};

inline constexpr int kMaxTestSlots = 9;

// The elements every fingerprint file has, whatever its category: the root (named by the
// category key) holds one "fingerprints" element of "fingerprint" elements.
inline constexpr const char *kFingerprintsElement = "fingerprints";
inline constexpr const char *kFingerprintElement = "fingerprint";

// The root element's attributes, in writing order.
enum class HeaderField : std::uint8_t { Created, LastUpdated, Author, LastEditedBy, LastEditedWith };
struct HeaderAttribute {
    const char *name;
    HeaderField field;
};
std::span<const HeaderAttribute> headerAttributes();

// True for the entry element of any category: a test element is read into the document's
// category whichever category's entry name it has.
bool isEntryElement(std::string_view name);

// The test pane before it is first filled.
std::span<const TestColumn> initialTestColumns();

std::span<const CategoryInfo> allCategories();
const CategoryInfo &infoOf(Category category);
// Exact, case-sensitive match of a category key.
std::optional<Category> categoryFromKey(std::string_view key);
std::optional<Category> categoryFromKey(const QString &key);
