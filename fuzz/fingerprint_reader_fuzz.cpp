// The fingerprint reader on any bytes: open (replace or merge), then every document it
// accepts must save as XML 1.0 that a strict parser accepts, read back equal and export to CSV.
#include "core/model/csv_export.h"
#include "core/model/fingerprint_document.h"
#include "core/model/fingerprint_reader.h"
#include "core/platform/services.h"
#include "fuzz_support.h"
#include "support/round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SilentPrompts prompts;
    FixedDate clock;
    Services services;
    services.prompts = &prompts;
    services.clock = &clock;
    const QString input = writeScratch("input.xml", data, size);

    // Replace (or merge into an empty document) ...
    FingerprintDocument document;
    if (openXmlFile(document, input, services).opened()) {
        const QString difference = roundTripDifference(document, scratchPath("saved.xml"), services);
        fuzzCheck(difference.isEmpty(), difference);
        fingerprintCsvBytes(document);
    }
    // ... and merge into a document that already holds fingerprints.
    FingerprintDocument holding;
    holding.setHeader(startDocumentHeader(clock.today(), QStringLiteral("me@example.org")));
    Fingerprint existing;
    existing.setValue(FingerprintField::Name, QStringLiteral("a"));
    holding.append(std::move(existing));
    if (openXmlFile(holding, input, services).opened()) {
        const QString difference = roundTripDifference(holding, scratchPath("merged.xml"), services);
        fuzzCheck(difference.isEmpty(), difference);
    }
    return 0;
}
