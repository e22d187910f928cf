#pragma once

#include "scene/data/Attribute.h"
#include "scene/data/DocumentObject.h"
#include "scene/data/LinkAttributes.h"
#include "scene/data/ListAttributes.h"

#include <QString>

namespace Vorn {

// BenchLine: a line-like object with the attribute mix of a typical 2D primitive
// (two end points, stroke colour, width and style, a text, a flag and a layer link)
// on top of the three base attributes. Lives only in the benchmark and is created
// by the factory under its own type name, so undo and redo can re-create it.
class BenchLine final : public DocumentObject
{
public:
    BenchLine()
    {
        registerAttribute(&start, QStringLiteral("Start"));
        registerAttribute(&end, QStringLiteral("End"));
        registerAttribute(&strokeColour, QStringLiteral("StrokeColour"));
        registerAttribute(&strokeWidth, QStringLiteral("StrokeWidth"));
        registerAttribute(&strokeStyle, QStringLiteral("StrokeStyle"));
        registerAttribute(&note, QStringLiteral("Note"));
        registerAttribute(&visible, QStringLiteral("Visible"));
        registerAttribute(&layer, QStringLiteral("DesignLayer"));
    }

    static QString staticTypeName() { return QStringLiteral("BenchLine"); }
    QString typeName() const override { return staticTypeName(); }

    // Public on purpose: the benchmark drives the typed setters directly.
    AttributeVector start;
    AttributeVector end;
    AttributeInt strokeColour;
    AttributeFloat strokeWidth;
    AttributeInt strokeStyle;
    AttributeString note;
    AttributeBool visible;
    AttributeLink layer;
};

} // namespace Vorn
