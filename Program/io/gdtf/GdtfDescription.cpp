#include "io/gdtf/GdtfDescription.h"

#include "io/gdtf/GdtfDmxLayout.h"

#include <QHash>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <cmath>

namespace Vorn::GdtfImporter {

namespace {

struct GdtfDescriptionModel
{
    QString file;
    QString primitiveType;
    double length = 0;
    double width = 0;
    double height = 0;
};

double gdtfDescriptionNumber(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1StringView(name)).toString().toDouble(); // 0 when empty or not a number
}

// gdtfDescriptionPosition: the twelve numbers of a Position matrix, read from
// the rows (1 2 3 4)(5 6 7 8)(9 10 11 12), are stored as the rows
// (1 5 9 4)(2 6 10 8)(3 7 11 12): the rotation transposed, the translation in
// place. Fewer than twelve numbers give the identity; a fourth row is ignored.
std::array<double, 12> gdtfDescriptionPosition(const QString &text)
{
    std::array<double, 12> numbers{};
    int found = 0;
    QString token;
    const auto takeToken = [&] {
        if (token.isEmpty() || found == 12) {
            token.clear();
            return;
        }
        bool ok = false;
        const double value = token.toDouble(&ok);
        if (ok)
            numbers[found++] = value;
        token.clear();
    };
    for (const QChar ch : text) {
        const bool numeric = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('+')
            || ch == QLatin1Char('-') || ch == QLatin1Char('.') || ch == QLatin1Char('e') || ch == QLatin1Char('E')
            || (ch.unicode() > 0x7F && ch.isDigit());
        if (numeric)
            token.append(ch);
        else
            takeToken();
    }
    takeToken();

    if (found < 12)
        return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const auto &n = numbers;
    return {n[0], n[4], n[8], n[3], n[1], n[5], n[9], n[7], n[2], n[6], n[10], n[11]};
}

// GdtfDescriptionParse: the state of one parseDescription pass.
class GdtfDescriptionParse
{
public:
    explicit GdtfDescriptionParse(GdtfFixture &fixture) : m_fixture(fixture) {}

    void start(QStringView element, const QXmlStreamAttributes &attributes);
    void end(QStringView element);
    void finish();

private:
    void addNode(QStringView element, const QXmlStreamAttributes &attributes);
    void photometric(QStringView element, const QXmlStreamAttributes &attributes);
    void attributeRule(bool channelFunction, const QXmlStreamAttributes &attributes);

    GdtfFixture &m_fixture;
    QList<int> m_nodes;              // open geometry elements; -1 for a Geometries element
    bool m_insideModes = false;
    DmxMode m_openMode;
    QString m_channelGeometry;
    bool m_photometricTaken = false;
    QHash<QString, GdtfDescriptionModel> m_models;

