#pragma once

#include <QString>

class FlatFile;

// The six-character "Vendors.def" key of a typed hardware address (0:c:29:a:b:c,
// 00-0c-29-aa-bb-cc, 000c.29aa.bbcc, 000c29aabbcc all give 000C29); empty when the address
// is too short to name a vendor.
QString vendorKeyOfAddress(const QString &address);

// The vendor of the address in a loaded vendors file; empty when there is none.
QString lookUpVendor(const FlatFile &vendors, const QString &address);
