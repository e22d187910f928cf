#include "io/mvr/MvrSceneReader.h"

#include "io/mvr/MvrIdentifiers.h"

#include <QLocale>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

// The object kinds in the order of their numbers.
const char *const kMvrSceneReaderKinds[] = {"SceneObject", "GroupObject", "FocusPoint", "Fixture",
                                            "Truss",       "Support",     "VideoScreen", "Projector"};

MvrMatrix mvrSceneReaderMatrix(MvrReaderContext &ctx)
{
    bool ok = false;
    const MvrMatrix m = parseMvrMatrix(xmlElementText(*ctx.xml), &ok);
    if (!ok)
        ++ctx.scene->unreadableMatrices;
    return m;
}

void mvrSceneReaderAddresses(MvrReaderContext &ctx, MvrObject &object)
{
    QXmlStreamReader &xml = *ctx.xml;
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "Address")) {
            MvrAddress address;
            address.breakIndex = parseMvrInt(xmlAttribute(xml.attributes(), "break"));
            address.address = parseMvrAddress(xmlElementText(xml));
            object.addresses.append(address);
        } else if (xmlNameIs(xml.name(), "Network")) {
            const QXmlStreamAttributes a = xml.attributes();
            MvrNetwork network;
            network.interfaceName = xmlAttribute(a, "geometry");
            if (network.interfaceName.isEmpty())
                network.interfaceName = xmlAttribute(a, "interface");
            network.ipv4 = xmlAttribute(a, "ipv4");
            network.subnetMask = xmlAttribute(a, "subnetmask");
            network.ipv6 = xmlAttribute(a, "ipv6");
            network.hostname = xmlAttribute(a, "hostname");
            network.dhcp = parseMvrBool(xmlAttribute(a, "dhcp"));
            object.networks.append(network);
            xml.skipCurrentElement();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (object.addresses.size() > 1)
        ++ctx.scene->multiAddressObjects;
}

void mvrSceneReaderOptionalInt(const QString &text, bool &has, qint32 &value)
{
    value = parseMvrInt(text, &has);
}

