#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <array>

namespace Vorn::GdtfImporter {

// DmxMode: one DMX mode of a fixture type.
struct DmxMode
{
    QString name;
    // footprint: the DMX channels the mode occupies: for each DMX break the
    // highest address any of its channels uses, summed over the breaks.
    // Channels of geometries that the mode instantiates through geometry
    // references count once per reference, at the reference's offset.
    int footprint = 0;
    QString geometry;          // the top geometry the mode drives
    QMap<int, int> breakFootprints; // DMX break -> highest address used in it
};

// GeometryNode: one Geometry, Axis, Beam or GeometryReference element of the
// fixture's geometry tree.
struct GeometryNode
{
    QString name;
    QString model;               // name of a Model element
    int parent = -1;             // index in GdtfFixture::geometries, -1 at the top
    bool isAxis = false;
    bool isReference = false;
    QString referencedGeometry;  // the geometry a GeometryReference instantiates
    // Local transform, three rows of four: the 3x3 block transposed from the
    // document's rows, the translation (metres) in the fourth column.
    std::array<double, 12> transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    QString modelFile;           // File of the Model named model
    QByteArray meshBytes;        // filled by the archive loader
    QString meshFormat;          // "glb" or "3ds", by the archive loader
    bool meshConverted = false;  // by the archive loader
    QString primitiveType;
    double length = 0;
    double width = 0;
    double height = 0;
};

// GdtfFixture: a GDTF fixture type as read from its description, completed by
// the archive loader with thumbnails and model meshes. Numbers are kept as the
// document writes them, without unit conversion. Once cached it is shared
// read-only.
struct GdtfFixture
{
    bool ok = false;
    QString error;
    QString manufacturer;
    QString name;
    QString longName;
    QString shortName;
    QString description;
    QString revision;
    QString fixtureTypeId;
    double weight = 0;
    double powerConsumption = 0;
    double beamAngle = 0;
    double luminousFlux = 0;
    double colorTemperature = 0;
    QList<DmxMode> modes;
    QString panGeometry;
    QString tiltGeometry;
    double panFrom = 0;
    double panTo = 0;
    double tiltFrom = 0;
    double tiltTo = 0;
    QList<GeometryNode> geometries; // the tree flattened in document order
    QString thumbnail;
    QByteArray symbolSvg;
    QByteArray thumbnailPng;
    QString firstModelFile;
    QByteArray fallbackGlb;
};

} // namespace Vorn::GdtfImporter
