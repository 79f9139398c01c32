/*
 * Holds a static table for each test category: the attribute names a test entry carries and their
 * fields, an optional named field made of a type field and a value field, and the list columns
 * with captions and pixel widths. kCategories has one CategoryInfo per Category in enum order,
 * because infoOf indexes it by the enum value. Slots number the attributes first and then the
 * named field's type and value, and slotCount and slotOf agree on that numbering. Lookups by key
 * or by entry element name scan the table in order.
 */
#include "core/model/category.h"

#include <algorithm>
#include <array>

namespace {

using F = TestField;

// Weight and match type lead the attributes of every category except REPOSITORY.
constexpr TestAttribute kWeight{"weight", F::Weight, false};
constexpr TestAttribute kMatchType{"matchtype", F::MatchType, false};

constexpr std::array kDhcpAttributes{kWeight, kMatchType, TestAttribute{"dhcptype", F::DHCPMessageType, false}};
// DHCP's named field pairs a type field with a value field, using kDhcpFieldTypes.
constexpr NamedFieldAttribute kDhcpField{F::DHCPFieldType, F::DHCPFieldValue, kDhcpFieldTypes};

constexpr std::array kDhcpv6Attributes{kWeight, kMatchType, TestAttribute{"dhcpv6type", F::DHCPv6MessageType, false}};
constexpr NamedFieldAttribute kDhcpv6Field{F::DHCPv6FieldType, F::DHCPv6FieldValue, kDhcpv6FieldTypes};

constexpr std::array kDnsAttributes{kWeight, kMatchType, TestAttribute{"dns", F::DNS, false}};
// ICMP has the most attributes, nine, and only icmpdata sets the third flag among them.
constexpr std::array kIcmpAttributes{
    kWeight,
    kMatchType,
    TestAttribute{"icmptype", F::ICMPType, false},
    TestAttribute{"icmpcode", F::ICMPCode, false},
    TestAttribute{"icmpid", F::ICMPID, false},
    TestAttribute{"icmpseq", F::ICMPSeq, false},
    TestAttribute{"icmpchecksum", F::ICMPChecksum, false},
    TestAttribute{"icmpdata", F::ICMPData, true},
    TestAttribute{"icmpttl", F::ICMPTTL, false},
};
constexpr std::array kMacAttributes{kWeight, kMatchType, TestAttribute{"macaddress", F::MACAddress, false}};
constexpr std::array kNtpAttributes{kWeight, kMatchType, TestAttribute{"ntp", F::NTP, false}};
// Repository entries carry no weight or match type. Their attributes are the header's five names,
// framed by dataset and fingerprint_last_updated.
constexpr std::array kRepositoryAttributes{
    TestAttribute{"dataset", F::Dataset, false},
    TestAttribute{"created", F::Created, false},
    TestAttribute{"last_updated", F::LastUpdated, false},
    TestAttribute{"author", F::Author, false},
    TestAttribute{"last_edited_by", F::LastEditedBy, false},
    TestAttribute{"last_edited_with", F::LastEditedWith, false},
    TestAttribute{"fingerprint_last_updated", F::FingerprintLastUpdated, false},
};
constexpr std::array kSipServerAttributes{kWeight, kMatchType, TestAttribute{"sipserver", F::SIPServer, false}};
// Both SMB native names set the third flag.
constexpr std::array kSmbAttributes{
    kWeight,
    kMatchType,
    TestAttribute{"smbnativename", F::SMBNativeName, true},
    TestAttribute{"smbnativelanman", F::SMBNativeLanman, true},
};
constexpr std::array kSmbBrowserAttributes{
    kWeight,
    kMatchType,
    TestAttribute{"osversion", F::OSVersion, false},
    TestAttribute{"browserversion", F::BrowserVersion, false},
};
constexpr std::array kSshAttributes{kWeight, kMatchType, TestAttribute{"ssh", F::SSH, false}};
constexpr std::array kSslAttributes{
    kWeight,
    kMatchType,
    TestAttribute{"testtype", F::TestType, false},
    TestAttribute{"sslsig", F::SSLSig, false},
};
constexpr std::array kTcpAttributes{
    kWeight,
    kMatchType,
    TestAttribute{"tcpflag", F::TCPFlag, false},
    TestAttribute{"tcpsig", F::TCPSig, false},
};
constexpr std::array kWebServerAttributes{kWeight, kMatchType, TestAttribute{"webserver", F::WebServer, false}};
constexpr std::array kWebUserAgentAttributes{kWeight, kMatchType,
                                             TestAttribute{"webuseragent", F::WebUserAgent, false}};

// Widths are pixels, served as ColumnWidthRole by the test list model.
constexpr TestColumn kWeightColumn{"Weight", 100, F::Weight};
constexpr TestColumn kMatchTypeColumn{"Match Type", 125, F::MatchType};
// These are the columns shown before any category is chosen, as initialTestColumns returns them.
constexpr std::array kInitialColumns{kWeightColumn, kMatchTypeColumn};

// The named field's type and value columns come after the message type, in the same order as their
// slots.
constexpr std::array kDhcpColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"DHCP Message Type", 200, F::DHCPMessageType},
    TestColumn{"DHCP Field Type", 175, F::DHCPFieldType},
    TestColumn{"DHCP Field Value", 300, F::DHCPFieldValue},
};
constexpr std::array kDhcpv6Columns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"DHCPv6 Message Type", 200, F::DHCPv6MessageType},
    TestColumn{"DHCPv6 Field Type", 175, F::DHCPv6FieldType},
    TestColumn{"DHCPv6 Field Value", 300, F::DHCPv6FieldValue},
};
constexpr std::array kDnsColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"DNS", 400, F::DNS}};
constexpr std::array kIcmpColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"ICMP Type", 125, F::ICMPType},
    TestColumn{"ICMP Code", 125, F::ICMPCode},
    TestColumn{"ICMP ID", 125, F::ICMPID},
    TestColumn{"ICMP Sequence", 200, F::ICMPSeq},
    TestColumn{"ICMP Checksum", 200, F::ICMPChecksum},
    TestColumn{"ICMP Data", 200, F::ICMPData},
    TestColumn{"IP TTL", 100, F::ICMPTTL},
};
constexpr std::array kMacColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"MAC Address", 300, F::MACAddress}};
constexpr std::array kNtpColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"NTP", 400, F::NTP}};
// This column set, like its attribute list, has no weight or match type.
constexpr std::array kRepositoryColumns{
    TestColumn{"Dataset", 200, F::Dataset},
    TestColumn{"Created", 150, F::Created},
    TestColumn{"Last Updated", 150, F::LastUpdated},
    TestColumn{"Author", 150, F::Author},
    TestColumn{"Last Edited By", 150, F::LastEditedBy},
    TestColumn{"Last Edited With", 300, F::LastEditedWith},
    TestColumn{"Fingerprint Last Updated", 250, F::FingerprintLastUpdated},
};
constexpr std::array kSipServerColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"SIP Server", 300, F::SIPServer}};
constexpr std::array kSmbColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"SMB Native Name", 400, F::SMBNativeName},
    TestColumn{"SMB Native Lanman", 400, F::SMBNativeLanman},
};
constexpr std::array kSmbBrowserColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"OS Version", 200, F::OSVersion},
    TestColumn{"Browser Version", 200, F::BrowserVersion},
};
constexpr std::array kSshColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"SSH", 400, F::SSH}};
constexpr std::array kSslColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"Test Type", 125, F::TestType},
    TestColumn{"SSL Signature", 400, F::SSLSig},
};
constexpr std::array kTcpColumns{
    kWeightColumn,
    kMatchTypeColumn,
    TestColumn{"TCP Flags", 125, F::TCPFlag},
    TestColumn{"TCP Signature", 400, F::TCPSig},
};
constexpr std::array kWebServerColumns{kWeightColumn, kMatchTypeColumn, TestColumn{"Web Server", 300, F::WebServer}};
constexpr std::array kWebUserAgentColumns{kWeightColumn, kMatchTypeColumn,
                                          TestColumn{"Web User Agent", 300, F::WebUserAgent}};