void mvrSceneReaderObjectChild(MvrReaderContext &ctx, MvrObject &object)
{
    QXmlStreamReader &xml = *ctx.xml;
    const QString name = xml.name().toString().toLower();
    if (name == u"matrix") {
        object.matrix = mvrSceneReaderMatrix(ctx);
        object.hasMatrix = true;
    } else if (name == u"classing") {
        object.classing = normalizeMvrUuid(xmlElementText(xml));
    } else if (name == u"focus") {
        object.focus = normalizeMvrUuid(xmlElementText(xml));
    } else if (name == u"position") {
        object.position = normalizeMvrUuid(xmlElementText(xml));
    } else if (name == u"gdtfspec") {
        object.gdtfSpec = xmlElementText(xml);
    } else if (name == u"gdtfmode") {
        object.gdtfMode = xmlElementText(xml);
    } else if (name == u"fixtureid") {
        object.fixtureId = xmlElementText(xml);
    } else if (name == u"function") {
        object.function = xmlElementText(xml);
    } else if (name == u"childposition") {
        object.childPosition = xmlElementText(xml);
    } else if (name == u"castshadow") {
        object.hasCastShadow = true;
        object.castShadow = parseMvrBool(xmlElementText(xml));
    } else if (name == u"dmxinvertpan") {
        object.hasDmxInvertPan = true;
        object.dmxInvertPan = parseMvrBool(xmlElementText(xml));
    } else if (name == u"dmxinverttilt") {
        object.hasDmxInvertTilt = true;
        object.dmxInvertTilt = parseMvrBool(xmlElementText(xml));
    } else if (name == u"fixtureidnumeric") {
        object.fixtureIdNumeric = parseMvrInt(xmlElementText(xml));
    } else if (name == u"unitnumber") {
        mvrSceneReaderOptionalInt(xmlElementText(xml), object.hasUnitNumber, object.unitNumber);
    } else if (name == u"customidtype") {
        mvrSceneReaderOptionalInt(xmlElementText(xml), object.hasCustomIdType, object.customIdType);
    } else if (name == u"customid") {
        mvrSceneReaderOptionalInt(xmlElementText(xml), object.hasCustomId, object.customId);
    } else if (name == u"chainlength") {
        object.chainLength = parseMvrDouble(xmlElementText(xml), &object.hasChainLength);
    } else if (name == u"color") {
        const QStringList parts = xmlElementText(xml).split(u',');
        bool ok[3] = {false, false, false};
        if (parts.size() == 3) {
            const MvrColor c{parseMvrDouble(parts[0], &ok[0]), parseMvrDouble(parts[1], &ok[1]),
                             parseMvrDouble(parts[2], &ok[2])};
            if (ok[0] && ok[1] && ok[2]) {
                object.color = c;
                object.hasColor = true;
            }
        }
    } else if (name == u"gobo") {
        object.goboRotation = parseMvrDouble(xmlAttribute(xml.attributes(), "rotation"));
        object.gobo = xmlElementText(xml);
    } else if (name == u"addresses") {
        mvrSceneReaderAddresses(ctx, object);
    } else if (name == u"geometries") {
        object.hasGeometries = true;
        while (xml.readNextStartElement()) {
            MvrGeometryRef ref;
            if (readMvrGeometryRef(ctx, ref))
                object.geometries.append(ref);
        }
    } else if (name == u"childlist") {
        readMvrObject(ctx, object.children);
    } else if (name == u"alignments" || name == u"customcommands" || name == u"protocols") {
        object.extraXml += xmlElementToString(xml);
    } else if (name == u"overwrites") {
        skipAndCountChildren(ctx, QStringLiteral("Overwrites"));
    } else if (name == u"connections") {
        skipAndCountChildren(ctx, QStringLiteral("Connections"));
    } else if (name == u"mappings") {
        skipAndCountChildren(ctx, QStringLiteral("Mappings"));
    } else if (name == u"sources") {
        skipAndCountChildren(ctx, QStringLiteral("Sources"));
    } else if (name == u"projections") {
        skipAndCountChildren(ctx, QStringLiteral("Projections"));
    } else {
        xml.skipCurrentElement();
    }
}

void mvrSceneReaderSymdef(MvrReaderContext &ctx)
{
    QXmlStreamReader &xml = *ctx.xml;
    MvrSymdef symdef;
    symdef.uuid = normalizeMvrUuid(xmlAttribute(xml.attributes(), "uuid"));
    symdef.name = xmlAttribute(xml.attributes(), "name");
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "ChildList") || xmlNameIs(xml.name(), "Geometries")) {
            while (xml.readNextStartElement()) {
                MvrGeometryRef ref;
                if (readMvrGeometryRef(ctx, ref))
                    symdef.geometries.append(ref);
            }
        } else if (xmlNameIs(xml.name(), "Geometry3D") || xmlNameIs(xml.name(), "Symbol")) {
            MvrGeometryRef ref;
            if (readMvrGeometryRef(ctx, ref))
                symdef.geometries.append(ref);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!symdef.uuid.isEmpty())
        ctx.scene->symdefs.append(symdef);
}

void mvrSceneReaderAuxData(MvrReaderContext &ctx)
{
    QXmlStreamReader &xml = *ctx.xml;
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "Symdef")) {
            mvrSceneReaderSymdef(ctx);
        } else if (xmlNameIs(xml.name(), "Class") || xmlNameIs(xml.name(), "Position")) {
            const bool isClass = xmlNameIs(xml.name(), "Class");
            const MvrAuxEntry entry{normalizeMvrUuid(xmlAttribute(xml.attributes(), "uuid")),
                                    xmlAttribute(xml.attributes(), "name")};
            xml.skipCurrentElement();
            if (!entry.uuid.isEmpty())
                (isClass ? ctx.scene->classes : ctx.scene->positions).append(entry);
        } else {
            if (xmlNameIs(xml.name(), "MappingDefinition"))
                ++ctx.scene->droppedCounts[QStringLiteral("MappingDefinition")];
            xml.skipCurrentElement();
        }
    }
}

