#include "io/mvr/roundtrip/MvrRoundTripValues.h"

#include "io/mvr/MvrIdentifiers.h"
#include "io/mvr/MvrSceneWriter.h"
#include "io/mvr/roundtrip/MvrRoundTrip.h"
#include "scene/data/DocumentObject.h"

#include <QStringList>
#include <QXmlStreamWriter>

namespace Vorn {

namespace {

QString mvrRoundTripValuesText(const DocumentObject *object, const char *key)
{
    return attributeValue(object, QString::fromLatin1(key)).toString();
}

qint32 mvrRoundTripValuesInt(const DocumentObject *object, const char *key)
{
    return attributeValue(object, QString::fromLatin1(key)).toInt();
}

bool mvrRoundTripValuesBool(const DocumentObject *object, const char *key)
{
    return attributeValue(object, QString::fromLatin1(key)).toBool();
}

} // namespace

MvrRoundTripValues readMvrRoundTrip(const DocumentObject *object)
{
    MvrRoundTripValues v;
    if (!object)
        return v;
    v.parentUuid = mvrRoundTripValuesText(object, "mvrParentUuid");
    v.fixtureId = mvrRoundTripValuesText(object, "mvrFixtureId");
    v.position = mvrRoundTripValuesText(object, "mvrPosition");
    v.positionUuid = mvrRoundTripValuesText(object, "mvrPositionUuid");
    v.focus = mvrRoundTripValuesText(object, "mvrFocus");
    v.function = mvrRoundTripValuesText(object, "mvrFunction");
    v.colorXyY = mvrRoundTripValuesText(object, "mvrColorXyY");
    v.childPosition = mvrRoundTripValuesText(object, "mvrChildPosition");
    v.multipatch = mvrRoundTripValuesText(object, "mvrMultipatch");
    v.gdtfSpec = mvrRoundTripValuesText(object, "mvrGdtfSpec");
    v.gdtfMode = mvrRoundTripValuesText(object, "mvrGdtfMode");
    v.gdtfBlob = mvrRoundTripValuesText(object, "mvrGdtfBlob");
    v.extraBreaks = mvrRoundTripValuesText(object, "mvrExtraBreaks");
    v.extraXml = mvrRoundTripValuesText(object, "mvrExtraXml");
    v.fixtureIdNumeric = mvrRoundTripValuesInt(object, "mvrFixtureIdNumeric");
    v.unitNumber = mvrRoundTripValuesInt(object, "mvrUnitNumber");
    v.customIdType = mvrRoundTripValuesInt(object, "mvrCustomIdType");
    v.customId = mvrRoundTripValuesInt(object, "mvrCustomId");
    v.castShadow = mvrRoundTripValuesBool(object, "mvrCastShadow");
    v.invertPan = mvrRoundTripValuesBool(object, "mvrInvertPan");
    v.invertTilt = mvrRoundTripValuesBool(object, "mvrInvertTilt");
    return v;
}

void writeMvrRoundTrip(DocumentObject *object, const MvrRoundTripValues &v)
{
    if (!object)
        return;
    ensureMvrAttributes(object);
    setMvrAttribute(object, "mvrParentUuid", v.parentUuid);
    setMvrAttribute(object, "mvrFixtureId", v.fixtureId);
    setMvrAttribute(object, "mvrPosition", v.position.isEmpty() ? QString() : v.position);
    setMvrAttribute(object, "mvrPositionUuid", v.position.isEmpty() ? QString() : v.positionUuid);
    setMvrAttribute(object, "mvrFocus", v.focus);
    setMvrAttribute(object, "mvrFunction", v.function);
    setMvrAttribute(object, "mvrColorXyY", v.colorXyY);
    setMvrAttribute(object, "mvrChildPosition", v.childPosition);
    setMvrAttribute(object, "mvrMultipatch", v.multipatch);
    setMvrAttribute(object, "mvrGdtfSpec", v.gdtfSpec);
    setMvrAttribute(object, "mvrGdtfMode", v.gdtfMode);
    setMvrAttribute(object, "mvrGdtfBlob", v.gdtfBlob);
    setMvrAttribute(object, "mvrExtraBreaks", v.extraBreaks);
    setMvrAttribute(object, "mvrExtraXml", v.extraXml);
    setMvrAttribute(object, "mvrFixtureIdNumeric", v.fixtureIdNumeric);
    setMvrAttribute(object, "mvrUnitNumber", v.unitNumber);
    setMvrAttribute(object, "mvrCustomIdType", v.customIdType);
    setMvrAttribute(object, "mvrCustomId", v.customId);
    setMvrAttribute(object, "mvrCastShadow", v.castShadow);
    setMvrAttribute(object, "mvrInvertPan", v.invertPan);
    setMvrAttribute(object, "mvrInvertTilt", v.invertTilt);
}

QString mvrColorText(const MvrColor &color)
{
    return QStringLiteral("%1,%2,%3").arg(mvrNumberText(color.x), mvrNumberText(color.y), mvrNumberText(color.Y));
}

bool parseMvrColorText(const QString &text, MvrColor &color)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 3)
        return false;
    bool ok[3] = {};
    const MvrColor parsed{parts[0].trimmed().toDouble(&ok[0]), parts[1].trimmed().toDouble(&ok[1]),
                          parts[2].trimmed().toDouble(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return false;
    color = parsed;
    return true;
}

QString mvrExtraBreaksText(const QList<MvrAddress> &addresses)
{
    QStringList parts;
    parts.reserve(addresses.size());
    for (const MvrAddress &a : addresses)
        parts.append(QStringLiteral("%1:%2").arg(a.breakIndex).arg(a.address));
    return parts.join(u';');
}

QList<MvrAddress> parseMvrExtraBreaks(const QString &text)
{
    QList<MvrAddress> out;
    for (const QString &part : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon < 0)
            continue;
        bool okBreak = false;
        bool okAddress = false;
        const int breakIndex = part.left(colon).trimmed().toInt(&okBreak);
        const int address = part.mid(colon + 1).trimmed().toInt(&okAddress);
        if (okBreak && okAddress)
            out.append({breakIndex, address});
    }
    return out;
}

QString mvrNetworkXml(const QList<MvrNetwork> &networks)
{
    if (networks.isEmpty())
        return {};
    QString out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(false);
    for (const MvrNetwork &n : networks)
        writeMvrNetwork(xml, n);
    return out;
}

} // namespace Vorn
