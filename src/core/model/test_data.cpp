/*
 * Maps each TestField to a slot of the test's TextSlots through its category's info. A negative
 * slot means the category lacks the field: reads then give an empty value, and writes change
 * nothing and return false. The two list helpers empty a TestDataList and accept a null list.
 */
#include "core/model/test_data.h"

QString TestData::value(TestField field) const
{
    const int slot = info().slotOf(field);
    return slot < 0 ? QString() : slots_.text(std::size_t(slot));
}

std::string_view TestData::utf8(TestField field) const
{
    const int slot = info().slotOf(field);
    return slot < 0 ? std::string_view() : slots_.utf8(std::size_t(slot));
}

bool TestData::setValue(TestField field, const QString &text)
{
    // Converting to UTF-8 and going through setUtf8 keeps a single slot check for both setters.
    // The temporary QByteArray lives until the end of this full expression, so the view stays
    // valid during the call.
    return setUtf8(field, utf8View(text.toUtf8()));
}

bool TestData::setUtf8(TestField field, std::string_view text)
{
    const int slot = info().slotOf(field);
    if (slot < 0)
        return false;
    slots_.set(std::size_t(slot), text);
    return true;
}

// The same slot check as setUtf8, but the slot keeps the caller's pointer instead of a copy, so
// the text must outlive this test.
bool TestData::borrowUtf8(TestField field, const char *nullTerminatedText)
{
    const int slot = info().slotOf(field);
    if (slot < 0)
        return false;
    slots_.borrow(std::size_t(slot), nullTerminatedText);
    return true;
}

void clearTestDataList(TestDataList *list)
{
    if (list)
        list->clear();
}

void clearAndFreeTestDataList(TestDataList *list)
{
    if (!list)
        return;
    clearTestDataList(list);
    // shrink_to_fit is only a request; the standard lets the vector keep its capacity.
    list->shrink_to_fit();
}