// Rows must follow Category's enum order, because infoOf indexes by enum value and a moved row
// would hand out another category's data. Each row gives the id, the key, the entry element name
// checked by isEntryElement, a child name, the attributes, the named field or null, and the
// columns. Only DHCP and DHCPv6 have a named field, and only REPOSITORY uses "references" and
// "reference".
const std::array<CategoryInfo, kCategoryCount> kCategories{{
    {Category::DHCP, "DHCP", "dhcp_tests", "test", kDhcpAttributes, &kDhcpField, kDhcpColumns},
    {Category::DHCPv6, "DHCPv6", "dhcpv6_tests", "test", kDhcpv6Attributes, &kDhcpv6Field, kDhcpv6Columns},
    {Category::DNS, "DNS", "dns_tests", "test", kDnsAttributes, nullptr, kDnsColumns},
    {Category::ICMP, "ICMP", "icmp_tests", "test", kIcmpAttributes, nullptr, kIcmpColumns},
    {Category::MAC, "MAC", "mac_tests", "test", kMacAttributes, nullptr, kMacColumns},
    {Category::NTP, "NTP", "ntp_tests", "test", kNtpAttributes, nullptr, kNtpColumns},
    {Category::REPOSITORY, "REPOSITORY", "references", "reference", kRepositoryAttributes, nullptr, kRepositoryColumns},
    {Category::SIPSERVER, "SIPSERVER", "sipserver_tests", "test", kSipServerAttributes, nullptr, kSipServerColumns},
    {Category::SMB, "SMB", "smb_tests", "test", kSmbAttributes, nullptr, kSmbColumns},
    {Category::SMBBROWSER, "SMBBROWSER", "smbbrowser_tests", "test", kSmbBrowserAttributes, nullptr,
     kSmbBrowserColumns},
    {Category::SSH, "SSH", "ssh_tests", "test", kSshAttributes, nullptr, kSshColumns},
    {Category::SSL, "SSL", "ssl_tests", "test", kSslAttributes, nullptr, kSslColumns},
    {Category::TCP, "TCP", "tcp_tests", "test", kTcpAttributes, nullptr, kTcpColumns},
    {Category::WEBSERVER, "WEBSERVER", "webserver_tests", "test", kWebServerAttributes, nullptr, kWebServerColumns},
    {Category::WEBUSERAGENT, "WEBUSERAGENT", "webuseragent_tests", "test", kWebUserAgentAttributes, nullptr,
     kWebUserAgentColumns},
}};

} // namespace

