#pragma once

#include "core/model/test_data.h"
#include "core/model/text_slots.h"

#include <QString>

#include <array>
#include <cstdint>

// The eleven texts of a fingerprint, in column order.
enum class FingerprintField : std::uint8_t {
    Name,
    OSName,
    OSClass,
    OSVendor,
    OSURL,
    DeviceType,
    DeviceVendor,
    DeviceURL,
    Comments,
    Author,
    LastUpdated,
};
inline constexpr int kFingerprintFieldCount = 11;

struct FingerprintColumn {
    const char *caption;   // the fingerprint list's column caption
    const char *attribute; // the XML attribute
};

// Captions and attribute names stay in step: every attribute after the first is its
// caption in lower case with blanks replaced by underscores.
inline constexpr std::array<FingerprintColumn, kFingerprintFieldCount> kFingerprintColumns{{
    {"Fingerprint Name", "name"},
    {"OS Name", "os_name"},
    {"OS Class", "os_class"},
    {"OS Vendor", "os_vendor"},
    {"OS URL", "os_url"},
    {"Device Type", "device_type"},
    {"Device Vendor", "device_vendor"},
    {"Device URL", "device_url"},
    {"Comments", "comments"},
    {"Author", "author"},
    {"Last Updated", "last_updated"},
}};

class Fingerprint {
public:
    QString value(FingerprintField field) const { return values_.text(std::size_t(field)); }
    std::string_view utf8(FingerprintField field) const { return values_.utf8(std::size_t(field)); }
    void setValue(FingerprintField field, const QString &text) { values_.set(std::size_t(field), text); }
    void setUtf8(FingerprintField field, std::string_view text) { values_.set(std::size_t(field), text); }
    // The text must outlive the fingerprint (see TextSlots::borrow).
    void borrowUtf8(FingerprintField field, const char *text) { values_.borrow(std::size_t(field), text); }

    QString name() const { return value(FingerprintField::Name); }

    const TestDataList &tests() const { return tests_; }
    TestDataList &tests() { return tests_; }

    friend bool operator==(const Fingerprint &, const Fingerprint &) = default;

private:
    TextSlots<kFingerprintFieldCount> values_;
    TestDataList tests_;
};
