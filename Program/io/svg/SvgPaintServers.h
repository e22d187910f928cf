#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTransform>
#include <QXmlStreamAttributes>

class QXmlStreamReader;

namespace Vorn {

struct SvgDocument;

// SvgGradientStop: one colour stop; the stop opacity is already in the alpha.
struct SvgGradientStop
{
    double offset = 0.0;
    QColor colour;
};

// SvgGradient: a linear or radial gradient element as written; references to
// other gradients ("href") are resolved only where a fill uses it.
struct SvgGradient
{
    bool radial = false;
    bool userSpaceOnUse = false;
    QString spreadMethod = QStringLiteral("pad");
    QTransform gradientTransform;
    bool hasGradientTransform = false;
    bool hasGeometry = false;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 1.0;
    double y2 = 0.0;
    double cx = 0.5;
    double cy = 0.5;
    double r = 0.5;
    double fx = 0.5;
    double fy = 0.5;
    bool hasFx = false;
    bool hasFy = false;
    QList<SvgGradientStop> stops;
    QString href;
};

// SvgFilterEffect: a filter element reduced to the one effect drawing
// objects can show; filters that are neither are not kept.
struct SvgFilterEffect
{
    enum Kind { None = 0, Blur = 1, DropShadow = 2 };

    Kind kind = None;
    double stdDeviation = 0.0;
    double dx = 0.0;
    double dy = 0.0;
    QColor colour = QColor(0, 0, 0, 160);
    int primitiveCount = 0;
};

// parseSvgGradient: with the reader on a gradient's start element, reads up to
// and including its end element and stores the gradient under its id (a
// gradient without id is dropped). Never fails.
void parseSvgGradient(QXmlStreamReader &reader, const QString &elementName, const QXmlStreamAttributes &attributes,
                      SvgDocument &document);
// parseSvgFilter: the same for a filter element; stored only with an id and
// an effect.
void parseSvgFilter(QXmlStreamReader &reader, const QXmlStreamAttributes &attributes, SvgDocument &document);

} // namespace Vorn