int CategoryInfo::slotCount() const
{
    // Example: DHCP has 3 attributes plus a named field, so 5 slots; DNS has 3.
    return int(attributes.size()) + (namedField ? 2 : 0);
}

int CategoryInfo::slotOf(TestField field) const
{
    // Attributes are searched before the named field. For DHCP, DHCPFieldType gives 3,
    // DHCPFieldValue gives 4, and a field the category lacks gives -1.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].field == field)
            return int(i);
    }
    if (namedField) {
        if (namedField->typeField == field)
            return int(attributes.size());
        if (namedField->valueField == field)
            return int(attributes.size()) + 1;
    }
    return -1;
}

std::span<const TestColumn> initialTestColumns()
{
    return kInitialColumns;
}

std::span<const HeaderAttribute> headerAttributes()
{
    // These are the repository attributes without dataset and fingerprint_last_updated.
    static constexpr HeaderAttribute kHeaderAttributes[] = {
        {"created", HeaderField::Created},
        {"last_updated", HeaderField::LastUpdated},
        {"author", HeaderField::Author},
        {"last_edited_by", HeaderField::LastEditedBy},
        {"last_edited_with", HeaderField::LastEditedWith},
    };
    return kHeaderAttributes;
}

bool isEntryElement(std::string_view name)
{
    // The match is exact and case-sensitive; "references" and each "*_tests" name count.
    return std::any_of(kCategories.begin(), kCategories.end(),
                       [name](const CategoryInfo &info) { return name == info.entry; });
}

std::span<const CategoryInfo> allCategories()
{
    return kCategories;
}

const CategoryInfo &infoOf(Category category)
{
    // There is no range check, so category must be an enumerator below kCategoryCount.
    return kCategories[std::size_t(category)];
}

std::optional<Category> categoryFromKey(std::string_view key)
{
    for (const CategoryInfo &info : kCategories) {
        // The key comparison is exact and case-sensitive: "dhcp" does not match "DHCP" and gives
        // nullopt.
        if (key == info.key)
            return info.id;
    }
    return std::nullopt;
}

std::optional<Category> categoryFromKey(const QString &key)
{
    // The UTF-8 temporary lasts until the end of this full expression, which covers the call that
    // reads the view.
    return categoryFromKey(std::string_view(key.toUtf8().constData()));
}
