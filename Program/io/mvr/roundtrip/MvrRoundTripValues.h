#pragma once

#include "io/mvr/MvrRecords.h"

#include <QList>
#include <QString>

namespace Vorn {

class DocumentObject;

// MvrRoundTripValues: the kept MVR data of one object as one value, in the
// order of the "mvr" attribute group: what the import writes after placing
// an object and what the export reads to write the object back. The identity
// (the owned MVR ID) is not part of it: see mvrUuidOf and setMvrUuid.
struct MvrRoundTripValues
{
    QString parentUuid;     // enclosing non-group scene object; empty in a layer or a group
    QString fixtureId;
    QString position;       // name of the referenced Position; empty when none or unknown
    QString positionUuid;   // only together with a name
    QString focus;
    QString function;
    QString colorXyY;       // mvrColorText, empty when the object had no colour
    QString childPosition;
    QString multipatch;
    QString gdtfSpec;
    QString gdtfMode;
    QString gdtfBlob;       // id of the asset holding the raw fixture-type file (non-fixtures)
    QString extraBreaks;    // mvrExtraBreaksText of the addresses after the first
    QString extraXml;       // kept child elements, then the networks as XML
    qint32 fixtureIdNumeric = 0;
    qint32 unitNumber = 0;
    qint32 customIdType = 0;
    qint32 customId = 0;
    bool castShadow = false;
    bool invertPan = false;
    bool invertTilt = false;

    bool operator==(const MvrRoundTripValues &) const = default;
};

// readMvrRoundTrip: the values as stored (defaults where an attribute is missing).
MvrRoundTripValues readMvrRoundTrip(const DocumentObject *object);
// writeMvrRoundTrip: stores every value through setMvrAttribute (recorded in
// the open transaction; unchanged values record nothing).
void writeMvrRoundTrip(DocumentObject *object, const MvrRoundTripValues &values);

// The text forms the two sides share.
// "x,y,Y", each by mvrNumberText.
QString mvrColorText(const MvrColor &color);
bool parseMvrColorText(const QString &text, MvrColor &color);
// "break:address" pairs joined by ";".
QString mvrExtraBreaksText(const QList<MvrAddress> &addresses);
QList<MvrAddress> parseMvrExtraBreaks(const QString &text);
// The Network elements of the networks, no declaration; empty for none.
QString mvrNetworkXml(const QList<MvrNetwork> &networks);

} // namespace Vorn
