#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QTransform>

namespace Vorn {

// SvgClipUse: one clip path that applies to an element, with the accumulated
// transform of the group that named it.
struct SvgClipUse
{
    QString clipPathId;
    QTransform transform;
};

// SvgStyle: the presentation state of one SVG element. Every element starts
// from a copy of its parent's record, so every property is inherited unless
// the element sets it. A plain value: copying it copies the clip chain.
struct SvgStyle
{
    bool fillEnabled = true;
    // False when the fill names a paint server by url.
    bool fillSolid = true;
    QColor fillColour = QColor(0, 0, 0);
    double fillOpacity = 1.0;
    QString fillGradientId;
    bool strokeEnabled = false;
    bool strokeSolid = true;
    QColor strokeColour = QColor(0, 0, 0);
    double strokeWidth = 1.0;
    double strokeOpacity = 1.0;
    int lineCap = 0;    // 0 butt, 1 round, 2 square
    int lineJoin = 0;   // 0 miter, 1 round, 2 bevel
    double miterLimit = 4.0;
    // Outermost first; only the reader's group handling appends to it.
    QList<SvgClipUse> clipChain;
    QString fontFamily;
    double fontSize = 16.0;
    bool bold = false;
    bool italic = false;
    int textAnchor = 0; // 0 start, 1 middle, 2 end
    // Set once fill or stroke named a url; a later colour never clears it.
    bool usesPaintServer = false;
};

} // namespace Vorn
