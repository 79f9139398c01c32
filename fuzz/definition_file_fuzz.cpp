// The definition-file parser on any bytes, and the look-ups over what it read.
#include "core/refdata/flat_file.h"
#include "fuzz_support.h"

// The result of initialize() is ignored; whatever was read must still be consistent. A key's first
// match may sit at an earlier row when keys repeat, hence <= i. The other look-ups run only to
// exercise them, over at most eight rows.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FlatFile file;
    file.fileName = writeScratch("input.def", data, size);
    QString error;
    file.initialize(&error);
    fuzzCheck(file.count() == file.stringList().size(), QStringLiteral("count and keys differ"));
    for (int i = 0; i < std::min(file.count(), 8); ++i) {
        const QString key = file.getValueByIndex(i);
        fuzzCheck(file.indexOfValue(key) <= i, QStringLiteral("a key is not found at its first row"));
        file.getValueData(key);
        file.getValue(file.getValueDataByIndex(i));
        file.getValueDataWildcard(key);
    }
    return 0;
}