void mvrSceneReaderLayers(MvrReaderContext &ctx)
{
    QXmlStreamReader &xml = *ctx.xml;
    while (xml.readNextStartElement()) {
        if (!xmlNameIs(xml.name(), "Layer")) {
            xml.skipCurrentElement();
            continue;
        }
        MvrLayer layer;
        layer.uuid = normalizeMvrUuid(xmlAttribute(xml.attributes(), "uuid"));
        layer.name = xmlAttribute(xml.attributes(), "name");
        while (xml.readNextStartElement()) {
            if (xmlNameIs(xml.name(), "Matrix")) {
                bool ok = false;
                const MvrMatrix m = parseMvrMatrix(xmlElementText(xml), &ok);
                if (!ok) {
                    ++ctx.scene->unreadableMatrices;
                    continue;
                }
                layer.height = m.o[2];
                if (MvrMatrix::isRotatedOrScaled(m, 1e-9) || std::abs(m.o[0]) > 1e-9 || std::abs(m.o[1]) > 1e-9) {
                    layer.matrixIgnored = true;
                    ++ctx.droppedLayerMatrices;
                }
            } else if (xmlNameIs(xml.name(), "ChildList")) {
                readMvrObject(ctx, layer.objects);
            } else {
                xml.skipCurrentElement();
            }
        }
        ctx.scene->layers.append(std::move(layer));
    }
}

void mvrSceneReaderUserData(MvrReaderContext &ctx)
{
    QXmlStreamReader &xml = *ctx.xml;
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "Data")
            && xmlAttribute(xml.attributes(), "provider").compare(u"Vorn Mirlow", Qt::CaseInsensitive) == 0) {
            ctx.scene->ownUserData += xmlElementToString(xml).toUtf8();
        } else {
            ++ctx.scene->droppedCounts[QStringLiteral("UserData")];
            xml.skipCurrentElement();
        }
    }
}

bool mvrSceneReaderFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool xmlNameIs(QStringView name, const char *latin1)
{
    return name.compare(QLatin1StringView(latin1), Qt::CaseInsensitive) == 0;
}

QString xmlAttribute(const QXmlStreamAttributes &attributes, const char *name)
{
    for (const QXmlStreamAttribute &a : attributes)
        if (xmlNameIs(a.name(), name))
            return a.value().toString();
    return {};
}

QString xmlElementText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

qint32 parseMvrInt(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool good = false;
    qint32 value = t.toInt(&good, 10);
    if (!good) {
        const double d = parseMvrDouble(t, &good);
        good = good && std::abs(d) < 2e9;
        value = good ? qint32(std::round(d)) : 0;
    }
    if (ok)
        *ok = good;
    return value;
}

double parseMvrDouble(const QString &text, bool *ok)
{
    bool good = false;
    const double d = QLocale::c().toDouble(text.trimmed(), &good);
    good = good && std::isfinite(d);
    if (ok)
        *ok = good;
    return good ? d : 0.0;
}

bool parseMvrBool(const QString &text)
{
    const QString t = text.trimmed().toLower();
    return t == u"true" || t == u"on" || t == u"1" || t == u"yes";
}

MvrMatrix parseMvrMatrix(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    QString s;
    s.reserve(text.size());
    for (const QChar ch : text)
        if (!ch.isSpace())
            s.append(ch);
    if (s.isEmpty())
        return {};
    double values[12];
    int count = 0, inGroup = -1, groups = 0;
    for (qsizetype i = 0; i < s.size();) {
        const QChar ch = s.at(i);
        if (ch == u'{') {
            if (inGroup >= 0)
                return {};
            inGroup = 0;
            ++i;
        } else if (ch == u'}') {
            if (inGroup != 3)
                return {};
            inGroup = -1;
            ++groups;
            ++i;
        } else if (ch == u',') {
            ++i;
        } else {
            qsizetype end = i;
            while (end < s.size() && s.at(end) != u'{' && s.at(end) != u'}' && s.at(end) != u',')
                ++end;
            if (inGroup < 0 || inGroup == 3 || count == 12)
                return {};
            bool good = false;
            values[count] = parseMvrDouble(s.mid(i, end - i), &good);
            if (!good)
                return {};
            ++count;
            ++inGroup;
            i = end;
        }
    }
    if (groups != 4 || count != 12 || inGroup >= 0)
        return {};
    MvrMatrix m;
    for (int k = 0; k < 3; ++k) {
        m.u[k] = values[k];
        m.v[k] = values[3 + k];
        m.w[k] = values[6 + k];
        m.o[k] = values[9 + k];
    }
    if (ok)
        *ok = true;
    return m;
}

