#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <functional>

namespace Vorn {

// UniqueId: the identity of a document object, a 16-byte uuid kept by value.
// The null id (all zero) stands for "no object". Text form is the 36-character
// lower-case form without braces; that is what files, undo records and scripts hold.
class UniqueId
{
public:
    UniqueId() = default;
    explicit UniqueId(const QUuid &uuid) : m_uuid(uuid) {}

    static UniqueId create() { return UniqueId(QUuid::createUuid()); }
    // Accepts the text with or without braces; anything else gives the null id.
    static UniqueId fromString(const QString &text) { return UniqueId(QUuid::fromString(text)); }

    QString toString() const { return m_uuid.toString(QUuid::WithoutBraces); }
    bool isNull() const { return m_uuid.isNull(); }
    QUuid toUuid() const { return m_uuid; }

    friend bool operator==(const UniqueId &a, const UniqueId &b) { return a.m_uuid == b.m_uuid; }
    friend bool operator!=(const UniqueId &a, const UniqueId &b) { return !(a == b); }
    // The platform uuid order: variant first, then the fields as unsigned numbers.
    friend bool operator<(const UniqueId &a, const UniqueId &b) { return a.m_uuid < b.m_uuid; }

private:
    QUuid m_uuid;
};

inline size_t qHash(const UniqueId &id, size_t seed = 0) noexcept { return qHash(id.toUuid(), seed); }

} // namespace Vorn

template <>
struct std::hash<Vorn::UniqueId>
{
    size_t operator()(const Vorn::UniqueId &id) const noexcept { return qHash(id.toUuid(), 0); }
};

Q_DECLARE_METATYPE(Vorn::UniqueId)
