#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace Vorn {

class AttributeContainer;
class Document;

// Attribute: a named, typed value slot of a document object. The whole persistent
// state of an object is its registered attributes.
//
// Two ways to change a value: the typed setters of each kind compare first and,
// on a real change, notify the document before and after (which records undo,
// stamps and announces); setValue() never notifies and is the restore path
// (load, undo, paste, copies) and the way to fill objects that are in no document.
// Some kinds also have assign(), setValue() for a caller that already holds the
// value in the kind's own type (the store's load): it never notifies either.
class Attribute
{
public:
    // Which family an attribute belongs to, so hot paths can tell the link kinds
    // apart without a dynamic cast.
    enum class Family : quint8 { Plain, Link, LinkList };

    Attribute() = default;
    virtual ~Attribute();
    Attribute(const Attribute &) = delete;
    Attribute &operator=(const Attribute &) = delete;

    const QString &name() const { return m_name; }
    // A copy moved in: unlike the copy assignment (a library call) it is all inline,
    // and objects register dozens of names each as they are made.
    void setName(const QString &name) { m_name = QString(name); }
    AttributeContainer *owner() const { return m_owner; }
    void setOwner(AttributeContainer *owner) { m_owner = owner; }
    // Whole seconds since 1970 UTC, low 32 bits; 0 means never stamped.
    quint32 modifiedStamp() const { return m_modified; }
    void setModifiedStamp(quint32 stamp) { m_modified = stamp; }

    // The change protocol: the attribute must still hold its old value in
    // notifyBeforeChange(), so the open transaction can record it.
    void notifyBeforeChange();
    void notifyAfterChange();

    virtual QVariant value() const = 0;
    virtual void setValue(const QVariant &value) = 0;
    virtual QString typeName() const = 0;
    // A new attribute of the same kind with the same value: no name, no owner, stamp 0.
    virtual std::unique_ptr<Attribute> clone() const = 0;
    virtual void resolveLinks(Document *document);
    virtual void resolveTargets(Document *document);
    virtual void registerLinks(Document *document);

    Family family() const { return m_family; }

    // The owner's document, or null when the attribute is unregistered or its
    // object belongs to no document.
    Document *document() const;

protected:
    explicit Attribute(Family family) : m_family(family) {}

private:
    QString m_name;
    AttributeContainer *m_owner = nullptr;
    quint32 m_modified = 0;
    Family m_family = Family::Plain;
};

// Current time in whole seconds since the epoch, truncated to 32 bits (the stamp clock).
quint32 currentAttributeStamp();

// The list form of a stored value, as QVariant::toList gives it, except that text is
// no list: the platform would read a string as the list of its characters, so a
// mistyped value would become one entry per character instead of an empty list.
QVariantList variantToList(const QVariant &value);

class AttributeFloat final : public Attribute
{
public:
    double get() const { return m_value; }
    // Ordered equality: NaN always counts as a change, 0.0 and -0.0 as equal.
    void set(double value);

    QVariant value() const override { return QVariant(m_value); }
    void setValue(const QVariant &value) override { m_value = value.toDouble(); }
    void assign(double value) { m_value = value; }
    QString typeName() const override { return QStringLiteral("AttributeFloat"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    double m_value = 0.0;
};

class AttributeInt final : public Attribute
{
public:
    qint32 get() const { return m_value; }
    void set(qint32 value);

    QVariant value() const override { return QVariant(int(m_value)); }
    void setValue(const QVariant &value) override { m_value = value.toInt(); }
    void assign(qint32 value) { m_value = value; }
    QString typeName() const override { return QStringLiteral("AttributeInt"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    qint32 m_value = 0;
};

class AttributeBool final : public Attribute
{
public:
    bool get() const { return m_value; }
    void set(bool value);

    QVariant value() const override { return QVariant(m_value); }
    void setValue(const QVariant &value) override { m_value = value.toBool(); }
    void assign(bool value) { m_value = value; }
    QString typeName() const override { return QStringLiteral("AttributeBool"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    bool m_value = false;
};

class AttributeString final : public Attribute
{
public:
    const QString &get() const { return m_value; }
    // Null and empty strings compare equal; the comparison is case-sensitive.
    void set(const QString &value);

    QVariant value() const override { return QVariant(m_value); }
    void setValue(const QVariant &value) override { m_value = value.toString(); }
    void assign(QString value) { m_value = std::move(value); }
    QString typeName() const override { return QStringLiteral("AttributeString"); }
    std::unique_ptr<Attribute> clone() const override;

private:
    QString m_value;
};

} // namespace Vorn
