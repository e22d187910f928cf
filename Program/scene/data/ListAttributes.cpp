#include "scene/data/ListAttributes.h"

namespace Vorn {

namespace {

// Shared body of the typed setters: compare, notify, assign, notify. Passing the
// attribute's own storage skips the self-assignment.
template <typename T, typename Equal>
void setCompared(Attribute *attr, T &slot, const T &value, Equal equal)
{
    if (equal(slot, value))
        return;
    attr->notifyBeforeChange();
    if (&slot != &value)
        slot = value;
    attr->notifyAfterChange();
}

bool sameVec(const glm::dvec3 &a, const glm::dvec3 &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool sameQuat(const glm::dquat &a, const glm::dquat &b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

template <typename T, typename Equal>
bool sameSequence(const std::vector<T> &a, const std::vector<T> &b, Equal equal)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!equal(a[i], b[i]))
            return false;
    }
    return true;
}

QVariantList vecToList(const glm::dvec3 &v)
{
    return QVariantList{v.x, v.y, v.z};
}

// Reads x, y, z from a list of more than two elements; reports false otherwise.
bool listToVec(const QVariantList &list, glm::dvec3 *out)
{
    if (list.size() <= 2)
        return false;
    *out = glm::dvec3(list.at(0).toDouble(), list.at(1).toDouble(), list.at(2).toDouble());
    return true;
}

template <typename T, typename Convert>
void fillFromList(std::vector<T> &out, const QVariant &value, Convert convert)
{
    out.clear();
    const QVariantList list = variantToList(value);
    out.reserve(size_t(list.size()));
    for (const QVariant &v : list)
        out.push_back(convert(v));
}

template <typename T>
QVariant toVariantList(const std::vector<T> &values)
{
    QVariantList list;
    list.reserve(qsizetype(values.size()));
    for (const T &v : values)
        list.append(QVariant::fromValue(v));
    return list;
}

template <typename Kind, typename Value>
std::unique_ptr<Attribute> cloneWith(const Value &value)
{
    auto copy = std::make_unique<Kind>();
    copy->setValue(value);
    return copy;
}

} // namespace

// ---- FloatList ------------------------------------------------------------

void AttributeFloatList::set(const std::vector<double> &value)
{
    setCompared(this, m_value, value, [](const auto &a, const auto &b) {
        return sameSequence(a, b, [](double x, double y) { return x == y; });
    });
}

QVariant AttributeFloatList::value() const { return toVariantList(m_value); }

void AttributeFloatList::setValue(const QVariant &value)
{
    fillFromList(m_value, value, [](const QVariant &v) { return v.toDouble(); });
}

std::unique_ptr<Attribute> AttributeFloatList::clone() const { return cloneWith<AttributeFloatList>(value()); }

// ---- IntList --------------------------------------------------------------

void AttributeIntList::set(const std::vector<qint32> &value)
{
    setCompared(this, m_value, value, [](const auto &a, const auto &b) { return a == b; });
}

QVariant AttributeIntList::value() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (qint32 v : m_value)
        list.append(int(v));
    return list;
}

void AttributeIntList::setValue(const QVariant &value)
{
    fillFromList(m_value, value, [](const QVariant &v) { return qint32(v.toInt()); });
}

std::unique_ptr<Attribute> AttributeIntList::clone() const { return cloneWith<AttributeIntList>(value()); }

// ---- StringList -----------------------------------------------------------

void AttributeStringList::set(const std::vector<QString> &value)
{
    setCompared(this, m_value, value, [](const auto &a, const auto &b) {
        return sameSequence(a, b, [](const QString &x, const QString &y) { return x == y; });
    });
}

QVariant AttributeStringList::value() const { return toVariantList(m_value); }

void AttributeStringList::setValue(const QVariant &value)
{
    fillFromList(m_value, value, [](const QVariant &v) { return v.toString(); });
}

std::unique_ptr<Attribute> AttributeStringList::clone() const { return cloneWith<AttributeStringList>(value()); }

