#pragma once

#include "core/model/category.h"
#include "core/model/text_slots.h"

#include <string_view>
#include <vector>

// One test (a reference in a REPOSITORY document). The fields are the TestField names; a
// test stores only the fields of its category, every other field reads as empty.
class TestData {
public:
    explicit TestData(Category category = Category::DHCP) : category_(category) {}

    Category category() const { return category_; }
    const CategoryInfo &info() const { return infoOf(category_); }

    QString value(TestField field) const;
    std::string_view utf8(TestField field) const;
    // Returns false (and changes nothing) for a field its category does not have.
    // The value of the category's attribute number i (fixed attributes are stored in order).
    std::string_view attributeUtf8(std::size_t i) const { return slots_.utf8(i); }
    bool setValue(TestField field, const QString &text);
    bool setUtf8(TestField field, std::string_view text);
    // The text must outlive the test (see TextSlots::borrow).
    bool borrowUtf8(TestField field, const char *nullTerminatedText);

    friend bool operator==(const TestData &a, const TestData &b)
    {
        return a.category_ == b.category_ && a.slots_ == b.slots_;
    }

private:
    TextSlots<kMaxTestSlots> slots_;
    Category category_;
};

using TestDataList = std::vector<TestData>;

// The attributes a test element is written with, in order, as visit(name, value): those of
// the category but the ones left out when empty, then the named field. An empty field type
// has no attribute name to write under, so it is left out.
template <typename Visit> void forEachWrittenAttribute(const TestData &test, const CategoryInfo &category, Visit visit)
{
    for (std::size_t i = 0; i < category.attributes.size(); ++i) {
        const std::string_view value = test.attributeUtf8(i);
        if (!(category.attributes[i].omitWhenEmpty && value.empty()))
            visit(std::string_view(category.attributes[i].name), value);
    }
    if (category.namedField) {
        const std::string_view fieldType = test.utf8(category.namedField->typeField);
        if (!fieldType.empty())
            visit(fieldType, test.utf8(category.namedField->valueField));
    }
}

// Frees every test of the list and leaves it empty; nothing for a missing list.
void clearTestDataList(TestDataList *list);
// As clearTestDataList, and gives the list's storage back.
void clearAndFreeTestDataList(TestDataList *list);
