#include "scene/data/AttributeDefinition.h"

#include "scene/data/Attribute.h"
#include "scene/data/EditableAttribute.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

#include <QJsonDocument>

#include <array>

namespace Vorn {

namespace {

const std::array<const char *, 7> kValueTypeWords = {"text", "int", "float", "bool", "colour", "vector", "reference"};
const std::array<const char *, 11> kQuantityWords = {"none", "length", "angle", "weight", "power", "frequency",
                                                     "voltage", "current", "ratio", "count", "temperature"};

template <size_t N>
int wordIndex(const std::array<const char *, N> &words, const QString &word)
{
    for (size_t i = 1; i < N; ++i) {
        if (word == QLatin1String(words[i]))
            return int(i);
    }
    return 0;
}

} // namespace

QString valueTypeName(AttributeDefinition::ValueType type)
{
    const int i = int(type);
    return QLatin1String(kValueTypeWords[(i >= 1 && i <= 6) ? size_t(i) : 0]);
}

AttributeDefinition::ValueType parseValueType(const QString &word)
{
    return AttributeDefinition::ValueType(wordIndex(kValueTypeWords, word));
}

QString shapeName(AttributeDefinition::Shape shape)
{
    if (shape == AttributeDefinition::Choice)
        return QStringLiteral("choice");
    if (shape == AttributeDefinition::List)
        return QStringLiteral("list");
    return QStringLiteral("single");
}

AttributeDefinition::Shape parseShape(const QString &word)
{
    if (word == QLatin1String("choice"))
        return AttributeDefinition::Choice;
    if (word == QLatin1String("list"))
        return AttributeDefinition::List;
    return AttributeDefinition::Single;
}

QString quantityName(AttributeDefinition::Quantity quantity)
{
    const int i = int(quantity);
    return QLatin1String(kQuantityWords[(i >= 0 && i <= 10) ? size_t(i) : 0]);
}

AttributeDefinition::Quantity parseQuantity(const QString &word)
{
    return AttributeDefinition::Quantity(wordIndex(kQuantityWords, word));
}

AttributeDefinition::ValueType valueTypeOfAttributeClass(const QString &className)
{
    using D = AttributeDefinition;
    if (className == QLatin1String("AttributeInt") || className == QLatin1String("AttributeIntList"))
        return D::Int;
    if (className == QLatin1String("AttributeFloat") || className == QLatin1String("AttributeFloatList"))
        return D::Float;
    if (className == QLatin1String("AttributeBool"))
        return D::Bool;
    if (className == QLatin1String("AttributeVector") || className == QLatin1String("AttributeVectorList")
        || className == QLatin1String("AttributePlacement"))
        return D::Vector;
    if (className == QLatin1String("AttributeLink") || className == QLatin1String("AttributeLinkList"))
        return D::Reference;
    return D::Text;
}

AttributeDefinition::Shape shapeOfAttributeClass(const QString &className)
{
    return className.endsWith(QLatin1String("List")) ? AttributeDefinition::List : AttributeDefinition::Single;
}

AttributeDefinition::AttributeDefinition(const Attribute *attribute, const QString &key_, const QString &label_)
    : key(key_)
    , label(label_.isEmpty() ? key_ : label_)
{
    if (attribute) {
        const QString cls = attribute->typeName();
        valueType = valueTypeOfAttributeClass(cls);
        shape = shapeOfAttributeClass(cls);
    }
}

AttributeDefinition AttributeDefinition::fromEditableAttribute(const EditableAttribute &row)
{
    AttributeDefinition def(row.attribute, row.label, row.label);
    def.rowKind = row.kind;
    auto choice = [&def](ValueType type, QVariantList options) {
        def.valueType = type;
        def.shape = Choice;
        def.options = std::move(options);
    };
    switch (row.kind) {
    case EditableAttribute::Colour: def.valueType = Colour; break;
    case EditableAttribute::Angle: def.valueType = Float; def.quantity = Angle; break;
    case EditableAttribute::Length: def.valueType = Float; def.quantity = Length; break;
    case EditableAttribute::Text: def.valueType = Text; break;
    case EditableAttribute::FontFamily: choice(Text, {}); break;
    case EditableAttribute::HorizontalAlign:
        choice(Int, {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right"), QStringLiteral("Justify")});
        break;
    case EditableAttribute::VerticalAlign:
        choice(Int, {QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom")});
        break;
    case EditableAttribute::ListStyle:
        choice(Int, {QStringLiteral("None"), QStringLiteral("Ordered"), QStringLiteral("Unordered")});
        break;
    case EditableAttribute::Toggle: def.valueType = Bool; break;
    case EditableAttribute::Ratio: def.valueType = Float; def.quantity = Ratio; break;
    default: break;
    }
    return def;
}

std::unique_ptr<Attribute> AttributeDefinition::createAttribute() const
{
    if (isGroup())
        return nullptr;
    if (shape == List) {
        switch (valueType) {
        case Text: return std::make_unique<AttributeStringList>();
        case Int:
        case Colour: return std::make_unique<AttributeIntList>();
        case Float: return std::make_unique<AttributeFloatList>();
        case Vector: return std::make_unique<AttributeVectorList>();
        case Reference: return std::make_unique<AttributeLinkList>();
        default: return nullptr;
        }
    }
    switch (valueType) {
    case Text: return std::make_unique<AttributeString>();
    case Int:
    case Colour: return std::make_unique<AttributeInt>();
    case Float: return std::make_unique<AttributeFloat>();
    case Bool: return std::make_unique<AttributeBool>();
    case Vector: return std::make_unique<AttributeVector>();
    case Reference: return std::make_unique<AttributeLink>();
    default: return nullptr;
    }
}

int AttributeDefinition::editorKind() const
{
    if (valueType == Colour)
        return EditableAttribute::Colour;
    if (valueType == Text && shape == Choice && !options.isEmpty())
        return EditableAttribute::SchemaChoice;
    if (shape == List)
        return EditableAttribute::Default;
    if (quantity == Length)
        return EditableAttribute::Length;
    if (quantity == Angle)
        return EditableAttribute::Angle;
    return EditableAttribute::Default;
}

void applyDefinitionDefault(Attribute *attribute, const AttributeDefinition &definition)
{
    if (attribute && definition.defaultValue.isValid() && !definition.defaultValue.isNull())
        attribute->setValue(definition.defaultValue);
}

QVariantMap AttributeDefinition::toVariant() const
{
    QVariantMap m;
    m.insert(QStringLiteral("key"), key);
    if (!label.isEmpty())
        m.insert(QStringLiteral("label"), label);
    m.insert(QStringLiteral("type"), valueTypeName(valueType));
    if (shape != Single)
        m.insert(QStringLiteral("shape"), shapeName(shape));
    if (quantity != NoQuantity)
        m.insert(QStringLiteral("quantity"), quantityName(quantity));
    if (!options.isEmpty())
        m.insert(QStringLiteral("options"), options);
    if (!refCategory.isEmpty())
        m.insert(QStringLiteral("refCategory"), refCategory);
    if (defaultValue.isValid() && !defaultValue.isNull())
        m.insert(QStringLiteral("default"), defaultValue);
    if (!desc.isEmpty())
        m.insert(QStringLiteral("desc"), desc);
    if (!editorVisible)
        m.insert(QStringLiteral("editorVisible"), false);
    if (readOnly)
        m.insert(QStringLiteral("readOnly"), true);
    if (category)
        m.insert(QStringLiteral("category"), true);
    if (!children.empty())
        m.insert(QStringLiteral("children"), definitionsToVariant(children));
    return m;
}

AttributeDefinition AttributeDefinition::fromVariant(const QVariantMap &m)
{
    AttributeDefinition def;
    def.key = m.value(QStringLiteral("key")).toString();
    def.label = m.value(QStringLiteral("label")).toString();
    def.valueType = parseValueType(m.value(QStringLiteral("type")).toString());
    def.shape = parseShape(m.value(QStringLiteral("shape")).toString());
    def.quantity = parseQuantity(m.value(QStringLiteral("quantity")).toString());
    def.options = variantToList(m.value(QStringLiteral("options")));
    def.refCategory = m.value(QStringLiteral("refCategory")).toString();
    def.defaultValue = m.value(QStringLiteral("default"));
    def.desc = m.value(QStringLiteral("desc")).toString();
    def.editorVisible = m.value(QStringLiteral("editorVisible"), true).toBool();
    def.readOnly = m.value(QStringLiteral("readOnly")).toBool();
    def.category = m.value(QStringLiteral("category")).toBool();
    def.children = definitionsFromVariant(variantToList(m.value(QStringLiteral("children"))));
    return def;
}

QVariantList definitionsToVariant(const std::vector<AttributeDefinition> &definitions)
{
    QVariantList list;
    list.reserve(qsizetype(definitions.size()));
    for (const AttributeDefinition &def : definitions)
        list.append(def.toVariant());
    return list;
}

std::vector<AttributeDefinition> definitionsFromVariant(const QVariantList &list)
{
    std::vector<AttributeDefinition> out;
    out.reserve(size_t(list.size()));
    for (const QVariant &element : list)
        out.push_back(AttributeDefinition::fromVariant(element.toMap()));
    return out;
}

QString definitionsToJson(const std::vector<AttributeDefinition> &definitions)
{
    if (definitions.empty())
        return QString();
    const QJsonDocument doc = QJsonDocument::fromVariant(definitionsToVariant(definitions));
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

std::vector<AttributeDefinition> definitionsFromJson(const QString &text)
{
    if (text.isEmpty())
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return {};
    return definitionsFromVariant(doc.toVariant().toList());
}

} // namespace Vorn
