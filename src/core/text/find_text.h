#pragma once

#include <QFlags>
#include <QString>
#include <QStringView>

#include <algorithm>

// What a list search folds before comparing texts.
enum class FindOption {
    CaseSensitive = 0x1,
    IgnoreAccentedChars = 0x2,
};
Q_DECLARE_FLAGS(FindOptions, FindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindOptions)

// Only the letters A to Z become lower case; every other character stays as it is.
QString lowerAsciiLetters(QStringView text);

// Accent folding by the list search's own small table (narrower than the text utilities'
// folding), then A to Z lowered unless the search is case-sensitive.
QString normalizeFindText(QStringView text, FindOptions options);

// Tests cell texts against one normalised search text; reuses one buffer so a search over
// many rows allocates nothing per cell.
class FindMatcher {
public:
    FindMatcher(const QString &findText, FindOptions options);
    bool matches(QStringView cell) const;

private:
    QString needle_;
    FindOptions options_;
    mutable QString buffer_;
};

// Where the next search step starts: reset (0, -1), after a hit at i (i + 1, i + 1), or
// repositioned at the selected row. The step never wraps to the top.
class FindState {
public:
    enum class Outcome { Hit, NotFound, NoMoreInstances };
    struct Step {
        Outcome outcome;
        int row; // the hit, -1 otherwise
    };

    void reset();
    // The next step starts at this row (the selected one; 0 when nothing is selected).
    void refresh(int selectedRow);

    // Scans from the start position; changes nothing (see finish).
    template <typename Matches> Step search(int rowCount, Matches &&matches) const
    {
        for (int row = std::max(startPos_, 0); row < rowCount; ++row) {
            if (matches(row))
                return {Outcome::Hit, row};
        }
        return {oldStartPos_ == -1 ? Outcome::NotFound : Outcome::NoMoreInstances, -1};
    }

    // Moves the positions after a step. A hit is committed only after the list has raised
    // its click notification, so a handler that repositions the search cannot pull the next
    // step back onto the hit.
    void finish(const Step &step);

    int startPos() const { return startPos_; }
    int oldStartPos() const { return oldStartPos_; }

private:
    int startPos_ = 0;
    int oldStartPos_ = -1;
};

// The "Search Results" text of a step without a hit.
QString findStepMessage(FindState::Outcome outcome, const QString &findText);