    // Depth inside the Geometries element (-1 outside) and the top geometry
    // being read, for the DMX layout.
    int m_geometriesDepth = -1;
    QString m_topGeometry;
    QHash<int, int> m_referenceOfNode;
    GdtfDmxLayout m_layout;
    QList<int> m_modeLayouts;        // layout index of each mode in m_fixture.modes
};

void GdtfDescriptionParse::start(QStringView element, const QXmlStreamAttributes &attributes)
{
    if (m_geometriesDepth >= 0) {
        ++m_geometriesDepth;
        const QString name = attributes.value(QLatin1StringView("Name")).toString();
        if (m_geometriesDepth == 1)
            m_topGeometry = name;
        m_layout.addGeometry(name, m_topGeometry);
    }

    if (element == u"GDTF") {
        if (m_fixture.revision.isEmpty())
            m_fixture.revision = attributes.value(QLatin1StringView("DataVersion")).toString();
    } else if (element == u"FixtureType") {
        m_fixture.manufacturer = attributes.value(QLatin1StringView("Manufacturer")).toString();
        m_fixture.name = attributes.value(QLatin1StringView("Name")).toString();
        m_fixture.longName = attributes.value(QLatin1StringView("LongName")).toString();
        m_fixture.shortName = attributes.value(QLatin1StringView("ShortName")).toString();
        m_fixture.description = attributes.value(QLatin1StringView("Description")).toString();
        m_fixture.fixtureTypeId = attributes.value(QLatin1StringView("FixtureTypeID")).toString();
        m_fixture.thumbnail = attributes.value(QLatin1StringView("Thumbnail")).toString();
    } else if (element == u"Revision") {
        const QString text = attributes.value(QLatin1StringView("Text")).toString();
        if (!text.isEmpty())
            m_fixture.revision = text;
    } else if (element == u"Weight") {
        const double value = gdtfDescriptionNumber(attributes, "Value");
        if (value > 0)
            m_fixture.weight = value;
    } else if (element == u"Geometries") {
        m_nodes.append(-1);
        if (m_geometriesDepth < 0)
            m_geometriesDepth = 0;
    } else if (element == u"Geometry" || element == u"Axis" || element == u"Beam"
               || element == u"GeometryReference") {
        addNode(element, attributes);
        if (element == u"Beam" || element == u"Geometry")
            photometric(element, attributes);
    } else if (element == u"Break") {
        if (!m_nodes.isEmpty() && m_referenceOfNode.contains(m_nodes.constLast())) {
            bool breakOk = false;
            bool offsetOk = false;
            const int dmxBreak = attributes.value(QLatin1StringView("DMXBreak")).toString().trimmed().toInt(&breakOk);
            const int dmxOffset = attributes.value(QLatin1StringView("DMXOffset")).toString().trimmed().toInt(&offsetOk);
            m_layout.addBreak(m_referenceOfNode.value(m_nodes.constLast()), breakOk ? dmxBreak : 1,
                              offsetOk ? dmxOffset : 1);
        }
    } else if (element == u"Model") {
        const QString file = attributes.value(QLatin1StringView("File")).toString();
        if (m_fixture.firstModelFile.isEmpty())
            m_fixture.firstModelFile = file;
        const QString name = attributes.value(QLatin1StringView("Name")).toString();
        if (!name.isEmpty()) {
            GdtfDescriptionModel model;
            model.file = file;
            model.primitiveType = attributes.value(QLatin1StringView("PrimitiveType")).toString();
            model.length = gdtfDescriptionNumber(attributes, "Length");
            model.width = gdtfDescriptionNumber(attributes, "Width");
            model.height = gdtfDescriptionNumber(attributes, "Height");
            m_models.insert(name, model);
        }
    } else if (element == u"DMXModes") {
        m_insideModes = true;
    } else if (!m_insideModes) {
        return;
    } else if (element == u"DMXMode") {
        m_openMode = DmxMode();
        m_openMode.name = attributes.value(QLatin1StringView("Name")).toString();
        m_openMode.geometry = attributes.value(QLatin1StringView("Geometry")).toString();
        m_layout.beginMode();
    } else if (element == u"DMXChannel") {
        m_channelGeometry = attributes.value(QLatin1StringView("Geometry")).toString();
        const QString offset = attributes.value(QLatin1StringView("Offset")).toString();
        for (int value : GdtfDmxLayout::offsetsOf(offset))
            m_openMode.footprint = std::max(m_openMode.footprint, value);
        m_layout.addChannel(m_channelGeometry, attributes.value(QLatin1StringView("DMXBreak")).toString(), offset);
    } else if (element == u"LogicalChannel") {
        attributeRule(false, attributes);
    } else if (element == u"ChannelFunction") {
        attributeRule(true, attributes);
    }
}

void GdtfDescriptionParse::end(QStringView element)
{
    if (m_geometriesDepth >= 0) {
        if (m_geometriesDepth == 0 && element == u"Geometries")
            m_geometriesDepth = -1;
        else
            --m_geometriesDepth;
    }

    if (element == u"Geometries" || element == u"Geometry" || element == u"Axis" || element == u"Beam"
        || element == u"GeometryReference") {
        if (!m_nodes.isEmpty())
            m_nodes.removeLast();
    } else if (element == u"DMXMode") {
        if (m_insideModes) {
            m_fixture.modes.append(m_openMode);
            m_modeLayouts.append(m_layout.endMode());
        }
    } else if (element == u"DMXModes") {
        m_insideModes = false;
    }
}

void GdtfDescriptionParse::addNode(QStringView element, const QXmlStreamAttributes &attributes)
{
    GeometryNode node;
    node.name = attributes.value(QLatin1StringView("Name")).toString();
    node.model = attributes.value(QLatin1StringView("Model")).toString();
    node.parent = m_nodes.isEmpty() ? -1 : m_nodes.constLast();
    node.isAxis = element == u"Axis";
    node.isReference = element == u"GeometryReference";
    if (node.isReference)
        node.referencedGeometry = attributes.value(QLatin1StringView("Geometry")).toString();
    node.transform = gdtfDescriptionPosition(attributes.value(QLatin1StringView("Position")).toString());
    const int index = int(m_fixture.geometries.size());
    if (node.isReference)
        m_referenceOfNode.insert(index, m_layout.addReference(m_topGeometry, node.referencedGeometry));
    m_fixture.geometries.append(std::move(node));
    m_nodes.append(index);
}

// photometric: the first Beam, or Geometry of type Beam or with a luminous
// flux or beam angle, that states a flux, angle or power gives all four values.
void GdtfDescriptionParse::photometric(QStringView element, const QXmlStreamAttributes &attributes)
{
    if (m_photometricTaken)
        return;
    const bool qualifies = element == u"Beam" || attributes.value(QLatin1StringView("Type")) == u"Beam"
        || !attributes.value(QLatin1StringView("LuminousFlux")).isEmpty() || !attributes.value(QLatin1StringView("BeamAngle")).isEmpty();
    if (!qualifies)
        return;
    const double flux = gdtfDescriptionNumber(attributes, "LuminousFlux");
    const double angle = gdtfDescriptionNumber(attributes, "BeamAngle");
    const double power = gdtfDescriptionNumber(attributes, "PowerConsumption");
    const double temperature = gdtfDescriptionNumber(attributes, "ColorTemperature");
    if (flux > 0 || angle > 0 || power > 0) {
        m_fixture.luminousFlux = flux;
        m_fixture.beamAngle = angle;
        m_fixture.powerConsumption = power;
        m_fixture.colorTemperature = temperature;
        m_photometricTaken = true;
    }
}

// attributeRule: the first channel driving Pan or Tilt names the geometry that
// turns; the first Pan or Tilt function spanning more than 2 gives the range.
void GdtfDescriptionParse::attributeRule(bool channelFunction, const QXmlStreamAttributes &attributes)
{
    const QStringView attribute = attributes.value(QLatin1StringView("Attribute"));
    const bool pan = attribute == u"Pan";
    const bool tilt = attribute == u"Tilt";
    if (pan && m_fixture.panGeometry.isEmpty())
        m_fixture.panGeometry = m_channelGeometry;
    else if (tilt && m_fixture.tiltGeometry.isEmpty())
        m_fixture.tiltGeometry = m_channelGeometry;
    if (!channelFunction || (!pan && !tilt))
        return;
    const double from = gdtfDescriptionNumber(attributes, "PhysicalFrom");
    const double to = gdtfDescriptionNumber(attributes, "PhysicalTo");
    if (std::abs(to - from) <= 2)
        return;
    if (pan && m_fixture.panFrom == m_fixture.panTo) {
        m_fixture.panFrom = from;
        m_fixture.panTo = to;
    } else if (tilt && m_fixture.tiltFrom == m_fixture.tiltTo) {
        m_fixture.tiltFrom = from;
        m_fixture.tiltTo = to;
    }
}

void GdtfDescriptionParse::finish()
{
    for (GeometryNode &node : m_fixture.geometries) {
        const auto model = m_models.constFind(node.model);
        if (model == m_models.cend())
            continue;
        node.modelFile = model->file;
        node.primitiveType = model->primitiveType;
        node.length = model->length;
        node.width = model->width;
        node.height = model->height;
    }
    for (int i = 0; i < m_fixture.modes.size(); ++i)
        m_layout.applyTo(m_modeLayouts.value(i, -1), m_fixture.modes[i]);
}

} // namespace

GdtfFixture parseDescription(const QByteArray &xml)
{
    GdtfFixture fixture;
    GdtfDescriptionParse parse(fixture);
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement)
            parse.start(reader.name(), reader.attributes());
        else if (token == QXmlStreamReader::EndElement)
            parse.end(reader.name());
    }
    parse.finish();

    if (reader.hasError()) {
        fixture.ok = false;
        fixture.error = QStringLiteral("description.xml parse error: %1").arg(reader.errorString());
        return fixture;
    }
    if (fixture.name.isEmpty() && fixture.longName.isEmpty()) {
        fixture.ok = false;
        fixture.error = QStringLiteral("description.xml has no FixtureType Name.");
        return fixture;
    }
    if (fixture.longName.isEmpty())
        fixture.longName = fixture.name;
    if (fixture.name.isEmpty())
        fixture.name = fixture.longName;
    fixture.ok = true;
    return fixture;
}

} // namespace Vorn::GdtfImporter