qint32 parseMvrAddress(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(u'.');
    if (dot <= 0) {
        bool ok = false;
        const qint32 v = parseMvrInt(t, &ok);
        return ok && v >= 0 ? v : 0;
    }
    bool okU = false, okA = false;
    const qint32 universe = t.left(dot).toInt(&okU, 10);
    const qint32 channel = t.mid(dot + 1).toInt(&okA, 10);
    if (!okU || !okA || universe < 1 || channel < 1 || channel > 512)
        return 0;
    const qint64 address = (qint64(universe) - 1) * 512 + channel;
    return address > std::numeric_limits<qint32>::max() ? 0 : qint32(address);
}

QString mvrXmlErrorText(const QXmlStreamReader &xml)
{
    return QStringLiteral("The scene description is not valid XML (line %1, column %2: %3).")
        .arg(xml.lineNumber())
        .arg(xml.columnNumber())
        .arg(xml.errorString());
}

QString xmlElementToString(QXmlStreamReader &xml)
{
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    int depth = 0;
    do {
        switch (xml.tokenType()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            writer.writeStartElement(xml.qualifiedName().toString());
            for (const QXmlStreamAttribute &a : xml.attributes())
                writer.writeAttribute(a.qualifiedName().toString(), a.value().toString());
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (xml.isCDATA())
                writer.writeCDATA(xml.text().toString());
            else if (!xml.isWhitespace())
                writer.writeCharacters(xml.text().toString());
            break;
        default:
            break;
        }
        if (depth == 0)
            break;
        xml.readNext();
    } while (!xml.atEnd() && !xml.hasError());
    return out;
}

void skipAndCountChildren(MvrReaderContext &ctx, const QString &key)
{
    int count = 0;
    while (ctx.xml->readNextStartElement()) {
        ++count;
        ctx.xml->skipCurrentElement();
    }
    if (count > 0)
        ctx.scene->droppedCounts[key] += count;
}

bool readMvrGeometryRef(MvrReaderContext &ctx, MvrGeometryRef &ref)
{
    QXmlStreamReader &xml = *ctx.xml;
    if (xmlNameIs(xml.name(), "Geometry3D")) {
        ref.kind = 0;
        ref.fileName = xmlAttribute(xml.attributes(), "fileName").trimmed();
    } else if (xmlNameIs(xml.name(), "Symbol")) {
        ref.kind = 1;
        ref.uuid = normalizeMvrUuid(xmlAttribute(xml.attributes(), "uuid"));
        ref.symdef = normalizeMvrUuid(xmlAttribute(xml.attributes(), "symdef"));
    } else {
        xml.skipCurrentElement();
        return false;
    }
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "Matrix"))
            ref.matrix = mvrSceneReaderMatrix(ctx);
        else
            xml.skipCurrentElement();
    }
    return ref.kind == 0 ? !ref.fileName.isEmpty() : !ref.symdef.isEmpty();
}

// Real scenes nest groups a few levels deep; a file nesting thousands of
// them would only exhaust the stack of the reader and of everything that
// walks the records after it.
constexpr int kMvrSceneReaderMaxDepth = 256;

