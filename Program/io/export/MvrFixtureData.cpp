#include "io/export/MvrCollector.h"

#include "io/export/MvrExportTexts.h"
#include "io/mvr/MvrIdentifiers.h"
#include "scene/data/Asset.h"
#include "scene/data/HoistObject.h"

#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace Vorn {

namespace {

bool mvrFixtureDataIsFixture(Collector::Source source)
{
    return source == Collector::FixtureWithType || source == Collector::FixtureWithoutType;
}

bool mvrFixtureDataInt(const QString &text, qint32 &out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok, 10);
    return ok;
}

// One network interface from the attributes of a kept "Network" element.
MvrNetwork mvrFixtureDataNetwork(const QXmlStreamAttributes &attributes)
{
    MvrNetwork network;
    for (const QXmlStreamAttribute &a : attributes) {
        const QString name = a.name().toString().toLower();
        const QString value = a.value().toString();
        if (name == QLatin1StringView("geometry") || name == QLatin1StringView("interface"))
            network.interfaceName = value;
        else if (name == QLatin1StringView("ipv4"))
            network.ipv4 = value;
        else if (name == QLatin1StringView("subnetmask"))
            network.subnetMask = value;
        else if (name == QLatin1StringView("ipv6"))
            network.ipv6 = value;
        else if (name == QLatin1StringView("hostname"))
            network.hostname = value;
        else if (name == QLatin1StringView("dhcp")) {
            const QString v = value.trimmed().toLower();
            network.dhcp = v == QLatin1StringView("true") || v == QLatin1StringView("on") || v == QLatin1StringView("1")
                || v == QLatin1StringView("yes");
        }
    }
    return network;
}

// Kept XML: network interfaces become records (the addresses are rebuilt
// from the patch), every other element is copied as it stands.
void mvrFixtureDataKeptXml(const QString &text, MvrObject &record)
{
    if (text.isEmpty())
        return;
    const QString wrapped = QStringLiteral("<vornx>") + text + QStringLiteral("</vornx>");
    {
        QXmlStreamReader check(wrapped);
        while (!check.atEnd())
            check.readNext();
        if (check.hasError())
            return;
    }
    QXmlStreamReader in(wrapped);
    int depth = 0;
    while (!in.atEnd()) {
        const qint64 before = in.characterOffset();
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth != 2)
            continue;
        const QString name = in.name().toString().toLower();
        if (name == QLatin1StringView("network")) {
            const MvrNetwork network = mvrFixtureDataNetwork(in.attributes());
            if (!network.interfaceName.isEmpty())
                record.networks.append(network);
            in.skipCurrentElement();
        } else if (name == QLatin1StringView("addresses")) {
            while (in.readNextStartElement()) {
                if (in.name().toString().compare(QLatin1StringView("Network"), Qt::CaseInsensitive) == 0) {
                    const MvrNetwork network = mvrFixtureDataNetwork(in.attributes());
                    if (!network.interfaceName.isEmpty())
                        record.networks.append(network);
                }
                in.skipCurrentElement();
            }
        } else {
            in.skipCurrentElement();
            record.extraXml += wrapped.mid(before, in.characterOffset() - before);
        }
        --depth;
    }
}

} // namespace

