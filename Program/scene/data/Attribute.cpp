#include "scene/data/Attribute.h"

#include "scene/data/AttributeContainer.h"
#include "scene/data/Document.h"

#include <QDateTime>

namespace Vorn {

Attribute::~Attribute() = default;

Document *Attribute::document() const
{
    return m_owner ? m_owner->document() : nullptr;
}

void Attribute::notifyBeforeChange()
{
    if (Document *doc = document())
        doc->beforeAttributeChange(this);
}

void Attribute::notifyAfterChange()
{
    if (Document *doc = document())
        doc->afterAttributeChange(this);
}

void Attribute::resolveLinks(Document *) {}
void Attribute::resolveTargets(Document *) {}
void Attribute::registerLinks(Document *) {}

quint32 currentAttributeStamp()
{
    return quint32(quint64(QDateTime::currentSecsSinceEpoch()));
}

QVariantList variantToList(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        return {};
    default:
        return value.toList();
    }
}

namespace {

// Shared body of every typed scalar setter: compare, notify, store, notify.
template <typename Kind, typename T, typename Equal>
void setScalar(Kind *attr, T &slot, const T &value, Equal equal)
{
    if (equal(slot, value))
        return;
    attr->notifyBeforeChange();
    slot = value;
    attr->notifyAfterChange();
}

template <typename Kind, typename T>
std::unique_ptr<Attribute> cloneScalar(const T &value)
{
    auto copy = std::make_unique<Kind>();
    copy->setValue(QVariant::fromValue(value));
    return copy;
}

} // namespace

void AttributeFloat::set(double value)
{
    setScalar(this, m_value, value, [](double a, double b) { return a == b; });
}

void AttributeInt::set(qint32 value)
{
    setScalar(this, m_value, value, [](qint32 a, qint32 b) { return a == b; });
}

void AttributeBool::set(bool value)
{
    setScalar(this, m_value, value, [](bool a, bool b) { return a == b; });
}

void AttributeString::set(const QString &value)
{
    setScalar(this, m_value, value, [](const QString &a, const QString &b) { return a == b; });
}

std::unique_ptr<Attribute> AttributeFloat::clone() const { return cloneScalar<AttributeFloat>(m_value); }
std::unique_ptr<Attribute> AttributeInt::clone() const { return cloneScalar<AttributeInt>(int(m_value)); }
std::unique_ptr<Attribute> AttributeBool::clone() const { return cloneScalar<AttributeBool>(m_value); }
std::unique_ptr<Attribute> AttributeString::clone() const { return cloneScalar<AttributeString>(m_value); }

} // namespace Vorn
