#pragma once

#include "scene/data/Attribute.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace Vorn {

// The attribute kinds whose value is more than one number or text. Their variant
// forms (value()/setValue()) are the stored forms of the project file and of undo
// records, so they are part of the file format.

class AttributeFloatList final : public Attribute
{
public:
    const std::vector<double> &get() const { return m_value; }
    void set(const std::vector<double> &value);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void assign(std::vector<double> value) { m_value = std::move(value); }
    QString typeName() const override { return QStringLiteral("AttributeFloatList"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<double> m_value;
};

class AttributeIntList final : public Attribute
{
public:
    const std::vector<qint32> &get() const { return m_value; }
    void set(const std::vector<qint32> &value);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QString typeName() const override { return QStringLiteral("AttributeIntList"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<qint32> m_value;
};

class AttributeStringList final : public Attribute
{
public:
    const std::vector<QString> &get() const { return m_value; }
    void set(const std::vector<QString> &value);

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QString typeName() const override { return QStringLiteral("AttributeStringList"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<QString> m_value;
};

class AttributeVector final : public Attribute
{
public:
    const glm::dvec3 &get() const { return m_value; }
    void set(const glm::dvec3 &value);
    void set(double x, double y, double z) { set(glm::dvec3(x, y, z)); }

    QVariant value() const override;
    // A list of three or more numbers; a shorter list leaves the vector unchanged.
    void setValue(const QVariant &value) override;
    void assign(const glm::dvec3 &value) { m_value = value; }
    QString typeName() const override { return QStringLiteral("AttributeVector"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    glm::dvec3 m_value{0.0, 0.0, 0.0};
};

class AttributeVectorList final : public Attribute
{
public:
    const std::vector<glm::dvec3> &get() const { return m_value; }
    void set(const std::vector<glm::dvec3> &value);
    // Counts every write of the value (typed or restoring), so caches derived
    // from a large list can tell that it changed without comparing it.
    quint64 revision() const { return m_revision; }

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    void assign(std::vector<glm::dvec3> value)
    {
        ++m_revision;
        m_value = std::move(value);
    }
    QString typeName() const override { return QStringLiteral("AttributeVectorList"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    std::vector<glm::dvec3> m_value;
    quint64 m_revision = 0;
};

// AttributePlacement: position plus a rotation quaternion, never normalised.
// The variant form lists the quaternion w first: {"position": [x,y,z], "rotation": [w,x,y,z]}.
class AttributePlacement final : public Attribute
{
public:
    const glm::dvec3 &position() const { return m_position; }
    const glm::dquat &rotation() const { return m_rotation; }
    void setPosition(const glm::dvec3 &position);
    void setRotation(const glm::dquat &rotation);
    void set(const glm::dvec3 &position, const glm::dquat &rotation);
    // Column-major 4x4 (index = column * 4 + row); a non-unit quaternion also scales.
    std::array<double, 16> matrix() const;

    QVariant value() const override;
    void setValue(const QVariant &value) override;
    QString typeName() const override { return QStringLiteral("AttributePlacement"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    glm::dvec3 m_position{0.0, 0.0, 0.0};
    glm::dquat m_rotation{0.0, 0.0, 0.0, 0.0}; // w, x, y, z: all zero until set
};

} // namespace Vorn
