// The four registry converters on any bytes. A conversion either writes a definition file
// that the definition-file parser reads, or leaves the previous output as it was.
#include "core/refdata/flat_file.h"
#include "core/refdata/registry_converters.h"
#include "fuzz_support.h"

// For each converter, the output file is seeded with known bytes and then the conversion runs. If
// it reports failure, the output must be byte-for-byte unchanged. If it reports success, the
// output must be non-empty and load as a definition file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString input = writeScratch("registry.txt", data, size);
    const QString output = scratchPath("Out.def");
    SilentPrompts prompts;
    using Converter = bool (*)(const QString &, const QString &, bool, UserPrompts &, const KeepWindowResponsiveHook &);
    for (Converter convert :
         {convertDhcpParametersFile, convertIcmpParametersFile, convertOuiFile, convertRegistryCsvFile}) {
        // Rewritten before every converter, so each one starts from the same output rather than
        // the previous converter's.
        const QByteArray previous = "previous\tfile\r\n";
        {
            QFile file(output);
            fuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(previous) == previous.size(),
                      QStringLiteral("scratch output not written"));
        }
        // Passes false and an empty hook.
        const bool written = convert(input, output, false, prompts, {});
        QFile file(output);
        fuzzCheck(file.open(QIODevice::ReadOnly), QStringLiteral("the output is gone"));
        const QByteArray after = file.readAll();
        if (!written) {
            fuzzCheck(after == previous, QStringLiteral("a failed conversion changed the output"));
            continue;
        }
        fuzzCheck(!after.isEmpty(), QStringLiteral("a conversion wrote an empty file"));
        FlatFile definitions;
        definitions.fileName = output;
        fuzzCheck(definitions.initialize(), QStringLiteral("a converted file does not read as a definition file"));
    }
    return 0;
}
