/*
 * Describes every test category in one fixed table, giving for each its enum value, its names, the
 * element name of its entries, its ordered attributes and an optional named-field pair. Slots
 * number the attributes in table order, followed by the type and value fields of the named field
 * when there is one. slotCount and slotOf both work on that numbering. InfoOf finds a row by
 * position, while CategoryFromKey scans the rows comparing keys.
 */
#include "model/category.h"

#include <array>

namespace {

using F = TestField;

// Weight and match type open every category except REPOSITORY, so in all the others they hold
// slots 0 and 1.
constexpr TestAttribute kWeight{"weight", F::Weight, false};
constexpr TestAttribute kMatchType{"matchtype", F::MatchType, false};

constexpr std::array kDhcpAttributes{kWeight, kMatchType, TestAttribute{"dhcptype", F::DHCPMessageType, false}};
constexpr std::array<const char *, 4> kDhcpFieldNames{"dhcpoptions", "dhcpoption55", "dhcpvendorcode", "ipttl"};
// DHCP and DHCPv6 are the only categories with a named field, and its type and value slots come
// right after their three attributes.
constexpr NamedFieldAttribute kDhcpField{F::DHCPFieldType, F::DHCPFieldValue, kDhcpFieldNames};

constexpr std::array kDhcpv6Attributes{kWeight, kMatchType, TestAttribute{"dhcpv6type", F::DHCPv6MessageType, false}};
constexpr std::array<const char *, 3> kDhcpv6FieldNames{"dhcpv6options", "dhcpv6optionrequest", "dhcpv6vendorcode"};
constexpr NamedFieldAttribute kDhcpv6Field{F::DHCPv6FieldType, F::DHCPv6FieldValue, kDhcpv6FieldNames};

constexpr std::array kDnsAttributes{kWeight, kMatchType, TestAttribute{"dns", F::DNS, false}};
// ICMP has nine attributes and no named field, so its slots run from 0 to 8; icmpdata, for
// example, is slot 7.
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
// REPOSITORY has neither weight nor match type, and its entries use the element name reference
// rather than test.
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
constexpr std::array kWebUserAgentAttributes{kWeight, kMatchType, TestAttribute{"webuseragent", F::WebUserAgent, false}};

// InfoOf uses the enum's value as the row index, so the rows must stay in the enum's order with
// one row per category; the array size is fixed at kCategoryCount.
const std::array<CategoryInfo, kCategoryCount> kCategories{{
    {Category::DHCP, "DHCP", "dhcp_tests", "test", kDhcpAttributes, &kDhcpField},
    {Category::DHCPv6, "DHCPv6", "dhcpv6_tests", "test", kDhcpv6Attributes, &kDhcpv6Field},
    {Category::DNS, "DNS", "dns_tests", "test", kDnsAttributes, nullptr},
    {Category::ICMP, "ICMP", "icmp_tests", "test", kIcmpAttributes, nullptr},
    {Category::MAC, "MAC", "mac_tests", "test", kMacAttributes, nullptr},
    {Category::NTP, "NTP", "ntp_tests", "test", kNtpAttributes, nullptr},
    {Category::REPOSITORY, "REPOSITORY", "references", "reference", kRepositoryAttributes, nullptr},
    {Category::SIPSERVER, "SIPSERVER", "sipserver_tests", "test", kSipServerAttributes, nullptr},
    {Category::SMB, "SMB", "smb_tests", "test", kSmbAttributes, nullptr},
    {Category::SMBBROWSER, "SMBBROWSER", "smbbrowser_tests", "test", kSmbBrowserAttributes, nullptr},
    {Category::SSH, "SSH", "ssh_tests", "test", kSshAttributes, nullptr},
    {Category::SSL, "SSL", "ssl_tests", "test", kSslAttributes, nullptr},
    {Category::TCP, "TCP", "tcp_tests", "test", kTcpAttributes, nullptr},
    {Category::WEBSERVER, "WEBSERVER", "webserver_tests", "test", kWebServerAttributes, nullptr},
    {Category::WEBUSERAGENT, "WEBUSERAGENT", "webuseragent_tests", "test", kWebUserAgentAttributes, nullptr},
}};

} // namespace

int CategoryInfo::slotCount() const
{
    // DHCP, for example, has three attributes plus the named pair, which gives 5 slots.
    return int(attributes.size()) + (namedField ? 2 : 0);
}

int CategoryInfo::slotOf(TestField field) const
{
    // Attributes are searched before the named field, so a field found in both would get its
    // attribute slot.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].field == field)
            return int(i);
    }
    // For DHCP, DHCPFieldType gives slot 3 and DHCPFieldValue gives slot 4.
    if (namedField) {
        if (namedField->typeField == field)
            return int(attributes.size());
        if (namedField->valueField == field)
            return int(attributes.size()) + 1;
    }
    // The result is -1 when the field belongs to no slot of this category.
    return -1;
}

std::span<const CategoryInfo> AllCategories()
{
    return kCategories;
}

const CategoryInfo &InfoOf(Category category)
{
    // The category's value is used directly as the row index.
    return kCategories[std::size_t(category)];
}

std::optional<Category> CategoryFromKey(std::string_view key)
{
    // The scan is linear and the match exact and case-sensitive, so the first matching row wins.
    for (const CategoryInfo &info : kCategories) {
        if (key == info.key)
            return info.id;
    }
    return std::nullopt;
}

std::optional<Category> CategoryFromKey(const QString &key)
{
    // The UTF-8 bytes live in a temporary that lasts until the full expression ends, so the view
    // stays valid for the whole lookup.
    return CategoryFromKey(std::string_view(key.toUtf8().constData()));
}
