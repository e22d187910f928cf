#include "io/mvr/MvrSceneWriter.h"

#include "io/mvr/MvrIdentifiers.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Vorn {

namespace {

const char *const kMvrSceneWriterKinds[] = {"SceneObject", "GroupObject", "FocusPoint", "Fixture",
                                            "Truss",       "Support",     "VideoScreen", "Projector"};

void mvrSceneWriterText(QXmlStreamWriter &xml, const char *name, const QString &text)
{
    xml.writeTextElement(QLatin1StringView(name), text);
}

void mvrSceneWriterBool(QXmlStreamWriter &xml, const char *name, bool value)
{
    mvrSceneWriterText(xml, name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void mvrSceneWriterAddresses(QXmlStreamWriter &xml, const MvrObject &object)
{
    bool any = !object.networks.isEmpty();
    for (const MvrAddress &a : object.addresses)
        any = any || a.address > 0;
    if (!any)
        return;
    xml.writeStartElement(QStringLiteral("Addresses"));
    for (const MvrAddress &a : object.addresses) {
        if (a.address <= 0)
            continue;
        xml.writeStartElement(QStringLiteral("Address"));
        xml.writeAttribute(QStringLiteral("break"), QString::number(a.breakIndex));
        xml.writeCharacters(QString::number(a.address));
        xml.writeEndElement();
    }
    for (const MvrNetwork &n : object.networks)
        writeMvrNetwork(xml, n);
    xml.writeEndElement();
}

} // namespace

void writeMvrNetwork(QXmlStreamWriter &xml, const MvrNetwork &network)
{
    xml.writeStartElement(QStringLiteral("Network"));
    xml.writeAttribute(QStringLiteral("geometry"), network.interfaceName);
    if (!network.ipv4.isEmpty())
        xml.writeAttribute(QStringLiteral("ipv4"), network.ipv4);
    if (!network.subnetMask.isEmpty())
        xml.writeAttribute(QStringLiteral("subnetmask"), network.subnetMask);
    if (!network.ipv6.isEmpty())
        xml.writeAttribute(QStringLiteral("ipv6"), network.ipv6);
    if (network.dhcp)
        xml.writeAttribute(QStringLiteral("dhcp"), QStringLiteral("true"));
    if (!network.hostname.isEmpty())
        xml.writeAttribute(QStringLiteral("hostname"), network.hostname);
    // Without content it ends as "/>" here, not when the next element starts.
    xml.writeEndElement();
}

QString mvrMatrixText(const MvrMatrix &m)
{
    QString out;
    for (const double *g : {m.u, m.v, m.w, m.o})
        out += u'{' + mvrNumberText(g[0]) + u',' + mvrNumberText(g[1]) + u',' + mvrNumberText(g[2]) + u'}';
    return out;
}

void writeMvrMatrixElement(QXmlStreamWriter &xml, const MvrMatrix &matrix)
{
    xml.writeTextElement(QStringLiteral("Matrix"), mvrMatrixText(matrix));
}

void writeMvrGeometryRef(QXmlStreamWriter &xml, const MvrGeometryRef &ref)
{
    if (ref.kind == 1) {
        xml.writeStartElement(QStringLiteral("Symbol"));
        xml.writeAttribute(QStringLiteral("uuid"), mvrUuidAttributeText(ref.uuid));
        xml.writeAttribute(QStringLiteral("symdef"), mvrUuidAttributeText(ref.symdef));
    } else {
        xml.writeStartElement(QStringLiteral("Geometry3D"));
        xml.writeAttribute(QStringLiteral("fileName"), ref.fileName);
    }
    if (!MvrMatrix::isIdentity(ref.matrix, 1e-9))
        writeMvrMatrixElement(xml, ref.matrix);
    xml.writeEndElement();
}

void writeMvrAuxEntry(QXmlStreamWriter &xml, const QString &elementName, const MvrAuxEntry &entry)
{
    xml.writeEmptyElement(elementName);
    xml.writeAttribute(QStringLiteral("uuid"), mvrUuidAttributeText(entry.uuid));
    xml.writeAttribute(QStringLiteral("name"), entry.name);
}

void writeXmlFragments(QXmlStreamWriter &xml, const QString &fragments)
{
    const QString trimmed = fragments.trimmed();
    if (trimmed.isEmpty())
        return;
    const QString wrapped = QStringLiteral("<vornfrag>") + trimmed + QStringLiteral("</vornfrag>");
    {
        QXmlStreamReader check(wrapped);
        while (!check.atEnd())
            check.readNext();
        if (check.hasError())
            return;
    }
    QXmlStreamReader in(wrapped);
    int depth = 0; // 1 inside the wrapper, above 1 inside a fragment
    while (!in.atEnd()) {
        switch (in.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > 1) {
                xml.writeStartElement(in.qualifiedName().toString());
                for (const QXmlStreamAttribute &a : in.attributes())
                    xml.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth-- > 1)
                xml.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (depth > 1) {
                if (in.isCDATA())
                    xml.writeCDATA(in.text().toString());
                else if (!in.isWhitespace())
                    xml.writeCharacters(in.text().toString());
            }
            break;
        default:
            break;
        }
    }
}

void writeMvrObject(QXmlStreamWriter &xml, const MvrObject &o)
{
    const int kind = (o.kind >= 0 && o.kind < MvrObject::kindCount) ? int(o.kind) : 0;
    const bool group = kind == MvrObject::GroupObject;
    const bool focusPoint = kind == MvrObject::FocusPoint;
    const bool fixture = kind == MvrObject::Fixture;
    const bool device = !group && !focusPoint; // kinds that carry patch and type data
    xml.writeStartElement(QLatin1StringView(kMvrSceneWriterKinds[kind]));
    xml.writeAttribute(QStringLiteral("uuid"), mvrUuidAttributeText(o.uuid));
    xml.writeAttribute(QStringLiteral("name"), o.name);
    if (device && !o.multipatch.isEmpty())
        xml.writeAttribute(QStringLiteral("multipatch"), mvrUuidAttributeText(o.multipatch));

    writeMvrMatrixElement(xml, o.matrix);
    if (!o.classing.isEmpty())
        mvrSceneWriterText(xml, "Classing", mvrUuidAttributeText(o.classing));
    if (device && !o.gdtfSpec.isEmpty())
        mvrSceneWriterText(xml, "GDTFSpec", o.gdtfSpec);
    if (device && (!o.gdtfSpec.isEmpty() || !o.gdtfMode.isEmpty()))
        mvrSceneWriterText(xml, "GDTFMode", o.gdtfMode);
    if (fixture && !o.focus.isEmpty())
        mvrSceneWriterText(xml, "Focus", mvrUuidAttributeText(o.focus));
    if (device && o.hasCastShadow)
        mvrSceneWriterBool(xml, "CastShadow", o.castShadow);
    if (fixture && o.hasDmxInvertPan)
        mvrSceneWriterBool(xml, "DMXInvertPan", o.dmxInvertPan);
    if (fixture && o.hasDmxInvertTilt)
        mvrSceneWriterBool(xml, "DMXInvertTilt", o.dmxInvertTilt);
    const bool positioned = kind == MvrObject::Fixture || kind == MvrObject::Truss || kind == MvrObject::Support;
    if (positioned && !o.position.isEmpty())
        mvrSceneWriterText(xml, "Position", mvrUuidAttributeText(o.position));
    if ((positioned || kind == MvrObject::VideoScreen) && !o.function.isEmpty())
        mvrSceneWriterText(xml, "Function", o.function);
    if ((fixture || kind == MvrObject::Truss) && !o.childPosition.isEmpty())
        mvrSceneWriterText(xml, "ChildPosition", o.childPosition);
    if (!group && !fixture) {
        xml.writeStartElement(QStringLiteral("Geometries"));
        for (const MvrGeometryRef &ref : o.geometries)
            writeMvrGeometryRef(xml, ref);
        xml.writeEndElement();
    }
    const bool identified = device && o.multipatch.isEmpty();
    if (identified) {
        mvrSceneWriterText(xml, "FixtureID", o.fixtureId);
        mvrSceneWriterText(xml, "FixtureIDNumeric", QString::number(o.fixtureIdNumeric));
    }
    if (fixture || (device && o.hasUnitNumber))
        mvrSceneWriterText(xml, "UnitNumber", QString::number(o.hasUnitNumber ? o.unitNumber : 0));
    if (kind == MvrObject::Support)
        mvrSceneWriterText(xml, "ChainLength", mvrNumberText(o.hasChainLength ? o.chainLength : 0));
    if (device)
        mvrSceneWriterAddresses(xml, o);
    if (device)
        writeXmlFragments(xml, o.extraXml);
    if (identified && o.hasCustomIdType)
        mvrSceneWriterText(xml, "CustomIdType", QString::number(o.customIdType));
    if (identified && o.hasCustomId)
        mvrSceneWriterText(xml, "CustomId", QString::number(o.customId));
    if (fixture && o.hasColor)
        mvrSceneWriterText(xml, "Color",
                           mvrNumberText(o.color.x) + u',' + mvrNumberText(o.color.y) + u',' + mvrNumberText(o.color.Y));
    if (fixture && !o.gobo.isEmpty()) {
        xml.writeStartElement(QStringLiteral("Gobo"));
        if (o.goboRotation != 0)
            xml.writeAttribute(QStringLiteral("rotation"), mvrNumberText(o.goboRotation));
        xml.writeCharacters(o.gobo);
        xml.writeEndElement();
    }
    if (kind == MvrObject::Projector)
        xml.writeEmptyElement(QStringLiteral("Projections"));
    if (!focusPoint && !o.children.empty()) {
        xml.writeStartElement(QStringLiteral("ChildList"));
        for (const MvrObject &child : o.children)
            writeMvrObject(xml, child);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

QByteArray writeSceneDescription(const MvrScene &scene)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("GeneralSceneDescription"));
    xml.writeAttribute(QStringLiteral("verMajor"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("verMinor"), QStringLiteral("6"));
    xml.writeAttribute(QStringLiteral("provider"),
                       scene.provider.isEmpty() ? QStringLiteral("Vorn Mirlow") : scene.provider);
    xml.writeAttribute(QStringLiteral("providerVersion"), scene.providerVersion);
    if (!scene.ownUserData.trimmed().isEmpty()) {
        xml.writeStartElement(QStringLiteral("UserData"));
        writeXmlFragments(xml, QString::fromUtf8(scene.ownUserData));
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("Scene"));
    if (!scene.classes.isEmpty() || !scene.positions.isEmpty() || !scene.symdefs.isEmpty()) {
        xml.writeStartElement(QStringLiteral("AUXData"));
        for (const MvrAuxEntry &entry : scene.classes)
            writeMvrAuxEntry(xml, QStringLiteral("Class"), entry);
        for (const MvrAuxEntry &entry : scene.positions)
            writeMvrAuxEntry(xml, QStringLiteral("Position"), entry);
        for (const MvrSymdef &symdef : scene.symdefs) {
            xml.writeStartElement(QStringLiteral("Symdef"));
            xml.writeAttribute(QStringLiteral("uuid"), mvrUuidAttributeText(symdef.uuid));
            xml.writeAttribute(QStringLiteral("name"), symdef.name);
            xml.writeStartElement(QStringLiteral("ChildList"));
            for (const MvrGeometryRef &ref : symdef.geometries)
                writeMvrGeometryRef(xml, ref);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeStartElement(QStringLiteral("Layers"));
    for (const MvrLayer &layer : scene.layers) {
        xml.writeStartElement(QStringLiteral("Layer"));
        xml.writeAttribute(QStringLiteral("uuid"), mvrUuidAttributeText(layer.uuid));
        xml.writeAttribute(QStringLiteral("name"), layer.name);
        MvrMatrix height;
        height.o[2] = layer.height;
        writeMvrMatrixElement(xml, height);
        xml.writeStartElement(QStringLiteral("ChildList"));
        for (const MvrObject &object : layer.objects)
            writeMvrObject(xml, object);
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return out;
}

} // namespace Vorn
