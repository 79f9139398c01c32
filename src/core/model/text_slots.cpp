#include "core/model/text_slots.h"

namespace text_slots_detail {

const char *copyText(std::string_view utf8)
{
    if (utf8.empty())
        return nullptr;
    char *copy = new char[utf8.size() + 1];
    std::memcpy(copy, utf8.data(), utf8.size());
    copy[utf8.size()] = '\0';
    return copy;
}

void freeText(const char *text)
{
    delete[] text;
}

} // namespace text_slots_detail
