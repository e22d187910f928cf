#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Vorn {

// TitleBlockSlot: one slot of a title-block layout. The document core only moves
// slots between a layout's "SlotsJson" text and its callers, so a slot keeps its
// JSON object whole: reading and writing it back loses no key, known or not.
struct TitleBlockSlot
{
    QJsonObject content;

    friend bool operator==(const TitleBlockSlot &a, const TitleBlockSlot &b) { return a.content == b.content; }
    friend bool operator!=(const TitleBlockSlot &a, const TitleBlockSlot &b) { return !(a == b); }
};

// slotsFromJson: one slot per element of a JSON array text, in order; an element
// that is not an object reads as an empty slot. Empty or blank text, text that
// does not parse and a top level that is not an array all give an empty list.
QList<TitleBlockSlot> slotsFromJson(const QString &text);

// slotsToJson: the compact JSON array text of the slots in list order ("[]" for
// none). The same list always gives the same text, which is what lets an
// unchanged write record nothing.
QString slotsToJson(const QList<TitleBlockSlot> &slotList);

} // namespace Vorn
