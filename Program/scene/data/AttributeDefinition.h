#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace Vorn {

class Attribute;
struct EditableAttribute;

// AttributeDefinition: the descriptor of one user-visible typed field: the
// attribute key it becomes, its label, value type, shape, quantity, options,
// reference target, default and editor flags; a definition with children is a
// group. An ordered list of definitions is a schema; its JSON text is a file format.
struct AttributeDefinition
{
    enum ValueType : qint32 { Text = 0, Int = 1, Float = 2, Bool = 3, Colour = 4, Vector = 5, Reference = 6 };
    enum Shape : qint32 { Single = 0, Choice = 1, List = 2 };
    enum Quantity : qint32 {
        NoQuantity = 0, Length = 1, Angle = 2, Weight = 3, Power = 4, Frequency = 5,
        Voltage = 6, Current = 7, Ratio = 8, Count = 9, Temperature = 10
    };

    AttributeDefinition() = default;
    // Key and label (the key when the label is empty); value type and shape from the attribute's kind.
    AttributeDefinition(const Attribute *attribute, const QString &key, const QString &label);

    QString key;
    QString label;
    ValueType valueType = Text;
    Shape shape = Single;
    Quantity quantity = NoQuantity;
    QVariantList options;
    QString refCategory;
    QVariant defaultValue;
    QString desc;
    std::vector<AttributeDefinition> children;
    bool editorVisible = true;
    bool readOnly = false;
    bool category = false;
    int rowKind = 0; // inspector row kind; never stored

    bool isGroup() const { return !children.empty(); }

    static AttributeDefinition fromEditableAttribute(const EditableAttribute &row);
    // A new unnamed, ownerless attribute of the kind this definition needs, or null.
    std::unique_ptr<Attribute> createAttribute() const;
    int editorKind() const;

    QVariantMap toVariant() const;
    static AttributeDefinition fromVariant(const QVariantMap &map);
};

QString valueTypeName(AttributeDefinition::ValueType type);
AttributeDefinition::ValueType parseValueType(const QString &word);
QString shapeName(AttributeDefinition::Shape shape);
AttributeDefinition::Shape parseShape(const QString &word);
QString quantityName(AttributeDefinition::Quantity quantity);
AttributeDefinition::Quantity parseQuantity(const QString &word);
AttributeDefinition::ValueType valueTypeOfAttributeClass(const QString &className);
AttributeDefinition::Shape shapeOfAttributeClass(const QString &className);

// Sets the definition's default through the attribute's unrecorded setValue when
// the attribute exists and the default is valid and not null.
void applyDefinitionDefault(Attribute *attribute, const AttributeDefinition &definition);

QVariantList definitionsToVariant(const std::vector<AttributeDefinition> &definitions);
std::vector<AttributeDefinition> definitionsFromVariant(const QVariantList &list);
// Compact JSON array text; the empty string for an empty schema.
QString definitionsToJson(const std::vector<AttributeDefinition> &definitions);
// Empty for empty text, text that is not JSON, or JSON whose top level is not an array.
std::vector<AttributeDefinition> definitionsFromJson(const QString &text);

} // namespace Vorn
