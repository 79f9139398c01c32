#include "core/model/text_slots.h"

#include "core/text/xml_text.h"

namespace text_slots_detail {

const char *copyText(std::string_view utf8)
{
    if (utf8.empty())
        return nullptr;
    // Every value set in the document passes here: what XML 1.0 forbids stops at the door.
    if (hasXmlForbiddenCharacter(utf8)) {
        const std::string clean = replaceXmlForbiddenCharacters(utf8);
        return copyText(clean);
    }
    char *copy = new char[utf8.size() + 1];
    std::memcpy(copy, utf8.data(), utf8.size());
    copy[utf8.size()] = '\0';
    return copy;
}

QByteArray utf8Of(const QString &text)
{
    return replaceXmlForbiddenCharacters(text).toUtf8();
}

void freeText(const char *text)
{
    delete[] text;
}

} // namespace text_slots_detail
