// The update-information file as a server could send it: decoded and parsed as the checker
// does, its values stay within their length and an installer name never leaves its folder.
#include "core/net/update_info.h"
#include "core/platform/internet.h"
#include "core/text/text_decoding.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = decodeText(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const UpdateInfo info = parseUpdateInfo(text, QStringLiteral("tessaly"));
    for (const QString *value : {&info.downloadFileUrl, &info.readmeFileUrl, &info.updatePageUrl, &info.version,
                                 &info.md5Hash, &info.sha1Hash, &info.sha256Hash})
        fuzzCheck(value->size() <= kUpdateInfoValueLength, QStringLiteral("a value is longer than allowed"));

    isNewerVersion(updateVersionText(info.version), info.version);
    SilentPrompts prompts;
    const QString name = sourceToFileName(info.downloadFileUrl, prompts);
    fuzzCheck(!name.contains(u'/') && !name.contains(u'\\') && name != QLatin1StringView("..") &&
                  name != QLatin1StringView("."),
              QStringLiteral("an installer name leaves its folder"));
    return 0;
}
