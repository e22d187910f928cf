#include "scene/data/TitleBlockLayout.h"

namespace Vorn {

TitleBlockLayout::TitleBlockLayout()
{
    registerAttribute(&m_name, QStringLiteral("Name"));
    registerAttribute(&m_slotsJson, QStringLiteral("SlotsJson"));
    registerAttribute(&m_originRef, QStringLiteral("OriginRef"));
}

TitleBlockLayout::~TitleBlockLayout() = default;

QString TitleBlockLayout::typeName() const
{
    return QStringLiteral("TitleBlockLayout");
}

QList<TitleBlockSlot> TitleBlockLayout::storedSlots() const
{
    const QString text = m_slotsJson.get();
    return slotsFromJson(text);
}

void TitleBlockLayout::setStoredSlots(const QList<TitleBlockSlot> &slotList)
{
    m_slotsJson.set(slotsToJson(slotList));
}

} // namespace Vorn
