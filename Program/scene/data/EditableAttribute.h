#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace Vorn {

class Attribute;

// EditableAttribute: one class-defined inspector row that an object offers through
// DocumentObject::editableAttributes. A plain value record; the attribute is not owned.
struct EditableAttribute
{
    // Editor kinds shared by the inspector, the schema vocabulary and field rows.
    enum Kind : int {
        Default = 0,          // the editor follows the attribute's kind
        Colour = 1,
        Angle = 2,
        Number = 3,           // a plain number row, optionally with a range
        Length = 4,           // scene units, shown and typed in the display unit
        Text = 5,
        FontFamily = 6,
        HorizontalAlign = 7,  // "Left", "Centre", "Right", "Justify"
        VerticalAlign = 8,    // "Top", "Middle", "Bottom"
        ListStyle = 9,        // "None", "Ordered", "Unordered"
        Toggle = 10,
        Ratio = 11,
        RenderResolution = 12,
        DisplayUnit = 13,
        SchemaChoice = 14,
    };

    // A row of the label, bound to the attribute, of the given editor kind.
    static EditableAttribute row(const QString &label, Attribute *attribute, int kind)
    {
        EditableAttribute made;
        made.label = label;
        made.attribute = attribute;
        made.kind = kind;
        return made;
    }

    QString label;
    Attribute *attribute = nullptr;
    int kind = Default;
    std::function<void(double)> setFloat;      // used instead of the plain float setter
    std::function<bool(double)> isCurrent;
    std::function<QString(double)> statusText;
    std::function<QVariant(const QVariant &)> extra; // a further hook some rows carry
    std::function<void()> action;
    bool hasRange = false;
    double rangeMin = 0.0;
    double rangeMax = 0.0;
    QList<QVariant> options;
};

} // namespace Vorn
