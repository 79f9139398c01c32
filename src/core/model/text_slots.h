#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>
#include <cstring>
#include <string_view>

// A view of UTF-8 bytes; the array must outlive the view (a temporary lives to the end of
// the full expression, which is enough for passing it on).
inline std::string_view utf8View(const QByteArray &bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

namespace text_slots_detail {
const char *copyText(std::string_view utf8); // null for empty text
QByteArray utf8Of(const QString &text);      // a lone surrogate as U+FFFD, not "?"
void freeText(const char *text);
} // namespace text_slots_detail

// N text values of a record, stored as UTF-8. A value is either owned (copied in by set())
// or borrowed from a buffer that outlives the record: the document keeps the buffer of a
// parsed file and its records point into it, which keeps a 100,000-fingerprint file small
// in memory. Copying a record always makes owned copies, so a copy taken out of the
// document stays valid after the document has dropped its buffers.
template <std::size_t N> class TextSlots {
public:
    TextSlots() = default;
    TextSlots(const TextSlots &other) { copyFrom(other); }
    TextSlots(TextSlots &&other) noexcept : text_(other.text_), owned_(other.owned_)
    {
        other.text_.fill(nullptr);
        other.owned_.reset();
    }
    TextSlots &operator=(const TextSlots &other)
    {
        if (this != &other) {
            release();
            copyFrom(other);
        }
        return *this;
    }
    TextSlots &operator=(TextSlots &&other) noexcept
    {
        if (this != &other) {
            release();
            text_ = other.text_;
            owned_ = other.owned_;
            other.text_.fill(nullptr);
            other.owned_.reset();
        }
        return *this;
    }
    ~TextSlots() { release(); }

    std::string_view utf8(std::size_t i) const { return text_[i] ? std::string_view(text_[i]) : std::string_view(); }
    QString text(std::size_t i) const
    {
        const std::string_view v = utf8(i);
        return QString::fromUtf8(v.data(), qsizetype(v.size()));
    }
    bool isEmpty(std::size_t i) const { return text_[i] == nullptr; }

    void set(std::size_t i, std::string_view utf8)
    {
        const char *copy = text_slots_detail::copyText(utf8); // utf8 may point into slot i
        clear(i);
        text_[i] = copy;
        owned_[i] = copy != nullptr;
    }
    void set(std::size_t i, const QString &text) { set(i, utf8View(text_slots_detail::utf8Of(text))); }
    // The caller guarantees that nullTerminatedUtf8 outlives this record (and its moves).
    void borrow(std::size_t i, const char *nullTerminatedUtf8)
    {
        clear(i);
        text_[i] = (nullTerminatedUtf8 && *nullTerminatedUtf8) ? nullTerminatedUtf8 : nullptr;
    }
    void clear(std::size_t i)
    {
        if (owned_[i])
            text_slots_detail::freeText(text_[i]);
        text_[i] = nullptr;
        owned_[i] = false;
    }

    friend bool operator==(const TextSlots &a, const TextSlots &b)
    {
        for (std::size_t i = 0; i < N; ++i) {
            if (a.utf8(i) != b.utf8(i))
                return false;
        }
        return true;
    }

private:
    void copyFrom(const TextSlots &other)
    {
        for (std::size_t i = 0; i < N; ++i) {
            text_[i] = text_slots_detail::copyText(other.utf8(i));
            owned_[i] = text_[i] != nullptr;
        }
    }
    void release()
    {
        for (std::size_t i = 0; i < N; ++i)
            clear(i);
    }

    std::array<const char *, N> text_{};
    std::bitset<N> owned_;
};