// ---- Vector ---------------------------------------------------------------

void AttributeVector::set(const glm::dvec3 &value)
{
    setCompared(this, m_value, value, sameVec);
}

QVariant AttributeVector::value() const { return vecToList(m_value); }

void AttributeVector::setValue(const QVariant &value)
{
    listToVec(variantToList(value), &m_value);
}

std::unique_ptr<Attribute> AttributeVector::clone() const { return cloneWith<AttributeVector>(value()); }

// ---- VectorList -----------------------------------------------------------

void AttributeVectorList::set(const std::vector<glm::dvec3> &value)
{
    ++m_revision;
    setCompared(this, m_value, value, [](const auto &a, const auto &b) { return sameSequence(a, b, sameVec); });
}

QVariant AttributeVectorList::value() const
{
    QVariantList list;
    list.reserve(qsizetype(m_value.size()));
    for (const glm::dvec3 &v : m_value)
        list.append(QVariant(vecToList(v)));
    return list;
}

void AttributeVectorList::setValue(const QVariant &value)
{
    ++m_revision;
    m_value.clear();
    const QVariantList list = variantToList(value);
    for (const QVariant &element : list) {
        glm::dvec3 v;
        if (listToVec(variantToList(element), &v))
            m_value.push_back(v);
    }
}

std::unique_ptr<Attribute> AttributeVectorList::clone() const { return cloneWith<AttributeVectorList>(value()); }

// ---- Placement ------------------------------------------------------------

void AttributePlacement::setPosition(const glm::dvec3 &position)
{
    setCompared(this, m_position, position, sameVec);
}

void AttributePlacement::setRotation(const glm::dquat &rotation)
{
    setCompared(this, m_rotation, rotation, sameQuat);
}

void AttributePlacement::set(const glm::dvec3 &position, const glm::dquat &rotation)
{
    if (sameVec(m_position, position) && sameQuat(m_rotation, rotation))
        return;
    notifyBeforeChange();
    m_position = position;
    m_rotation = rotation;
    notifyAfterChange();
}

std::array<double, 16> AttributePlacement::matrix() const
{
    const double x = m_rotation.x, y = m_rotation.y, z = m_rotation.z, w = m_rotation.w;
    std::array<double, 16> m{};
    // Column 0
    m[0] = 1.0 - 2.0 * (y * y + z * z);
    m[1] = 2.0 * (x * y + z * w);
    m[2] = 2.0 * (x * z - y * w);
    // Column 1
    m[4] = 2.0 * (x * y - z * w);
    m[5] = 1.0 - 2.0 * (x * x + z * z);
    m[6] = 2.0 * (y * z + x * w);
    // Column 2
    m[8] = 2.0 * (x * z + y * w);
    m[9] = 2.0 * (y * z - x * w);
    m[10] = 1.0 - 2.0 * (x * x + y * y);
    // Column 3: translation
    m[12] = m_position.x;
    m[13] = m_position.y;
    m[14] = m_position.z;
    m[15] = 1.0;
    return m;
}

QVariant AttributePlacement::value() const
{
    QVariantMap map;
    map.insert(QStringLiteral("position"), vecToList(m_position));
    map.insert(QStringLiteral("rotation"), QVariantList{m_rotation.w, m_rotation.x, m_rotation.y, m_rotation.z});
    return map;
}

void AttributePlacement::setValue(const QVariant &value)
{
    const QVariantMap map = value.toMap();
    listToVec(variantToList(map.value(QStringLiteral("position"))), &m_position);
    const QVariantList rot = variantToList(map.value(QStringLiteral("rotation")));
    if (rot.size() > 3)
        m_rotation = glm::dquat(rot.at(0).toDouble(), rot.at(1).toDouble(), rot.at(2).toDouble(), rot.at(3).toDouble());
}

std::unique_ptr<Attribute> AttributePlacement::clone() const { return cloneWith<AttributePlacement>(value()); }

} // namespace Vorn
