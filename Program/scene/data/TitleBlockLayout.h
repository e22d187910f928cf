#pragma once

#include "scene/data/DocumentObject.h"
#include "scene/data/TitleBlockSlot.h"

#include <QList>

namespace Vorn {

// TitleBlockLayout: a slot-based title-block layout. Its slots live only as JSON
// text in "SlotsJson" (null for a new layout), never in a parsed copy: the text
// is the unit of undo, saving and change announcement.
class TitleBlockLayout : public DocumentObject
{
    Q_OBJECT

public:
    TitleBlockLayout();
    ~TitleBlockLayout() override;

    QString typeName() const override;

    // Parses the stored text on every call; callers that need the list more than
    // once keep their copy. Never changes the layout.
    QList<TitleBlockSlot> storedSlots() const;
    // Writes the compact text of the list through the recording setter: an open
    // transaction records it, an identical text is no change at all. Opens no
    // transaction and checks no slot.
    void setStoredSlots(const QList<TitleBlockSlot> &slotList);

    AttributeString &nameAttribute() { return m_name; }
    AttributeString &slotsJsonAttribute() { return m_slotsJson; }
    AttributeString &originRefAttribute() { return m_originRef; }
    const AttributeString &slotsJsonAttribute() const { return m_slotsJson; }

private:
    AttributeString m_name;
    AttributeString m_slotsJson;
    AttributeString m_originRef;
};

} // namespace Vorn