void readMvrObject(MvrReaderContext &ctx, std::vector<MvrObject> &list)
{
    QXmlStreamReader &xml = *ctx.xml;
    if (ctx.depth >= kMvrSceneReaderMaxDepth) {
        xml.skipCurrentElement();
        if (!ctx.warnedDepth && ctx.warnings) {
            ctx.warnedDepth = true;
            ctx.warnings->append(QStringLiteral("Objects nested more than %1 levels deep were left out.")
                                     .arg(kMvrSceneReaderMaxDepth));
        }
        return;
    }
    ++ctx.depth;
    const auto leave = qScopeGuard([&ctx] { --ctx.depth; });
    while (xml.readNextStartElement()) {
        int kind = -1;
        for (int k = 0; k < MvrObject::kindCount && kind < 0; ++k)
            if (xmlNameIs(xml.name(), kMvrSceneReaderKinds[k]))
                kind = k;
        if (kind < 0) {
            xml.skipCurrentElement();
            continue;
        }
        MvrObject object;
        object.kind = MvrObject::Kind(kind);
        object.uuid = normalizeMvrUuid(xmlAttribute(xml.attributes(), "uuid"));
        object.multipatch = normalizeMvrUuid(xmlAttribute(xml.attributes(), "multipatch"));
        object.name = xmlAttribute(xml.attributes(), "name");
        while (xml.readNextStartElement())
            mvrSceneReaderObjectChild(ctx, object);
        list.push_back(std::move(object));
    }
}

bool readSceneDescription(const QByteArray &bytes, MvrScene &scene, QStringList &warnings, QString *error)
{
    scene = MvrScene();
    QXmlStreamReader xml(bytes);
    MvrReaderContext ctx{&xml, &scene, &warnings, 0};
    if (!xml.readNextStartElement()) {
        // Qt calls a document without any element a premature end.
        if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return mvrSceneReaderFail(error, mvrXmlErrorText(xml));
        return mvrSceneReaderFail(error, QStringLiteral("The scene description is empty."));
    }
    if (!xmlNameIs(xml.name(), "GeneralSceneDescription"))
        return mvrSceneReaderFail(error,
                                  QStringLiteral("The scene description has no GeneralSceneDescription root element."));
    bool ok = false;
    const qint32 major = parseMvrInt(xmlAttribute(xml.attributes(), "verMajor"), &ok);
    if (ok)
        scene.verMajor = major;
    const qint32 minor = parseMvrInt(xmlAttribute(xml.attributes(), "verMinor"), &ok);
    if (ok)
        scene.verMinor = minor;
    scene.provider = xmlAttribute(xml.attributes(), "provider");
    scene.providerVersion = xmlAttribute(xml.attributes(), "providerVersion");

    bool sawScene = false;
    while (xml.readNextStartElement()) {
        if (xmlNameIs(xml.name(), "Scene")) {
            sawScene = true;
            while (xml.readNextStartElement()) {
                if (xmlNameIs(xml.name(), "AUXData"))
                    mvrSceneReaderAuxData(ctx);
                else if (xmlNameIs(xml.name(), "Layers"))
                    mvrSceneReaderLayers(ctx);
                else
                    xml.skipCurrentElement();
            }
        } else if (xmlNameIs(xml.name(), "UserData")) {
            mvrSceneReaderUserData(ctx);
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return mvrSceneReaderFail(error, mvrXmlErrorText(xml));
    if (!sawScene)
        return mvrSceneReaderFail(error, QStringLiteral("The scene description has no Scene element."));
    if (scene.verMajor > 1)
        warnings << QStringLiteral("This file uses MVR version %1.%2; Vorn Mirlow reads version 1.x, so some content "
                                   "may be missing.")
                        .arg(scene.verMajor)
                        .arg(scene.verMinor);
    if (scene.unreadableMatrices > 0)
        warnings << QStringLiteral("%1 position/rotation value(s) could not be read and were placed at the origin "
                                   "with no rotation.")
                        .arg(scene.unreadableMatrices);
    if (ctx.droppedLayerMatrices > 0)
        warnings << QStringLiteral("%1 layer(s) had a rotated or offset layer matrix; only the layer height was used.")
                        .arg(ctx.droppedLayerMatrices);
    return true;
}

} // namespace Vorn