void Collector::writeFixture(Node *node, MvrObject &record)
{
    SceneObject *object = node->object;
    const bool fixture = mvrFixtureDataIsFixture(node->source);
    auto text = [object](const char *name) { return effectiveAttributeText(object, QLatin1StringView(name)); };
    auto number = [object](const char *name) { return effectiveAttribute(object, QLatin1StringView(name)).toInt(); };
    auto flag = [object](const char *name) { return effectiveAttribute(object, QLatin1StringView(name)).toBool(); };

    const QString multipatch = normalizeMvrUuid(text("mvrMultipatch"));
    if (!multipatch.isEmpty()) {
        Node *main = nodeByUuid.value(multipatch);
        if (node->kind == MvrObject::Fixture && main && main != node && main->kind == MvrObject::Fixture)
            record.multipatch = multipatch;
        else
            appendLimited(multipatchMissingNames, displayNameOf(object));
    }

    if (fixture) {
        const qint32 channel = number("channel");
        record.fixtureId = text("fixtureId");
        if (record.fixtureId.isEmpty())
            record.fixtureId = text("mvrFixtureId");
        if (record.fixtureId.isEmpty() && channel > 0)
            record.fixtureId = QString::number(channel);
        record.fixtureIdNumeric = channel > 0 ? channel : 0;
        record.hasUnitNumber = true;
        if (!mvrFixtureDataInt(text("unitNumber"), record.unitNumber))
            record.unitNumber = 0;
        record.function = text("purpose");
        const qint32 universe = number("universe");
        const qint32 address = number("address");
        if (universe > 0 && address > 0)
            record.addresses.append({0, (universe - 1) * 512 + address});
    } else {
        record.fixtureId = text("mvrFixtureId");
        record.fixtureIdNumeric = number("mvrFixtureIdNumeric");
        if (const qint32 unit = number("mvrUnitNumber"); unit != 0) {
            record.hasUnitNumber = true;
            record.unitNumber = unit;
        }
        record.function = text("mvrFunction");
    }

    // Further breaks as "break:address" or "break:universe.address".
    for (const QString &piece : text("mvrExtraBreaks").split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = piece.indexOf(u':');
        qint32 breakIndex = 0;
        if (colon <= 0 || !mvrFixtureDataInt(piece.left(colon), breakIndex))
            continue;
        const QString value = piece.mid(colon + 1).trimmed();
        qint32 absolute = 0;
        if (value.contains(u'.')) {
            const QStringList parts = value.split(u'.');
            qint32 universe = 0, address = 0;
            if (parts.size() < 2 || !mvrFixtureDataInt(parts.at(0), universe)
                || !mvrFixtureDataInt(parts.at(1), address) || universe <= 0 || address <= 0)
                continue;
            absolute = (universe - 1) * 512 + address;
        } else if (!mvrFixtureDataInt(value, absolute)) {
            continue;
        }
        if (absolute <= 0)
            continue;
        bool taken = false;
        for (const MvrAddress &existing : std::as_const(record.addresses))
            taken = taken || existing.breakIndex == breakIndex;
        if (!taken)
            record.addresses.append({breakIndex, absolute});
    }

    if (const qint32 type = number("mvrCustomIdType"); type != 0) {
        record.hasCustomIdType = true;
        record.customIdType = type;
    }
    if (const qint32 id = number("mvrCustomId"); id != 0) {
        record.hasCustomId = true;
        record.customId = id;
    }
    if (flag("mvrCastShadow")) {
        record.hasCastShadow = true;
        record.castShadow = true;
    }

    if (node->kind == MvrObject::Fixture) {
        if (flag("mvrInvertPan")) {
            record.hasDmxInvertPan = true;
            record.dmxInvertPan = true;
        }
        if (flag("mvrInvertTilt")) {
            record.hasDmxInvertTilt = true;
            record.dmxInvertTilt = true;
        }
        const QStringList colour = text("mvrColorXyY").split(u',');
        if (colour.size() == 3) {
            double values[3];
            bool all = true;
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                values[i] = colour.at(i).trimmed().toDouble(&ok);
                all = all && ok && std::abs(values[i]) <= std::numeric_limits<double>::max();
            }
            if (all) {
                record.hasColor = true;
                record.color = {values[0], values[1], values[2]};
            }
        }
        const QString focus = normalizeMvrUuid(text("mvrFocus"));
        if (!focus.isEmpty() && focusPointUuids.contains(focus))
            record.focus = focus;
    }

    record.childPosition = text("mvrChildPosition");
    mvrFixtureDataKeptXml(text("mvrExtraXml"), record);

    if (node->kind == MvrObject::Fixture || node->kind == MvrObject::Truss || node->kind == MvrObject::Support) {
        QString name = text("mvrPosition");
        if (name.isEmpty())
            name = text("positionName");
        if (!name.isEmpty()) {
            QString uuid = positionUuidByName.value(name);
            if (uuid.isEmpty()) {
                uuid = keptPositionUuids.value(name);
                if (uuid.isEmpty() || usedUuids.contains(uuid))
                    uuid = mvrDerivedUuid(QStringLiteral("position"), name);
                usedUuids.insert(uuid);
                positionUuidByName.insert(name, uuid);
                result->scene.positions.append({uuid, name});
            }
            record.position = uuid;
        }
    }

    if (node->source == FixtureWithType) {
        const QString file =
            fixtureTypeFileName(attributeValue(node->fixtureAsset, QStringLiteral("GdtfArchiveId")).toString(),
                                text("mvrGdtfSpec"), attributeValue(node->fixtureAsset, QStringLiteral("Name")).toString());
        if (!file.isEmpty() && !node->gdtfMode.isEmpty()) {
            record.gdtfSpec = file;
            record.gdtfMode = node->gdtfMode;
        }
    } else if (!fixture) {
        const QString key = text("mvrGdtfBlob");
        if (!key.isEmpty()) {
            const QString file = fixtureTypeFileName(key, text("mvrGdtfSpec"), displayNameOf(object));
            QString mode = text("mvrGdtfMode");
            const QStringList modes = fixtureTypeModeNames(key);
            if (!modes.isEmpty() && !modes.contains(mode))
                mode = modes.first();
            if (!file.isEmpty() && !mode.isEmpty()) {
                record.gdtfSpec = file;
                record.gdtfMode = mode;
            }
        }
    }

    if (const auto *hoist = qobject_cast<const HoistObject *>(object)) {
        record.hasChainLength = true;
        record.chainLength = hoist->chainDrop() / 10.0;
    }
}

} // namespace Vorn
