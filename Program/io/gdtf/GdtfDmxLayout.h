#pragma once

#include "io/gdtf/GdtfFixture.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace Vorn::GdtfImporter {

// GdtfDmxLayout: what the description reader gathers about DMX addresses while
// it streams through the document, and the footprint of each mode worked out
// from it once the whole document is known (the geometry tree and the modes
// may come in either order).
//
// A channel's Offset counts within its DMX break. A channel of a geometry that
// lies in a top geometry which the mode's own tree instantiates through
// GeometryReference elements occupies its addresses once per reference,
// shifted by that reference's Break: the Break whose DMXBreak equals the
// channel's, or for a channel whose DMXBreak is "Overwrite" the reference's
// last Break. The largest offset alone would undercount every fixture built
// from repeated cells (pixel bars, multi-head fixtures).
class GdtfDmxLayout
{
public:
    // addGeometry: a geometry element named name inside the top geometry top.
    void addGeometry(const QString &name, const QString &top);
    // addReference: a GeometryReference inside top instantiating referenced;
    // returns the handle its Break elements are added under.
    int addReference(const QString &top, const QString &referenced);
    void addBreak(int reference, int dmxBreak, int dmxOffset);

    // beginMode / addChannel: the channels of the mode being read, in order.
    void beginMode();
    void addChannel(const QString &geometry, const QString &dmxBreak, const QString &offset);
    // endMode: closes the mode being read; returns its index for applyTo.
    int endMode();

    // applyTo sets footprint and breakFootprints of mode from the channels
    // recorded for modeIndex.
    void applyTo(int modeIndex, DmxMode &mode) const;

    // offsetsOf: the offsets of an Offset attribute ("1", "2,3"; empty or
    // "None" for a virtual channel without an address).
    static QList<int> offsetsOf(const QString &offset);

private:
    struct Reference
    {
        QString top;
        QString referenced;
        QList<std::pair<int, int>> breaks; // DMXBreak, DMXOffset in document order
    };
    struct Channel
    {
        QString geometry;
        QString dmxBreak;
        QList<int> offsets;
    };

    QHash<QString, QString> m_topOf;
    QList<Reference> m_references;
    QList<Channel> m_openMode;
    QList<QList<Channel>> m_modes;
};

} // namespace Vorn::GdtfImporter
