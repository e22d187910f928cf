#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace Vorn {

// TextRunRecord: formatting of one run of a text object that its rich text
// cannot carry. Positions count characters of the laid-out text document, where
// each paragraph break is one character. Zero values mean "not set".
struct TextRunRecord
{
    int start = 0;
    int length = 0;          // below 1: the run is ignored
    int stretch = 0;         // percent of normal; below 1: not set
    int tracking = 0;        // letter spacing in percent of normal; 0: not set
    bool fixedPitch = false;

    // Whether the layout has anything to apply for this run.
    bool isEffective() const;
    // The stretch the layout applies, limited to 50..200; 0 when not set.
    int appliedStretch() const;

    bool operator==(const TextRunRecord &) const = default;
};

// TextBlockRecord: paragraph formatting of a text object beyond its rich text.
// Lengths are in the text document's own layout units, before scaling to scene units.
struct TextBlockRecord
{
    int index = 0;                       // paragraph number from 0
    QString alignment;                   // "l", "c", "r", "j"; any other text leaves it
    std::optional<double> textIndent;    // set only when the record names it
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    QList<double> tabStops;              // left tabs; empty: none set

    // 0 left, 1 centre, 2 right, 3 justify; -1 when the record leaves the alignment.
    int alignmentValue() const;
    // A record for a paragraph the text does not have is ignored.
    bool appliesTo(int paragraphCount) const { return index >= 0 && index < paragraphCount; }

    bool operator==(const TextBlockRecord &) const = default;
};

// The JSON forms kept in "RunsMetadata" and "BlocksMetadata". Reading never
// fails: text that is not a JSON array gives no records, an element that is not
// an object is skipped, and a missing or mistyped value reads as 0, false or
// empty. Writing an empty list gives the empty text.
QList<TextRunRecord> textRunsFromJson(const QString &json);
QString textRunsToJson(const QList<TextRunRecord> &runs);
QList<TextBlockRecord> textBlocksFromJson(const QString &json);
QString textBlocksToJson(const QList<TextBlockRecord> &blocks);

} // namespace Vorn
